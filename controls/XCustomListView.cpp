/*
 * Shows a collection of items as one picture, copied at the scroll offset into the control's own
 * surface. Pointer and key events become select and push calls on that collection. The changed
 * flag holds rendering back until Update or ClearChanged, and a batch puts the layout off until
 * its end, so that many adds cost one drawing. Properties are exchanged by name in both
 * directions, and the items themselves are read from or written to a table of the data store.
 * Reading runs inside a batch and can stop early when the items picture grows too large.
 */
#include "controls/XCustomListView.h"

#include <algorithm>

#include "controls/ControlSupport.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"
#include "controls/base/MouseEvents.h"
#include "core/PathNames.h"
#include "core/XDataField.h"
#include "core/XDataFieldDef.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"
#include "core/XXMLDatabase.h"
#include "core/NumberText.h"
#include "host/Surface.h"
#include "platform/FormBudget.h"
#include "platform/XCanvas.h"

namespace {

// Indexes into the properties array. A new entry needs an element there and a line in the
// constructor, because the constructor and destructor walk the whole array.
enum PropertyIndex { p_items, p_style, p_items_style, p_items_auto_size, p_auto_size, p_pushed, p_transparent };

// Ties a style's property text to the orientation it gives the items: 0 is vertical, 1 is
// horizontal.
struct StyleInfo {
    const char* name;
    int orientation;
};
// The position in this table is the number kept in custom_list_view_style, so changing the order
// changes what a stored number means.
constexpr StyleInfo styles[6] = {{"xclvs_popup", 0},      {"xclvs_menu", 1},      {"xclvs_toolbar", 1},
                                 {"xclvs_horiz_list", 1}, {"xclvs_vert_list", 0}, {"xclvs_listview", 0}};
// The same six names as in the table above, sorted, for the property's list of choices; the two
// must be kept in step.
constexpr const char* style_list =
    "xclvs_horiz_list;xclvs_listview;xclvs_menu;xclvs_popup;xclvs_toolbar;xclvs_vert_list";

// Type codes of the data store.
constexpr int type_boolean = 1;
constexpr int type_integer = 5;
constexpr int type_string = 6;
constexpr int type_enum = 8;

// One column of the Items table. The reader and writer look fields up by these same names, so a
// name changed only here would leave that value unwritten without any error.
struct ItemField {
    const char* name;
    int type;
};
// The Items table's fields in the order the writer adds them.
constexpr ItemField item_fields[16] = {
    {"Key", type_integer},
    {"Caption", type_string},
    {"ListItemBorderSize", type_integer},
    {"ListItemCaptionAlign", type_enum},
    {"ListItemPicture", type_string},
    {"ListItemSelectedPicture", type_string},
    {"ListItemPushedPicture", type_string},
    {"ListItemTexture", type_string},
    {"ListItemSelectedTexture", type_string},
    {"ListItemPushedTexture", type_string},
    {"ListItemColor", type_integer},
    {"ListItemSelectedColor", type_integer},
    {"ListItemPushedColor", type_integer},
    {"ListItemPushed", type_boolean},
    {"ListItemSelected", type_boolean},
    {"ListItemEnabled", type_boolean},
};

} // namespace

XCustomListView::XCustomListView(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                                 bool x_changed)
    : XScrollingControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = false;
    SetOwnContentSize(true);
    this->is_list_view = true;
    this->last_direction = 0;
    this->custom_list_view_style = 0;
    // The value is the name of the table that holds the items, built from the control's name at
    // this moment: "List1" gives "Items_List1".
    this->properties[p_items] = new XProperty(this, "xdtTable", "Items", "Items_" + GetName(), "");
    this->properties[p_style] = new XProperty(this, "xdtEnum", "CustomListViewStyle", "xclvs_popup", "");
    this->properties[p_items_style] = new XProperty(this, "xdtEnum", "ListItemsStyle", "", "");
    this->properties[p_items_auto_size] = new XProperty(this, "xdtBoolean", "ListItemsAutoSize", "", "");
    this->properties[p_auto_size] = new XProperty(this, "xdtBoolean", "AutoSize", "", "");
    this->properties[p_pushed] = new XProperty(this, "xdtBoolean", "IsCanListItemsPushed", "", "");
    this->properties[p_transparent] = new XProperty(this, "xdtBoolean", "ListItemsTransparent", "", "");
    for (XProperty* property : this->properties)
        AddProperty(property);
    // Walks the control's property list rather than the array above, so properties already in that
    // list also get this object as their owner.
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    SetType(15);
    this->changed = x_changed;
    this->deferred = false;
    this->is_can_list_items_pushed = true;
    this->auto_size = true;
    this->list_items_auto_size = false;
    this->items = std::make_unique<XListItems>(this, true);
    // A list built as changed marks its collection as well, so that both wait for the same Update
    // or ClearChanged.
    if (x_changed) {
        this->items->MarkChanged(false);
        this->items->SetTransparent(true);
    }
    XControl::SetVisible(true);
    SetScreenLayer(true);
    SetSelectable(true);
    this->first_enter = true;
    this->created = true;
}

XCustomListView::~XCustomListView()
{
    for (XProperty*& property : this->properties) {
        // The slot is cleared right after the deletion, so the array holds no dead pointer during
        // the rest of the teardown.
        DeleteProperty(property);
        property = nullptr;
    }
    // Released by hand while the list's other members still exist, because the collection was
    // given a pointer to this list.
    this->items.reset();
}

// Holds rendering back: until Update or ClearChanged, Paint only marks the control dirty. The
// collection is marked too, so list and items wait together.
bool XCustomListView::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    if (this->items)
        this->items->MarkChanged(true);
    return x_deferred;
}

// Drops the marks without the content size and paint steps that Update adds.
bool XCustomListView::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    if (this->items)
        this->items->ClearChanged();
    return true;
}

bool XCustomListView::Update()
{
    this->changed = false;
    this->deferred = false;
    // The items come first, because the painting below copies their picture and would otherwise
    // show the old one.
    if (this->items && this->items->IsChanged())
        this->items->Update();
    UpdateContentSize();
    // Named with its class, so a derived Paint does not run here; the list box calls its own after
    // its layout.
    XCustomListView::Paint();
    return true;
}

void XCustomListView::ClearItems()
{
    if (this->items)
        this->items->Clear();
}

void XCustomListView::SetAutoSize(bool x_on)
{
    if (x_on != this->auto_size) {
        this->auto_size = x_on;
        XCustomListView::Paint();
    }
    // Runs even when the flag did not change, so the lock agrees with it again. It must follow
    // Paint, which can lock the size itself while it grows the list.
    SetSizeLocked(x_on);
}

void XCustomListView::SetCustomListViewStyle(int x_style)
{
    if (x_style == this->custom_list_view_style)
        return;
    this->custom_list_view_style = x_style;
    // A number outside 0 to 5 is still stored but leaves the orientation as it was;
    // ExchangeProperty then reports an empty name for it.
    if (this->items && x_style >= 0 && x_style < 6)
        this->items->SetOrientation(styles[x_style].orientation);
    Paint();
}

void XCustomListView::SetListItemsTransparent(bool x_on)
{
    if (this->items)
        this->items->SetTransparent(x_on);
}

void XCustomListView::UpdateContentSize()
{
    XControl::UpdateContentSize(this);
}

void XCustomListView::Paint()
{
    // Comes before the check below, so a list that is marked changed is still recorded as needing
    // a repaint.
    XControl::Invalidate(true);
    if (this->changed)
        return;
    RenderItems();
    SetBevelRepaint(true);
    OnPaint();
    if (!GetTextureUp().empty())
        DrawTexture();
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XCustomListView::RenderItems()
{
    if (!this->items)
        return;
    int new_width = GetWidth();
    int new_height = GetHeight();
    XCanvas* picture = this->items->GetCanvas();
    int pw = picture ? picture->GetWidth() : 0;
    int ph = picture ? picture->GetHeight() : 0;
    // Auto size only grows the list here. Example: a list of 100 by 50 with a picture of 120 by 40
    // becomes 120 by 50.
    if (picture && this->auto_size) {
        SetSizeLocked(false);
        if (pw > new_width) {
            // Passing repaints to the owner is switched off during the resize, so that growing the
            // list does not repaint the owner halfway through; Paint does that once at its end.
            bool redraw = GetRedrawParent();
            SetRedrawParent(false);
            XControl::SetWidth(pw);
            SetRedrawParent(redraw);
            new_width = pw;
        }
        if (ph > new_height) {
            bool redraw = GetRedrawParent();
            SetRedrawParent(false);
            XControl::SetHeight(ph);
            SetRedrawParent(redraw);
            new_height = ph;
        }
        SetSizeLocked(true);
    }
    // Done even when there is no items picture, so an empty list still gets a surface and its
    // background.
    CreateSurface(new_width, new_height, false);
    PaintBackground();
    XCanvas* target = GetCanvas();
    if (target && this->items->IsTransparent())
        target->SetColorKey(this->items->GetTransparentColor());
    if (target && picture) {
        int sx = GetScrollX();
        int sy = GetScrollY();
        // Example: a list 100 wide over a picture 300 wide, scrolled by 50, copies the picture's
        // columns from 50 up to 150.
        int cw = std::min(GetWidth(), pw);
        int ch = std::min(GetHeight(), ph);
        target->CopyFrom(picture, sx, sy, sx + cw, sy + ch);
    }
}

int XCustomListView::RelativeX(int x_screen_x)
{
    // Example: with the list's left edge at 40 on the screen, a pointer at 100 gives 60.
    return x_screen_x - GetAbsLeft();
}
int XCustomListView::RelativeY(int x_screen_y)
{
    return x_screen_y - GetAbsTop();
}

void XCustomListView::OnMouseDown()
{
    if (!IsEventMuted(ev_mouse_down) && this->items) {
        // The cast is not checked: slot 1 must hold a mouse event, as slot 2 must in OnMouseMove.
        if (auto* event = static_cast<XMouseEvent*>(GetEventHandler(1))) {
            this->items->PushItemAt(RelativeX(event->GetX()), RelativeY(event->GetY()));
            // Sent for each press handled here, even one that hits no item; the Enter key reports
            // only a real change, through ChooseSelected.
            OnChange();
            XCustomListView::Paint();
        }
    }
    XScrollingControl::OnMouseDown();
}

// Needs the collection to exist, which the mouse handlers check first. The lit flag is raised only
// when an item lies under the pointer; OnPointerAway uses it to tell the pointer's highlight from
// one the keys made.
void XCustomListView::SelectUnderPointer(int x_screen_x, int x_screen_y)
{
    int x = RelativeX(x_screen_x);
    int y = RelativeY(x_screen_y);
    this->items->SelectItemAt(x, y);
    if (this->items->ItemAt(x, y))
        this->pointer_lit = true;
}

void XCustomListView::OnMouseMove()
{
    if (!IsEventMuted(ev_mouse_move) && this->items) {
        if (auto* event = static_cast<XMouseEvent*>(GetEventHandler(2)))
            SelectUnderPointer(event->GetX(), event->GetY());
    }
    XScrollingControl::OnMouseMove();
}

void XCustomListView::OnMouseOver()
{
    // There is no event to take a position from here, so the cursor's own is used. A hidden cursor
    // is ignored, which leaves the keys' choice alone.
    if (this->items && IsHitTestPending() && IsCursorShown())
        SelectUnderPointer(GetCursorX(), GetCursorY());
    XScrollingControl::OnMouseOver();
}

void XCustomListView::OnMouseLeave()
{
    XScrollingControl::OnMouseLeave();
    this->pointer_lit = false;
    if (!IsEventMuted(ev_mouse_leave) && this->items) {
        // Clears the highlight whoever set it, whereas OnPointerAway spares an item chosen with
        // the keys.
        this->items->UnselectAll();
        XCustomListView::Paint();
    }
}

// The highlight stays with the list, but the item the pointer lit goes
// dark as on a mouse-leave; an item the keys chose stays.
void XCustomListView::OnPointerAway()
{
    if (!this->pointer_lit)
        return;
    this->pointer_lit = false;
    // The check for a selected item avoids a repaint when nothing is highlighted any more.
    if (!IsEventMuted(ev_mouse_leave) && this->items && this->items->GetSelectedItem()) {
        this->items->UnselectAll();
        XCustomListView::Paint();
    }
}

void XCustomListView::SetSelected(bool x_selected)
{
    if (x_selected == IsSelected())
        return;
    XControl::SetSelected(x_selected);
    // Only losing the selection reaches the items; gaining it highlights none, which is left to
    // OnEnter.
    if (!x_selected && this->items)
        this->items->UnselectAll();
}

void XCustomListView::SetPushed(bool x_pushed)
{
    XControl::SetPushed(x_pushed);
    // With is_can_list_items_pushed on, an item stays pushed after the list itself is released;
    // otherwise it is released along with the list.
    if (!x_pushed && !this->is_can_list_items_pushed && this->items)
        this->items->UnpushAll();
}

void XCustomListView::OnEnter()
{
    XScrollingControl::OnEnter();
    if (IsEventMuted(ev_enter) || !this->items)
        return;
    // The highlight restored below belongs to the focus, not to the pointer, so OnPointerAway must
    // not take it away.
    this->pointer_lit = false;
    if (!IsCursorShown()) {
        this->items->SelectRemembered();
    } else if (this->first_enter) {
        // An item chosen before the list was first entered stays chosen.
        this->items->SelectRemembered();
        this->first_enter = false;
    } else {
        this->items->SelectRemembered();
    }
    XCustomListView::Paint();
}

void XCustomListView::OnExit()
{
    XScrollingControl::OnExit();
    if (!IsEventMuted(ev_exit) && this->items) {
        this->items->UnselectAll();
        XCustomListView::Paint();
    }
}

// Treats a main key and its keypad twin as one role, for example key_down and key_keypad_2. The
// keypad key counts only while NumLockOn is true.
bool XCustomListView::RoleReleased(int x_main, int x_keypad)
{
    XKeyboardState* keys = controls::KeyRecord(this, ev_key_up);
    return controls::KeyReleased(keys, x_main) || (controls::NumLockOn() && controls::KeyReleased(keys, x_keypad));
}

void XCustomListView::OnKeyDown()
{
    if (!IsEventMuted(ev_key_down) && this->items) {
        XKeyboardState* keys = controls::KeyRecord(this, ev_key_down);
        bool enter = controls::KeyHeld(keys, controls::key_enter) ||
                     (controls::NumLockOn() && controls::KeyHeld(keys, controls::key_keypad_enter));
        // Once the selected item is the pushed one the two are equal, so holding Enter longer does
        // nothing more. With neither set, both are null and nothing happens either.
        if (keys && enter && this->items->GetSelectedItem() != this->items->GetPushedItem()) {
            this->items->SetPushedItem(this->items->GetSelectedItem());
            XCustomListView::Paint();
        }
    }
    XScrollingControl::OnKeyDown();
}

void XCustomListView::MoveSelection(bool x_forward)
{
    // Raised for a key that asks for a move, even if the selection ends up unchanged. OnKeyUp
    // lowers it first, so it tells only about the latest release.
    this->keys_moved = true;
    this->pointer_lit = false;
    XListItem* is_selected = this->items->GetSelectedItem();
    if (!is_selected) {
        // The pointer took its item away: the keys start again where the
        // list last had one, as when it takes the focus.
        this->items->SelectRemembered();
        return;
    }
    // Steps with the collection's single cursor, which SyncFonts and WriteItemsTable also walk
    // with. A call made in the middle of such a walk would move its position.
    this->items->Seek(is_selected);
    if (x_forward)
        this->items->Next();
    else
        this->items->Prev();
    XListItem* current = this->items->Current();
    // If the step yields no item or the same one, the selection stays where it is.
    if (current && current != is_selected)
        this->items->SetSelectedItem(current);
}

void XCustomListView::ChooseSelected()
{
    if (this->items->GetSelectedItem() != this->items->GetPushedItem()) {
        this->items->SetPushedItem(this->items->GetSelectedItem());
        OnChange();
    }
}

void XCustomListView::OnKeyUp()
{
    this->keys_moved = false;
    if (!IsEventMuted(ev_key_up) && this->items && controls::KeyRecord(this, ev_key_up)) {
        if (this->items->GetOrientation() == 0) {
            // Direction codes are 1 up, 2 down, 3 left and 4 right; the list box reads 1 and 2 to
            // scroll its choice into view. The tests are independent, so two keys released
            // together both act, in this order.
            if (RoleReleased(controls::key_down, controls::key_keypad_2)) {
                this->last_direction = 2;
                MoveSelection(true);
            }
            if (RoleReleased(controls::key_up, controls::key_keypad_8)) {
                this->last_direction = 1;
                MoveSelection(false);
            }
            if (RoleReleased(controls::key_enter, controls::key_keypad_enter))
                ChooseSelected();
        } else if (this->items->GetOrientation() == 1) {
            if (RoleReleased(controls::key_right, controls::key_keypad_6)) {
                this->last_direction = 4;
                MoveSelection(true);
            }
            if (RoleReleased(controls::key_left, controls::key_keypad_4)) {
                this->last_direction = 3;
                MoveSelection(false);
            }
            if (RoleReleased(controls::key_enter, controls::key_keypad_enter))
                ChooseSelected();
            XCustomListView::Paint();
        }
    }
    // Runs even when the event is muted or there is no collection; only the list's own reaction is
    // skipped.
    XScrollingControl::OnKeyUp();
}

XListItem* XCustomListView::AddItem(int x_key, std::string x_caption)
{
    if (!this->items)
        return nullptr;
    // The collection is marked again before each add, since an Update after an earlier add may
    // have cleared its mark.
    if (this->changed)
        this->items->MarkChanged(false);
    XListItem* item = this->items->Add(x_key, x_caption);
    if (this->batch) {
        // Only accepted items count, so a batch in which each add was refused does not set off
        // ItemsAdded.
        this->batch->added += item != nullptr ? 1 : 0;
        return item;
    }
    // Asks through the virtual call, so a list box answers with its own flag. A list still marked
    // changed has its collection brought up to date here, though it does not paint yet.
    if (!IsChanged())
        UpdateContentSize();
    else
        this->items->Update();
    return item;
}

void XCustomListView::RemoveItem(int x_key)
{
    if (this->items) {
        this->items->Remove(x_key);
        // The items picture is laid out again at once, so the removed
        // item leaves no image behind.
        if (!this->items->IsChanged())
            this->items->RenderByOrientation();
        UpdateContentSize();
    }
    // A virtual call, so a derived box repaints in its own way.
    Paint();
}

bool XCustomListView::GetDoubleBuffer()
{
    return XControl::GetDoubleBuffer();
}

void XCustomListView::SetDoubleBuffer(bool x_on)
{
    if (this->items)
        this->items->SetDoubleBuffer(x_on);
    XControl::SetDoubleBuffer(x_on);
}

void XCustomListView::SetHeight(int x_height)
{
    // An unchanged height is dropped here and sets off no resize work.
    if (x_height != GetHeight())
        XControl::SetHeight(x_height);
}

void XCustomListView::SetWidth(int x_width)
{
    if (x_width != GetWidth())
        XControl::SetWidth(x_width);
}

void XCustomListView::SetVisible(bool x_visible)
{
    XControl::SetVisible(x_visible);
}

void XCustomListView::SyncFonts()
{
    // The base copies the normal font into the selected and pushed fonts
    // first, so the captions rebuilt below (which take the owner's three
    // fonts) show in every state.
    XControl::SyncFonts();
    XFont* normal = GetFont();
    if (normal && this->items) {
        // Each item renders on its own; the collection is arranged once,
        // after the last, as the last item's own arrangement would have it.
        XListItem* arranging = nullptr;
        for (this->items->First(); !this->items->AtEnd(); this->items->Next()) {
            XListItem* item = this->items->Current();
            const bool arrange = item->GetArrangeOnUpdate();
            // Switched off so that refreshing one item does not arrange the whole collection each
            // time, and put back right afterwards. With 50 items this means one arrangement
            // instead of 50.
            item->SetArrangeOnUpdate(false);
            item->SetFonts(normal, normal, normal);
            // Pictures drawn with the old font have to go before Refresh builds new ones.
            item->ReleasePictures(true);
            item->Refresh();
            item->SetArrangeOnUpdate(arrange);
            if (arrange)
                arranging = item;
        }
        this->items->Arrange(arranging);
        XCustomListView::Paint();
    }
}

bool XCustomListView::ExchangeProperty(XProperty* x_property)
{
    if (x_property && x_property->GetOwner()) {
        const std::string key = x_property->GetName();
        // Chooses the direction: an assigned property is applied to the list, while an unassigned
        // one is filled with the list's present value. The Items table works the other way round.
        const bool assigned = x_property->IsAssigned();
        const std::string value = assigned ? x_property->GetValue() : std::string();
        // Handles both directions for a yes/no property; x_apply runs only when a value was
        // assigned.
        auto boolean = [&](bool x_current, auto x_apply) {
            x_property->SetEnumList(property_text::bool_list);
            if (assigned)
                x_apply(property_text::ToBool(value));
            else
                x_property->SetValue(property_text::FromBool(x_current));
        };
        if (key == "ListItemsStyle") {
            x_property->SetEnumList("xlis_horizontal;xlis_vertical");
            if (!assigned)
                x_property->SetValue(this->items && this->items->GetOrientation() == 1 ? "xlis_horizontal"
                                                                                       : "xlis_vertical");
            else if (this->items && value == "xlis_horizontal")
                this->items->SetOrientation(1);
            else if (this->items && value == "xlis_vertical")
                this->items->SetOrientation(0);
        } else if (key == "ListItemsAutoSize") {
            boolean(this->list_items_auto_size, [&](bool x) { this->list_items_auto_size = x; });
        } else if (key == "AutoSize") {
            boolean(this->auto_size, [&](bool x) { SetAutoSize(x); });
        } else if (key == "IsCanListItemsPushed") {
            boolean(this->is_can_list_items_pushed, [&](bool x) { this->is_can_list_items_pushed = x; });
        } else if (key == "ListItemsTransparent") {
            // With no collection the property reads as true.
            boolean(!this->items || this->items->IsTransparent(), [&](bool x) { SetListItemsTransparent(x); });
        } else if (key == "CustomListViewStyle") {
            x_property->SetEnumList(style_list);
            if (!assigned) {
                int style = this->custom_list_view_style;
                // A stored style outside the table gives an empty text instead of reading past its
                // end.
                x_property->SetValue(style >= 0 && style < 6 ? styles[style].name : "");
            } else {
                // A name that matches no entry leaves the style as it was.
                for (int i = 0; i < 6; ++i)
                    if (value == styles[i].name)
                        SetCustomListViewStyle(i);
            }
        } else if (key == "Items") {
            // Exchanged the other way round: clear reads the table, set
            // writes it.
            if (!assigned)
                ReadItemsTable(static_cast<XDatabase*>(x_property->GetDataSource()), x_property->GetValue());
            else
                WriteItemsTable(static_cast<XDatabase*>(x_property->GetDataSource()), x_property->GetValue());
        }
    }
    // The base gets the property in each case, whether or not a branch above has handled it.
    return XScrollingControl::ExchangeProperty(x_property);
}

void XCustomListView::ReadItemsTable(XDatabase* x_database, const std::string& x_table)
{
    if (!x_database)
        return;
    // The store owns the wrapper it hands out.
    XDataTable* table = x_database->GetTable(x_table);
    XDataSet* records = table ? table->GetDataSet() : nullptr;
    if (!records)
        return;
    const std::string cur = controls::CurrentDir();
    const XXMLDatabase* file = x_database->GetXMLDatabase();
    auto tell = [&](const char* x_name, const std::string& x_value) {
        TellClimbOut(file != nullptr ? file->GetFilePath() : std::string(), x_name, GetName(), x_value);
    };
    // Starts from a fresh record, so a cut made by an earlier read is not reported for this one.
    this->items_cut = ItemsCut{};
    this->items_cut.read = records->GetCount();
    // Drawn once, below: an item added to a drawn collection draws it whole.
    ItemsBatch drawn_once(*this);
    FormBudget* budget = FormBudget::Active();
    const XListItems::Axis axis =
        this->items->GetOrientation() == 0 ? XListItems::Axis::Vertical : XListItems::Axis::Horizontal;
    XListItems::Extent extent;
    int row = 0;
    // The row count also advances past records that are skipped, so it stays a position in the
    // table rather than a number of items.
    for (records->First(); !records->Eof(); records->Next(), ++row) {
        XDataRecord* record = records->GetRecord();
        if (!record)
            continue;
        // Yields null when the record has no such field; the item then keeps the value it was
        // created with.
        auto field = [&](const char* x_name) { return record->FieldByName(x_name); };
        // A record without a Key field is added under key 0, so a second one like it is refused as
        // a duplicate.
        int key = 0;
        std::string item_caption;
        if (XDataField* f = field("Key"))
            key = StrToInt(f->GetValue());
        if (XDataField* f = field("Caption"))
            item_caption = f->GetValue();
        // A refused duplicate key yields no item; the record is skipped.
        XListItem* item = AddItem(key, item_caption);
        if (!item)
            continue;
        // Marks the item as changed while its fields are set one by one; the Update at the end of
        // the row takes them in together.
        item->MarkChanged(false);
        if (XDataField* f = field("ListItemBorderSize"))
            item->SetBorderWidth(StrToInt(f->GetValue()));
        if (XDataField* f = field("ListItemCaptionAlign"))
            item->SetCaptionAlign(controls::AlignFromName(f->GetValue(), item->GetCaptionAlign()));
        // Picture names climbing out of the tree are refused.
        auto picture = [&](const char* field_name, void (XListItem::*apply)(std::string)) {
            XDataField* f = field(field_name);
            if (f != nullptr && ClimbsOut(f->GetValue()))
                tell(field_name, f->GetValue());
            else if (f != nullptr)
                (item->*apply)(controls::TreeFile(cur, f->GetValue()));
        };
        picture("ListItemPicture", &XListItem::SetPicture);
        picture("ListItemSelectedPicture", &XListItem::SetSelectedPicture);
        picture("ListItemPushedPicture", &XListItem::SetPushedPicture);
        auto texture_path = [&](const char* x_name, XDataField* f) {
            if (ClimbsOut(controls::RelativeTo(cur, f->GetValue())))
                tell(x_name, f->GetValue());
            return controls::TreeFile(cur, f->GetValue());
        };
        if (XDataField* f = field("ListItemTexture"))
            item->SetTexture(texture_path("ListItemTexture", f));
        if (XDataField* f = field("ListItemSelectedTexture"))
            item->SetSelectedTexture(texture_path("ListItemSelectedTexture", f));
        if (XDataField* f = field("ListItemPushedTexture"))
            item->SetPushedTexture(texture_path("ListItemPushedTexture", f));
        if (XDataField* f = field("ListItemColor"))
            item->SetColor(StrToInt(f->GetValue()));
        if (XDataField* f = field("ListItemSelectedColor"))
            item->SetSelectedColor(StrToInt(f->GetValue()));
        if (XDataField* f = field("ListItemPushedColor"))
            item->SetPushedColor(StrToInt(f->GetValue()));
        if (XDataField* f = field("ListItemPushed"))
            item->SetPushed(property_text::ToBool(f->GetValue()));
        if (XDataField* f = field("ListItemSelected"))
            item->SetSelected(property_text::ToBool(f->GetValue()));
        if (XDataField* f = field("ListItemEnabled"))
            item->SetEnabled(property_text::ToBool(f->GetValue()));
        // Has to come before the measuring below, which works from the finished item.
        item->Update();
        // With no active budget, neither the side limit nor the charge below applies, and the next
        // record follows at once.
        if (budget == nullptr)
            continue;
        // The items picture, and the list's own canvas grown to it, come on
        // top of what the items hold already.
        const XListItems::Extent grown = XListItems::StackedExtent(axis, extent, *item);
        // Widened before multiplying: 50000 by 50000 is 2500000000, more than a 32-bit int holds.
        const int64_t canvas_pixels = int64_t{grown.width} * grown.height;
        // Example: stopping at row 7 of 10 records leaves out 3, that record and the two after it.
        const int left_out = this->items_cut.read - row;
        const bool too_long = std::max(grown.width, grown.height) > host::kMaxSurfaceSide;
        // A picture with a side over the limit is not charged, since it will not be drawn.
        // Otherwise the charge is for the whole picture so far: 200 by 1000 is 200000 pixels, or
        // 400000 with auto size on.
        const bool past_budget =
            !too_long && !budget->Charge(FormBudget::Cost::Items, canvas_pixels * (this->auto_size ? 2 : 1),
                                         "its items from " + item_caption + " on (" + std::to_string(left_out) +
                                             " of " + std::to_string(this->items_cut.read) + ")");
        if (too_long || past_budget) {
            this->items_cut.left_out = left_out;
            this->items_cut.caption = item_caption;
            this->items_cut.by_budget = past_budget;
            // The item was added before it could be measured, so it is taken out again. Items
            // accepted earlier stay, and reading ends here.
            this->items->Remove(key);
            break;
        }
        // Moves on only for an item that is kept, so the next one is measured on top of the
        // accepted items.
        extent = grown;
    }
}

void XCustomListView::BeginItems()
{
    // A second call while a batch is open changes nothing, so the state saved by the first one
    // survives.
    if (!this->items || this->batch)
        return;
    // Remembers whether the collection was marked beforehand, so that a batch which leaves it
    // empty can restore that state.
    this->batch = OpenBatch{this->items->IsChanged(), 0};
    this->items->MarkChanged(false);
}

void XCustomListView::EndItems()
{
    if (!this->items || !this->batch)
        return;
    const OpenBatch ended = *this->batch;
    // Closed before the steps below, so that code called from them, ItemsAdded included, no longer
    // sees an open batch.
    this->batch.reset();
    // Items present are laid out once for the whole batch. An empty collection has nothing to lay
    // out, so only a mark set by BeginItems is taken back.
    if (this->items->GetCount() > 0)
        this->items->Update();
    else if (!ended.was_changed)
        this->items->ClearChanged();
    if (!IsChanged())
        UpdateContentSize();
    // Lets a derived list react once to the whole run; the list box sizes and paints itself there.
    if (ended.added > 0)
        ItemsAdded();
}

// Only the outermost guard opens the batch. One created inside it finds a batch running, and its
// destructor then leaves that batch open.
XCustomListView::ItemsBatch::ItemsBatch(XCustomListView& x_list) : list(x_list), opened(!x_list.IsAddingBatch())
{
    if (this->opened)
        this->list.BeginItems();
}

// Closing in the destructor ends the batch on an early return, a break or an exception as well.
XCustomListView::ItemsBatch::~ItemsBatch()
{
    if (this->opened)
        this->list.EndItems();
}

void XCustomListView::WriteItemsTable(XDatabase* x_database, const std::string& x_table)
{
    if (!x_database || !this->items)
        return;
    auto table = std::make_unique<XDataTable>();
    table->SetName(x_table);
    table->SetID(-1);
    for (const ItemField& f : item_fields)
        table->AddField(f.name)->SetType(f.type);
    // Called once the field list is complete and before the store is handed the table.
    table->Prepare();
    // The store takes the table itself; this wrapper only stands for it
    // and goes when the writing is done.
    if (!x_database->AddTable(table.get()))
        return;
    XDataSet* records = table->GetDataSet();
    if (!records)
        return;
    const std::string cur = controls::CurrentDir();
    auto relative = [&](const std::string& x_path) {
        // An empty path stays empty, so an item without a texture does not come back with a path
        // made from the current directory.
        return x_path.empty() ? x_path : controls::RelativeTo(cur, x_path);
    };
    // Moves the collection's shared cursor and leaves it at the end; code that needs a position
    // afterwards must seek again.
    for (this->items->First(); !this->items->AtEnd(); this->items->Next()) {
        XListItem* item = this->items->Current();
        // Append comes first, so that the record fetched next is the new one and not the previous
        // item's.
        records->Append();
        XDataRecord* record = records->GetRecord();
        auto set = [&](const char* x_name, const std::string& x_value) {
            // A field the record does not have is passed over, and the item's other values are
            // still written.
            if (XDataField* f = record->FieldByName(x_name))
                f->SetValue(x_value);
        };
        set("Key", IntToStr(item->GetKey()));
        set("Caption", item->GetCaption());
        set("ListItemBorderSize", IntToStr(item->GetBorderWidth()));
        set("ListItemCaptionAlign", controls::AlignName(item->GetCaptionAlign()));
        set("ListItemPicture", item->GetPicture());
        set("ListItemSelectedPicture", item->GetSelectedPicture());
        set("ListItemPushedPicture", item->GetPushedPicture());
        set("ListItemTexture", relative(item->GetTexture()));
        set("ListItemSelectedTexture", relative(item->GetSelectedTexture()));
        set("ListItemPushedTexture", relative(item->GetPushedTexture()));
        set("ListItemColor", IntToStr(item->GetColor()));
        set("ListItemSelectedColor", IntToStr(item->GetSelectedColor()));
        set("ListItemPushedColor", IntToStr(item->GetPushedColor()));
        set("ListItemPushed", property_text::FromBool(item->IsPushed()));
        set("ListItemSelected", property_text::FromBool(item->IsSelected()));
        set("ListItemEnabled", property_text::FromBool(item->IsEnabled()));
    }
}
