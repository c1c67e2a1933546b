/*
 * Passes loading, size and the release setting to the canvas the picture owns; without one the
 * answers are false or 0.
 */
#include "platform/XPicture.h"

#include "platform/XCanvas.h"

XPicture::XPicture() : canvas(std::make_unique<XCanvas>()) {}

// Defined here, where XCanvas is complete, as unique_ptr needs to delete it.
XPicture::~XPicture() = default;

bool XPicture::LoadFromFile(std::string path)
{
    return this->canvas && this->canvas->LoadFromFile(std::move(path));
}

int32_t XPicture::GetWidth() const
{
    return this->canvas ? this->canvas->GetWidth() : 0;
}

int32_t XPicture::GetHeight() const
{
    return this->canvas ? this->canvas->GetHeight() : 0;
}

void XPicture::SetReleaseOnUnload(bool release)
{
    if (this->canvas)
        this->canvas->SetReleaseOnUnload(release);
}
