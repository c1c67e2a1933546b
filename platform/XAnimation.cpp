/*
 * Loads a run of numbered bitmaps into a map and hands out their canvases one at a time. GetFrame
 * loads on demand and leaves in current the index to ask for next, so a player that passes current
 * back in walks through the frames.
 */
#include "platform/XAnimation.h"

#include "core/NumberText.h"
#include "core/PathLog.h"
#include "platform/XCanvas.h"
#include "platform/XPicture.h"

XAnimation::XAnimation(std::string x_name, int32_t x_first, int32_t x_last)
    : first(x_first), last(x_last), name(std::move(x_name))
{}

XAnimation::~XAnimation() = default;

int32_t XAnimation::GetFrameCount() const
{
    return this->frames ? static_cast<int32_t>(this->frames->size()) : 0;
}

bool XAnimation::LoadFrames()
{
    ReleaseFrames();
    this->frames = std::make_unique<std::map<int32_t, std::unique_ptr<XPicture>>>();
    int32_t key = 0;
    for (int32_t i = this->first; i <= this->last; ++i) {
        const std::string path = this->name + "\\" + IntToStr(i) + ".bmp";
        LogPath(path);
        auto picture = std::make_unique<XPicture>();
        // A missing number uses up no key: with files 1, 2 and 4 of 1 to 4, keys 0, 1 and 2 are
        // filled.
        if (!picture->LoadFromFile(path))
            continue;
        picture->GetCanvas()->SetColorKey(0);
        (*this->frames)[key++] = std::move(picture);
    }
    return true;
}

void XAnimation::ReleaseFrames()
{
    if (!this->frames)
        return;
    for (auto& [key, picture] : *this->frames)
        picture->SetReleaseOnUnload(true);
    this->frames.reset();
}

XCanvas* XAnimation::GetFrame(int32_t index)
{
    // A load that found no file leaves an empty map, not null, so the folder is not tried again
    // before ReleaseFrames.
    if (!this->frames)
        LoadFrames();
    const int32_t n = GetFrameCount();
    if (index >= 0 && index < n) {
        if (this->forward) {
            // The last frame wraps to 0 and starts the pause, which so falls between two rounds.
            if (index == n - 1) {
                this->current = 0;
                if (this->pause != 0)
                    this->countdown = this->pause;
            } else {
                this->current = index + 1;
            }
        } else {
            if (index == 0) {
                this->current = n - 1;
                if (this->pause != 0)
                    this->countdown = this->pause;
            } else {
                this->current = index - 1;
            }
        }
        return (*this->frames)[index]->GetCanvas();
    }
    if (n == 0)
        return nullptr;
    if (n == 1) {
        this->current = 0;
        if (this->pause != 0)
            this->countdown = this->pause;
    } else {
        this->current = 1;
    }
    return (*this->frames)[0]->GetCanvas();
}
