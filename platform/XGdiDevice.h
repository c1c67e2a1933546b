// Graphic device of kind 1: the plain-copy back-end. Pictures are host
// surfaces whose colour key can be replaced at every call; every picture
// starts at depth 0; lines are not offered. Full screen builds the same
// back buffer as a window does, so both modes can present.
#pragma once

#include "platform/XGraphicDevice.h"

class XGdiDevice : public XGraphicDevice {
public:
    XGdiDevice();
    ~XGdiDevice() override;

    long SetFullscreenMode(host::WindowHandle window, int32_t width, int32_t height, int32_t bits_per_pixel,
                           int32_t unused1, int32_t unused2) override;
    long SetWindowedMode(host::WindowHandle window, int32_t width, int32_t height, int32_t left, int32_t top) override;
    bool Flip() override;
    int32_t GetKind() const override { return 1; }
    PictureStore& GetPictures() override { return Pictures(); }

    static PictureStore& Pictures();
};
