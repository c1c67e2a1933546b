#include "platform/XDirect3DDevice.h"

#include "host/Texture.h"

namespace {

constexpr long kPointerFail = -2147467261L; // the missing-object status

std::unique_ptr<host::Surface> Decode(const std::string& path)
{
    return host::LoadTexturePictureFile(path);
}

PictureStore::Rules Direct3DRules()
{
    PictureStore::Rules rules;
    rules.kind = 3;
    rules.key_set_once = false;
    rules.visible_when_made = true;
    rules.created_depth = 0;
    rules.loaded_depth = kPictureBaseDepth;
    rules.reads_pixels = false;
    rules.offers_fill = false;
    rules.offers_lines = false;
    rules.decode = Decode;
    return rules;
}

} // namespace

PictureStore& XDirect3DDevice::Pictures()
{
    static PictureStore store(Direct3DRules());
    return store;
}

XDirect3DDevice::XDirect3DDevice() = default;

XDirect3DDevice::~XDirect3DDevice()
{
    ReleaseEverything();
}

bool XDirect3DDevice::Init(host::WindowHandle x_window, bool flag)
{
    this->window = x_window;
    this->settings = std::make_unique<Direct3DSettings>();
    if (!this->settings->Load()) {
        this->settings.reset();
        return false;
    }
    return XGraphicDevice::Init(x_window, flag);
}

long XDirect3DDevice::SetFullscreenMode(host::WindowHandle x_window, int32_t width, int32_t height,
                                        int32_t, int32_t, int32_t)
{
    if (!this->settings)
        return kPointerFail;
    return SetUpScreen(x_window, width, height, false) < 0 ? kPointerFail : 0;
}

long XDirect3DDevice::SetWindowedMode(host::WindowHandle x_window, int32_t width, int32_t height,
                                      int32_t, int32_t)
{
    if (!this->settings)
        return kPointerFail;
    return SetUpScreen(x_window, width, height, true) < 0 ? kPointerFail : 0;
}

bool XDirect3DDevice::Flip()
{
    return PresentBackBuffer();
}
