/*
 * Forwards requests from the lower layers to the control base, the host window, the screen manager
 * and the environment in App(). The methods here keep nothing between calls and look up their
 * target each time, so one object goes on serving after a restart has replaced the environment.
 */
#include "app/QuellmarkCalls.h"

#include "app/Application.h"
#include "controls/XDesktop.h"
#include "controls/base/XControl.h"
#include "game/GameBoard.h"
#include "host/Window.h"
#include "platform/XEnvironment.h"
#include "screens/ScreenManager.h"

XDesktop* QuellmarkCalls::CreateDesktop(int width, int height, const std::string& title)
{
    // The caller owns the desktop and gives it back through DestroyDesktop.
    return new XDesktop(0, 0, width, height, title, 0, false, false, 3, false);
}

void QuellmarkCalls::DestroyDesktop(XDesktop* desktop)
{
    delete desktop;
}

void QuellmarkCalls::PaintChanged(XDesktop* desktop, bool force)
{
    desktop->PaintChanged(force);
}

void QuellmarkCalls::RouteInput()
{
    // Uses the framework's cursor position, which the main loop has updated from the mouse earlier
    // in the same frame.
    XControl::RouteInput(XControl::GetCursorX(), XControl::GetCursorY());
}

XEnvironment* QuellmarkCalls::Environment()
{
    // Null before the environment is made and after a shutdown, so callers must check.
    return App().environment;
}

void QuellmarkCalls::SetDesktopUpdate(bool on)
{
    // Without a desktop the request is dropped.
    if (XDesktop* desktop = XEnvironment::GetDesktop()) {
        on ? desktop->EnableUpdate() : desktop->DisableUpdate();
    }
}

void QuellmarkCalls::SetButtonPoint(int screen_x, int screen_y)
{
    host::Point at = host::Window::Get().ScreenToPicture({screen_x, screen_y}, XEnvironment::GetScreenWidth(),
                                                         XEnvironment::GetScreenHeight());
    XControl::SetButtonPoint(at.x, at.y);
}

void QuellmarkCalls::SetLeftButtonDown(bool value)
{
    XControl::SetLeftButtonDown(value);
}
void QuellmarkCalls::SetLeftButtonUp(bool value)
{
    XControl::SetLeftButtonUp(value);
}
void QuellmarkCalls::SetRightButtonDown(bool value)
{
    XControl::SetRightButtonDown(value);
}
void QuellmarkCalls::SetRightButtonUp(bool value)
{
    XControl::SetRightButtonUp(value);
}
void QuellmarkCalls::SetMouseCaptured(bool value)
{
    XControl::SetMouseCaptured(value);
}

void QuellmarkCalls::MinimiseWindow()
{
    host::Window::Get().Minimize();
}

void QuellmarkCalls::SwitchScreen(const std::string& key)
{
    ScreenManager::SwitchTo(key);
}

bool QuellmarkCalls::IsScreenSwitchPending()
{
    return ScreenManager::IsSwitchPending();
}

void QuellmarkCalls::FrameDrawn(CanvasOwner* drawn)
{
    RepaintBoardForFrame(drawn);
}
