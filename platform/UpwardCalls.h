// Every call a lower layer makes into a higher one, behind one interface:
// the lower layer calls Upward(), the higher layers answer by overriding.
// Each default below is the least the caller needs on its own, so a layer's
// unit tests run without app/. Three classes fill it, each deriving from
// the one before: BaseCalls (controls/base: the base alone), ControlCalls
// (controls: the standard controls and forms) and QuellmarkCalls (app: the
// whole program), which InstallQuellmark installs before anything runs.
//
// | call                           | called by                             | filled by                               |
// |--------------------------------|---------------------------------------|-----------------------------------------|
// | CreateDesktop, DestroyDesktop  | XEnvironment constructor, destructor  | QuellmarkCalls: new / delete XDesktop   |
// | PaintChanged                   | XEnvironment::Render, from RunFrame   | QuellmarkCalls: XDesktop::PaintChanged  |
// |                                |                                       | (marked controls, then the composition) |
// | RouteInput                     | XEnvironment::ProcessInput, from      | QuellmarkCalls: XControl::RouteInput    |
// |                                | RunFrame                              |                                         |
// | Environment                    | MainWindowProc, RepaintDesktop        | QuellmarkCalls: App().environment       |
// | SetDesktopUpdate               | MainWindowProc (exposed)              | QuellmarkCalls: the desktop's switch    |
// | SetButtonPoint ...             | MainWindowProc                        | QuellmarkCalls: the router's button     |
// | SetMouseCaptured               |                                       | flags                                   |
// | Desktop                        | control base: hit area, hint, drags   | ControlCalls: XDesktop::GetDesktop      |
// | ActiveForm, SetActiveForm      | control base: focus, router, OnEnter, | BaseCalls: kept there;                  |
// |                                | ResetInputState, IsOnActiveForm       | ControlCalls: XForm's                   |
// | HideForm                       | control base: Escape                  | BaseCalls: SetVisible(false);           |
// |                                |                                       | ControlCalls: XForm::Hide               |
// | IsTitleBarActive, ShowTitleBar | router (title bar under the pointer)  | ControlCalls: XForm's title bar         |
// | SetTitleDragging               | router (button released)              | ControlCalls: XForm::SetTitleDragging   |
// | FormStyle                      | alignment (below a form's title bar)  | ControlCalls: XForm::GetFormStyle       |
// | CreateHint, Hint...            | control base: the shared hint         | ControlCalls: XHint                     |
// | ListItemsCanvas                | scrolling: a list view's content      | ControlCalls: XCustomListView's items   |
// | TrackedControl                 | geometry, scrolling: sizing frames    | ControlCalls: XWinTrack                 |
// | CreateControl                  | XControl::Clone                       | ControlCalls: form_factory::Create      |
// | CopyListItems, CloneSubmenus   | XControl::Clone                       | ControlCalls: list views, main menus    |
// | MinimiseWindow                 | XForm's button bar on the desktop     | QuellmarkCalls: the host window         |
// | QuitProgram                    | XForm's button bar on the desktop     | default: posts the quit message         |
// | SwitchScreen                   | GameScreen::RequestScreen             | QuellmarkCalls: ScreenManager::SwitchTo |
// | FrameDrawn                     | AnimationLibrary's tick               | QuellmarkCalls: RepaintBoardForFrame    |
//
// Two upward calls sit outside this interface. The graphic device factory
// (core/GraphicDeviceFactory.h), which the first and the last XObject call,
// lies in core, below this header; InstallQuellmark fills it through
// XGraphicDevice::InstallFactory. The event observer
// (XControl::SetEventObserver) is the headless runner's trace, set only
// with --trace.
//
// Nothing else goes through here: each layer calls its own and the lower
// ones directly (the window procedure the environment's flags, the
// controls the desktop, the play board and its squares the control base's
// IsOnActiveForm). The window procedure
// has no interface of its own: its calls are the Environment ...
// SetMouseCaptured group. The main loop calls the game's step, and AppShutdown stops the
// level being played, directly: the application sits above the game.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CanvasOwner;
class XCanvas;
class XControl;
class XDesktop;
class XEnvironment;

class UpwardCalls {
public:
    virtual ~UpwardCalls() = default;

    // The environment's desktop. Without a desktop the environment fails
    // as when the desktop cannot be made.
    virtual XDesktop* CreateDesktop(int /*width*/, int /*height*/, const std::string& /*title*/) { return nullptr; }
    virtual void DestroyDesktop(XDesktop* /*desktop*/) {}
    // Paints the marked controls, and the whole desktop when any was
    // painted or force is set.
    virtual void PaintChanged(XDesktop* /*desktop*/, bool /*force*/) {}
    // Routes the frame's input at the drawn cursor.
    virtual void RouteInput() {}

    // What the window procedure reaches above it: the environment object
    // the application holds (null while there is none: the procedure then
    // neither paints nor moves the screen rectangle), the desktop, the
    // input router and the application shell.
    virtual XEnvironment* Environment() { return nullptr; }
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

    // The control base's calls into the desktop and the forms. Without
    // them there is no desktop and no active form, and a form is not hidden.
    virtual XControl* Desktop() { return nullptr; }
    virtual XControl* ActiveForm() { return nullptr; }
    // The whole activation: the old form's inactive title bar unless it
    // is the desktop, the new hit area, active title bar, first tab stop.
    virtual void SetActiveForm(XControl* /*form*/) {}
    virtual void HideForm(XControl* /*form*/) {}
    virtual bool IsTitleBarActive(XControl* /*form*/) { return false; }
    virtual void ShowTitleBar(XControl* /*form*/, bool /*active*/) {}
    virtual void SetTitleDragging(bool /*dragging*/) {}
    virtual int FormStyle(const XControl* /*form*/) { return 0; }

    // The shared hint (owner the desktop, z-order 0x7FFE0001); none by default.
    virtual XControl* CreateHint(XControl* /*desktop*/) { return nullptr; }
    virtual void HintSetTimerOwner(XControl* /*hint*/) {}
    virtual void HintSetTimerId(XControl* /*hint*/, int /*id*/) {}
    virtual void HintSetCaption(XControl* /*hint*/, const std::string& /*text*/) {}
    virtual void HintHide(XControl* /*hint*/) {}

    // A list view's items picture, a sizing frame's tracked control; null
    // when the control is none of these.
    virtual XCanvas* ListItemsCanvas(XControl* /*list_view*/) { return nullptr; }
    virtual XControl* TrackedControl(XControl* /*frame*/) { return nullptr; }

    // The form loader's factory, by type keyword; null when unknown.
    virtual XControl* CreateControl(const std::string& /*keyword*/, XControl* /*owner*/, int /*z_order*/, int /*left*/,
                                    int /*top*/, int /*width*/, int /*height*/, bool /*changed*/)
    {
        return nullptr;
    }
    // Cloning list views: the target's items become copies of the source
    // items met (keys 1, 2, 3 ...; list items of the source control), and
    // a cloned main menu gets clones of the popups its items name.
    virtual void CopyListItems(XControl* /*target*/, const std::map<int, void*>* /*items*/, XControl* /*source*/) {}
    virtual void CloneSubmenus(XControl* /*main_menu*/) {}

    // The program's window, from the desktop's button bar. Minimising
    // needs the host window; quitting posts the quit message.
    virtual void MinimiseWindow() {}
    virtual void QuitProgram(int code);

    // The screen manager's deferred switch (the screens sit above the
    // game); until installed a request changes nothing.
    virtual void SwitchScreen(const std::string& /*key*/) {}
    // Whether a switch waits for the end of the frame.
    virtual bool IsScreenSwitchPending() { return false; }

    // The animation library drew a frame on the control; a square of the
    // play board asks for the board's repaint.
    virtual void FrameDrawn(CanvasOwner* /*drawn*/) {}
};

// The installed calls, or the defaults above when none is.
UpwardCalls& Upward();
// Not owned; null puts the defaults back. Returns the calls installed before.
UpwardCalls* InstallUpwardCalls(UpwardCalls* calls);
