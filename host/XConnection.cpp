#include "host/XConnection.h"

#include "host/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace host {

namespace {

int ConnectionLost(Display* display)
{
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    std::fprintf(stderr, "quellmark: the connection to the X display \"%s\" was lost\n",
                 name != nullptr ? name : "");
    std::fflush(nullptr);
    _exit(1);
}

void (*last_words_on_error)() = nullptr;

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

struct PumpState {
    SDL_Window* window = nullptr;
    Display* display = nullptr;
    unsigned long next_request = 0;
    Uint32 last_pump = 0;
    Uint32 last_events = 0;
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
    const PumpState& state = Pump();
    const Uint32 now = SDL_GetTicks();
    if (now - state.last_pump >= kPumpAtLeastEvery || now - state.last_events < kPumpEveryFrameAfterEvents)
        return false;
    if (NextRequest(display) != state.next_request || QLength(display) > 0)
        return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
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
    state.next_request = NextRequest(display);
}

void XPumpNextFrame()
{
    Pump().last_pump -= kPumpAtLeastEvery;
}

void WatchXConnection()
{
    if (UsesX()) {
        XSetIOErrorHandler(&ConnectionLost);
        // A write to a connection the server has closed would end the
        // process by SIGPIPE, silently and before the handler is reached.
        std::signal(SIGPIPE, SIG_IGN);
    }
}

} // namespace host
