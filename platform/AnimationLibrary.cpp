/*
 * Keeps animations by name and steps them on the controls attached to it. Add registers an
 * animation, the load and preload methods fetch its frames, and Attach enters a control in the
 * list that OnTimer walks. On a tick the control's canvas supplies the animation name and frame
 * index; the frame is drawn and the index for the next tick goes back into the canvas. Loop, pause
 * and countdown live in the animation instead, so controls that show the same one share them. The
 * registry and the attachments are file-level and exist only while a library does, so the methods
 * test them for null first.
 */
#include "platform/AnimationLibrary.h"

#include "platform/CanvasOwner.h"
#include "platform/UpwardCalls.h"
#include "platform/XAnimation.h"
#include "platform/XCanvas.h"
#include "platform/XTimerManager.h"

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

AnimationLibrary* library = nullptr; // the timer target; not owned
// Owns the animations; the pointers Find hands out stay valid until the registry is destroyed or
// replaced.
std::unique_ptr<std::map<std::string, std::unique_ptr<XAnimation>>> registry;
std::unique_ptr<std::map<int32_t, CanvasOwner*>> attachments; // controls not owned
// Raised before use, so the first key is 0. Keys grow with each new attachment, and the map's
// order is therefore the order of attaching.
int32_t attachment_counter = -1;
int32_t timer_id = -1;
// The walk buffer of the tick not in progress, kept for its capacity.
std::vector<CanvasOwner*> spare_walk;

// The last names found. The registry never replaces nor drops an entry
// while it lives, so a found animation stays what its name finds.
struct FoundName {
    std::string name;
    XAnimation* animation = nullptr;
};
// A ring of four slots: next_found is the one overwritten next, going 0, 1, 2, 3 and back to 0.
FoundName found[4];
size_t next_found = 0;

void ForgetFound()
{
    for (FoundName& entry : found)
        entry = FoundName{};
}

XCanvas* CanvasOf(CanvasOwner* control)
{
    return control != nullptr ? control->GetOwnedCanvas() : nullptr;
}

void Invalidate(CanvasOwner* control, bool flag)
{
    control->InvalidateOwner(flag);
}

void PaintBackground(CanvasOwner* control)
{
    control->PaintOwnerBackground();
}

// Looks for a backslash followed by the number, so 3 matches a name that contains "\3". The number
// -1 matches no name.
bool NameHasVariant(const std::string& name, int32_t number)
{
    return number != -1 && name.find("\\" + std::to_string(number)) != std::string::npos;
}

// Loads the frames of the matching animations. Those marked numbered_variant load only if their
// name carries the number, so with -1 only the unmarked ones load.
template <typename Match>
void Preload(Match matches, int32_t number)
{
    if (!registry)
        return;
    for (auto& [name, animation] : *registry) {
        // Frames already loaded are those the files hold: every cell of
        // a level asks again.
        if (!matches(name) || animation->HasFrames())
            continue;
        if (!animation->numbered_variant || NameHasVariant(name, number))
            animation->LoadFrames();
    }
}

} // namespace

AnimationLibrary::AnimationLibrary()
{
    library = this;
    // The slots point into the registry, so they must be emptied when it is replaced or they would
    // dangle.
    ForgetFound();
    registry = std::make_unique<std::map<std::string, std::unique_ptr<XAnimation>>>();
    attachments = std::make_unique<std::map<int32_t, CanvasOwner*>>();
}

AnimationLibrary::~AnimationLibrary()
{
    if (registry) {
        for (auto& [name, animation] : *registry)
            animation->ReleaseFrames();
    }
    attachments.reset();
    registry.reset();
    ForgetFound();
    if (timer_id != -1)
        XTimerManager::KillById(timer_id);
    timer_id = -1;
    // A library constructed later has taken over the pointer; only the current one clears it.
    if (library == this)
        library = nullptr;
}

// Tries the four remembered names before the map. A miss is not remembered, so a name added later
// is found at once.
XAnimation* AnimationLibrary::Find(const std::string& name)
{
    if (!registry)
        return nullptr;
    for (const FoundName& entry : found)
        if (entry.animation != nullptr && entry.name == name)
            return entry.animation;
    auto it = registry->find(name);
    if (it == registry->end())
        return nullptr;
    found[next_found] = FoundName{name, it->second.get()};
    next_found = (next_found + 1) % std::size(found);
    return it->second.get();
}

bool AnimationLibrary::Add(std::string name, int32_t first, int32_t last)
{
    if (!registry || registry->count(name) != 0)
        return false;
    // The animation gets its copy of the name before the next line moves the string into the key;
    // the two steps can't be swapped.
    auto animation = std::make_unique<XAnimation>(name, first, last);
    registry->emplace(std::move(name), std::move(animation));
    return true;
}

bool AnimationLibrary::LoadFrames(std::string name)
{
    XAnimation* animation = Find(name);
    return animation != nullptr && animation->LoadFrames();
}

void AnimationLibrary::PreloadMatching(std::string text, int32_t number)
{
    Preload([&](const std::string& name) { return name.find(text) != std::string::npos; }, number);
}

void AnimationLibrary::PreloadByPrefix(std::string prefix, int32_t number)
{
    Preload([&](const std::string& name) { return name.compare(0, prefix.size(), prefix) == 0; }, number);
}

void AnimationLibrary::SetReleaseOnSwitch(std::string name, bool release)
{
    if (XAnimation* animation = Find(name))
        animation->release_on_switch = release;
}

void AnimationLibrary::SetNumberedVariants(std::string name, bool numbered)
{
    if (XAnimation* animation = Find(name))
        animation->numbered_variant = numbered;
}

// Drops the frames but keeps the entries, so found pointers stay good and a later preload can load
// the frames again.
void AnimationLibrary::ReleaseMarkedFrames()
{
    if (!registry || library == nullptr)
        return;
    for (auto& [name, animation] : *registry) {
        if (animation->release_on_switch)
            animation->ReleaseFrames();
    }
}

void AnimationLibrary::SetPlaying(std::string name, bool playing)
{
    if (XAnimation* animation = Find(name))
        animation->playing = playing;
}

void AnimationLibrary::SetLoop(std::string name, bool loop, int32_t pause)
{
    if (XAnimation* animation = Find(name)) {
        animation->loop = loop;
        animation->pause = pause;
    }
}

void AnimationLibrary::SetBackward(std::string name)
{
    if (XAnimation* animation = Find(name))
        animation->forward = false;
}

void AnimationLibrary::Rewind(std::string) {}

XCanvas* AnimationLibrary::GetFrame(std::string name, int32_t index)
{
    XAnimation* animation = Find(name);
    return animation != nullptr ? animation->GetFrame(index) : nullptr;
}

bool AnimationLibrary::IsAttached(const CanvasOwner* control)
{
    if (!attachments)
        return false;
    for (const auto& [number, attached] : *attachments) {
        if (attached == control)
            return true;
    }
    return false;
}

void AnimationLibrary::Attach(CanvasOwner* control)
{
    if (!attachments || control == nullptr)
        return;
    // A second attachment would step the control twice per tick and
    // outlive the first one's end.
    if (!IsAttached(control))
        (*attachments)[++attachment_counter] = control;
    // Asked for on a repeated attach too. The timer's target is the file-level library, which need
    // not be this object.
    timer_id = XTimerManager::StartTimer(library, kFrameStep, false, true, false);
}

void AnimationLibrary::StartTicking()
{
    timer_id = XTimerManager::StartTimer(library, kFrameStep, true, true, false);
    XTimerManager::SetActiveById(timer_id, true);
}

// Resets the canvas to frame 0 with no frames shown, even if the control was not attached. The
// control must still exist, since its canvas is asked for.
void AnimationLibrary::Detach(CanvasOwner* control)
{
    if (!attachments)
        return;
    if (XCanvas* canvas = CanvasOf(control)) {
        canvas->SetFrameIndex(0);
        canvas->SetFramesShown(0);
    }
    for (auto it = attachments->begin(); it != attachments->end();) {
        if (it->second == control)
            it = attachments->erase(it);
        else
            ++it;
    }
}

// Unlike Detach, leaves the frame index and shown count of the canvases as they are.
void AnimationLibrary::DetachAll()
{
    if (attachments)
        attachments->clear();
}

void AnimationLibrary::ResetControlFrame(CanvasOwner* control)
{
    if (XCanvas* canvas = CanvasOf(control))
        canvas->SetFrameIndex(0);
}

// Runs in two passes: the first draws and marks the controls whose animation has ended, the second
// detaches those.
void AnimationLibrary::OnTimer()
{
    if (!attachments)
        return;
    int32_t ended = 0;
    // A copy of the walk: a repaint may attach or detach controls.
    std::vector<CanvasOwner*> walk;
    walk.swap(spare_walk);
    walk.clear();
    for (const auto& [number, control] : *attachments)
        walk.push_back(control);
    // Hands the buffer back on every way out, including the early return between the passes. A
    // tick nested inside this one finds the spare buffer empty and builds its own walk.
    struct KeepBuffer {
        std::vector<CanvasOwner*>& walk;
        ~KeepBuffer() { spare_walk.swap(walk); }
    } keep{walk};
    static const std::string no_name;
    for (CanvasOwner* control : walk) {
        // The pointer may be stale after an earlier control's repaint, so it is looked up by
        // address before anything is called on it.
        if (!IsAttached(control))
            continue;
        XCanvas* canvas = CanvasOf(control);
        XAnimation* animation = Find(canvas != nullptr ? canvas->GetAnimationName() : no_name);
        if (animation == nullptr || !animation->playing)
            continue;
        const bool holds = canvas != nullptr && canvas->GetHoldLastFrame() && !animation->loop;
        // The test for a count above 0 lets an animation that reports no frames still reach
        // GetFrame; otherwise 0 >= 0 would end the pass before it began.
        if (holds && canvas->GetFramesShown() > 0 && canvas->GetFramesShown() >= animation->GetFrameCount())
            continue; // the pass is over; its last frame stays
        if (animation->pause != 0) {
            // Each attached control that gets here takes one step off the animation's shared
            // countdown; a frame is due once it reaches 0 or less.
            animation->countdown -= kFrameStep;
            if (animation->countdown > 0)
                continue;
            animation->countdown = 0;
        }
        XCanvas* frame = nullptr;
        if (canvas != nullptr) {
            // An index of -1 stands for frame 0, the form in which it is stored below.
            const int32_t index = canvas->GetFrameIndex() == -1 ? 0 : canvas->GetFrameIndex();
            frame = animation->GetFrame(index);
            if (holds)
                canvas->SetFramesShown(canvas->GetFramesShown() + 1);
            // With 5 frames, the fifth one drawn raises the count to 5: its index is kept, and
            // from the next tick the check above skips the control.
            if (holds && canvas->GetFramesShown() >= animation->GetFrameCount())
                canvas->SetFrameIndex(index); // a repaint draws the kept frame
            else
                canvas->SetFrameIndex(animation->current == 0 ? -1 : animation->current);
            Invalidate(control, true);
            // The end takes two visits with current on the last frame. The first sets the held
            // flag, which leaves that frame up for another turn; the second clears it and marks
            // the canvas as ended.
            if (!holds && !animation->loop && animation->current == animation->GetFrameCount() - 1) {
                if (canvas->IsFrameHeld()) {
                    canvas->SetFrameHeld(false);
                    canvas->SetFrameIndex(-1);
                    canvas->SetAnimationEnded(true);
                    ++ended;
                } else {
                    canvas->SetFrameHeld(true);
                }
            }
        }
        // A frame is only ever fetched through a canvas, so canvas is not null here. The
        // background goes first because the frame is drawn over it.
        if (frame != nullptr) {
            PaintBackground(control);
            canvas->SetShowingFrame(true);
            canvas->Draw(frame, 0, 0);
            // The cursor square's front overlay lies over the frame, as a
            // repaint of the control draws it.
            control->DrawOwnerFrontOverlay();
            Invalidate(control, true);
            Upward().FrameDrawn(control);
        }
    }
    if (ended == 0)
        return;
    for (CanvasOwner* control : walk) {
        // A control the walk deleted is no longer attached: ask that first.
        if (!IsAttached(control))
            continue;
        XCanvas* canvas = CanvasOf(control);
        if (canvas == nullptr || !canvas->IsAnimationEnded())
            continue;
        // Detaching waits for this pass so that the flags set during the walk can be read. Detach
        // also puts the frame index back to 0, replacing the -1 stored above.
        Detach(control);
        canvas->SetAnimationEnded(false);
        // Without this setting the canvas goes on showing its frame after the control is detached.
        if (canvas->GetClearFrameAtEnd())
            canvas->SetShowingFrame(false);
        Invalidate(control, false);
    }
}
