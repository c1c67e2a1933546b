/*
 * Routes the control base's calls through one shared set of function pointers: each wrapper calls
 * the installed link or falls back to a default such as null, false or 0. Without a
 * set_active_form link the activation runs here, and it reads the active form back through
 * ActiveForm, so an installed get_active_form still decides the answer.
 */
#include "controls/base/ControlLinks.h"

#include "controls/base/XControl.h"
#include "platform/XEnvironment.h"

XControl* ControlLinks::default_active_form = nullptr;

ControlLinks& ControlLinks::Get()
{
    // Built on the first call, so links can be installed even while other static objects are still
    // being constructed.
    static ControlLinks links;
    return links;
}

XControl* ControlLinks::Desktop()
{
    return Get().get_desktop ? Get().get_desktop() : nullptr;
}

XControl* ControlLinks::MouseCursor()
{
    return Get().get_mouse_cursor ? Get().get_mouse_cursor() : XEnvironment::GetMouseCursor();
}

XControl* ControlLinks::ActiveForm()
{
    return Get().get_active_form ? Get().get_active_form() : default_active_form;
}

void ControlLinks::SetActiveForm(XControl* form)
{
    if (Get().set_active_form) {
        Get().set_active_form(form);
        return;
    }
    XControl* current = ActiveForm();
    // Activating the form that is already active skips this block but still renews the hit area,
    // title bar and focus below. A null form only deactivates the old one and ends here.
    if (form != current) {
        if (current != nullptr && current != Desktop())
            ShowTitleBar(current, false);
        default_active_form = form;
        if (form == nullptr)
            return;
    }
    XControl* now = ActiveForm();
    if (now == nullptr)
        return;
    XControl::SetHitAreaControl(now);
    ShowTitleBar(now, true);
    XControl::FocusFirstTabStop();
}

void ControlLinks::HideForm(XControl* form)
{
    if (form == nullptr)
        return;
    if (Get().hide_form)
        Get().hide_form(form);
    else
        form->SetVisible(false);
}

bool ControlLinks::IsTitleBarActive(XControl* form)
{
    return form != nullptr && Get().is_title_bar_active && Get().is_title_bar_active(form);
}

void ControlLinks::ShowTitleBar(XControl* form, bool active)
{
    if (form != nullptr && Get().show_title_bar)
        Get().show_title_bar(form, active);
}

void ControlLinks::SetTitleDragging(bool dragging)
{
    if (Get().set_title_dragging)
        Get().set_title_dragging(dragging);
}

int ControlLinks::FormStyle(const XControl* form)
{
    if (form == nullptr || !Get().get_form_style)
        return 0;
    return Get().get_form_style(form);
}

XCanvas* ControlLinks::ListItemsCanvas(XControl* control)
{
    if (control == nullptr || !Get().list_items_canvas)
        return nullptr;
    return Get().list_items_canvas(control);
}

XControl* ControlLinks::TrackedControl(XControl* frame)
{
    if (frame == nullptr || !Get().tracked_control)
        return nullptr;
    return Get().tracked_control(frame);
}

void ControlLinks::Forget(const XControl* control)
{
    // Only the address is compared, so the control may already be partly destroyed; without it
    // ActiveForm could return a dangling pointer.
    if (default_active_form == control)
        default_active_form = nullptr;
}
