/*
 * Holds the back buffer that pictures are drawn into and brings it to the window, either through a
 * presenter that copies changed rectangles or through a renderer that takes the whole frame.
 * SetUpScreen builds the chain by way of MakeScreen and RecoverScreen, and PresentBackBuffer uses
 * it each frame. A lost display is rebuilt around the same back buffer, with a repaint request
 * left for the caller to collect. The functions at the end choose a device or picture store by
 * kind number.
 */
#include "platform/XGraphicDevice.h"

#include "core/GraphicDeviceFactory.h"
#include "host/Window.h"
#include "platform/XDirect3DDevice.h"
#include "platform/XDirectDrawDevice.h"
#include "platform/XGdiDevice.h"

namespace {

constexpr long kSetUpFailed = -2147467259L; // the generic failure status

// Kind 2 applies until SetConfiguredKind is called. The number is stored unchecked; one outside 1
// to 3 makes CreateOfKind return null.
int32_t configured_kind = 2;

int32_t ConfiguredKind()
{
    return configured_kind;
}

XGraphicDevice* Create(int32_t kind)
{
    return XGraphicDevice::CreateOfKind(kind);
}

void Destroy(XGraphicDevice* device)
{
    delete device;
}

} // namespace

XGraphicDevice::XGraphicDevice() = default;

XGraphicDevice::~XGraphicDevice() = default;

// Only records the window and its rectangle; the back buffer waits for SetUpScreen. The flag is
// ignored.
bool XGraphicDevice::Init(host::WindowHandle x_window, bool)
{
    this->window = x_window;
    UpdateScreenRect();
    return true;
}

bool XGraphicDevice::UpdateScreenRect()
{
    int left = 0, top = 0, width = this->screen_width, height = this->screen_height;
    host::WindowScreenRect(this->window, &left, &top, &width, &height);
    if (!this->windowed)
        left = top = 0; // the whole display
    // Right and bottom lie one past the last pixel: left 100 and width 800 give right 900.
    this->screen_rect = ScreenRect{left, top, left + width, top + height};
    return true;
}

bool XGraphicDevice::Flip()
{
    return true;
}

bool XGraphicDevice::MakeScreen(host::WindowHandle x_window, int32_t width, int32_t height)
{
    ReleaseScreen();
    this->window = x_window;
    this->back_buffer = host::Surface::Create(width, height);
    if (!this->back_buffer)
        return false;
    // Stored before RecoverScreen, which sizes the presenter or renderer by them.
    this->screen_width = width;
    this->screen_height = height;
    GetPictures().SetBackBuffer(this->back_buffer.get());
    if (!RecoverScreen()) {
        ReleaseScreen();
        return false;
    }
    return true;
}

// Makes either a presenter or a renderer, never both, and leaves the back buffer and its contents
// alone. Returns false when the new one cannot be made.
bool XGraphicDevice::RecoverScreen()
{
    // The hook must run while the renderer still exists, so it comes before the reset.
    if (this->renderer)
        ReleasingRenderer();
    this->renderer.reset();
    this->presenter.reset();
    if (!UsesRenderer()) {
        // A CPU-drawn back buffer goes to the window's own surface.
        if (this->window != nullptr)
            this->presenter = host::FramePresenter::ForWindow(this->window, this->screen_width, this->screen_height);
        else
            this->presenter = host::FramePresenter::Offscreen(this->screen_width, this->screen_height);
        return this->presenter != nullptr;
    }
    if (this->window != nullptr)
        this->renderer =
            host::Renderer::ForWindow(this->window, this->screen_width, this->screen_height, RendererPreference());
    else
        this->renderer = host::Renderer::Offscreen(this->screen_width, this->screen_height);
    return this->renderer != nullptr;
}

void XGraphicDevice::ReleaseScreen()
{
    // The store has only a plain pointer to the back buffer, so it is cleared before the buffer is
    // freed.
    GetPictures().SetBackBuffer(nullptr);
    if (this->renderer)
        ReleasingRenderer();
    this->renderer.reset();
    this->presenter.reset();
    this->back_buffer.reset();
    this->last_presented.clear();
}

long XGraphicDevice::SetUpScreen(host::WindowHandle x_window, int32_t width, int32_t height, bool x_windowed)
{
    // The window takes the display over (or gives it back) before the
    // renderer is made for it.
    if (x_window != nullptr && !host::SetWindowFullscreen(x_window, !x_windowed, width, height))
        return kSetUpFailed;
    if (!MakeScreen(x_window, width, height))
        return kSetUpFailed;
    // Set before UpdateScreenRect, which reads the mode to decide whether the corner is 0, 0.
    SetWindowed(x_windowed);
    UpdateScreenRect();
    return 0;
}

// Calls the virtual GetPictures, so a derived destructor has to call it while its own override is
// still in force.
void XGraphicDevice::ReleaseEverything()
{
    ReleaseScreen();
    GetPictures().Clear();
}

bool XGraphicDevice::PresentBackBuffer()
{
    // Cleared first, so a present that fails or finds nothing drawn leaves no rectangles from an
    // earlier frame.
    this->last_presented.clear();
    if (!this->back_buffer)
        return false;
    if (!UsesRenderer())
        return PresentChanges();
    // A lost display is made anew at once; this present still reports the
    // failure, and the next render repaints everything.
    if (!this->renderer || this->renderer->IsLost()) {
        this->repaint_requested = true;
        RecoverScreen();
        return false;
    }
    return this->renderer->PresentFrame(*this->back_buffer);
}

// Only where something was drawn since the last present is the frame
// compared with the one on the screen, and only the rectangles that differ
// are shown.
bool XGraphicDevice::PresentChanges()
{
    if (!this->presenter || this->presenter->IsLost()) {
        this->repaint_requested = true;
        RecoverScreen();
        return false;
    }
    std::vector<host::Rect> drawn;
    const bool written = GetPictures().TakeBackBufferDamage(drawn);
    // A presenter that needs a refresh goes on even when nothing was drawn; the rectangle list
    // then stays empty.
    if (!written && !this->presenter->NeedsRefresh())
        return true;
    if (written)
        this->last_presented = this->presenter->ChangedRects(*this->back_buffer, drawn);
    // Counts the pixels shown: a refresh of an 800 by 600 buffer adds 480000, while two changed
    // rectangles of 10 by 20 add 400. A frame with no differing pixels is not counted as a
    // present.
    long long pixels = 0;
    if (this->presenter->NeedsRefresh())
        pixels = static_cast<long long>(this->back_buffer->Width()) * this->back_buffer->Height();
    else
        for (const host::Rect& r : this->last_presented)
            pixels += static_cast<long long>(r.w) * r.h;
    if (pixels > 0) {
        ++host::Presented().presents;
        host::Presented().pixels += pixels;
    }
    return this->presenter->Present(*this->back_buffer, this->last_presented);
}

// Only sets the mark; the rebuild happens at the next present, which returns false.
void XGraphicDevice::MarkDisplayLost()
{
    if (this->renderer)
        this->renderer->MarkLost();
    if (this->presenter)
        this->presenter->MarkLost();
}

void XGraphicDevice::NotifyDisplayReset()
{
    this->repaint_requested = true;
    // Without a back buffer there is no screen to rebuild, and only the repaint request is left.
    if (this->back_buffer)
        RecoverScreen();
}

// Reading clears the request, so several losses between two calls are reported as one.
bool XGraphicDevice::TakeRepaintRequest()
{
    const bool requested = this->repaint_requested;
    this->repaint_requested = false;
    return requested;
}

const host::Surface* XGraphicDevice::GetPresentedFrame() const
{
    if (this->presenter)
        return this->presenter->Screen();
    // Null when neither a presenter nor a renderer exists, as before set-up or after
    // ReleaseScreen.
    return this->renderer ? this->renderer->Screen() : nullptr;
}

int32_t XGraphicDevice::GetConfiguredKind()
{
    return configured_kind;
}

void XGraphicDevice::SetConfiguredKind(int32_t kind)
{
    configured_kind = kind;
}

// The stores are static, so one can be had before any device of its kind exists. Null for an
// unknown kind.
PictureStore* XGraphicDevice::PicturesOfKind(int32_t kind)
{
    switch (kind) {
    case 1: return &XGdiDevice::Pictures();
    case 2: return &XDirectDrawDevice::Pictures();
    case 3: return &XDirect3DDevice::Pictures();
    default: return nullptr;
    }
}

// The caller owns the new device, which still needs its screen set up. Null for an unknown kind.
XGraphicDevice* XGraphicDevice::CreateOfKind(int32_t kind)
{
    switch (kind) {
    case 1: return new XGdiDevice();
    case 2: return new XDirectDrawDevice();
    case 3: return new XDirect3DDevice();
    default: return nullptr;
    }
}

void XGraphicDevice::InstallFactory()
{
    GraphicDeviceFactory factory;
    // A function is handed over instead of the number, so a later SetConfiguredKind is seen at the
    // next call.
    factory.kind = ConfiguredKind;
    factory.create = Create;
    factory.destroy = Destroy;
    SetGraphicDeviceFactory(factory);
}
