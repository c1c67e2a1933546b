/*
 * Owns the process's one SDL window and starts SDL's video when something first needs it. The
 * start runs once in DisplayProblem, which keeps its outcome as text, empty on success, for
 * EnsureVideo and later callers. Show may give up waiting for the window manager and leave the
 * request pending; StepShow then repeats it until SDL reports the window shown. BeginDrag and
 * StepDrag work in the same begin-then-step way around a stored offset. Both directions of the
 * screen and picture conversion rest on PlacePicture, so they must keep using the same placement.
 */
#include "host/Window.h"

#include "host/Deadlines.h"
#include "host/Events.h"
#include "host/Paths.h"
#include "host/Picture.h"
#include "host/Surface.h"
#include "host/XConnection.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace host {

namespace {

// The headless drivers have no window manager to hand a shown window the
// focus, so the window gives it to itself.
bool HasWindowManager()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
}

// atoi gives 0 for text that is no number, so an unset variable, "abc", "0" and "-3" all lead to
// 5000, while "250" gives 250.
int MapLimitMilliseconds()
{
    const char* limit = std::getenv("QM_WINDOW_MAP_LIMIT_MS");
    const int ms = limit != nullptr ? std::atoi(limit) : 0;
    return ms > 0 ? ms : 5000;
}

// Goes through SDL's own queue, so the event is read in turn with the real ones. SDL_PushEvent
// copies it, so the local may end here.
void PostFocusGained(SDL_Window* window)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

} // namespace

void Window::DestroyWindow::operator()(SDL_Window* w) const
{
    SDL_DestroyWindow(w);
}

// Built on the first call and destroyed at a normal exit, where the destructor releases the
// capture and the window; _exit skips that.
Window& Window::Get()
{
    static Window instance;
    return instance;
}

Window::~Window()
{
    this->Destroy();
}

namespace {

// The drivers that show nothing count as a display only when asked for.
bool IsUnseenDriver(const char* driver)
{
    // A null name is no unseen driver, so StartVideo does not build its message from null.
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// The hint goes before the environment. A substring search is used because SDL takes a
// comma-separated list: "x11,dummy" asks for dummy too.
bool AskedForDriver(const char* driver)
{
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (wanted == nullptr)
        wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted != nullptr && std::strstr(wanted, driver) != nullptr;
}

// Opening the display waits on its server through every signal.
constexpr unsigned kDisplayAnswerSeconds = 20;
// Already spent waiting on the display before it is opened.
long long display_waited_ms = 0;

// Keeps to write and _exit, which need no heap, stdio lock or exit handler, since SDL's start may
// still be stuck when this runs. The length leaves out the closing zero byte.
void DisplayDidNotAnswer()
{
    static const char line[] = "quellmark: the display server did not answer within 20 s\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    _exit(1);
}

// At least a second for the display, whatever was spent before.
bool InitVideoWithin()
{
    // With 15000 ms already waited, 5000 ms are left; with 19500 ms the 500 left over are raised
    // to 1000. The earlier wait is then zeroed so that it counts once.
    const long long left_ms = kDisplayAnswerSeconds * 1000LL - display_waited_ms;
    display_waited_ms = 0;
    ArmDeadline(Deadline::DisplayAnswer, std::max(left_ms, 1000LL), DisplayDidNotAnswer);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Cleared on failure as well as success, else the deadline could end a process that already
    // has its answer.
    ClearDeadline(Deadline::DisplayAnswer);
    return started;
}

// Picks a driver from the session's variables, starts video and gives the reason for a failure, or
// an empty string. A driver chosen by hint or SDL_VIDEODRIVER is left as it is.
std::string StartVideo()
{
    const bool no_session = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    if (no_session && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        // Only the console can be left; the desktop drivers would only
        // complain on their way out.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    }
    const char* x_display = std::getenv("DISPLAY");
    // Cannot hold together with no_session, since one needs DISPLAY set and the other needs it
    // unset; so at most one of the two hints is set here.
    const bool x_only = x_display != nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
                        SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr;
    if (x_only) {
        // Only an X session: the other drivers would complain, or fall
        // back to one that shows nothing.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (!InitVideoWithin()) {
        if (no_session)
            return "no usable display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        if (x_only)
            return "no usable display (cannot open the X display \"" + std::string(x_display) + "\")";
        const char* error = SDL_GetError();
        return std::string("no usable display (") + (error[0] != '\0' ? error : "no video device") + ")";
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL can settle on an unseen driver by itself, and a game nobody sees would seem to run well.
    // Video is shut down again so that the refused start does not stay counted.
    if (IsUnseenDriver(driver) && !AskedForDriver(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return "no usable display (only the unseen \"" + std::string(driver) +
               "\" video driver; set SDL_VIDEODRIVER to use it)";
    }
    // Has to follow the start of video, because it asks SDL for the running driver before it
    // installs its handlers.
    WatchXConnection();
    return "";
}

} // namespace

// Counts only when called before the first DisplayProblem, as the start reads the value once and
// is not repeated.
void Window::DisplayWaitedFor(long long ms)
{
    display_waited_ms = ms;
}

// A failure is kept like a success: later calls return the same text and do not try the display
// again.
const std::string& Window::DisplayProblem()
{
    // Started once for the process; SDL counts the subsystem's users.
    static const std::string problem = StartVideo();
    return problem;
}

bool Window::EnsureVideo()
{
    return DisplayProblem().empty();
}

// For a window that exists only the rectangle is applied; the title and for_renderer matter at
// creation alone.
bool Window::Open(const std::string& title, int left, int top, int width, int height, bool for_renderer)
{
    if (this->window) {
        SDL_SetWindowSize(this->window.get(), width, height);
        SDL_SetWindowPosition(this->window.get(), left, top);
        return true;
    }
    if (!EnsureVideo()) {
        std::fprintf(stderr, "quellmark: %s\n", DisplayProblem().c_str());
        return false;
    }
    // Created hidden so that it first appears through Show, which limits the wait for the window
    // manager.
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    // A failed creation stores null, which sends the code on to the plain attempt below.
    if (for_renderer)
        this->window.reset(SDL_CreateWindow(title.c_str(), left, top, width, height, flags | SDL_WINDOW_OPENGL));
    // Without GL the renderer is the software one, which takes any window.
    if (!this->window)
        this->window.reset(SDL_CreateWindow(title.c_str(), left, top, width, height, flags));
    if (!this->window) {
        std::fprintf(stderr, "quellmark: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

// The capture is released before the window goes, because CaptureMouse calls SDL only while a
// window exists. A repeated call, such as the destructor's, finds nothing left to do.
void Window::Destroy()
{
    this->show_pending = false;
    this->CaptureMouse(false);
    this->dragging = false;
    this->window.reset();
}

void Window::Show()
{
    if (!this->window)
        return;
    // Read once up front, since it decides both whether the map must be waited for and whether a
    // restore follows it.
    const bool minimized = this->IsMinimized();
    if (minimized || (SDL_GetWindowFlags(this->window.get()) & SDL_WINDOW_SHOWN) == 0) {
        // SDL's X11 show and restore wait for the map without a limit.
        const int limit = MapLimitMilliseconds();
        // Mapped and NotX go on to SDL's calls below. The other two results return early, as those
        // calls could wait without limit on a window that is still unmapped.
        switch (XMapWithin(this->window.get(), limit)) {
        case XMapResult::Mapped:
        case XMapResult::NotX: break;
        case XMapResult::TimedOut:
            std::fprintf(stderr,
                         "quellmark: the window manager has not shown the window within %d ms; going on, the "
                         "window shows when it does\n",
                         limit);
            // Hands the rest to StepShow, whose one-second interval starts now.
            this->show_pending = true;
            this->show_asked_at = SDL_GetTicks();
            return;
        case XMapResult::Stopped: return;
        }
    }
    if (minimized)
        SDL_RestoreWindow(this->window.get());
    SDL_ShowWindow(this->window.get());
    SDL_RaiseWindow(this->window.get());
    // Without a window manager no focus change would arrive, so one is posted after the window is
    // raised.
    if (!HasWindowManager())
        PostFocusGained(this->window.get());
}

void Window::StepShow()
{
    if (!this->show_pending)
        return;
    // Ends the repeats when the window is gone or SDL has marked it shown, which also covers a
    // later Show that succeeded.
    if (!this->window || (SDL_GetWindowFlags(this->window.get()) & SDL_WINDOW_SHOWN) != 0) {
        this->show_pending = false;
        return;
    }
    // The unsigned difference stays right when the tick counter wraps: asked at 4294967000 and now
    // at 704, it gives 296 + 704 = 1000, and the request is repeated.
    if (SDL_GetTicks() - this->show_asked_at >= 1000) {
        XAskToMap(this->window.get());
        this->show_asked_at = SDL_GetTicks();
    }
}

void Window::Move(int left, int top)
{
    if (this->window)
        SDL_SetWindowPosition(this->window.get(), left, top);
}

void Window::Resize(int width, int height)
{
    if (this->window)
        SDL_SetWindowSize(this->window.get(), width, height);
}

// Without a window the null handle makes this false.
bool Window::SetFullscreen(bool on, int width, int height)
{
    return SetWindowFullscreen(this->window.get(), on, width, height);
}

// Works on a bare handle, so it serves callers without a Window object. Turning on tries an exact
// display mode first and the desktop's size second; turning off restores size and position.
bool SetWindowFullscreen(WindowHandle handle, bool on, int width, int height)
{
    auto* w = static_cast<SDL_Window*>(handle);
    if (w == nullptr)
        return false;
    const Uint32 flags = SDL_GetWindowFlags(w);
    if (!on) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        // Already a plain window of this size: returning here keeps it where the user has put it
        // instead of centring it again.
        if ((flags & SDL_WINDOW_FULLSCREEN) == 0 && ww == width && wh == height)
            return true;
        // Full screen is left before the resize; if that fails, size and position stay untouched.
        if ((flags & SDL_WINDOW_FULLSCREEN) != 0 && SDL_SetWindowFullscreen(w, 0) != 0)
            return false;
        // Back at the game's size, centred on the display.
        SDL_SetWindowSize(w, width, height);
        SDL_Rect bounds{};
        const int display = SDL_GetWindowDisplayIndex(w);
        // An unknown display index falls back to display 0. For 800 x 600 on a 1920 x 1080 display
        // at 0, 0 the corner lands at 560, 240. When the bounds cannot be read, the new size
        // stands without centring.
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0)
            SDL_SetWindowPosition(w, bounds.x + (bounds.w - width) / 2, bounds.y + (bounds.h - height) / 2);
        return true;
    }
    // A real mode change where the display offers exactly that size; else
    // the desktop's size, over which the renderer scales the picture.
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    const int display = SDL_GetWindowDisplayIndex(w);
    // The closest mode may be larger than the one asked for, hence the exact comparison. The steps
    // run in order, and the first that fails leads to the desktop way below.
    if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &closest) != nullptr && closest.w == width &&
        closest.h == height && SDL_SetWindowDisplayMode(w, &closest) == 0 &&
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) == 0)
        return true;
    // Over the desktop: the borderless window first covers the display
    // itself (a bare X server has no window manager to do it), then asks
    // the window manager, where there is one, to keep it above the rest.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
        return false;
    SDL_SetWindowPosition(w, bounds.x, bounds.y);
    SDL_SetWindowSize(w, bounds.w, bounds.h);
    return SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

namespace {

// Where the renderer puts a width x height picture in a window of size
// (ww, wh): scaled to fit with its aspect kept, centred.
struct Placement {
    float scale = 1.0F;
    int x = 0;
    int y = 0;
};

// Sizes below 1 and equal sizes give scale 1 without margins, so callers can divide by the scale.
// A 640 x 480 picture in a 1920 x 1080 window is narrower in proportion (1.33 against 1.78), so
// the height decides: scale 2.25, picture width 1440, margins x = 240 and y = 0.
Placement PlacePicture(int ww, int wh, int width, int height)
{
    Placement p;
    if (width < 1 || height < 1 || ww < 1 || wh < 1 || (ww == width && wh == height))
        return p;
    const float want = static_cast<float>(width) / static_cast<float>(height);
    const float real = static_cast<float>(ww) / static_cast<float>(wh);
    p.scale = want >= real ? static_cast<float>(ww) / static_cast<float>(width)
                           : static_cast<float>(wh) / static_cast<float>(height);
    p.x = (ww - static_cast<int>(static_cast<float>(width) * p.scale)) / 2;
    p.y = (wh - static_cast<int>(static_cast<float>(height) * p.scale)) / 2;
    return p;
}

} // namespace

// Takes off the window's corner and the margin, then undoes the scale. Points outside the picture
// are not clamped. Rounding must go down: at scale 2.25, one pixel left of the picture gives
// -0.44, which floor makes -1, while a plain cast would make it column 0.
Point Window::ScreenToPicture(Point screen, int width, int height) const
{
    const Placement p = PlacePicture(this->Width(), this->Height(), width, height);
    const float x = static_cast<float>(screen.x - this->Left() - p.x) / p.scale;
    const float y = static_cast<float>(screen.y - this->Top() - p.y) / p.scale;
    return Point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

// Compares sizes, not scale: a 640 x 480 picture in an 800 x 480 window has scale 1 but an 80
// pixel margin, and still counts.
bool Window::ShowsPictureScaled(int width, int height) const
{
    return this->window && (this->Width() != width || this->Height() != height);
}

// With scale 2.25, margin 240 and the window at 0, column 100 goes to 240 + 226 = 466;
// ScreenToPicture turns that into 226 / 2.25 = 100.4, so 100 again.
Point Window::PictureToScreen(Point picture, int width, int height) const
{
    const Placement p = PlacePicture(this->Width(), this->Height(), width, height);
    // The middle of the picture's pixel, so that the way back finds it.
    return Point{this->Left() + p.x + static_cast<int>((static_cast<float>(picture.x) + 0.5F) * p.scale),
                 this->Top() + p.y + static_cast<int>((static_cast<float>(picture.y) + 0.5F) * p.scale)};
}

bool Window::SetIcon(const std::string& system_path)
{
    if (!this->window)
        return false;
    std::string bytes;
    if (!ReadPictureForDecoding(system_path, &bytes))
        return false;
    // The stream reads straight from bytes, which must live until the load is done. The last
    // argument has SDL close the stream, also when loading fails.
    OwnedSurface icon(SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    if (!icon)
        return false;
    // Black is the transparent colour of the data tree's pictures.
    SDL_SetColorKey(icon.get(), SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
    // SDL keeps its own copy of the icon, so the surface may be freed on return.
    SDL_SetWindowIcon(this->window.get(), icon.get());
    return true;
}

// May be the call that starts video; without a display it does nothing.
void Window::SetSystemPointerVisible(bool visible)
{
    if (EnsureVideo())
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

int Window::Left() const
{
    int x = 0;
    if (this->window)
        SDL_GetWindowPosition(this->window.get(), &x, nullptr);
    return x;
}

int Window::Top() const
{
    int y = 0;
    if (this->window)
        SDL_GetWindowPosition(this->window.get(), nullptr, &y);
    return y;
}

int Window::Width() const
{
    int w = 0;
    if (this->window)
        SDL_GetWindowSize(this->window.get(), &w, nullptr);
    return w;
}

int Window::Height() const
{
    int h = 0;
    if (this->window)
        SDL_GetWindowSize(this->window.get(), nullptr, &h);
    return h;
}

void Window::Minimize()
{
    if (!this->window)
        return;
    SDL_MinimizeWindow(this->window.get());
    if (!HasWindowManager()) {
        Message minimized;
        minimized.kind = MessageKind::Minimized;
        EventQueue::Post(minimized);
    }
}

bool Window::IsMinimized() const
{
    return this->window && (SDL_GetWindowFlags(this->window.get()) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::HasKeyboardFocus() const
{
    return this->window && SDL_GetKeyboardFocus() == this->window.get();
}

// The right and bottom edges lie outside: a window at x = 100 with width 640 holds 100 to 739. Two
// windows side by side thus never share a point.
bool Window::ContainsScreenPoint(Point p) const
{
    if (!this->window)
        return false;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(this->window.get(), &x, &y);
    SDL_GetWindowSize(this->window.get(), &w, &h);
    return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h;
}

bool Window::IsOnScreen() const
{
    if (!this->window)
        return false;
    Uint32 flags = SDL_GetWindowFlags(this->window.get());
    // Both bits are tested, as a minimised window can still carry the shown one.
    return (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_MINIMIZED) == 0;
}

bool Window::IsPointerOver() const
{
    // The screen test comes first, because a hidden window still has a rectangle that could hold
    // the point.
    return this->IsOnScreen() && this->ContainsScreenPoint(PointerReading());
}

// The capture is a flag, not a count: one release ends it however often it was asked for. The flag
// changes without a window too, so HasMouseCapture tells what was asked, not what SDL granted.
void Window::CaptureMouse(bool on)
{
    if (this->captured == on)
        return;
    this->captured = on;
    // Drivers without capture (the headless ones) keep only the flag.
    if (this->window)
        SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

// Stores where in the window the pointer took hold. With the window at 200, 100 and the pointer at
// 250, 110 the offset is 50, 10; when the pointer reaches 300, 130, StepDrag moves the window to
// 250, 120.
void Window::BeginDrag()
{
    if (!this->window)
        return;
    Point p = CurrentPointer().Position();
    this->drag_offset = Point{p.x - this->Left(), p.y - this->Top()};
    this->dragging = true;
}

bool Window::StepDrag()
{
    if (!this->dragging)
        return false;
    Pointer& pointer = CurrentPointer();
    // A window that has gone ends the drag just as a released button does, and the caller gets its
    // one true either way.
    if ((pointer.Buttons() & kButtonLeft) == 0 || !this->window) {
        this->dragging = false;
        return true;
    }
    Point p = pointer.Position();
    int left = p.x - this->drag_offset.x;
    int top = p.y - this->drag_offset.y;
    // A pointer at rest sends no move request, which under X would also keep the next pump from
    // being left out.
    if (left != this->Left() || top != this->Top())
        this->Move(left, top);
    return false;
}

// Reads display 0 only. The result is written once the mode is known, so a failure leaves it
// untouched; refresh_rate is not filled in here.
bool Window::QueryDisplay(DisplayInfo& out)
{
    if (!EnsureVideo())
        return false;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    out.width = mode.w;
    out.height = mode.h;
    out.bits_per_pixel = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return true;
}

// The desktop mode is put first and can come up again among the listed modes, so entries are not
// unique. A mode that cannot be read is skipped.
std::vector<DisplayModes> Window::ListDisplays()
{
    std::vector<DisplayModes> displays;
    if (!EnsureVideo())
        return displays;
    auto info = [](const SDL_DisplayMode& mode) {
        return DisplayInfo{mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
    };
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        DisplayModes display;
        const char* name = SDL_GetDisplayName(d);
        // A null name becomes an empty one, since a std::string cannot be assigned from null.
        display.name = name != nullptr ? name : "";
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(d, &mode) == 0)
            display.modes.push_back(info(mode));
        for (int m = 0; m < SDL_GetNumDisplayModes(d); ++m) {
            if (SDL_GetDisplayMode(d, m, &mode) == 0)
                display.modes.push_back(info(mode));
        }
        displays.push_back(std::move(display));
    }
    return displays;
}

// SDL counts window ids from 1, so 0 matches no window.
std::uint32_t Window::Id() const
{
    return this->window ? SDL_GetWindowID(this->window.get()) : 0;
}

} // namespace host
