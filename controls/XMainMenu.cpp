/*
 * Runs a bar whose items open popups, with at most one popup held as the current one. Presses and
 * Enter go through ToggleOpen, pointer moves and Left or Right through OpenSubmenu, and a popup's
 * click comes back through OnSubmenuClick; they share the open flag, current_submenu and the
 * list's pushed and selected items. The submenus map owns the popups while current_submenu only
 * borrows one, so whatever takes a popup out of the map must also see to that pointer. Drawing is
 * held back while created is false or changed is true.
 */
#include "controls/XMainMenu.h"

#include "controls/ControlSupport.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XPopupMenu.h"
#include "controls/base/EventHandler.h"
#include "controls/base/MouseEvents.h"
#include "controls/base/XProperty.h"

namespace {
// Shared by the bar and its items: the constructor gives it to the bar and AddItem to each new
// item, so change both through this one constant.
constexpr int bar_color = 0xC8D0D4;
}

XMainMenu::XMainMenu(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : RepaintingLooks<XMenu>(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed)
{
    // While created is false, this level's Paint stops after invalidating, so the setters below
    // cost no drawing here. The Paint at the end draws once, unless x_changed left the changed
    // flag set; the drawing then waits for Update.
    this->created = false;
    this->changed = x_changed;
    this->open = false;
    this->deferred = false;
    XControl::SetColor(bar_color);
    XControl::SetVisible(true);
    XControl::SetTransparent(false);
    SetType(19);
    SetCustomListViewStyle(2);
    controls::SetMenuFont(GetFont());
    SetSelectable(true);
    XControl::SetSelected(false);
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    XWinControl::SetBevelOuter(2);
    XWinControl::SetBevelInner(0);
    SetBevelWidth(1);
    SetBorderWidth(0);
    this->current_submenu = nullptr;
    this->created = true;
    XMainMenu::Paint();
}

XMainMenu::~XMainMenu()
{
    this->current_submenu = nullptr;
    // Taken out one by one: a popup detaches itself from its bar when it
    // goes, and must not find itself in a map being destroyed.
    while (!this->submenus.empty()) {
        auto popup = std::move(this->submenus.begin()->second.popup);
        this->submenus.erase(this->submenus.begin());
        popup->SetOwnerMenu(nullptr);
        popup.reset();
    }
}

bool XMainMenu::MarkChanged(bool x_deferred)
{
    // Two flags are kept, one here and one in XMenu. Both must be set, because XMenu::Paint looks
    // only at its own.
    this->changed = true;
    this->deferred = x_deferred;
    XMenu::MarkChanged(x_deferred);
    return x_deferred;
}

bool XMainMenu::Update()
{
    // Cleared before the base call, which clears its own flag and paints through XMenu::Paint
    // directly, without passing the Paint of this class.
    this->changed = false;
    this->deferred = false;
    return XMenu::Update();
}

bool XMainMenu::ClearChanged()
{
    // Ends the batch at both levels without painting; the changes show at the next Paint.
    this->changed = false;
    this->deferred = false;
    XMenu::ClearChanged();
    return true;
}

void XMainMenu::Paint()
{
    XControl::Invalidate(true);
    if (this->created && !this->changed)
        XMenu::Paint();
}

bool XMainMenu::AddSubmenu(int x_key, XPopupMenu* x_popup)
{
    // Every refusal comes before the map is touched, since operator[] below would leave an empty
    // entry behind and the caller still owns a refused popup.
    if (!x_popup || this->submenus.count(x_key) || x_popup->GetOwnerMenu())
        return false;
    Submenu& entry = this->submenus[x_key];
    entry.popup.reset(x_popup);
    x_popup->SetSelectable(false);
    x_popup->Close();
    x_popup->SetOwnerMenu(this);
    // Appended: a screen's own click handler on the popup runs beside it.
    entry.click = new EventHandler(&XMainMenu::OnSubmenuClick, this);
    x_popup->SetEventHandler(ev_click, entry.click, nullptr);
    return true;
}

XPopupMenu* XMainMenu::FindSubmenu(int x_key) const
{
    auto found = this->submenus.find(x_key);
    return found == this->submenus.end() ? nullptr : found->second.popup.get();
}

XPopupMenu* XMainMenu::RemoveSubmenu(int x_key)
{
    auto found = this->submenus.find(x_key);
    if (found == this->submenus.end())
        return nullptr;
    // Released rather than destroyed, so that erasing the entry leaves the popup alive for the
    // caller. The handler pointer is copied first too, as erase invalidates found.
    XPopupMenu* popup = found->second.popup.release();
    EventHandler* click = found->second.click;
    this->submenus.erase(found);
    popup->SetOwnerMenu(nullptr);
    // The bar's handler leaves the popup: a handler that does nothing takes
    // its place (the event table deletes the replaced one).
    if (click && popup->GetEventTable().Holds(click))
        popup->SetEventHandler(ev_click, new EventHandler(&XMainMenu::OnSubmenuClick, nullptr), click);
    // The current popup falls back to that of the first item, or to null when there is no item or
    // it has no popup. The fallback is not opened here, so current_submenu can name a popup that
    // is not on screen. This also moves the list's public cursor.
    if (this->current_submenu == popup) {
        this->current_submenu = nullptr;
        XListItems* list = GetItems();
        list->First();
        if (XListItem* first = list->Current())
            this->current_submenu = FindSubmenu(first->GetKey());
    }
    return popup;
}

void XMainMenu::ForgetSubmenu(XPopupMenu* x_popup)
{
    for (auto it = this->submenus.begin(); it != this->submenus.end(); ++it) {
        if (it->second.popup.get() == x_popup) {
            // The popup is already being deleted, so the map gives up ownership without deleting
            // it a second time. The loop must stop after the erase, which invalidates the
            // iterator.
            it->second.popup.release();
            this->submenus.erase(it);
            break;
        }
    }
    if (this->current_submenu == x_popup)
        this->current_submenu = nullptr;
}

void XMainMenu::OnSubmenuClick(void* x_context)
{
    auto* bar = static_cast<XMainMenu*>(x_context);
    // A null context comes from the idle handler that RemoveSubmenu leaves in a detached popup.
    if (!bar)
        return;
    bar->open = false;
    bar->GetItems()->UnpushAll();
    bar->GetItems()->UnselectAll();
}

XListItem* XMainMenu::PushedItem() const
{
    XListItem* item = GetItems()->GetPushedItem();
    // The list's record alone is not enough: the item counts only while it reports itself as
    // pushed.
    return item && item->IsPushed() ? item : nullptr;
}

void XMainMenu::OpenSubmenu(XListItem* x_item)
{
    if (!x_item)
        return;
    // For a bar at 100, 50 on the screen with height 24 and an item at 40, 0 with width 60, x is
    // 140 and y is 74. The popup goes to 140, 73, one row up so that it overlaps the bar's last
    // row, and its frame gap runs from 0 to 59 under the item.
    int x = x_item->GetLeft() + GetAbsLeft();
    int y = x_item->GetTop() + GetAbsTop() + GetHeight();
    XPopupMenu* popup = FindSubmenu(x_item->GetKey());
    // Left before the current popup is closed, so an item without a popup changes nothing here.
    if (!popup)
        return;
    popup->SetFrameGap(0, x_item->GetWidth() - 1);
    if (this->current_submenu)
        this->current_submenu->Close();
    // The place is on the screen; a popup owned by another control than the
    // desktop is placed in its owner's coordinates.
    XControl* holder = popup->GetOwner();
    int holder_left = holder ? holder->GetAbsLeft() : 0;
    int holder_top = holder ? holder->GetAbsTop() : 0;
    popup->Popup(x - holder_left, y - 1 - holder_top);
    this->current_submenu = popup;
}

void XMainMenu::CloseCurrentSubmenu()
{
    if (this->current_submenu)
        this->current_submenu->Close();
    this->current_submenu = nullptr;
}

// The press's own part, also run by Enter: opens the bar at the pushed
// item, or closes it.
void XMainMenu::ToggleOpen()
{
    XListItems* list = GetItems();
    // Taken before anything is cleared, because PushedItem would return null after the UnpushAll
    // below.
    XListItem* item = PushedItem();
    if (!this->open) {
        // Set even when no item is pushed: the bar then counts as open without a popup, and the
        // next press closes it.
        this->open = true;
        if (!item)
            return;
        list->UnselectAll();
        list->SetSelectedItem(item);
        OpenSubmenu(item);
        return;
    }
    // Whatever item was pressed, the popup on screen is the one to close.
    CloseCurrentSubmenu();
    list->UnselectAll();
    list->UnpushAll();
    // The pressed item stays lit after closing, so this has to follow UnselectAll.
    if (item)
        item->SetSelected(true);
    this->open = false;
}

void XMainMenu::OnMouseDown()
{
    // The base handles the press first; ToggleOpen then reads the pushed item from the list.
    XMenu::OnMouseDown();
    ToggleOpen();
}

void XMainMenu::OnMouseMove()
{
    XMenu::OnMouseMove();
    if (!this->open)
        return;
    auto* event = static_cast<XMouseEvent*>(GetEventHandler(ev_mouse_move));
    if (!event)
        return;
    XListItems* list = GetItems();
    // Compared with the item after the move, so that the popup is opened again only when the
    // pointer reaches another item, not on every move within the same one.
    XListItem* before = list->GetPushedItem();
    // The event holds screen coordinates and the list expects its own: a pointer at 150 over a bar
    // starting at 100 is tested at 50.
    list->PushItemAt(event->GetX() - GetAbsLeft(), event->GetY() - GetAbsTop());
    XListItem* after = list->GetPushedItem();
    if (after && after != before)
        OpenSubmenu(after);
}

void XMainMenu::OnKeyUp()
{
    XMenu::OnKeyUp();
    XKeyboardState* keys = controls::KeyRecord(this, ev_key_up);
    if (!keys || IsEventMuted(ev_key_up))
        return;
    XListItems* list = GetItems();
    if (controls::KeyRoleReleased(keys, controls::key_left, controls::key_keypad_4) ||
        controls::KeyRoleReleased(keys, controls::key_right, controls::key_keypad_6)) {
        XListItem* lit = list->GetSelectedItem();
        XListItem* pressed = PushedItem();
        // The pressed item follows the selected one: with item 2 pressed and item 3 selected, item
        // 3 becomes pressed and, on an open bar, its popup is opened. With nothing pressed,
        // OpenSubmenu gets null and does nothing.
        if (pressed && lit && pressed != lit)
            list->SetPushedItem(lit);
        if (this->open)
            OpenSubmenu(PushedItem());
    }
    if (controls::KeyRoleReleased(keys, controls::key_enter, controls::key_keypad_enter)) {
        if (XListItem* lit = list->GetSelectedItem()) {
            // ToggleOpen works from the pushed item, so the selected one is pushed first, as a
            // mouse press would do.
            list->SetPushedItem(lit);
            ToggleOpen();
        }
    }
    if (controls::KeyRoleReleased(keys, controls::key_down, controls::key_keypad_2)) {
        // Only a popup on screen takes the keys.
        if (XPopupMenu* popup = this->current_submenu; popup && popup->IsVisible()) {
            SelectKeyboardControl(popup);
            popup->OnEnter();
            popup->Paint();
        }
    }
}

void XMainMenu::OnExit()
{
    XMenu::OnExit();
    this->open = false;
    CloseCurrentSubmenu();
    XListItems* list = GetItems();
    // A batch already begun by a caller is left for that caller to finish; otherwise both clearing
    // calls share one batch here, ended by a single Update.
    bool was_changed = list->IsChanged();
    if (!was_changed)
        list->MarkChanged(false);
    list->UnpushAll();
    list->UnselectAll();
    if (!was_changed)
        list->Update();
}

// Plain: flat, the inner colours the bar's outer ones; selected: raised
// with a dark frame; pushed: raised in grey.
controls::StateLooks XMainMenu::Looks()
{
    // Built anew on each call because the plain look copies the bar's present outer colours. The
    // entries stand in the order plain, selected, pushed, and a field not named keeps the default
    // of its struct.
    return {
        {.bevel_outer = 0,
         .bevel_inner = 0,
         .bevel_width = 0,
         .border_width = 0,
         .inner_up_color = GetOuterUpColor(),
         .inner_down_color = GetOuterDownColor(),
         .draw_border_bottom = 0,
         .caption_align = 8,
         .pushed = 0,
         .invalidate_caches = true},
        {.bevel_outer = 2,
         .bevel_inner = 0,
         .bevel_width = 1,
         .border_width = 0,
         .selected_color = 0xD2BDB6,
         .outer_up_color = 0x6A240A,
         .outer_down_color = 0x6A240A,
         .draw_border_bottom = 1,
         .caption_align = 8},
        {.bevel_outer = 2,
         .bevel_inner = 0,
         .bevel_width = 1,
         .border_width = 0,
         .pushed_color = 0xD1D8DB,
         .outer_up_color = 0x666666,
         .outer_down_color = 0x666666,
         .draw_border_bottom = 0,
         .caption_align = 8},
    };
}

void XMainMenu::StyleNormalItem(XListItem* x_item)
{
    controls::ApplyItemLook(x_item, Looks().plain);
}

void XMainMenu::StyleSelectedItem(XListItem* x_item)
{
    controls::ApplyItemLook(x_item, Looks().selected);
}

void XMainMenu::StylePushedItem(XListItem* x_item)
{
    controls::ApplyItemLook(x_item, Looks().pushed);
}

void XMainMenu::OnDrawItem()
{
    // The look must be on the item before the base draws it.
    controls::ApplyStateLooks(*this, static_cast<XListItem*>(GetDrawingItem()));
    XMenu::OnDrawItem();
}

XListItem* XMainMenu::AddItem(int x_key, std::string x_caption)
{
    XListItem* item = XMenu::AddItem(x_key, std::move(x_caption));
    // Null means the list refused the item, for instance because the key is already stored; there
    // is nothing to style then.
    if (!item)
        return nullptr;
    // Opens a batch on the item so that colour and look are applied together;
    // UpdateWithoutArranging ends it.
    item->MarkChanged(false);
    item->SetColor(bar_color);
    StyleNormalItem(item);
    controls::UpdateWithoutArranging(item);
    return item;
}

void XMainMenu::RemoveItem(int x_key)
{
    // The item's popup goes with it: closed, unbound and deleted.
    if (XPopupMenu* popup = RemoveSubmenu(x_key)) {
        popup->Close();
        delete popup;
    }
    // RemoveSubmenu may have made the first item's popup current, so that one is closed as well
    // before the item goes.
    this->open = false;
    CloseCurrentSubmenu();
    XCustomListView::RemoveItem(x_key);
    XListItems* list = GetItems();
    // Looked up after the removal, so that the first item is one that remains. On an empty list
    // current_submenu stays null.
    list->First();
    if (XListItem* first = list->Current()) {
        StyleNormalItem(first);
        this->current_submenu = FindSubmenu(first->GetKey());
    }
    XMainMenu::Paint();
}
