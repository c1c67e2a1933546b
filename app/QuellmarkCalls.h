// The whole program's answers to the lower layers' upward calls (the
// table is in platform/UpwardCalls.h): the environment's desktop, painted
// and routed through the control base; the window procedure's environment,
// router and shutdown; the host window behind the desktop's buttons; the
// screen manager behind the play screen. The standard controls' answers
// come from ControlCalls. InstallQuellmark installs one for the process.
#pragma once

#include "controls/ControlCalls.h"

class QuellmarkCalls : public ControlCalls {
public:
    XDesktop* CreateDesktop(int width, int height, const std::string& title) override;
    void DestroyDesktop(XDesktop* desktop) override;
    void PaintChanged(XDesktop* desktop, bool force) override;
    void RouteInput() override;

    XEnvironment* Environment() override;
    void SetDesktopUpdate(bool on) override;
    // The message's own point, mapped into the picture as the pointer is:
    // a quick flick is read from where the button went down and came up.
    void SetButtonPoint(int screen_x, int screen_y) override;
    void SetLeftButtonDown(bool value) override;
    void SetLeftButtonUp(bool value) override;
    void SetRightButtonDown(bool value) override;
    void SetRightButtonUp(bool value) override;
    void SetMouseCaptured(bool value) override;

    void MinimiseWindow() override;
    void SwitchScreen(const std::string& key) override;
    bool IsScreenSwitchPending() override;
    void FrameDrawn(CanvasOwner* drawn) override;
};
