/*
 * Keeps the active form in one static pointer shared by all instances, and runs activation around
 * it.
 */
#include "controls/base/BaseCalls.h"

#include "controls/base/XControl.h"

void BaseCalls::SetActiveForm(XControl* form)
{
    XControl* current = this->ActiveForm();
    // Activating the current form again skips the swap but still renews hit area, title bar and
    // focus.
    if (form != current) {
        if (current != nullptr && current != this->Desktop())
            this->ShowTitleBar(current, false);
        kept_form = form;
        if (form == nullptr)
            return;
    }
    XControl* now = this->ActiveForm();
    if (now == nullptr)
        return;
    XControl::SetHitAreaControl(now);
    this->ShowTitleBar(now, true);
    XControl::FocusFirstTabStop();
}

void BaseCalls::HideForm(XControl* form)
{
    if (form != nullptr)
        form->SetVisible(false);
}

void BaseCalls::Forget(const XControl* control)
{
    if (kept_form == control)
        kept_form = nullptr;
}
