/*
 * Both mode set-ups lead into the one SetUpScreen, which differs for them only in its last
 * argument, and Flip passes the finished back buffer to PresentBackBuffer. The rest is static and
 * needs no device object: one picture store for this kind, and the start-up checks, which answer 0
 * or a negative status with a message to show.
 */
#include "platform/XDirectDrawDevice.h"

#include "host/Picture.h"

namespace {

constexpr long kFail = -2147467259L; // the generic failure status

// Never null, since SetAccelerationProbe turns null into the real try; CheckHardwareAcceleration
// calls it without a test.
XDirectDrawDevice::AccelerationProbe acceleration_probe = &host::Renderer::TryAccelerated;

std::unique_ptr<host::Surface> Decode(const std::string& path)
{
    return host::LoadPictureFile(path);
}

PictureStore::Rules DirectDrawRules()
{
    PictureStore::Rules rules;
    rules.kind = 2;
    rules.key_set_once = true;
    rules.decode = Decode;
    return rules;
}

} // namespace

PictureStore& XDirectDrawDevice::Pictures()
{
    // Built at the first call; later calls, through a device or without one, get the same store.
    static PictureStore store(DirectDrawRules());
    return store;
}

XDirectDrawDevice::XDirectDrawDevice() = default;

XDirectDrawDevice::~XDirectDrawDevice()
{
    // Done here rather than left to the base destructor, so a virtual call made on the way still
    // reaches this class.
    ReleaseEverything();
}

long XDirectDrawDevice::SetFullscreenMode(host::WindowHandle x_window, int32_t width, int32_t height, int32_t, int32_t,
                                          int32_t)
{
    this->pixel_format = 5;
    return SetUpScreen(x_window, width, height, false);
}

long XDirectDrawDevice::SetWindowedMode(host::WindowHandle x_window, int32_t width, int32_t height, int32_t, int32_t)
{
    this->pixel_format = 5;
    return SetUpScreen(x_window, width, height, true);
}

bool XDirectDrawDevice::Flip()
{
    return PresentBackBuffer();
}

uint32_t XDirectDrawDevice::GetDXVersion()
{
    return host::VideoAvailable() ? 0x800u : 0u;
}

long XDirectDrawDevice::CheckSystemRequirements(std::string* message)
{
    long status = 0;
    if (GetDXVersion() < 0x800u) {
        *message = "Current DirectX version unsupported. View for this program software requirements.";
        status = kFail;
    }
    // Asked even after the version check failed: when both fail, this message replaces the first,
    // and the status is kFail either way.
    const int bits = host::Renderer::DesktopBitsPerPixel();
    if (bits < 16) {
        *message = "Current graphic mode unsupported. View for this program hardware/software requirements.";
        return kFail;
    }
    return status;
}

void XDirectDrawDevice::SetAccelerationProbe(AccelerationProbe probe)
{
    acceleration_probe = probe != nullptr ? probe : &host::Renderer::TryAccelerated;
}

long XDirectDrawDevice::CheckHardwareAcceleration(std::string* message)
{
    if (acceleration_probe() != host::Acceleration::Missing)
        return 0;
    *message = "No hardware accelerated DirectDraw devices.\nView support hardware/software acceleration "
               "into DirectX settings.";
    return kFail;
}
