/*
 * Fills the function table in ControlLinks, through which the control base reaches hints, list
 * views, menus and sizing frames without knowing their classes. InstallStandardControls puts the
 * functions of this file into the table. Each one casts the XControl it is given to the class it
 * needs and does nothing, or returns null, when the cast fails. Creation by keyword tries the
 * standard controls first and then the factory that was installed before.
 */
#include "controls/StandardControls.h"

#include "controls/FormFactory.h"
#include "controls/XCustomListView.h"
#include "controls/XHint.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XMainMenu.h"
#include "controls/XPopupMenu.h"
#include "controls/XWinTrack.h"
#include "controls/base/ControlLinks.h"
#include "controls/base/XProperty.h"

namespace controls {

namespace {

using Factory = XControl* (*)(const std::string&, XControl*, int, int, int, int, int, bool);
// The factory found in the links at installation; null if there was none.
Factory earlier_factory = nullptr;

XHint* AsHint(XControl* x_control) { return dynamic_cast<XHint*>(x_control); }

XControl* CreateHint(XControl* x_desktop) {
    return new XHint(x_desktop, 0x7FFE0001, 0, 0, 0, 0, false);
}

// A standard keyword wins over the same keyword in the earlier factory. The result is null when
// neither knows it.
XControl* CreateAny(const std::string& x_keyword, XControl* x_owner, int x_z_order, int x_left, int x_top,
                    int x_width, int x_height, bool x_changed) {
    if (XControl* control = CreateStandardControl(x_keyword, x_owner, x_z_order, x_left, x_top, x_width,
                                                  x_height, x_changed))
        return control;
    return earlier_factory ? earlier_factory(x_keyword, x_owner, x_z_order, x_left, x_top, x_width, x_height,
                                             x_changed)
                           : nullptr;
}

XCanvas* ItemsCanvas(XControl* x_control) {
    auto* list = dynamic_cast<XCustomListView*>(x_control);
    return list && list->GetItems() ? list->GetItems()->GetCanvas() : nullptr;
}

// Re-creates each source item met, in key order, in the target through its
// AddItem, and copies every XLI_ record of the source item into the new one
// (the target owning the record meanwhile).
void CopyListItems(XControl* x_target, const std::map<int, void*>* x_items, XControl* x_source) {
    // All checks come before ClearItems, so a call that cannot copy leaves the target's items as
    // they were.
    auto* target = dynamic_cast<XCustomListView*>(x_target);
    if (!target || !x_source || !x_items || !target->GetItems())
        return;
    target->ClearItems();
    for (const auto& entry : *x_items) {
        // The map holds untyped pointers and this cast checks nothing, so each entry must have
        // been stored as an XListItem pointer.
        auto* from = static_cast<XListItem*>(entry.second);
        XListItem* to = target->AddItem(from->GetKey(), from->GetCaption());
        if (!to)
            continue;
        // Holds the new item while its settings arrive one by one; the Update after the loop ends
        // the hold.
        to->MarkChanged(false);
        // The walk uses a cursor kept in the source control and restarts for each item. Only
        // records whose table is the present source item are taken.
        for (XProperty* record = x_source->NextProperty(true); record; record = x_source->NextProperty(false)) {
            if (record->GetTable() != from)
                continue;
            // The record serves as the carrier. Unassigned, it is filled by the source item;
            // assigned, it is read by the new item. Its owner and flag are put back afterwards,
            // because it still belongs to the source control.
            bool assigned = record->IsAssigned();
            record->SetAssigned(false);
            from->ExchangeProperty(record);
            record->SetAssigned(true);
            record->SetOwner(target);
            to->ExchangeProperty(record);
            record->SetOwner(x_source);
            record->SetAssigned(assigned);
        }
        to->Update();
    }
}

// Each item of a cloned bar that names a popup of the bar's form gets a
// clone of that popup on the desktop as its submenu; a name that finds
// nothing leaves the item without one.
void CloneSubmenus(XControl* x_bar) {
    auto* bar = dynamic_cast<XMainMenu*>(x_bar);
    if (!bar || !bar->GetItems())
        return;
    XListItems* items = bar->GetItems();
    for (items->First(); !items->AtEnd(); items->Next()) {
        XListItem* item = items->Current();
        if (item->GetPopup().empty())
            continue;
        // FindObject leaves its result to be fetched by GetFound, so the two calls must stay
        // together.
        XControl::FindObject(bar->GetOwnerForm(), item->GetPopup());
        auto* popup = dynamic_cast<XPopupMenu*>(XControl::GetFound());
        if (!popup)
            continue;
        XControl* copy = popup->Clone(ControlLinks::Desktop(), 0x7FFC0003, -1, -1, -1, -1, false);
        auto* submenu = dynamic_cast<XPopupMenu*>(copy);
        // The bar keeps the copy only if AddSubmenu accepts it. Otherwise it is deleted here;
        // deleting null is harmless when Clone returned nothing.
        if (!submenu || !bar->AddSubmenu(item->GetKey(), submenu))
            delete copy;
    }
}

} // namespace

XControl* CreateStandardControl(const std::string& x_keyword, XControl* x_owner, int x_z_order, int x_left,
                                int x_top, int x_width, int x_height, bool x_changed) {
    return form_factory::Create(x_keyword, x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed);
}

void InstallStandardControls() {
    // Installed links may have been put back since (tests restore theirs),
    // so the links themselves tell whether this has run.
    ControlLinks& links = ControlLinks::Get();
    // A second pass would store CreateAny as its own earlier factory, and an unknown keyword would
    // then recurse without end.
    if (links.create_control == &CreateAny)
        return;
    links.create_hint = &CreateHint;
    // The hint becomes the owner of its own timer.
    links.hint_set_timer_owner = [](XControl* x_hint) {
        if (XHint* hint = AsHint(x_hint))
            hint->SetTimerOwner(hint);
    };
    links.hint_set_timer_id = [](XControl* x_hint, int x_id) {
        if (XHint* hint = AsHint(x_hint))
            hint->SetTimerId(x_id);
    };
    links.hint_set_caption = [](XControl* x_hint, const std::string& x_text) {
        if (XHint* hint = AsHint(x_hint))
            hint->SetCaption(x_text);
    };
    links.hint_hide = [](XControl* x_hint) {
        if (XHint* hint = AsHint(x_hint))
            hint->Hide();
    };
    links.list_items_canvas = &ItemsCanvas;
    links.copy_list_items = &CopyListItems;
    links.clone_submenus = &CloneSubmenus;
    // Gives the control inside a sizing frame, or null for a control that is not a frame.
    links.tracked_control = [](XControl* x_frame) -> XControl* {
        auto* frame = dynamic_cast<XWinTrack*>(x_frame);
        return frame ? frame->GetTrackedControl() : nullptr;
    };
    // Must be saved before the next line overwrites the link, or the earlier factory's keywords
    // would be lost.
    earlier_factory = links.create_control;
    links.create_control = &CreateAny;
}

} // namespace controls
