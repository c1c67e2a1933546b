// The main window's class (title, icon, the hidden system pointer) and its
// window procedure. The procedure handles the main loop's one message per
// frame: it records mouse buttons for the input router, keeps the
// environment's active flag in step with minimising, moving and activation,
// mutes and restores the sound on minimise and restore, lets the user drag
// the window by the desktop form's title strip (the top 25 pixels), and
// shuts the application down when the window is closed. It reaches the
// environment object the application holds, the desktop, the router and
// the shell through Upward() (UpwardCalls.h).
#pragma once

#include "host/Events.h"

#include <cstdint>
#include <string>

// The window title and class name.
inline constexpr const char* kMainWindowTitle = "Tarvine Quellmark 1.1";
// Height of the title strip, from the window's top edge.
inline constexpr int kTitleStripHeight = 25;

// Registers the class once per process: 1 the first time, 0 after.
uint16_t RegisterMainWindowClass();
// Opens the window with the class's title at that rectangle, or moves and
// resizes the one there; a new window gets the icon
// "$CurrentDir\$Intro\icon.bmp" and hides the system pointer. False when
// no window exists afterwards. `for_renderer`: the device draws through a
// renderer (host::Window::Open).
bool OpenMainWindow(int left, int top, int width, int height, bool for_renderer = false);

// Handles one message taken from the host event queue.
void MainWindowProc(const host::Message& message);

// Queues the window's close message, as the system's close button does:
// the procedure shuts down after the current event's dispatch returns.
void PostMainWindowClose();

// Without an environment false; otherwise renders (not forced) and, for
// device kinds 1 and 2, presents; the result of the last call.
bool RepaintDesktop();

// Set when the window procedure takes the mouse capture; the main loop
// releases the capture and clears it when the pointer leaves the window.
bool IsCaptureTaken();
void SetCaptureTaken(bool taken);
