#include "host/Mouse.h"

#include "host/PointerButtons.h"
#include "host/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>
#include <optional>

namespace host {

int Pointer::TakeWheel()
{
    int steps = this->wheel;
    this->wheel = 0;
    return steps;
}

unsigned Pointer::TakePresses()
{
    unsigned pressed = this->presses;
    this->presses = 0;
    return pressed;
}

namespace {

// Drivers that know only window-relative pointer positions.
bool HasScreenWidePointer()
{
    // Asked every poll; the answer is kept per driver name.
    static const char* known = nullptr;
    static bool screen_wide = false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    if (driver != known) {
        screen_wide = true;
        for (const char* local : {"dummy", "offscreen", "wayland"})
            if (std::strcmp(driver, local) == 0)
                screen_wide = false;
        known = driver;
    }
    return screen_wide;
}

// SDL's screen-wide position is a cache that synthetic pointer motion
// (XTest: remote desktops, test drivers) never refreshes; over our own
// window the position SDL keeps from the window's events is always current.
bool UsesWindowState()
{
    SDL_Window* mine = Window::Get().SdlHandle();
    return !HasScreenWidePointer() || (mine != nullptr && SDL_GetMouseFocus() == mine);
}

// The X server's own pointer position, for when SDL's may be old. SDL
// learns the position only from events: a pointer that left while the
// window held the capture (the release comes when it is outside, and SDL
// keeps the window's focus) and then jumps back in (absolute motion)
// leaves SDL's position outside, with no event to correct it until the
// pointer moves again. On another driver there is no answer.
std::optional<Point> AskXServer()
{
    SDL_Window* mine = Window::Get().SdlHandle();
    if (mine == nullptr)
        return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(mine, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    ::Window root = 0;
    ::Window child = 0;
    Point p;
    int window_x = 0;
    int window_y = 0;
    unsigned mask = 0;
    if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &p.x, &p.y, &window_x, &window_y,
                      &mask) == 0)
        return std::nullopt;
    return p;
}

} // namespace

Point SdlPointer::Position()
{
    // Over the window SDL's position is current; away from it SDL may not
    // have seen the pointer come back, and the X server is asked, once.
    Point p;
    const bool window_state = UsesWindowState();
    if (window_state) {
        Window& window = Window::Get();
        SDL_GetMouseState(&p.x, &p.y);
        p.x += window.Left();
        p.y += window.Top();
        if (window.ContainsScreenPoint(p))
            return p;
    }
    if (std::optional<Point> asked = AskXServer())
        return *asked;
    if (!window_state)
        SDL_GetGlobalMouseState(&p.x, &p.y);
    return p;
}

unsigned SdlPointer::Buttons()
{
    Uint32 state = UsesWindowState() ? SDL_GetMouseState(nullptr, nullptr) : SDL_GetGlobalMouseState(nullptr, nullptr);
    return ButtonsFromSdlState(state);
}

void SdlPointer::MoveTo(Point screen)
{
    // A warp inside the window also sets SDL's window position at once.
    Window& window = Window::Get();
    bool inside = window.ContainsScreenPoint(screen);
    if (!inside && HasScreenWidePointer() && SDL_WarpMouseGlobal(screen.x, screen.y) == 0)
        return;
    if (window.SdlHandle() != nullptr)
        SDL_WarpMouseInWindow(window.SdlHandle(), screen.x - window.Left(), screen.y - window.Top());
}

Point ScriptedPointer::Position()
{
    Point read = this->position;
    ++this->reads;
    if (!this->coming.empty()) {
        this->position = this->coming.front();
        this->coming.erase(this->coming.begin());
    }
    return read;
}

void ScriptedPointer::MoveTo(Point screen)
{
    this->moves.push_back(screen);
    this->position = screen;
}

namespace {

struct PointerState {
    std::unique_ptr<Pointer> pointer;
    // Where the next motion is measured from; unset until the first poll.
    std::optional<Point> base;
    // The frame's reading of the pointer; unset until the frame reads it.
    std::optional<Point> reading;
    // Pixels of motion not yet given out as counts (-1, 0 or 1 per axis).
    Point rest;
    // The last poll saw the pointer move.
    bool moving = false;
};

PointerState& State()
{
    static PointerState state;
    return state;
}

} // namespace

Pointer& CurrentPointer()
{
    auto& state = State();
    if (!state.pointer)
        state.pointer = std::make_unique<SdlPointer>();
    return *state.pointer;
}

void SetPointer(std::unique_ptr<Pointer> pointer)
{
    State().pointer = std::move(pointer);
    State().base.reset();
    State().reading.reset();
    State().rest = {};
    State().moving = false;
}

namespace {

// Whole counts of a pixel motion; the odd pixel waits for the next poll.
int TakeCounts(int pixels, int& rest)
{
    int total = pixels + rest;
    int counts = total / kPixelsPerCount;
    rest = total - counts * kPixelsPerCount;
    return counts;
}

} // namespace

void NewPointerFrame()
{
    State().reading.reset();
}

bool PollMouseMotion(MouseMotion& out)
{
    out = MouseMotion{};
    Pointer& pointer = CurrentPointer();
    if (!pointer.IsReadable())
        return false;
    auto& state = State();
    Point now = pointer.Position();
    state.reading = now;
    state.moving = state.base && *state.base != now;
    if (state.base && !Window::Get().IsDragging()) {
        out.dx = TakeCounts(now.x - state.base->x, state.rest.x);
        out.dy = TakeCounts(now.y - state.base->y, state.rest.y);
    }
    state.base = now;
    out.dz = pointer.TakeWheel();
    out.buttons = pointer.Buttons() | pointer.TakePresses();
    return true;
}

Point PointerReading()
{
    auto& state = State();
    if (!state.reading)
        state.reading = CurrentPointer().Position();
    return *state.reading;
}

void RestartPointerMotion()
{
    auto& state = State();
    state.base = PointerReading();
    state.rest = {};
}

void WarpPointer(Point screen)
{
    auto& state = State();
    const Point reading = PointerReading();
    if (state.moving && state.base && *state.base == Point{screen.x + state.rest.x, screen.y + state.rest.y})
        return;
    if (reading != screen)
        CurrentPointer().MoveTo(screen);
    state.reading = screen;
    state.base = screen;
}

} // namespace host
