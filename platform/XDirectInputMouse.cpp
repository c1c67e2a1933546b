/*
 * Turns the host pointer's motion into per-frame deltas and button states. Every object works on
 * the one MouseState behind State(), and the instance count in it decides who may use it: Init
 * wants exactly one object, Release refuses while there are more. After Init, Poll is called once
 * per frame and the getters answer from what it stored.
 */
#include "platform/XDirectInputMouse.h"

#include "host/Mouse.h"

#include <array>

namespace {

constexpr long kReadFailed = -1;
constexpr int32_t kWheelStep = 120;

// Release resets the device, the acquired mark, the motion and the buttons; flag and the mode
// options keep their values through it.
struct MouseState {
    bool device = false;
    int32_t instances = 0;
    bool acquired = false;
    bool flag = false;
    bool exclusive = true;
    bool foreground = true;
    bool buffered = true;
    int32_t buffer_size = 16;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t dz = 0;
    std::array<bool, 8> buttons{};
};

MouseState& State()
{
    static MouseState state;
    return state;
}

void ClearMotion(MouseState& state)
{
    state.dx = 0;
    state.dy = 0;
    state.dz = 0;
    state.buttons.fill(false);
}

} // namespace

XDirectInputMouse::XDirectInputMouse()
{
    ++State().instances;
}

XDirectInputMouse::~XDirectInputMouse()
{
    // The count drops first: Release refuses above one, and the last object must find 0 to clear
    // the shared state.
    --State().instances;
    this->Release();
}

bool XDirectInputMouse::Init(host::WindowHandle, bool acquire)
{
    MouseState& state = State();
    if (state.instances != 1)
        return false;
    // Leaves acquired false, so without the acquire argument the first Poll fails, marks the mouse
    // acquired, and the next one reads.
    this->Release();
    state.device = true;
    if (acquire) {
        this->SetAcquired(true);
        this->SetFlag(false);
    }
    return true;
}

void XDirectInputMouse::SetAcquired(bool acquired)
{
    State().acquired = acquired;
}
void XDirectInputMouse::SetFlag(bool flag)
{
    State().flag = flag;
}

bool XDirectInputMouse::Release()
{
    MouseState& state = State();
    if (state.instances > 1)
        return false;
    state.device = false;
    state.acquired = false;
    ClearMotion(state);
    return true;
}

// The setters answer the value just stored, not the one before it.
bool XDirectInputMouse::SetExclusive(bool v)
{
    return State().exclusive = v;
}
bool XDirectInputMouse::SetForeground(bool v)
{
    return State().foreground = v;
}
bool XDirectInputMouse::SetBuffered(bool v)
{
    return State().buffered = v;
}

bool XDirectInputMouse::IsAcquired()
{
    return State().acquired;
}
bool XDirectInputMouse::GetFlag()
{
    return State().flag;
}
bool XDirectInputMouse::IsExclusive()
{
    return State().exclusive;
}
bool XDirectInputMouse::IsForeground()
{
    return State().foreground;
}
bool XDirectInputMouse::IsBuffered()
{
    return State().buffered;
}
int32_t XDirectInputMouse::SetBufferSize(int32_t v)
{
    return State().buffer_size = v;
}
int32_t XDirectInputMouse::GetBufferSize()
{
    return State().buffer_size;
}

int32_t XDirectInputMouse::GetDeltaX()
{
    return State().dx;
}
int32_t XDirectInputMouse::GetDeltaY()
{
    return State().dy;
}
int32_t XDirectInputMouse::GetDeltaZ()
{
    return State().dz;
}

bool XDirectInputMouse::IsButtonDown(int32_t button)
{
    if (button < 0 || button >= 8)
        return false;
    return State().buttons[static_cast<std::size_t>(button)];
}

long XDirectInputMouse::Poll()
{
    // The buffered mode is never selected; every poll reads the motion.
    MouseState& state = State();
    // Without a device the motion is already 0: it starts so, and Release clears it.
    if (!state.device)
        return 0;
    // Cleared before the read, so that a failed poll does not repeat the last frame's motion. The
    // buttons are left alone here, which is why ClearMotion is not used.
    state.dx = 0;
    state.dy = 0;
    state.dz = 0;
    host::MouseMotion motion;
    // An unacquired mouse fails without asking the host; marking it acquired lets the next poll
    // try again.
    if (!state.acquired || !host::PollMouseMotion(motion)) {
        state.acquired = true;
        return kReadFailed;
    }
    // A pointer moved 3 right and 1 up with the wheel at -1, read as 3, -1, -1, gives 6, -2 and
    // -120.
    state.dx = 2 * motion.dx;
    state.dy = 2 * motion.dy;
    state.dz = motion.dz * kWheelStep;
    // Bit b of the mask is button b: a mask of 5 sets buttons 0 and 2 and clears the other six.
    for (std::size_t b = 0; b < state.buttons.size(); ++b)
        state.buttons[b] = (motion.buttons & (1u << b)) != 0;
    return 0;
}
