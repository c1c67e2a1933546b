#include "platform/MainWindow.h"

#include "core/XPathResolver.h"
#include "host/Window.h"
#include "platform/XSoundRegistry.h"

namespace {

struct WindowProcState {
    MainWindowClient* client = nullptr; // not owned
    bool registered = false;
    bool capture_taken = false;
};

WindowProcState& State()
{
    static WindowProcState state;
    return state;
}

// Every step goes through a client; this one does nothing.
MainWindowClient& Client()
{
    static MainWindowClient none;
    MainWindowClient* client = State().client;
    return client != nullptr ? *client : none;
}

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
    MainWindowClient& client = Client();
    client.SetActive(true);
    if (!client.HasEnvironment())
        return;
    client.SetDesktopUpdate(true);
    RepaintDesktop();
    client.SetDesktopUpdate(false);
}

// The system's hit test while the pointer is over the title strip: leaving
// the strip ends the title-bar state. Not asked while the window holds the
// capture.
void HitTest(const host::Message& message)
{
    MainWindowClient& client = Client();
    host::Window& window = host::Window::Get();
    if (!client.IsOverTitleBar() || window.HasMouseCapture())
        return;
    int y = StripY(message);
    if (y > kTitleStripHeight || y < 0) {
        window.CaptureMouse(false);
        client.SetMouseCaptured(false);
        client.SetOverTitleBar(false);
    }
}

void MouseMove(const host::Message& message)
{
    HitTest(message);
    MainWindowClient& client = Client();
    host::Window& window = host::Window::Get();
    if (!window.HasMouseCapture()) {
        window.CaptureMouse(true);
        State().capture_taken = true;
        return;
    }
    int y = StripY(message);
    if (y >= 1 && y < kTitleStripHeight) {
        if (client.IsOverTitleBar() && message.held != host::kHeldLeft)
            client.SetMouseCaptured(false);
        return;
    }
    client.SetMouseCaptured(false);
    client.SetOverTitleBar(false);
}

void LeftDown()
{
    MainWindowClient& client = Client();
    client.SetLeftButtonDown(true);
    if (!client.IsOverTitleBar())
        return;
    // The window moves with the pointer until the button is released; the
    // router has seen the press.
    host::Window& window = host::Window::Get();
    window.CaptureMouse(false);
    client.SetMouseCaptured(true);
    window.BeginDrag();
}

} // namespace

void SetMainWindowClient(MainWindowClient* client)
{
    State().client = client;
}

MainWindowClient* GetMainWindowClient()
{
    return State().client;
}

uint16_t RegisterMainWindowClass()
{
    if (State().registered)
        return 0;
    State().registered = true;
    return 1;
}

bool OpenMainWindow(int left, int top, int width, int height)
{
    host::Window& window = host::Window::Get();
    bool existed = window.Exists();
    if (!window.Open(kMainWindowTitle, left, top, width, height))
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
    MainWindowClient& client = Client();
    using host::MessageKind;
    switch (message.kind) {
    case MessageKind::Close:
        client.Shutdown();
        host::EventQueue::PostQuit(0);
        break;
    case MessageKind::Moved:
        if (client.HasEnvironment())
            client.UpdateScreenRect();
        break;
    case MessageKind::Minimized:
        client.SetActive(false);
        MuteAll();
        break;
    case MessageKind::Restored:
        client.SetActive(true);
        RestoreVolumes();
        break;
    case MessageKind::Activated:
        client.SetActive(true);
        break;
    case MessageKind::Exposed:
        Paint();
        break;
    case MessageKind::DisplayChanged:
        client.SetActive(false);
        break;
    case MessageKind::MouseMove:
        MouseMove(message);
        break;
    case MessageKind::LeftDown:
        client.SetButtonPoint(message.screen_x, message.screen_y);
        LeftDown();
        break;
    case MessageKind::LeftUp:
        client.SetButtonPoint(message.screen_x, message.screen_y);
        client.SetLeftButtonUp(true);
        client.SetMouseCaptured(false);
        break;
    case MessageKind::RightDown:
        client.SetButtonPoint(message.screen_x, message.screen_y);
        client.SetRightButtonDown(true);
        break;
    case MessageKind::RightUp:
        client.SetButtonPoint(message.screen_x, message.screen_y);
        client.SetRightButtonUp(true);
        break;
    case MessageKind::MoveEnded:
        client.SetActive(true);
        break;
    case MessageKind::Deactivated:
    case MessageKind::Quit:
        break;
    }
}

bool RepaintDesktop()
{
    MainWindowClient& client = Client();
    if (!client.HasEnvironment())
        return false;
    bool result = client.Render(false);
    int32_t kind = client.GetDeviceType();
    if (kind == 2 || kind == 1)
        result = client.Present();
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
