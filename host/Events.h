// The window's message queue. Pump drains SDL's queue every frame,
// translates what the window procedure handles into one plain record per
// event, and keeps them in arrival order; the main loop takes at most one
// per frame, so a press and its release are never handled in the same
// frame. Pointer moves merge into the newest queued move (as the system
// coalesces them), so a moving pointer does not flood the queue.
#pragma once

#include <cstddef>

namespace host {

enum class MessageKind {
    Quit,  // ends the main loop; `code` is the exit code
    Close, // the window is being closed by the user or the system
    Moved, // the window moved or changed size
    Minimized,
    Restored,
    Activated, // the window took the keyboard focus
    Deactivated,
    Exposed, // the window must be painted again
    DisplayChanged,
    MouseMove,
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    MoveEnded, // a title-strip drag is over
};

// Bits of Message::held.
inline constexpr unsigned kHeldLeft = 1u << 0;
inline constexpr unsigned kHeldRight = 1u << 1;
inline constexpr unsigned kHeldShift = 1u << 2;
inline constexpr unsigned kHeldControl = 1u << 3;
inline constexpr unsigned kHeldMiddle = 1u << 4;

struct Message {
    MessageKind kind = MessageKind::Quit;
    int code = 0;
    // Pointer position in screen coordinates (mouse messages).
    int screen_x = 0;
    int screen_y = 0;
    // Buttons and modifier keys held (mouse messages).
    unsigned held = 0;
};

class EventQueue {
public:
    // Drains SDL's queue into this one, feeds wheel steps to the pointer and
    // steps a title-strip drag. Call once per frame before polling input.
    static void Pump();
    // Removes the oldest message; false when there is none.
    static bool Take(Message& out);
    // Queues the quit message behind what is waiting.
    static void PostQuit(int code);
    static void Post(const Message& message);
    static void Clear();
    static std::size_t Size();
};

// Scripted input through SDL's own queue, for tests and headless runs:
// each pushes the SDL event the real system would send for the main
// window. Coordinates are window-relative, as SDL reports them.
namespace inject {

bool MouseButton(int button, bool down, int x, int y); // 1 left, 2 middle, 3 right
bool MouseMotion(int x, int y, unsigned held);         // held: kHeld* bits
bool Key(int sdl_scancode, bool down, bool repeat = false);
bool WindowMinimized();
bool WindowRestored();
bool WindowMoved(int left, int top);
bool WindowExposed();
bool FocusGained();
bool FocusLost();
bool WindowClose();
bool Quit();
bool DisplayChanged();

} // namespace inject

} // namespace host
