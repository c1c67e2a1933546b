#include "controls/XPopupMenu.h"

#include <algorithm>

#include "controls/ControlSupport.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XMainMenu.h"
#include "platform/XCanvas.h"

XPopupMenu::XPopupMenu(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                       bool x_changed)
    : RepaintingLooks<XMenu>(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed)
{
    this->gap_left = 0;
    this->gap_right = 0;
    this->created = false;
    this->changed = x_changed;
    this->deferred = false;
    this->owner_menu = nullptr;
    XCustomListView::SetAutoSize(false);
    SetType(18);
    XControl::SetColor(0xFFFFFF);
    XControl::SetVisible(true);
    XControl::SetTransparentColor(0);
    XControl::SetTransparent(false);
    XWinControl::SetBevelOuter(2);
    XWinControl::SetBevelInner(0);
    XWinControl::SetOuterUpColor(0x666666);
    XWinControl::SetOuterDownColor(0x666666);
    XWinControl::SetBevelWidth(1);
    XWinControl::SetBorderWidth(0);
    controls::SetMenuFont(GetFont());
    this->created = true;
    XPopupMenu::Paint();
}

XPopupMenu::~XPopupMenu()
{
    if (this->owner_menu)
        this->owner_menu->ForgetSubmenu(this);
    this->owner_menu = nullptr;
}

bool XPopupMenu::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    // The collection stops repainting the popup after each render.
    GetItems()->SetSelecting(false);
    return x_deferred;
}

bool XPopupMenu::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    GetItems()->SetSelecting(true);
    return true;
}

bool XPopupMenu::Update()
{
    this->changed = false;
    this->deferred = false;
    GetItems()->SetSelecting(true);
    XPopupMenu::Paint();
    return true;
}

void XPopupMenu::Paint()
{
    if (!this->created)
        return;
    XControl::Invalidate(true);
    if (this->changed)
        return;
    RenderItems();
    SetBevelRepaint(true);
    OnPaint();
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XPopupMenu::RenderItems()
{
    XControl::Invalidate(true);
    // The list view's own repaints key the surface on the items' background;
    // an opaque popup drops such a key, or its own colour would vanish.
    XCanvas* surface = GetCanvas();
    CreateSurface(GetWidth(), GetHeight(), surface && surface->HasColorKey() && !IsTransparent());
    PaintBackground();
    XListItems* list = GetItems();
    // Arranged afresh whatever the collection's batch flag says: the popup
    // shows what its items are now.
    bool selecting = list->IsSelecting();
    list->SetSelecting(false);
    list->RenderByOrientation();
    list->SetSelecting(selecting);
    list->SetTransparent(true);
    XCanvas* picture = list->GetCanvas();
    XCanvas* target = GetCanvas();
    if (!picture || !target)
        return;
    int inset = GetBorderWidth() + GetBevelWidth();
    int w = std::min(picture->GetWidth(), GetWidth() - inset);
    int h = std::min(picture->GetHeight(), GetHeight() - inset);
    picture->SetLeft(inset);
    picture->SetTop(inset);
    target->DrawRect(picture, inset, inset, 0, 0, w, h);
}

void XPopupMenu::Popup(int x_x, int x_y)
{
    if (x_x != -1)
        SetLeft(x_x);
    if (x_y != -1)
        SetTop(x_y);
    XControl::SetVisible(true);
}

void XPopupMenu::Close()
{
    this->close_after_click = false;
    XControl::SetVisible(false);
    GetItems()->UnselectAll();
    GetItems()->UnpushAll();
    // A hidden popup must not keep the keys: they go back to the bar.
    if (GetKeyboardControl() == this && this->owner_menu)
        SelectKeyboardControl(this->owner_menu);
    XPopupMenu::Paint();
}

void XPopupMenu::SetFrameGap(int x_left, int x_right)
{
    this->gap_left = x_left;
    this->gap_right = x_right;
    SetFrameGapLeft(x_left);
    SetFrameGapRight(x_right);
    XPopupMenu::Paint();
}

void XPopupMenu::OnMouseUp()
{
    XMenu::OnMouseUp();
    Close();
}

// The arrows move the selection and Enter chooses, as in any list view;
// the popup closes on Escape, and on Enter only once the click the router
// sends after the release has run, so click handlers see the chosen item.
void XPopupMenu::OnKeyUp()
{
    XMenu::OnKeyUp();
    XKeyboardState* keys = controls::KeyRecord(this, ev_key_up);
    if (!keys)
        return;
    if (controls::KeyRoleReleased(keys, controls::key_enter, controls::key_keypad_enter)) {
        // The router sends no click to the control it clicked last.
        if (GetLastClickedControl() == this)
            Close();
        else
            this->close_after_click = true;
    } else if (controls::KeyReleased(keys, key_escape)) {
        Close();
    }
}

void XPopupMenu::OnClick()
{
    XMenu::OnClick();
    // A click handler may have deleted the popup (its bar removed it).
    if (IsLive(this) && this->close_after_click)
        Close();
}

// Plain: no bevel, colours as they are; selected: a raised inner frame;
// pushed: a raised outer frame.
const controls::StateLooks& XPopupMenu::Looks()
{
    static const controls::StateLooks looks{
        {.bevel_outer = 0,
         .bevel_inner = 0,
         .bevel_width = 1,
         .border_width = 0,
         .caption_align = 8,
         .pushed = 0,
         .invalidate_caches = true},
        {.bevel_outer = 0,
         .bevel_inner = 2,
         .bevel_width = 1,
         .border_width = 0,
         .selected_color = 0xD2BDB6,
         .inner_up_color = 0x6A240A,
         .inner_down_color = 0x6A240A,
         .draw_border_bottom = 1,
         .caption_align = 8},
        {.bevel_outer = 2,
         .bevel_inner = 0,
         .bevel_width = 1,
         .border_width = 0,
         .pushed_color = 0xD1D8DB,
         .outer_up_color = 0x666666,
         .outer_down_color = 0x666666,
         .draw_border_bottom = 1,
         .caption_align = 8},
    };
    return looks;
}

void XPopupMenu::StyleNormalItem(XListItem* x_item)
{
    controls::ApplyItemLook(x_item, Looks().plain);
}

void XPopupMenu::StyleSelectedItem(XListItem* x_item)
{
    controls::ApplyItemLook(x_item, Looks().selected);
}

void XPopupMenu::StylePushedItem(XListItem* x_item)
{
    controls::ApplyItemLook(x_item, Looks().pushed);
}

void XPopupMenu::OnDrawItem()
{
    controls::ApplyStateLooks(*this, static_cast<XListItem*>(GetDrawingItem()));
    XMenu::OnDrawItem();
}

void XPopupMenu::SyncFonts()
{
    XMenu::SyncFonts();
    XPopupMenu::Paint();
}

XListItem* XPopupMenu::AddItem(int x_key, std::string x_caption)
{
    XListItem* item = XMenu::AddItem(x_key, std::move(x_caption));
    if (!item)
        return nullptr;
    item->MarkChanged(false);
    if (GetItems()->GetOrientation() == 0)
        item->SetMaxDimOnSet(true);
    item->SetAlignByBorder(true);
    item->SetSelected(false);
    item->SetPushed(false);
    item->SetAutoSize(true);
    item->SetAutoAlign(true);
    item->SetColor(0xFFFFFF);
    StyleNormalItem(item);
    controls::UpdateWithoutArranging(item);
    return item;
}
