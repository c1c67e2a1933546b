/*
 * Supplies the kind 1 device with its picture rules and passes screen set-up and presenting to the
 * base class, the two modes differing only in the windowed flag.
 */
#include "platform/XGdiDevice.h"

#include "host/Picture.h"

namespace {

std::unique_ptr<host::Surface> Decode(const std::string& path)
{
    return host::LoadPictureFile(path);
}

PictureStore::Rules GdiRules()
{
    PictureStore::Rules rules;
    rules.kind = 1;
    rules.key_set_once = false;
    rules.created_depth = 0;
    rules.loaded_depth = 0;
    rules.empty_rect_succeeds = false;
    rules.offers_lines = false;
    rules.decode = Decode;
    return rules;
}

} // namespace

PictureStore& XGdiDevice::Pictures()
{
    // Built at the first call and shared by all devices of this kind; it outlives each of them.
    static PictureStore store(GdiRules());
    return store;
}

XGdiDevice::XGdiDevice() = default;

XGdiDevice::~XGdiDevice()
{
    // Done here because the base destructor could no longer reach this class's GetPictures.
    ReleaseEverything();
}

long XGdiDevice::SetFullscreenMode(host::WindowHandle x_window, int32_t width, int32_t height, int32_t, int32_t,
                                   int32_t)
{
    return SetUpScreen(x_window, width, height, false);
}

long XGdiDevice::SetWindowedMode(host::WindowHandle x_window, int32_t width, int32_t height, int32_t, int32_t)
{
    return SetUpScreen(x_window, width, height, true);
}

bool XGdiDevice::Flip()
{
    return PresentBackBuffer();
}
