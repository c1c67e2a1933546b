#include "host/Renderer.h"

#include "host/FramePresenter.h"
#include "host/Texture.h"
#include "host/Window.h"
#include "host/XConnection.h"

#include <SDL.h>

namespace host {

namespace {

// SDL reports a lost or reset display through its event queue; the watch
// marks the renderer lost as the event arrives, whoever drains the queue.
// The window's own events ask for its whole picture again.
int WatchResets(void* data, SDL_Event* event)
{
    auto* renderer = static_cast<Renderer*>(data);
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
        renderer->MarkLost();
    else if (AsksForWholePicture(event, renderer->Window()))
        renderer->MarkRefresh();
    return 1;
}

} // namespace

Renderer::Renderer()
{
    SDL_AddEventWatch(WatchResets, this);
}

std::unique_ptr<Renderer> Renderer::ForWindow(WindowHandle window, int width, int height,
                                              Preference preference)
{
    if (window == nullptr || width < 1 || height < 1)
        return nullptr;
    auto r = std::unique_ptr<Renderer>(new Renderer());
    r->window = window;
    r->preference = preference;
    r->width = width;
    r->height = height;
    if (!r->Make())
        return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::Offscreen(int width, int height)
{
    auto r = std::unique_ptr<Renderer>(new Renderer());
    r->screen = Surface::Create(width, height);
    if (!r->screen)
        return nullptr;
    r->width = width;
    r->height = height;
    if (!r->Make())
        return nullptr;
    return r;
}

bool Renderer::Make()
{
    SDL_Renderer* made = nullptr;
    if (this->screen) {
        made = SDL_CreateSoftwareRenderer(static_cast<SDL_Surface*>(this->screen->NativeHandle()));
    } else {
        auto* w = static_cast<SDL_Window*>(this->window);
        if (this->preference != Preference::Software)
            made = SDL_CreateRenderer(w, -1, this->preference == Preference::Accelerated ? SDL_RENDERER_ACCELERATED : 0);
        if (made == nullptr && this->preference != Preference::Accelerated)
            made = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        if (made != nullptr)
            SDL_RenderSetLogicalSize(made, this->width, this->height);
    }
    if (made == nullptr)
        return false;
    SDL_SetRenderDrawBlendMode(made, SDL_BLENDMODE_NONE);
    this->native = made;
    return true;
}

Renderer::~Renderer()
{
    SDL_DelEventWatch(WatchResets, this);
    this->frame_texture.reset();
    if (this->native != nullptr)
        SDL_DestroyRenderer(static_cast<SDL_Renderer*>(this->native));
}

bool Renderer::Recover()
{
    this->frame_texture.reset();
    if (this->native != nullptr)
        SDL_DestroyRenderer(static_cast<SDL_Renderer*>(this->native));
    this->native = nullptr;
    ++this->generation;
    if (!Make())
        return false;
    this->lost = false;
    this->refresh = true;
    return true;
}

bool Renderer::IsAccelerated() const
{
    SDL_RendererInfo info;
    auto* r = static_cast<SDL_Renderer*>(this->native);
    return r != nullptr && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

bool Renderer::Clear(Color color)
{
    auto* r = static_cast<SDL_Renderer*>(this->native);
    if (r == nullptr || this->lost)
        return false;
    SDL_SetRenderDrawColor(r, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, 0xFF);
    return SDL_RenderClear(r) == 0;
}

bool Renderer::Draw(Texture& texture, int sx, int sy, int w, int h, int dx, int dy)
{
    auto* r = static_cast<SDL_Renderer*>(this->native);
    if (r == nullptr || this->lost || texture.NativeHandle() == nullptr)
        return false;
    if (sx < 0 || sy < 0 || w < 1 || h < 1 || sx > texture.Width() - w || sy > texture.Height() - h)
        return false;
    const SDL_Rect from{sx, sy, w, h};
    const SDL_Rect to{dx, dy, w, h};
    return SDL_RenderCopy(r, static_cast<SDL_Texture*>(texture.NativeHandle()), &from, &to) == 0;
}

bool Renderer::DrawQuad(Texture& texture, int left, int top, int right, int bottom)
{
    auto* r = static_cast<SDL_Renderer*>(this->native);
    if (r == nullptr || this->lost || texture.NativeHandle() == nullptr || right <= left || bottom <= top)
        return false;
    // The two triangles of an upright quad with the whole texture on it are
    // the renderer's rectangle copy; its geometry path would sample half a
    // pixel off on the software renderer.
    const SDL_Rect to{left, top, right - left, bottom - top};
    return SDL_RenderCopy(r, static_cast<SDL_Texture*>(texture.NativeHandle()), nullptr, &to) == 0;
}

std::unique_ptr<Surface> Renderer::ReadFrame()
{
    auto* r = static_cast<SDL_Renderer*>(this->native);
    int w = 0, h = 0;
    if (r == nullptr || this->lost || SDL_GetRendererOutputSize(r, &w, &h) != 0 || w != this->width ||
        h != this->height)
        return nullptr;
    auto frame = Surface::Create(this->width, this->height);
    if (!frame || SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, frame->Row(0), frame->Pitch() * 4) != 0)
        return nullptr;
    return frame;
}

bool Renderer::Present()
{
    auto* r = static_cast<SDL_Renderer*>(this->native);
    if (r == nullptr || this->lost)
        return false;
    SDL_RenderPresent(r);
    XPumpNextFrame();
    this->refresh = false;
    return true;
}

bool Renderer::PresentFrame(const Surface& frame)
{
    if (this->native == nullptr || this->lost || frame.Width() != this->width || frame.Height() != this->height)
        return false;
    if (this->screen)
        return this->screen->Blit(frame, 0, 0, this->width, this->height, 0, 0);
    if (!this->frame_texture)
        this->frame_texture = Texture::Create(*this, this->width, this->height);
    if (!this->frame_texture || !this->frame_texture->Upload(frame) ||
        !Draw(*this->frame_texture, 0, 0, this->width, this->height, 0, 0)) {
        // Made anew by the next present (Recover), with a full repaint.
        this->lost = true;
        return false;
    }
    return Present();
}

bool Renderer::HasAcceleratedDriver()
{
    const int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0)
            return true;
    }
    return false;
}

int Renderer::DesktopBitsPerPixel()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return SDL_BITSPERPIXEL(mode.format);
}

} // namespace host

namespace host {

bool WindowScreenRect(WindowHandle window, int* left, int* top, int* width, int* height)
{
    auto* w = static_cast<SDL_Window*>(window);
    if (w == nullptr)
        return false;
    SDL_GetWindowPosition(w, left, top);
    SDL_GetWindowSize(w, width, height);
    return true;
}

bool VideoAvailable()
{
    return Window::DisplayProblem().empty();
}

} // namespace host

namespace host {

void PostDisplayResetForTests()
{
    SDL_Event event{};
    event.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&event);
}

} // namespace host
