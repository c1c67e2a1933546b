#include "host/Mouse.h"

#include "host/Window.h"

#include <SDL.h>

#include <cstring>
#include <optional>

namespace host {

int Pointer::TakeWheel()
{
    int steps = this->wheel;
    this->wheel = 0;
    return steps;
}

namespace {

// Drivers that know only window-relative pointer positions.
bool HasScreenWidePointer()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    for (const char* local : {"dummy", "offscreen", "wayland"})
        if (std::strcmp(driver, local) == 0)
            return false;
    return true;
}

} // namespace

Point SdlPointer::Position()
{
    Point p;
    if (HasScreenWidePointer()) {
        SDL_GetGlobalMouseState(&p.x, &p.y);
        return p;
    }
    SDL_GetMouseState(&p.x, &p.y);
    Window& window = Window::Get();
    p.x += window.Left();
    p.y += window.Top();
    return p;
}

unsigned SdlPointer::Buttons()
{
    Uint32 state = HasScreenWidePointer() ? SDL_GetGlobalMouseState(nullptr, nullptr)
                                          : SDL_GetMouseState(nullptr, nullptr);
    unsigned held = 0;
    if (state & SDL_BUTTON_LMASK)
        held |= kButtonLeft;
    if (state & SDL_BUTTON_RMASK)
        held |= kButtonRight;
    if (state & SDL_BUTTON_MMASK)
        held |= kButtonMiddle;
    if (state & SDL_BUTTON_X1MASK)
        held |= 1u << 3;
    if (state & SDL_BUTTON_X2MASK)
        held |= 1u << 4;
    return held;
}

void SdlPointer::MoveTo(Point screen)
{
    if (HasScreenWidePointer() && SDL_WarpMouseGlobal(screen.x, screen.y) == 0)
        return;
    Window& window = Window::Get();
    if (window.SdlHandle() != nullptr)
        SDL_WarpMouseInWindow(window.SdlHandle(), screen.x - window.Left(),
                              screen.y - window.Top());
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
}

bool PollMouseMotion(MouseMotion& out)
{
    out = MouseMotion{};
    Pointer& pointer = CurrentPointer();
    if (!pointer.IsReadable())
        return false;
    auto& state = State();
    Point now = pointer.Position();
    if (state.base && !Window::Get().IsDragging()) {
        out.dx = now.x - state.base->x;
        out.dy = now.y - state.base->y;
    }
    state.base = now;
    out.dz = pointer.TakeWheel();
    out.buttons = pointer.Buttons();
    return true;
}

void WarpPointer(Point screen)
{
    Pointer& pointer = CurrentPointer();
    if (pointer.Position() != screen)
        pointer.MoveTo(screen);
    State().base = screen;
}

} // namespace host
