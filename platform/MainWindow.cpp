/*
 * Turns one host message at a time into state that others read later: flags and points on the
 * Upward() object, the environment's active flag and the sound volumes. MainWindowProc is the
 * switch, and the helpers above it hold the cases that need more than a line. Mouse capture exists
 * twice, as the window's own capture and as the flag set through SetMouseCaptured, and the two can
 * differ during a title-strip drag. Closing takes two trips through the queue: a close message,
 * then the quit message that it posts.
 */
#include "platform/MainWindow.h"

#include "core/XPathResolver.h"
#include "host/Window.h"
#include "platform/UpwardCalls.h"
#include "platform/XEnvironment.h"
#include "platform/XSoundRegistry.h"

namespace {

// State that outlives one message. capture_taken is set by MouseMove and stays set until
// SetCaptureTaken clears it.
struct WindowProcState {
    bool registered = false;
    bool capture_taken = false;
};

WindowProcState& State()
{
    static WindowProcState state;
    return state;
}

// The pointer's row counted from the window's top edge: screen row 310 with the window at 300
// gives 10. It is negative above the window.
int StripY(const host::Message& message)
{
    return message.screen_y - host::Window::Get().Top();
}

void MuteAll()
{
    XSoundRegistry::SetVolume(XSoundRegistry::kMusic, 0);
    XSoundRegistry::SetVolume(XSoundRegistry::kEffect, 0);
}

// The option volumes of the kinds that are on; a kind switched off stays
// silent, since its sounds may still be running.
void RestoreVolumes()
{
    for (int32_t kind : {XSoundRegistry::kMusic, XSoundRegistry::kEffect})
        XSoundRegistry::SetVolume(kind, XSoundRegistry::IsKindOn(kind) ? XSoundRegistry::VolumeOfKind(kind) : 0);
}

void Paint()
{
    UpwardCalls& calls = Upward();
    // Set even without an environment, so an exposed window counts as active before there is
    // something to draw.
    XEnvironment::SetActive(true);
    if (calls.Environment() == nullptr)
        return;
    // The flag is up just while RepaintDesktop runs and must come down again afterwards, whatever
    // the repaint returned.
    calls.SetDesktopUpdate(true);
    RepaintDesktop();
    calls.SetDesktopUpdate(false);
}

// The system's hit test while the pointer is over the title strip: leaving
// the strip ends the title-bar state. Not asked while the window holds the
// capture.
void HitTest(const host::Message& message)
{
    UpwardCalls& calls = Upward();
    host::Window& window = host::Window::Get();
    if (!XEnvironment::IsOverTitleBar() || window.HasMouseCapture())
        return;
    int y = StripY(message);
    // Rows 0 to 25 count as the strip here, both ends included.
    if (y > kTitleStripHeight || y < 0) {
        window.CaptureMouse(false);
        calls.SetMouseCaptured(false);
        XEnvironment::SetOverTitleBar(false);
    }
}

void MouseMove(const host::Message& message)
{
    HitTest(message);
    UpwardCalls& calls = Upward();
    host::Window& window = host::Window::Get();
    // The first move without capture just takes it. The strip test below waits for the next move.
    if (!window.HasMouseCapture()) {
        window.CaptureMouse(true);
        State().capture_taken = true;
        return;
    }
    int y = StripY(message);
    if (y >= 1 && y < kTitleStripHeight) {
        // With the left button alone held, the captured flag stays, since a drag may be using it.
        if (XEnvironment::IsOverTitleBar() && message.held != host::kHeldLeft)
            calls.SetMouseCaptured(false);
        return;
    }
    calls.SetMouseCaptured(false);
    XEnvironment::SetOverTitleBar(false);
}

void LeftDown()
{
    UpwardCalls& calls = Upward();
    // Recorded before the strip test, so the press counts wherever it falls.
    calls.SetLeftButtonDown(true);
    if (!XEnvironment::IsOverTitleBar())
        return;
    // The window moves with the pointer until the button is released; the
    // router has seen the press.
    host::Window& window = host::Window::Get();
    window.CaptureMouse(false);
    calls.SetMouseCaptured(true);
    window.BeginDrag();
}

} // namespace

uint16_t RegisterMainWindowClass()
{
    if (State().registered)
        return 0;
    State().registered = true;
    return 1;
}

bool OpenMainWindow(int left, int top, int width, int height, bool for_renderer)
{
    host::Window& window = host::Window::Get();
    // Read before Open, because afterwards a new window and an old one look the same.
    bool existed = window.Exists();
    if (!window.Open(kMainWindowTitle, left, top, width, height, for_renderer))
        return false;
    if (!existed) {
        window.SetIcon(XPathResolver().ResolvePath("$CurrentDir\\$Intro") + "\\icon.bmp");
        window.SetSystemPointerVisible(false);
    }
    return window.Exists();
}

void PostMainWindowClose()
{
    host::Message close;
    close.kind = host::MessageKind::Close;
    host::EventQueue::Post(close);
}

void MainWindowProc(const host::Message& message)
{
    UpwardCalls& calls = Upward();
    using host::MessageKind;
    switch (message.kind) {
    case MessageKind::Close:
        // The main loop shuts down once, when it takes the quit message,
        // between frames.
        host::EventQueue::PostQuit(0);
        break;
    case MessageKind::Moved:
        if (XEnvironment* environment = calls.Environment())
            environment->UpdateScreenRect();
        break;
    case MessageKind::Minimized:
        XEnvironment::SetActive(false);
        MuteAll();
        break;
    case MessageKind::Restored:
        XEnvironment::SetActive(true);
        RestoreVolumes();
        break;
    case MessageKind::Activated: XEnvironment::SetActive(true); break;
    case MessageKind::Exposed: Paint(); break;
    // Paint, or a later Restored, Activated or MoveEnded message, sets the flag again.
    case MessageKind::DisplayChanged: XEnvironment::SetActive(false); break;
    case MessageKind::MouseMove: MouseMove(message); break;
    case MessageKind::LeftDown:
        // The point is stored before the button flag, so the flag goes up with its own point in
        // place.
        calls.SetButtonPoint(message.screen_x, message.screen_y);
        LeftDown();
        break;
    case MessageKind::LeftUp:
        calls.SetButtonPoint(message.screen_x, message.screen_y);
        calls.SetLeftButtonUp(true);
        calls.SetMouseCaptured(false);
        break;
    case MessageKind::RightDown:
        calls.SetButtonPoint(message.screen_x, message.screen_y);
        calls.SetRightButtonDown(true);
        break;
    case MessageKind::RightUp:
        calls.SetButtonPoint(message.screen_x, message.screen_y);
        calls.SetRightButtonUp(true);
        break;
    case MessageKind::MoveEnded: XEnvironment::SetActive(true); break;
    // Losing activation leaves the active flag as it is.
    case MessageKind::Deactivated:
    case MessageKind::Quit: break;
    }
}

bool RepaintDesktop()
{
    XEnvironment* environment = Upward().Environment();
    if (environment == nullptr)
        return false;
    bool result = environment->Render(false);
    int32_t kind = XEnvironment::GetDeviceType();
    // For these kinds the result of Present replaces that of Render.
    if (kind == 2 || kind == 1)
        result = environment->Present();
    return result;
}

bool IsCaptureTaken()
{
    return State().capture_taken;
}

void SetCaptureTaken(bool taken)
{
    State().capture_taken = taken;
}
