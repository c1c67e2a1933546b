// What the control base does with nothing above it: the active form kept
// here and activated by the base itself (old form's inactive title bar
// unless it is the desktop, new hit area, active title bar, first tab
// stop), a form hidden by SetVisible(false). The base's own tests install
// it; the standard controls' ControlCalls derives from it.
#pragma once

#include "platform/UpwardCalls.h"

class BaseCalls : public UpwardCalls {
public:
    XControl* ActiveForm() override { return kept_form; }
    void SetActiveForm(XControl* form) override;
    void HideForm(XControl* form) override;

    // Forgets a destroyed control wherever the defaults keep it.
    static void Forget(const XControl* control);

private:
    inline static XControl* kept_form = nullptr; // not owned
};
