// The main window's class (title, icon, the hidden system pointer) and its
// window procedure. The procedure handles the main loop's one message per
// frame: it records mouse buttons for the input router, keeps the
// environment's active flag in step with minimising, moving and activation,
// mutes and restores the sound on minimise and restore, lets the user drag
// the window by the desktop form's title strip (the top 25 pixels), and
// shuts the application down when the window is closed.
#pragma once

#include "host/Events.h"

#include <cstdint>
#include <string>

// The window title and class name.
inline constexpr const char* kMainWindowTitle = "Tarvine Quellmark 1.1";
// Height of the title strip, from the window's top edge.
inline constexpr int kTitleStripHeight = 25;

// What the window procedure reaches in the environment, the input router
// and the application shell. Start-up installs one; without it (and for
// every member not overridden) the procedure's steps that need it do
// nothing, and the over-title-bar flag reads false.
class MainWindowClient {
public:
    virtual ~MainWindowClient() = default;
    // The environment object exists.
    virtual bool HasEnvironment() { return false; }
    virtual void SetActive(bool) {}
    virtual bool IsOverTitleBar() { return false; }
    virtual void SetOverTitleBar(bool) {}
    virtual void UpdateScreenRect() {}
    virtual bool Render(bool) { return false; }
    virtual bool Present() { return false; }
    virtual int32_t GetDeviceType() { return 2; }
    // The desktop's update switch; nothing without a desktop.
    virtual void SetDesktopUpdate(bool) {}
    // The router's button and captured flags, and the screen position of
    // the button message that sets them.
    virtual void SetButtonPoint(int /*screen_x*/, int /*screen_y*/) {}
    virtual void SetLeftButtonDown(bool) {}
    virtual void SetLeftButtonUp(bool) {}
    virtual void SetRightButtonDown(bool) {}
    virtual void SetRightButtonUp(bool) {}
    virtual void SetMouseCaptured(bool) {}
    // AppShutdown.
    virtual void Shutdown() {}
};

// Not owned; null removes it.
void SetMainWindowClient(MainWindowClient* client);
MainWindowClient* GetMainWindowClient();

// Registers the class once per process: 1 the first time, 0 after.
uint16_t RegisterMainWindowClass();
// Opens the window with the class's title at that rectangle, or moves and
// resizes the one there; a new window gets the icon
// "$CurrentDir\$Intro\icon.bmp" and hides the system pointer. False when
// no window exists afterwards.
bool OpenMainWindow(int left, int top, int width, int height);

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
