// Graphic device of kind 2, the one the program uses: pictures are host
// surfaces, the back buffer is presented by one copy into the window (or
// the off-screen target) in full-screen and windowed mode alike. Also the
// start-up display checks.
#pragma once

#include "host/Renderer.h"
#include "platform/XGraphicDevice.h"

#include <string>

class XDirectDrawDevice : public XGraphicDevice {
public:
    XDirectDrawDevice();
    ~XDirectDrawDevice() override;

    long SetFullscreenMode(host::WindowHandle window, int32_t width, int32_t height, int32_t bits_per_pixel,
                           int32_t unused1, int32_t unused2) override;
    long SetWindowedMode(host::WindowHandle window, int32_t width, int32_t height, int32_t left, int32_t top) override;
    bool Flip() override;
    int32_t GetKind() const override { return 2; }
    PictureStore& GetPictures() override { return Pictures(); }

    // The picture operations of this kind; colour keys are set once.
    static PictureStore& Pictures();

    // Display probe: 0x800 when the video system is up, else 0.
    static uint32_t GetDXVersion();
    // 0, or a negative status with the message to show in *message.
    static long CheckSystemRequirements(std::string* message);
    // The try at an accelerated renderer the check below asks; null puts
    // back the real one.
    using AccelerationProbe = host::Acceleration (*)();
    static void SetAccelerationProbe(AccelerationProbe probe);
    // A failure with the warning in *message only when the try showed the
    // display has no accelerated renderer; 0 when it has one or could not
    // be tried. Tries before the display is opened (see TryAccelerated).
    static long CheckHardwareAcceleration(std::string* message);
    // Screen pixel-format code: 5 (32-bit RGB) once a mode is set, else -1.

private:
    int32_t pixel_format = -1;
};
