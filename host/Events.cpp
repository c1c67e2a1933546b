#include "host/Events.h"

#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "host/PointerButtons.h"
#include "host/Scancodes.h"
#include "host/Window.h"
#include "host/XConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <deque>
#include <optional>

namespace host {
namespace {

std::deque<Message>& Queue()
{
    static std::deque<Message> queue;
    return queue;
}

bool EnsureEvents()
{
    static const bool ready = [] {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            return false;
        // The X events' own pointer positions (see TranslateSystemEvent).
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        return true;
    }();
    return ready;
}

// The X window of ours, for the X events that SDL hands on.
::Window OurXWindow()
{
    static SDL_Window* known = nullptr;
    static ::Window x_window = 0;
    SDL_Window* mine = Window::Get().SdlHandle();
    if (mine != known) {
        known = mine;
        x_window = 0;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (mine != nullptr && SDL_GetWindowWMInfo(mine, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
            x_window = info.info.x11.window;
    }
    return x_window;
}

// The screen point of the X button event whose SDL event comes next.
std::optional<Point> x_button_at;

// SDL takes the position of a pointer entering the window as its last one,
// so that it sees no motion and keeps the position it had (outside the
// window, or in a window just made, where the pointer was in the one
// before), and gives a button event that kept position: the X events' own
// positions tell where the pointer is and where a button went.
void TranslateSystemEvent(const SDL_SysWMmsg* message)
{
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = message->msg.x11.event;
    const ::Window mine = OurXWindow();
    if (mine == 0)
        return;
    switch (x.type) {
    case MotionNotify:
        if (x.xmotion.window == mine)
            NotePointerAt({x.xmotion.x_root, x.xmotion.y_root});
        break;
    case EnterNotify:
        if (x.xcrossing.window == mine)
            NotePointerAt({x.xcrossing.x_root, x.xcrossing.y_root});
        break;
    case LeaveNotify:
        if (x.xcrossing.window != mine)
            break;
        // A grab's leave is no leave: the pointer is where it says.
        if (x.xcrossing.mode == NotifyNormal)
            NotePointerLeft();
        else
            NotePointerAt({x.xcrossing.x_root, x.xcrossing.y_root});
        break;
    case ButtonPress:
    case ButtonRelease:
        if (x.xbutton.window == mine) {
            NotePointerAt({x.xbutton.x_root, x.xbutton.y_root});
            if (x.xbutton.button >= 1 && x.xbutton.button <= 3)
                x_button_at = Point{x.xbutton.x_root, x.xbutton.y_root};
        }
        break;
    default: break;
    }
}

// The held bits of a mouse message: the pointer's buttons and the
// modifier keys.
unsigned HeldWithModifiers(unsigned buttons)
{
    unsigned held = HeldFromButtons(buttons);
    SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
        held |= kHeldShift;
    if (mods & KMOD_CTRL)
        held |= kHeldControl;
    return held;
}

Message MouseMessage(MessageKind kind, int x, int y, unsigned held)
{
    Window& window = Window::Get();
    // A renderer with a logical size hands out mouse events in that size;
    // a message carries the screen point.
    Point screen{window.Left() + x, window.Top() + y};
    if (SDL_Renderer* renderer = window.SdlHandle() != nullptr ? SDL_GetRenderer(window.SdlHandle()) : nullptr) {
        int width = 0;
        int height = 0;
        SDL_RenderGetLogicalSize(renderer, &width, &height);
        if (width > 0 && height > 0)
            screen = window.PictureToScreen({x, y}, width, height);
    }
    Message m;
    m.kind = kind;
    m.screen_x = screen.x;
    m.screen_y = screen.y;
    m.held = held;
    return m;
}

void QueueMouseMove(const Message& move)
{
    auto& queue = Queue();
    if (!queue.empty() && queue.back().kind == MessageKind::MouseMove)
        queue.back() = move;
    else
        queue.push_back(move);
}

bool HasQueued(MessageKind kind)
{
    for (const Message& m : Queue())
        if (m.kind == kind)
            return true;
    return false;
}

bool IsOurs(Uint32 window_id)
{
    // Events pushed before the window exists, or for no window, count as ours.
    Uint32 id = Window::Get().Id();
    return window_id == 0 || id == 0 || window_id == id;
}

void TranslateWindowEvent(const SDL_WindowEvent& e)
{
    if (!IsOurs(e.windowID))
        return;
    Message m;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: m.kind = MessageKind::Close; break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: m.kind = MessageKind::Moved; break;
    case SDL_WINDOWEVENT_MINIMIZED: m.kind = MessageKind::Minimized; break;
    case SDL_WINDOWEVENT_RESTORED: m.kind = MessageKind::Restored; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: m.kind = MessageKind::Activated; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: m.kind = MessageKind::Deactivated; break;
    case SDL_WINDOWEVENT_EXPOSED: m.kind = MessageKind::Exposed; break;
    default: return;
    }
    EventQueue::Post(m);
}

void TranslateButton(const SDL_MouseButtonEvent& e, bool down)
{
    if (!IsOurs(e.windowID))
        return;
    // The keys noted before it came before it.
    CurrentKeyboard().NotePointer();
    if (down)
        CurrentPointer().AddPresses(ButtonsFromSdlState(SDL_BUTTON(e.button)));
    MessageKind kind;
    if (e.button == SDL_BUTTON_LEFT)
        kind = down ? MessageKind::LeftDown : MessageKind::LeftUp;
    else if (e.button == SDL_BUTTON_RIGHT)
        kind = down ? MessageKind::RightDown : MessageKind::RightUp;
    else
        return;
    Message m = MouseMessage(kind, e.x, e.y, HeldWithModifiers(CurrentPointer().Buttons()));
    if (x_button_at) {
        m.screen_x = x_button_at->x;
        m.screen_y = x_button_at->y;
    }
    x_button_at.reset();
    EventQueue::Post(m);
}

void Translate(const SDL_Event& e)
{
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
        e.type == SDL_MOUSEBUTTONUP)
        NotePointerNews();
    switch (e.type) {
    case SDL_QUIT:
        // Closing the last window sends its close event and a quit event;
        // both ask for the one close.
        if (!HasQueued(MessageKind::Close))
            EventQueue::Post(Message{MessageKind::Close});
        break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(e.window); break;
    case SDL_DISPLAYEVENT: EventQueue::Post(Message{MessageKind::DisplayChanged}); break;
    case SDL_SYSWMEVENT: TranslateSystemEvent(e.syswm.msg); break;
    case SDL_MOUSEMOTION:
        if (IsOurs(e.motion.windowID)) {
            CurrentKeyboard().NotePointer();
            QueueMouseMove(MouseMessage(MessageKind::MouseMove, e.motion.x, e.motion.y,
                                        HeldWithModifiers(ButtonsFromSdlState(e.motion.state))));
        }
        break;
    case SDL_MOUSEBUTTONDOWN: TranslateButton(e.button, true); break;
    case SDL_MOUSEBUTTONUP: TranslateButton(e.button, false); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The key table reads held keys once a frame; the messages keep
        // the taps that begin and end between two reads.
        if (IsOurs(e.key.windowID) && e.key.repeat == 0)
            CurrentKeyboard().NoteKey(ScanCodeFromSdl(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEWHEEL:
        CurrentPointer().AddWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
    default: break;
    }
}

// One pump of the system's events into SDL's queue, then all of that
// queue; polling event by event would pump again for every event.
void DrainSdlEvents()
{
    if (!EnsureEvents())
        return;
    const bool pumped = !XPumpCanWait();
    if (pumped)
        SDL_PumpEvents();
    SDL_Event events[32];
    int taken = 0;
    for (;;) {
        const int count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < count; ++i) {
            Translate(events[i]);
            // X events handed on count as events only when SDL made
            // some of its own of them.
            taken += events[i].type == SDL_SYSWMEVENT ? 0 : 1;
        }
        if (count < 32)
            break;
    }
    if (pumped)
        XPumpDone(taken > 0);
}

} // namespace

void EventQueue::Pump()
{
    DrainSdlEvents();
    if (Window::Get().StepDrag())
        Post(Message{MessageKind::MoveEnded});
}

bool EventQueue::Take(Message& out)
{
    auto& queue = Queue();
    if (queue.empty())
        return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

void EventQueue::PostQuit(int code)
{
    Message m;
    m.kind = MessageKind::Quit;
    m.code = code;
    Post(m);
}

void EventQueue::Post(const Message& message)
{
    Queue().push_back(message);
}

void EventQueue::Clear()
{
    Queue().clear();
}

std::size_t EventQueue::Size()
{
    return Queue().size();
}

namespace inject {
namespace {

bool Push(SDL_Event& e)
{
    if (!EnsureEvents())
        return false;
    return SDL_PushEvent(&e) == 1;
}

bool PushWindow(Uint8 event, int a = 0, int b = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = Window::Get().Id();
    e.window.event = event;
    e.window.data1 = a;
    e.window.data2 = b;
    return Push(e);
}

} // namespace

bool MouseButton(int button, bool down, int x, int y)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = Window::Get().Id();
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return Push(e);
}

bool MouseMotion(int x, int y, unsigned held)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = Window::Get().Id();
    e.motion.state = SdlStateFromButtons(ButtonsFromHeld(held));
    e.motion.x = x;
    e.motion.y = y;
    return Push(e);
}

bool Key(int sdl_scancode, bool down, bool repeat)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = Window::Get().Id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(sdl_scancode);
    return Push(e);
}

bool WindowMinimized()
{
    return PushWindow(SDL_WINDOWEVENT_MINIMIZED);
}
bool WindowRestored()
{
    return PushWindow(SDL_WINDOWEVENT_RESTORED);
}
bool WindowMoved(int left, int top)
{
    return PushWindow(SDL_WINDOWEVENT_MOVED, left, top);
}
bool WindowExposed()
{
    return PushWindow(SDL_WINDOWEVENT_EXPOSED);
}
bool FocusGained()
{
    return PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
}
bool FocusLost()
{
    return PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
}
bool WindowClose()
{
    return PushWindow(SDL_WINDOWEVENT_CLOSE);
}

bool Quit()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

bool DisplayChanged()
{
    SDL_Event e{};
    e.type = SDL_DISPLAYEVENT;
    e.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    return Push(e);
}

} // namespace inject

} // namespace host
