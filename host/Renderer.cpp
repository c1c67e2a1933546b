#include "host/Renderer.h"

#include "host/FramePresenter.h"
#include "host/StopSignals.h"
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
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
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

std::unique_ptr<Renderer> Renderer::ForWindow(WindowHandle window, int width, int height, Preference preference)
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
        made = SDL_CreateSoftwareRenderer(this->screen->NativeForWriting());
    } else {
        auto* w = static_cast<SDL_Window*>(this->window);
        if (this->preference != Preference::Software)
            made =
                SDL_CreateRenderer(w, -1, this->preference == Preference::Accelerated ? SDL_RENDERER_ACCELERATED : 0);
        if (made == nullptr && this->preference != Preference::Accelerated)
            made = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        if (made != nullptr)
            SDL_RenderSetLogicalSize(made, this->width, this->height);
    }
    if (made == nullptr)
        return false;
    SDL_SetRenderDrawBlendMode(made, SDL_BLENDMODE_NONE);
    this->native.reset(made);
    return true;
}

void Renderer::DestroyRenderer::operator()(SDL_Renderer* r) const
{
    SDL_DestroyRenderer(r);
}

Renderer::~Renderer()
{
    SDL_DelEventWatch(WatchResets, this);
    this->frame_texture.reset();
    // Before the off-screen target it draws into.
    this->native.reset();
}

bool Renderer::Recover()
{
    this->frame_texture.reset();
    this->native.reset();
    ++this->generation;
    if (!Make())
        return false;
    this->lost = false;
    this->refresh = true;
    return true;
}

bool Renderer::Clear(Color color)
{
    auto* r = this->native.get();
    if (r == nullptr || this->lost)
        return false;
    SDL_SetRenderDrawColor(r, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, 0xFF);
    return SDL_RenderClear(r) == 0;
}

bool Renderer::Draw(Texture& texture, int sx, int sy, int w, int h, int dx, int dy)
{
    auto* r = this->native.get();
    if (r == nullptr || this->lost || texture.NativeHandle() == nullptr)
        return false;
    if (sx < 0 || sy < 0 || w < 1 || h < 1 || sx > texture.Width() - w || sy > texture.Height() - h)
        return false;
    const SDL_Rect from{sx, sy, w, h};
    const SDL_Rect to{dx, dy, w, h};
    return SDL_RenderCopy(r, texture.NativeHandle(), &from, &to) == 0;
}

bool Renderer::DrawQuad(Texture& texture, int left, int top, int right, int bottom)
{
    auto* r = this->native.get();
    if (r == nullptr || this->lost || texture.NativeHandle() == nullptr || right <= left || bottom <= top)
        return false;
    // The two triangles of an upright quad with the whole texture on it are
    // the renderer's rectangle copy; its geometry path would sample half a
    // pixel off on the software renderer.
    const SDL_Rect to{left, top, right - left, bottom - top};
    return SDL_RenderCopy(r, texture.NativeHandle(), nullptr, &to) == 0;
}

std::unique_ptr<Surface> Renderer::ReadFrame()
{
    auto* r = this->native.get();
    int w = 0, h = 0;
    if (r == nullptr || this->lost || SDL_GetRendererOutputSize(r, &w, &h) != 0 || w != this->width ||
        h != this->height)
        return nullptr;
    auto frame = Surface::Create(this->width, this->height);
    if (!frame ||
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, frame->RowForWriting(0), frame->Pitch() * 4) != 0)
        return nullptr;
    return frame;
}

bool Renderer::Present()
{
    auto* r = this->native.get();
    if (r == nullptr || this->lost)
        return false;
    SDL_RenderPresent(r);
    ++Presented().presents;
    Presented().pixels += static_cast<long long>(this->width) * this->height;
    XPumpNextFrame();
    this->refresh = false;
    return true;
}

bool Renderer::KeepsFrame() const
{
    auto* r = this->native.get();
    SDL_RendererInfo info;
    int w = 0, h = 0;
    return r != nullptr && !this->lost && SDL_GetRendererInfo(r, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0 && SDL_GetRendererOutputSize(r, &w, &h) == 0 && w == this->width &&
           h == this->height;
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
// gives up, and the variables that change it or hold the try back (tests).
constexpr int kTrialMilliseconds = 10000;
constexpr const char* kTrialLimitVariable = "QM_RENDERER_TRY_LIMIT_MS";
constexpr const char* kTrialStallVariable = "QM_RENDERER_TRY_STALL";

int TrialMilliseconds()
{
    const char* limit = std::getenv(kTrialLimitVariable);
    const int ms = limit != nullptr ? std::atoi(limit) : 0;
    return ms > 0 ? ms : kTrialMilliseconds;
}

// Where verdicts are kept between runs (empty: not kept), and the file.
std::string verdict_folder;
constexpr const char* kVerdictFile = "accelerated_renderer.txt";

std::string StampText(const char* path)
{
    struct stat st {};
    if (stat(path, &st) != 0)
        return {};
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
           std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
}

// The local socket of the display named, or empty (a display over the
// network, or none).
std::string DisplaySocket(const char* x_display, const char* wayland_display)
{
    if (x_display != nullptr && *x_display != '\0') {
        std::string name = x_display;
        if (name.rfind("unix:", 0) == 0)
            name.erase(0, 4);
        if (name[0] != ':')
            return {};
        const std::string number =
            name.substr(1, name.find('.') == std::string::npos ? std::string::npos : name.find('.') - 1);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return {};
        return "/tmp/.X11-unix/X" + number;
    }
    if (wayland_display != nullptr && *wayland_display != '\0') {
        if (wayland_display[0] == '/')
            return wayland_display;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        return runtime != nullptr ? std::string(runtime) + "/" + wayland_display : std::string();
    }
    return {};
}

// What a try's verdict depends on, as one line: this build, the SDL in
// use, the libraries installed (the dynamic linker's cache changes with
// every library installed), this boot, the display server running now
// (its socket is made anew by each start of it), and the variables that
// choose a driver or a library. Empty when one of them cannot be told:
// the verdict is then not kept.
std::string TrialKey()
{
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0)
        return {};
    exe[length] = '\0';
    std::string boot;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
    const std::string display = DisplaySocket(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    const std::string parts[] = {StampText(exe), StampText("/etc/ld.so.cache"), boot,
                                 display.empty() ? std::string() : StampText(display.c_str())};
    std::string key = "1";
    for (const std::string& part : parts) {
        if (part.empty())
            return {};
        key += " " + part;
    }
    SDL_version version;
    SDL_GetVersion(&version);
    key += " sdl=" + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch) + " exe=" + exe;
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_OPENGL_LIBRARY",
          "SDL_VIDEO_EGL_DRIVER", "SDL_VIDEO_X11_FORCE_EGL", "LIBGL_DRIVERS_PATH", "LIBGL_ALWAYS_SOFTWARE",
          "LIBGL_ALWAYS_INDIRECT", "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME",
          "__EGL_VENDOR_LIBRARY_FILENAMES", "LD_LIBRARY_PATH", "LD_PRELOAD"}) {
        const char* value = std::getenv(name);
        key += std::string(" ") + name + (value != nullptr ? "=" + std::string(value) : std::string("-"));
    }
    for (char& c : key) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return key;
}

// The verdict folder, opened without following a link to it; -1 when
// verdicts are not kept or it is not a folder of its own.
int OpenVerdictFolder()
{
    if (verdict_folder.empty())
        return -1;
    return open(verdict_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The kept verdict ('P' or 'M') for the key; 0 when none is kept for it.
// Only a regular file of the folder's own is read (no link, no FIFO).
char KeptVerdict(const std::string& key)
{
    const int folder = OpenVerdictFolder();
    if (folder < 0)
        return 0;
    const int fd = openat(folder, kVerdictFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    close(folder);
    if (fd < 0)
        return 0;
    struct stat st {};
    char text[8192];
    ssize_t got = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < static_cast<off_t>(sizeof text))
        got = read(fd, text, sizeof text);
    close(fd);
    if (got < 3)
        return 0;
    const std::string kept(text, static_cast<std::size_t>(got));
    const char verdict = kept[kept.size() - 2];
    if (kept.back() != '\n' || kept.compare(0, kept.size() - 3, key) != 0 || kept[kept.size() - 3] != '\n' ||
        (verdict != 'P' && verdict != 'M'))
        return 0;
    return verdict;
}

// Keeps the verdict for the key: written to a new file of the folder and
// renamed over the old one, so a link there is replaced, never followed.
// A verdict that cannot be kept (a folder in the file's place) is told:
// the try runs again at every start.
void KeepVerdict(const std::string& key, char verdict)
{
    const int folder = OpenVerdictFolder();
    if (folder < 0)
        return;
    const std::string temporary = std::string(kVerdictFile) + "." + std::to_string(getpid()) + ".tmp";
    const std::string text = key + "\n" + verdict + "\n";
    const int fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    int failure = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        failure = written ? 0 : errno;
        if (close(fd) != 0 && failure == 0)
            failure = errno;
        if (failure == 0 && renameat(folder, temporary.c_str(), folder, kVerdictFile) != 0)
            failure = errno;
        if (failure != 0)
            unlinkat(folder, temporary.c_str(), 0);
    }
    close(folder);
    if (failure != 0)
        std::fprintf(stderr,
                     "quellmark: the renderer's answer cannot be kept in %s/%s (%s); "
                     "the renderer is tried again at every start\n",
                     verdict_folder.c_str(), kVerdictFile, std::strerror(failure));
}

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
    if (std::getenv(kTrialStallVariable) != nullptr) {
        for (;;)
            pause();
    }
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

void Renderer::KeepTryVerdictsIn(const std::string& system_folder)
{
    verdict_folder = system_folder;
}

Acceleration Renderer::TryAccelerated()
{
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (wanted == nullptr)
        wanted = std::getenv("SDL_VIDEODRIVER");
    if ((wanted != nullptr && ShowsNothing(wanted)) || SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return Acceleration::NotChecked;
    // A try held back or limited for a test is always made.
    const bool tested = std::getenv(kTrialLimitVariable) != nullptr || std::getenv(kTrialStallVariable) != nullptr;
    const std::string key = tested ? std::string() : TrialKey();
    if (!key.empty()) {
        const char kept = KeptVerdict(key);
        if (kept != 0)
            return kept == 'P' ? Acceleration::Present : Acceleration::Missing;
    }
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
    // The limit counts from the start, however often a signal wakes the wait.
    const int limit = TrialMilliseconds();
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    auto spent_ms = [&start] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    };
    char verdict = 0;
    bool answered = false;
    bool timed_out = false;
    pollfd end{ends[0], POLLIN, 0};
    // The wait takes a stop itself, and ends the child.
    std::optional<StopAtOnce> kept_stop(std::in_place, false);
    while (StopSignal() == 0) {
        const long long spent = spent_ms();
        const int ready = spent < limit ? poll(&end, 1, static_cast<int>(limit - spent)) : 0;
        if (ready == 0)
            timed_out = true;
        // Nothing to read: the child ended without a word (a crash).
        if (ready > 0)
            answered = read(ends[0], &verdict, 1) == 1 && (verdict == 'P' || verdict == 'M' || verdict == 'N');
        if (ready >= 0 || errno != EINTR)
            break;
    }
    close(ends[0]);
    if (StopSignal() != 0) {
        // Ended before the stop ends this process.
        close(release[1]);
        kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return Acceleration::NotChecked;
    }
    kept_stop.reset();
    // Without an answer the child may have waited on a display that does
    // not answer.
    if (!answered)
        Window::DisplayWaitedFor(spent_ms());
    Window::DisplayProblem();
    close(release[1]);
    if (!answered)
        kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (verdict == 'P' || verdict == 'M') {
        if (!key.empty())
            KeepVerdict(key, verdict);
        return verdict == 'P' ? Acceleration::Present : Acceleration::Missing;
    }
    // No answer is not known, which is no reason for a warning.
    if (timed_out)
        std::fprintf(stderr,
                     "quellmark: the try at an accelerated renderer gave no answer within %d ms; "
                     "acceleration is not known\n",
                     limit);
    else if (!answered && StopSignal() == 0)
        std::fprintf(stderr, "quellmark: the try at an accelerated renderer ended without an answer; "
                             "acceleration is not known\n");
    return Acceleration::NotChecked;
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
