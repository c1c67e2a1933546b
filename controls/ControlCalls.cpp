/*
 * Connects the control base, which knows controls only as XControl, to the concrete forms, hints,
 * lists and menus. Most calls cast the control they get to the class they need and forward to it;
 * a null or a control of another class then gives a neutral answer such as null, false or 0, or
 * does nothing. The two longer methods copy state between controls: CopyListItems carries item
 * properties over through the source's own property records, and CloneSubmenus gives menu items
 * their own copies of popups.
 */
#include "controls/ControlCalls.h"

#include "controls/FormFactory.h"
#include "controls/XCustomListView.h"
#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/XHint.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XMainMenu.h"
#include "controls/XPopupMenu.h"
#include "controls/XWinTrack.h"
#include "controls/base/XProperty.h"

namespace {

XForm* AsForm(const XControl* x_control)
{
    // Null for a null pointer or a control that is no form. The const is cast away so that
    // FormStyle can share this helper; it only reads from the form.
    return dynamic_cast<XForm*>(const_cast<XControl*>(x_control));
}
XHint* AsHint(XControl* x_control)
{
    return dynamic_cast<XHint*>(x_control);
}

} // namespace

XControl* ControlCalls::Desktop()
{
    return XDesktop::GetDesktop();
}

XControl* ControlCalls::ActiveForm()
{
    return XForm::GetActiveForm();
}

void ControlCalls::SetActiveForm(XControl* x_form)
{
    // A control that is no form arrives at XForm as null, just as a null argument does.
    XForm::SetActiveForm(AsForm(x_form));
}

void ControlCalls::HideForm(XControl* x_form)
{
    if (XForm* form = AsForm(x_form))
        form->Hide();
    else
        BaseCalls::HideForm(x_form);
}

bool ControlCalls::IsTitleBarActive(XControl* x_form)
{
    XForm* form = AsForm(x_form);
    return form != nullptr && form->IsTitleBarActive();
}

void ControlCalls::ShowTitleBar(XControl* x_form, bool x_active)
{
    XForm* form = AsForm(x_form);
    if (form == nullptr)
        return;
    if (x_active)
        form->ShowActiveTitleBar();
    else
        form->ShowInactiveTitleBar();
}

void ControlCalls::SetTitleDragging(bool x_dragging)
{
    XForm::SetTitleDragging(x_dragging);
}

int ControlCalls::FormStyle(const XControl* x_form)
{
    XForm* form = AsForm(x_form);
    return form != nullptr ? form->GetFormStyle() : 0;
}

XControl* ControlCalls::CreateHint(XControl* x_desktop)
{
    // The z order is higher than the 0x7FFC0003 that CloneSubmenus gives its popups.
    return new XHint(x_desktop, 0x7FFE0001, 0, 0, 0, 0, false);
}

void ControlCalls::HintSetTimerOwner(XControl* x_hint)
{
    // The hint is made the owner of its own timer.
    if (XHint* hint = AsHint(x_hint))
        hint->SetTimerOwner(hint);
}

void ControlCalls::HintSetTimerId(XControl* x_hint, int x_id)
{
    if (XHint* hint = AsHint(x_hint))
        hint->SetTimerId(x_id);
}

void ControlCalls::HintSetCaption(XControl* x_hint, const std::string& x_text)
{
    if (XHint* hint = AsHint(x_hint))
        hint->SetCaption(x_text);
}

void ControlCalls::HintHide(XControl* x_hint)
{
    if (XHint* hint = AsHint(x_hint))
        hint->Hide();
}

XCanvas* ControlCalls::ListItemsCanvas(XControl* x_control)
{
    auto* list = dynamic_cast<XCustomListView*>(x_control);
    // The items are reached only after the list view and its item store are both known to exist;
    // otherwise the answer is null.
    return list && list->IsListView() && list->GetItems() ? list->GetItems()->GetCanvas() : nullptr;
}

XControl* ControlCalls::TrackedControl(XControl* x_frame)
{
    auto* frame = dynamic_cast<XWinTrack*>(x_frame);
    return frame ? frame->GetTrackedControl() : nullptr;
}

XControl* ControlCalls::CreateControl(const std::string& x_keyword, XControl* x_owner, int x_z_order, int x_left,
                                      int x_top, int x_width, int x_height, bool x_changed)
{
    return form_factory::Create(x_keyword, x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed);
}

void ControlCalls::CopyListItems(XControl* x_target, const std::map<int, void*>* x_items, XControl* x_source)
{
    auto* target = dynamic_cast<XCustomListView*>(x_target);
    // All arguments are checked before ClearItems, so a call that cannot copy leaves the target's
    // items as they were.
    if (!target || !x_source || !x_items || !target->GetItems())
        return;
    target->ClearItems();
    for (const auto& entry : *x_items) {
        // The map holds untyped pointers and this cast is unchecked, so each value must be an
        // XListItem of the source.
        auto* from = static_cast<XListItem*>(entry.second);
        XListItem* to = target->AddItem(from->GetKey(), from->GetCaption());
        if (!to)
            continue;
        to->MarkChanged(false);
        // Passing true starts the source's property walk over, so each item looks through the
        // records from the beginning and picks those whose table is that item.
        for (XProperty* record = x_source->NextProperty(true); record; record = x_source->NextProperty(false)) {
            if (record->GetTable() != from)
                continue;
            bool assigned = record->IsAssigned();
            // The flag sets the direction of the exchange: cleared, the source item writes its
            // value into the record; set, the new item takes the value from it. Swapping the two
            // steps would copy nothing useful.
            record->SetAssigned(false);
            from->ExchangeProperty(record);
            record->SetAssigned(true);
            record->SetOwner(target);
            to->ExchangeProperty(record);
            // The record still belongs to the source's properties, so its owner and its saved flag
            // are put back before the walk moves on.
            record->SetOwner(x_source);
            record->SetAssigned(assigned);
        }
        to->Update();
    }
}

void ControlCalls::CloneSubmenus(XControl* x_bar)
{
    auto* bar = dynamic_cast<XMainMenu*>(x_bar);
    if (!bar || !bar->GetItems())
        return;
    XListItems* items = bar->GetItems();
    for (items->First(); !items->AtEnd(); items->Next()) {
        XListItem* item = items->Current();
        if (item->GetPopup().empty())
            continue;
        // FindObject leaves its find in a place shared by all controls, so it is read straight
        // away, before another search can replace it.
        XControl::FindObject(bar->GetOwnerForm(), item->GetPopup());
        auto* popup = dynamic_cast<XPopupMenu*>(XControl::GetFound());
        if (!popup)
            continue;
        XControl* copy = popup->Clone(this->Desktop(), 0x7FFC0003, -1, -1, -1, -1, false);
        auto* submenu = dynamic_cast<XPopupMenu*>(copy);
        // A clone that is no popup, or that the bar does not accept, has no owner to free it and
        // is deleted here. Deleting a null copy does nothing.
        if (!submenu || !bar->AddSubmenu(item->GetKey(), submenu))
            delete copy;
    }
}
