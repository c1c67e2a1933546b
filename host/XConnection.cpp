/*
 * Keeps the game from hanging on an X server or window manager and spares it needless reads of the
 * connection. XPumpDone notes the state after a pump, XSleepUntil whether the connection stayed
 * quiet, and XPumpCanWait judges from both whether a pump can be left out; the three share one
 * PumpState. The map functions send their request and, where they wait, do so with a limit. On
 * other drivers XPumpCanWait answers false and the map functions do nothing.
 */
#include "host/XConnection.h"

#include "host/StopSignals.h"
#include "host/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace host {

namespace {

// Must not return, because Xlib would then exit by itself. _exit runs no exit handlers or static
// destructors, which could call into the dead connection, and flushes nothing, hence the fflush
// before it.
int ConnectionLost(Display* display)
{
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    std::fprintf(stderr, "quellmark: the connection to the X display \"%s\" was lost\n", name != nullptr ? name : "");
    std::fflush(nullptr);
    _exit(1);
}

// X errors arrive late, so the refused request may be older than the call in progress when this
// runs.
int RequestRefused(Display* display, XErrorEvent* error)
{
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    std::fprintf(stderr, "quellmark: the X display \"%s\" refused a request of the game (%s); the game ends\n",
                 name != nullptr ? name : "", text);
    std::fflush(nullptr);
    _exit(1);
}

void (*last_words_on_error)() = nullptr;

// Status 2 sets this end apart from the 1 of the other handlers. As in any X error handler, the
// last words must not send X requests.
int ProtocolError(Display*, XErrorEvent*)
{
    if (last_words_on_error != nullptr)
        last_words_on_error();
    _exit(2);
}

bool UsesX()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// Longer than SDL's wait before it hands on a focus change.
constexpr Uint32 kPumpAtLeastEvery = 250;
constexpr Uint32 kPumpEveryFrameAfterEvents = 250;

// What the last pump and the last sleep left behind for XPumpCanWait, with the window's connection
// cached so that SDL is not asked every frame.
struct PumpState {
    SDL_Window* window = nullptr;
    Display* display = nullptr;
    unsigned long next_request = 0;
    Uint32 last_pump = 0;
    Uint32 last_events = 0;
    // The last sleep ended with nothing come in on the connection.
    bool quiet_sleep = false;
};

PumpState& Pump()
{
    static PumpState state;
    return state;
}

// The X connection of our window; null on another driver or without one.
Display* OurDisplay()
{
    PumpState& state = Pump();
    SDL_Window* window = Window::Get().SdlHandle();
    // Looked up again only when the window handle changes. SDL needs the version filled in before
    // it answers.
    if (window != state.window) {
        state.window = window;
        state.display = nullptr;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
            state.display = info.info.x11.display;
    }
    return state.display;
}

} // namespace

// Xlib holds one error handler for the process, so this replaces the one from WatchXConnection, or
// the reverse if that is called later. Under no X driver only the words are stored.
void QuitOnXError(void (*last_words)())
{
    last_words_on_error = last_words;
    if (UsesX()) {
        XSetErrorHandler(&ProtocolError);
    }
}

bool XPumpCanWait()
{
    Display* display = OurDisplay();
    if (display == nullptr)
        return false;
    PumpState& state = Pump();
    // Taken and cleared in one step, so a quiet sleep vouches for a single check.
    const bool quiet = std::exchange(state.quiet_sleep, false);
    const Uint32 now = SDL_GetTicks();
    if (now - state.last_pump >= kPumpAtLeastEvery || now - state.last_events < kPumpEveryFrameAfterEvents)
        return false;
    // Events already in Xlib's queue no longer show on the socket, so a poll alone would miss
    // them.
    if (NextRequest(display) != state.next_request || QLength(display) > 0)
        return false;
    if (quiet)
        return true;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // A zero timeout only looks. Data and a failed poll both count as a reason to pump.
    return poll(&connection, 1, 0) == 0;
}

void XPumpDone(bool busy)
{
    Display* display = OurDisplay();
    if (display == nullptr)
        return;
    PumpState& state = Pump();
    state.last_pump = SDL_GetTicks();
    if (busy)
        state.last_events = state.last_pump;
    // Read after the pump, so requests the pump itself sent do not count as new.
    state.next_request = NextRequest(display);
}

void XSleepUntil(std::chrono::steady_clock::time_point until)
{
    Display* display = OurDisplay();
    PumpState& state = Pump();
    state.quiet_sleep = false;
    if (display == nullptr) {
        std::this_thread::sleep_until(until);
        return;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            state.quiet_sleep = true;
            return;
        }
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        const int ready = ppoll(&connection, 1, &timeout, nullptr);
        // Timeouts and signals go round again with the time left worked out anew. Data or another
        // error leaves the loop with quiet_sleep false.
        if (ready > 0 || (ready < 0 && errno != EINTR))
            break;
    }
    // Something came in: the rest of the sleep does not look again, and
    // the next pump reads it.
    std::this_thread::sleep_until(until);
}

// Makes the last pump look 250 ms older, enough for the age test in XPumpCanWait to refuse until
// XPumpDone sets the time again.
void XPumpNextFrame()
{
    Pump().last_pump -= kPumpAtLeastEvery;
}

XMapResult XMapWithin(SDL_Window* window, int limit_ms)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return XMapResult::NotX;
    Display* display = info.info.x11.display;
    // The leading colons pick Xlib's window type, which host::Window would otherwise hide.
    const ::Window xwindow = info.info.x11.window;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, xwindow, &attributes) != 0 && attributes.map_state != IsUnmapped)
        return XMapResult::Mapped;
    XMapRaised(display, xwindow);
    // Without the flush the request could sit in Xlib's buffer while the poll waits for its
    // answer.
    XFlush(display);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        XEvent event;
        // Reads what came without waiting; SDL's show finds the window mapped.
        if (XCheckTypedWindowEvent(display, xwindow, MapNotify, &event))
            return XMapResult::Mapped;
        if (StopSignal() != 0)
            return XMapResult::Stopped;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // Less than a millisecond counts as 0 and ends the wait, so poll never gets a negative
        // timeout, which would wait forever.
        if (left.count() <= 0)
            return XMapResult::TimedOut;
        // A signal ends the poll early.
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

void XAskToMap(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    XMapRaised(info.info.x11.display, info.info.x11.window);
    XFlush(info.info.x11.display);
}

// Does nothing until SDL's X driver runs, so video must be started first.
void WatchXConnection()
{
    if (UsesX()) {
        XSetIOErrorHandler(&ConnectionLost);
        XSetErrorHandler(&RequestRefused);
        // A write to a connection the server has closed would end the
        // process by SIGPIPE, silently and before the handler is reached.
        std::signal(SIGPIPE, SIG_IGN);
    }
}

} // namespace host
