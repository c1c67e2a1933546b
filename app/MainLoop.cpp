#include "app/MainLoop.h"

#include "app/Application.h"
#include "controls/base/XControl.h"
#include "host/Events.h"
#include "host/MessageBox.h"
#include "host/Mouse.h"
#include "host/StopSignals.h"
#include "host/Window.h"
#include "platform/MainWindow.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XDirectInputMouse.h"
#include "platform/XEnvironment.h"
#include "platform/XFrameTimer.h"
#include "screens/ScreenManager.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace {

int frame_number = 0;
void (*game_step)() = nullptr;
void (*game_stop)() = nullptr;

bool failure_boxes = true;

// Where the drawn cursor was last placed.
const XControl* placed_cursor = nullptr;
int placed_x = 0;
int placed_y = 0;

// One line on stderr, and the message box where boxes are wanted.
void ReportFailedStart()
{
    std::string reason = GetStartFailure();
    if (reason.empty()) {
        reason = "the program could not start";
    }
    std::fprintf(stderr, "quellmark: %s\n", reason.c_str());
    // Without a display the line above is all the user can be shown.
    if (failure_boxes && host::Window::DisplayProblem().empty()) {
        host::ShowMessageBox(host::MessageIcon::Error, kFrameworkBanner, reason);
    }
}

bool MakeFrameTimer()
{
    App().frame_timer = new XFrameTimer();
    App().frame_timer->Mark();
    return true;
}

bool Restart()
{
    SetRestartRequested(false);
    AppShutdown();
    placed_cursor = nullptr;
    MakeFrameTimer();
    host::Window::Get().SetSystemPointerVisible(false);
    if (!Create()) {
        AppShutdown();
        return false;
    }
    return true;
}

// The drawn cursor follows the mouse motion inside the window; outside it
// the framework position follows the system pointer.
void FollowMouse()
{
    XControl* cursor = XEnvironment::GetMouseCursor();
    if (App().mouse == nullptr || cursor == nullptr) {
        return;
    }
    int dx = App().mouse->GetDeltaX();
    int dy = App().mouse->GetDeltaY();
    host::Window& window = host::Window::Get();
    bool inside = window.IsPointerOver();
    if (!inside) {
        if (IsCaptureTaken()) {
            window.CaptureMouse(false);
            SetCaptureTaken(false);
        }
        XControl::SetMouseInWindow(false);
        XControl::ClearMouseTracking();
    } else {
        XControl::SetMouseInWindow(true);
    }
    // The window may show the game's picture scaled (full screen over the
    // desktop): positions go through the window's mapping, and over a
    // scaled picture the cursor takes the pointer's mapped position, as
    // motion in screen pixels would outrun the pointer.
    const int width = XEnvironment::GetScreenWidth();
    const int height = XEnvironment::GetScreenHeight();
    const bool follow_pointer = inside && window.ShowsPictureScaled(width, height);
    if (follow_pointer) {
        host::Point at = window.ScreenToPicture(host::CurrentPointer().Position(), width, height);
        dx = at.x - XControl::GetCursorX();
        dy = at.y - XControl::GetCursorY();
    }
    XControl::SetCursorX(XControl::GetCursorX() + dx);
    XControl::SetCursorY(XControl::GetCursorY() + dy);
    // Placing the cursor marks the desktop for repainting, so it is placed
    // only when the framework position moved.
    if (cursor != placed_cursor || XControl::GetCursorX() != placed_x || XControl::GetCursorY() != placed_y) {
        cursor->SetLeft(XControl::GetCursorX());
        cursor->SetTop(XControl::GetCursorY());
        placed_cursor = cursor;
        placed_x = XControl::GetCursorX();
        placed_y = XControl::GetCursorY();
    }
    if (follow_pointer) {
        return;
    }
    if (inside) {
        host::WarpPointer(window.PictureToScreen({XControl::GetCursorX(), XControl::GetCursorY()}, width, height));
    } else {
        host::Point at = window.ScreenToPicture(host::CurrentPointer().Position(), width, height);
        XControl::SetCursorX(at.x);
        XControl::SetCursorY(at.y);
    }
}

// One turn of the loop; false with the exit code once the program ends.
bool RunFrame(FrameHooks* hooks, int& exit_code)
{
    ++frame_number;
    if (hooks != nullptr) {
        hooks->FrameStarted(frame_number);
    }
    auto work_start = std::chrono::steady_clock::now();
    if (IsRestartRequested() && !Restart()) {
        exit_code = 1;
        return false;
    }
    host::EventQueue::Pump();
    if (App().keyboard != nullptr) {
        App().keyboard->Poll();
    }
    if (App().mouse != nullptr) {
        App().mouse->Poll();
        FollowMouse();
    }
    if (game_step != nullptr) {
        game_step();
    }
    if (App().environment != nullptr) {
        XEnvironment::ProcessInput();
        if (App().environment != nullptr) {
            App().environment->Render(false);
        }
        if (App().environment != nullptr) {
            App().environment->Present();
        }
    }
    if (hooks != nullptr) {
        hooks->FramePresented(frame_number);
    }
    host::Message message;
    if (host::EventQueue::Take(message)) {
        if (message.kind == host::MessageKind::Quit) {
            AppShutdown();
            exit_code = message.code;
            return false;
        }
        MainWindowProc(message);
    }
    double work_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - work_start).count();
    if (App().frame_timer != nullptr) {
        App().frame_timer->FinishFrame();
    }
    // After every handler and timer callback of this frame has returned.
    ScreenManager::PerformPendingSwitch();
    if (hooks != nullptr) {
        hooks->FrameEnded(frame_number, work_ms);
    }
    if (host::StopSignal() != 0) {
        AppShutdown();
        exit_code = 128 + host::StopSignal();
        return false;
    }
    return true;
}

} // namespace

int CurrentFrame()
{
    return frame_number;
}

void SetGameStep(void (*step)(), void (*stop)())
{
    game_step = step;
    game_stop = stop;
}

void StopGame()
{
    if (game_stop != nullptr) {
        game_stop();
    }
}

void SetFailureBoxes(bool shown)
{
    failure_boxes = shown;
}

int RunProgram(FrameHooks* hooks)
{
    frame_number = 0;
    placed_cursor = nullptr;
    try {
        if (!MakeFrameTimer()) {
            return -1;
        }
        RegisterMainWindowClass();
        if (!Create()) {
            // A stop signal during start-up (or its boxes) ends it quietly.
            if (host::StopSignal() == 0) {
                ReportFailedStart();
            }
            AppShutdown();
            return host::StopSignal() != 0 ? 128 + host::StopSignal() : 1;
        }
        App().frame_timer->Drift();
        int exit_code = 0;
        while (RunFrame(hooks, exit_code)) {
        }
        if (exit_code == 1 && !GetStartFailure().empty()) {
            ReportFailedStart();
        }
        return host::StopSignal() != 0 ? 128 + host::StopSignal() : exit_code;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quellmark: stopped by an error: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "quellmark: stopped by an unknown error\n");
    }
    AppShutdown();
    return -1;
}
