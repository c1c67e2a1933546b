#include "host/Renderer.h"

#include "host/FramePresenter.h"
#include "host/Texture.h"
#include "host/Window.h"
#include "host/XConnection.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

bool ShowsNothing(const char* driver)
{
    return std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

// How long a graphics library may take over its start before the try
// counts as failed.
constexpr int kTrialMilliseconds = 10000;

// The child's ends of its two pipes.
int verdict_end = -1;
int release_end = -1;

// Tells the verdict, then keeps the child's display connection until the
// parent has its own: an X server whose last client leaves resets and
// turns new ones away.
void TellAndWait(char verdict)
{
    [[maybe_unused]] const ssize_t written = write(verdict_end, &verdict, 1);
    char none;
    while (read(release_end, &none, 1) < 0 && errno == EINTR) {
    }
}

// In the child: opens the display as the game would and tries.
char TrialInChild()
{
    if (!Window::DisplayProblem().empty())
        return 'N';
    QuitOnXError([] { TellAndWait('M'); });
    bool made = false;
    bool accelerated = false;
    if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN)) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
            SDL_RendererInfo info;
            made = SDL_GetRendererInfo(renderer, &info) == 0;
            accelerated = made && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        }
    }
    switch (JudgeAcceleration(SDL_GetCurrentVideoDriver(), made, accelerated)) {
    case Acceleration::Present: return 'P';
    case Acceleration::Missing: return 'M';
    case Acceleration::NotChecked: break;
    }
    return 'N';
}

} // namespace

Acceleration JudgeAcceleration(const char* video_driver, bool renderer_made, bool accelerated)
{
    if (video_driver == nullptr || ShowsNothing(video_driver))
        return Acceleration::NotChecked;
    return renderer_made && accelerated ? Acceleration::Present : Acceleration::Missing;
}

Acceleration Renderer::TryAccelerated()
{
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (wanted == nullptr)
        wanted = std::getenv("SDL_VIDEODRIVER");
    if ((wanted != nullptr && ShowsNothing(wanted)) || SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return Acceleration::NotChecked;
    // ends: the child's verdict; release: closed by the parent once it no
    // longer needs the child's display connection.
    int ends[2];
    int release[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return Acceleration::NotChecked;
    if (pipe2(release, O_CLOEXEC) != 0) {
        close(ends[0]);
        close(ends[1]);
        return Acceleration::NotChecked;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        for (int end : {ends[0], ends[1], release[0], release[1]})
            close(end);
        return Acceleration::NotChecked;
    }
    if (child == 0) {
        // The graphics libraries' complaints are not the game's: the
        // verdict is told by the parent.
        close(ends[0]);
        close(release[1]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        verdict_end = ends[1];
        release_end = release[0];
        TellAndWait(TrialInChild());
        _exit(0);
    }
    close(ends[1]);
    close(release[0]);
    char verdict = 0;
    pollfd end{ends[0], POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&end, 1, kTrialMilliseconds);
    } while (ready < 0 && errno == EINTR);
    if (ready > 0 && read(ends[0], &verdict, 1) != 1)
        verdict = 0;
    close(ends[0]);
    Window::DisplayProblem();
    close(release[1]);
    // No verdict: the try broke (a crash) or hung.
    if (verdict == 0)
        kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (verdict == 'P')
        return Acceleration::Present;
    return verdict == 'N' ? Acceleration::NotChecked : Acceleration::Missing;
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
