// Graphic device of kind 3, on the host renderer: pictures start shown,
// colour keys can be replaced, pixels cannot be read, fills and lines are
// not offered (the canvas paints a white texture instead of filling).
// Pictures are read with the renderer's own decoders (libpng, libjpeg).
// Init needs the "config3d" settings file; the frame shows the back-buffer
// picture, the one textured picture.
#pragma once

#include "platform/Direct3DSettings.h"
#include "platform/XGraphicDevice.h"

#include <memory>

class XDirect3DDevice : public XGraphicDevice {
public:
    XDirect3DDevice();
    ~XDirect3DDevice() override;

    // False when the settings file cannot be read.
    bool Init(host::WindowHandle window, bool flag) override;
    long SetFullscreenMode(host::WindowHandle window, int32_t width, int32_t height,
                           int32_t bits_per_pixel, int32_t unused1, int32_t unused2) override;
    long SetWindowedMode(host::WindowHandle window, int32_t width, int32_t height, int32_t left,
                         int32_t top) override;
    bool Flip() override;
    int32_t GetKind() const override { return 3; }
    PictureStore& GetPictures() override { return Pictures(); }

    static PictureStore& Pictures();
    const Direct3DSettings* GetSettings() const { return this->settings.get(); }

private:
    std::unique_ptr<Direct3DSettings> settings;
};
