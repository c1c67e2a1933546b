#include "app/MainLoop.h"

#include "app/Application.h"
#include "controls/XForm.h"
#include "controls/base/XControl.h"
#include "game/GameBoard.h"
#include "game/GameRules.h"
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
#include <optional>

namespace {

int frame_number = 0;

bool failure_boxes = true;

// The drawn cursor between frames; a start or restart begins afresh.
struct CursorFollow {
    // Where the drawn cursor was last placed.
    const XControl* placed_cursor = nullptr;
    int placed_x = 0;
    int placed_y = 0;
    // The pointer was over the window in the last frame.
    bool pointer_was_inside = false;
    // The pointer's reading at the end of the last frame, after the warp.
    std::optional<host::Point> last_reading;
};
CursorFollow follow;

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

void MakeFrameTimer()
{
    App().frame_timer = new XFrameTimer();
    App().frame_timer->Mark();
}

// Start-up waits on the display libraries, which may wait on the X server
// or the window manager through every signal: a stop ends it at once.
bool CreateStoppable()
{
    host::StopAtOnce at_once(true);
    return Create();
}

bool Restart()
{
    SetRestartRequested(false);
    AppShutdown();
    follow = {};
    MakeFrameTimer();
    host::Window::Get().SetSystemPointerVisible(false);
    if (!CreateStoppable()) {
        AppShutdown();
        return false;
    }
    return true;
}

// Placing the cursor marks the desktop for repainting, so it is placed
// only when the framework position moved.
void PlaceCursor(XControl* cursor)
{
    const int x = XControl::GetCursorX();
    const int y = XControl::GetCursorY();
    if (cursor != follow.placed_cursor || x != follow.placed_x || y != follow.placed_y) {
        cursor->SetLeft(x);
        cursor->SetTop(y);
        follow.placed_cursor = cursor;
        follow.placed_x = x;
        follow.placed_y = y;
    }
}

// The drawn cursor follows the mouse motion while the pointer stays over
// the window, and the system pointer is kept on it. Everything here comes
// from the frame's one reading of the pointer.
void FollowMouse()
{
    XControl* cursor = XEnvironment::GetMouseCursor();
    if (App().mouse == nullptr || cursor == nullptr) {
        return;
    }
    host::Window& window = host::Window::Get();
    const host::Point pointer = host::PointerReading();
    const bool inside = window.IsPointerOver();
    if (!inside) {
        if (IsCaptureTaken()) {
            window.CaptureMouse(false);
            SetCaptureTaken(false);
        }
        XControl::SetMouseInWindow(false);
        XControl::ClearMouseTracking();
        // Not while the window is away: it may come back under the pointer.
        if (window.IsOnScreen()) {
            XForm::EndTitleButtonHover();
        }
    } else {
        XControl::SetMouseInWindow(true);
        // Motion of less than the cursor's two-pixel step moves no cursor,
        // yet it is the mouse in use.
        if (follow.pointer_was_inside && follow.last_reading && pointer != *follow.last_reading) {
            XControl::ShowCursorForMouse();
        }
    }
    // The framework position takes the pointer's place outside the window,
    // when the pointer comes in (or rests there at start: a player's
    // pointer stays where it is) and over a scaled picture (full screen
    // over the desktop), where motion in screen pixels would outrun the
    // pointer. Motion moves it only while the pointer stays inside, so a
    // jump in is counted once, however long the frame.
    const int width = XEnvironment::GetScreenWidth();
    const int height = XEnvironment::GetScreenHeight();
    const bool takes_place = !inside || !follow.pointer_was_inside || window.ShowsPictureScaled(width, height);
    follow.pointer_was_inside = inside;
    if (takes_place) {
        host::Point at = window.ScreenToPicture(pointer, width, height);
        XControl::SetCursorX(at.x);
        XControl::SetCursorY(at.y);
        host::RestartPointerMotion();
    } else {
        XControl::SetCursorX(XControl::GetCursorX() + App().mouse->GetDeltaX());
        XControl::SetCursorY(XControl::GetCursorY() + App().mouse->GetDeltaY());
    }
    PlaceCursor(cursor);
    if (!takes_place) {
        host::WarpPointer(window.PictureToScreen({XControl::GetCursorX(), XControl::GetCursorY()}, width, height));
    }
    follow.last_reading = host::PointerReading();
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
    host::Window::Get().StepShow();
    host::NewPointerFrame();
    if (App().keyboard != nullptr) {
        App().keyboard->Poll();
    }
    if (App().mouse != nullptr) {
        App().mouse->Poll();
        FollowMouse();
    }
    if (IsRoundRunning()) {
        GameStep();
    }
    // Routing and painting reach the controls through Upward().RouteInput
    // and Upward().PaintChanged (app/QuellmarkCalls.cpp).
    if (App().environment != nullptr) {
        XEnvironment::ProcessInput();
        App().environment->Render(false);
        App().environment->Present();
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
    // The frame's work is all of it but the sleep: timer callbacks and a
    // screen switch included.
    std::chrono::steady_clock::duration slept{};
    if (XFrameTimer* timer = App().frame_timer) {
        uint32_t measured = timer->StepTimers();
        auto sleep_start = std::chrono::steady_clock::now();
        timer->SleepRest(measured);
        slept = std::chrono::steady_clock::now() - sleep_start;
    }
    // After every handler and timer callback of this frame has returned.
    ScreenManager::PerformPendingChanges();
    double work_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - work_start - slept).count();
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

void SetFailureBoxes(bool shown)
{
    failure_boxes = shown;
}

int RunProgram(FrameHooks* hooks)
{
    frame_number = 0;
    follow = {};
    try {
        MakeFrameTimer();
        RegisterMainWindowClass();
        if (!CreateStoppable()) {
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
        // The game that ended because its main menu could not be built
        // did not start.
        if (exit_code == 0 && ScreenManager::IsEndingOnFailure()) {
            exit_code = 1;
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
