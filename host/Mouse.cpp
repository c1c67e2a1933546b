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

// Events of SDL's about the pointer or our window since the start: a
// position asked of the X server stays good while none come.
unsigned long pointer_news = 0;

// The X server's answer, kept until SDL has news of the pointer or the
// window. Away from the window (no button held) the window gets no motion,
// so the pointer is where it was last asked about until it comes back,
// which SDL tells.
struct Asked {
    bool valid = false;
    Point at;
    unsigned buttons = 0;
    unsigned long news = 0;
    SDL_Window* window = nullptr;
};
Asked asked;

// Where the last X event of our window that tells it put the pointer.
std::optional<Point> x_told;

unsigned ButtonsFromXMask(unsigned mask)
{
    unsigned sdl = 0;
    if ((mask & Button1Mask) != 0)
        sdl |= SDL_BUTTON_LMASK;
    if ((mask & Button2Mask) != 0)
        sdl |= SDL_BUTTON_MMASK;
    if ((mask & Button3Mask) != 0)
        sdl |= SDL_BUTTON_RMASK;
    return ButtonsFromSdlState(sdl);
}

// The X server's own pointer position and buttons, for when SDL's may be
// old: SDL learns the position only from events, and a pointer that left
// while the window held the capture (the release comes when it is
// outside, and SDL keeps the window's focus) has SDL's position outside.
// Asked again only after news; on another driver there is no answer.
const Asked* AskXServer()
{
    SDL_Window* mine = Window::Get().SdlHandle();
    if (mine == nullptr)
        return nullptr;
    if (asked.valid && asked.news == pointer_news && asked.window == mine)
        return &asked;
    asked.valid = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(mine, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    ::Window root = 0;
    ::Window child = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned mask = 0;
    if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &asked.at.x, &asked.at.y, &window_x,
                      &window_y, &mask) == 0)
        return nullptr;
    asked.valid = true;
    asked.buttons = ButtonsFromXMask(mask);
    asked.news = pointer_news;
    asked.window = mine;
    return &asked;
}

// While a button is held the window has the pointer's motion wherever it
// goes, and SDL's position is current outside the window too.
bool HasCapture()
{
    SDL_Window* mine = Window::Get().SdlHandle();
    return mine != nullptr && (SDL_GetWindowFlags(mine) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
}

} // namespace

void NotePointerNews()
{
    ++pointer_news;
}

void NotePointerAt(Point screen)
{
    x_told = screen;
    NotePointerNews();
}

void NotePointerLeft()
{
    x_told.reset();
    NotePointerNews();
}

Point SdlPointer::Position()
{
    // On X the window's own events tell where the pointer is over the
    // window. Before the first of them, once it has left (and on other
    // drivers) SDL's position is current over the window; away from it
    // SDL may not have seen the pointer come back, and the X server is
    // asked, once after each news.
    if (x_told && HasScreenWidePointer())
        return *x_told;
    Point p;
    const bool window_state = UsesWindowState();
    if (window_state) {
        Window& window = Window::Get();
        SDL_GetMouseState(&p.x, &p.y);
        p.x += window.Left();
        p.y += window.Top();
        if (window.ContainsScreenPoint(p) || HasCapture())
            return p;
    }
    if (const Asked* answer = AskXServer())
        return answer->at;
    if (!window_state)
        SDL_GetGlobalMouseState(&p.x, &p.y);
    return p;
}

unsigned SdlPointer::Buttons()
{
    if (UsesWindowState())
        return ButtonsFromSdlState(SDL_GetMouseState(nullptr, nullptr));
    if (const Asked* answer = AskXServer())
        return answer->buttons;
    return ButtonsFromSdlState(SDL_GetGlobalMouseState(nullptr, nullptr));
}

void SdlPointer::MoveTo(Point screen)
{
    // A warp inside the window also sets SDL's window position at once.
    NotePointerNews();
    Window& window = Window::Get();
    bool inside = window.ContainsScreenPoint(screen);
    if (x_told)
        x_told = screen;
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
    // Pixels of motion not yet given out as counts (0 or 1 per axis): the
    // drawn cursor stands that far up and left of the pointer.
    Point rest;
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
}

int TakeCounts(int pixels, int& rest)
{
    const int total = pixels + rest;
    // Rounded down, so the pixel left over is 0 or 1 whichever way the
    // motion went.
    int counts = total / kPixelsPerCount;
    if (counts * kPixelsPerCount > total)
        --counts;
    rest = total - counts * kPixelsPerCount;
    return counts;
}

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
    if (reading == Point{screen.x + state.rest.x, screen.y + state.rest.y})
        return;
    CurrentPointer().MoveTo(screen);
    state.reading = screen;
    state.base = screen;
    state.rest = {};
}

} // namespace host
