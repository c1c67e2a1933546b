/*
 * Draws a framed list by copying the visible part of the items picture inside the border and
 * bevel. Changes of looks or items lead to the box's own Paint, which renders nothing while the
 * box is marked changed; Update and ClearChanged lift that mark. An item added outside a batch
 * goes straight on to ItemsAdded, which lays out, sizes and paints, while a batch leaves that to
 * its end. After a key release the vertical bar is moved to show a newly chosen item.
 */
#include "controls/XCustomListBox.h"

#include <algorithm>

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XScrollBar.h"
#include "platform/XCanvas.h"

int XCustomListBox::creation_default_value = 0;

XCustomListBox::XCustomListBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                               bool x_changed)
    : XCustomListView(x_owner, x_z_order, x_left, x_top, x_width, x_height, false)
{
    this->scroll_into_view = true;
    // The box's own Paint returns while this is false, so a repaint that reaches it from the
    // setters below draws nothing; the call at the end draws the finished box.
    this->created = false;
    this->changed = x_changed;
    this->deferred = false;
    this->creation_default = creation_default_value;
    // The base constructor leaves auto size on; switching it off here also unlocks the size.
    XCustomListView::SetAutoSize(false);
    XControl::SetColor(0xFFFFFF);
    XControl::SetVisible(true);
    XControl::SetTransparentColor(0);
    XControl::SetTransparent(false);
    XWinControl::SetBevelOuter(1);
    XWinControl::SetBevelInner(2);
    XWinControl::SetInnerUpColor(0x404040);
    XWinControl::SetInnerDownColor(0xC8D0D4);
    XWinControl::SetBevelWidth(1);
    XWinControl::SetBorderWidth(0);
    controls::SetDefaultFont(GetFont(), 0xFFFFFF, "");
    this->created = true;
    XCustomListBox::Paint();
}

XCustomListBox::~XCustomListBox() = default;

bool XCustomListBox::MarkChanged(bool x_deferred)
{
    // This flag belongs to the box; the base class keeps a separate one, which this call leaves
    // alone.
    this->changed = true;
    this->deferred = x_deferred;
    if (GetItems())
        GetItems()->SetSelecting(false);
    return x_deferred;
}

bool XCustomListBox::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    if (GetItems())
        GetItems()->SetSelecting(true);
    return true;
}

bool XCustomListBox::Update()
{
    this->changed = false;
    this->deferred = false;
    if (GetItems())
        GetItems()->SetSelecting(true);
    // Unlike the base's Update, this does not lay the items out again; ItemsAdded calls the base's
    // version for that.
    UpdateContentSize();
    XCustomListBox::Paint();
    return true;
}

void XCustomListBox::Paint()
{
    if (!this->created)
        return;
    XControl::Invalidate(true);
    if (this->changed)
        return;
    RenderItems();
    SetBevelRepaint(true);
    OnPaint();
    DrawChildren(this);
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XCustomListBox::RenderItems()
{
    XControl::Invalidate(true);
    CreateSurface(GetWidth(), GetHeight(), false);
    PaintBackground();
    XCanvas* picture = GetItems() ? GetItems()->GetCanvas() : nullptr;
    XCanvas* target = GetCanvas();
    if (!picture || !target)
        return;
    int inset = XCanvas::IsFillRectEnabled() ? GetBorderWidth() + GetBevelWidth() : 0;
    int w = std::min(GetWidth() - inset, picture->GetWidth() - inset);
    int h = std::min(GetHeight() - inset, picture->GetHeight() - inset);
    int sx = GetScrollX();
    int sy = GetScrollY();
    // After items were removed the scroll offset can reach past the
    // shrunken picture: draw only the part that exists.
    w = std::min(w, picture->GetWidth() - sx);
    // Example: a picture 200 high scrolled to 150, in a box 100 high with an inset of 1, starts
    // with h = 99 and is cut to 50.
    h = std::min(h, picture->GetHeight() - sy);
    if (w <= 0 || h <= 0)
        return;
    picture->SetLeft(inset);
    picture->SetTop(inset);
    target->DrawRect(picture, inset, inset, sx, sy, sx + w, sy + h);
}

void XCustomListBox::SetColor(Colour x_color)
{
    XControl::SetColor(x_color);
    XCustomListBox::Paint();
}

void XCustomListBox::SetSelectedColor(Colour x_color)
{
    XControl::SetSelectedColor(x_color);
    XCustomListBox::Paint();
}

void XCustomListBox::SetPushedColor(Colour x_color)
{
    XControl::SetPushedColor(x_color);
    XCustomListBox::Paint();
}

void XCustomListBox::SetBevelWidth(int x_pixels)
{
    // The bevel and border widths make up the inset at which the items are drawn, so a new width
    // moves the items too.
    XWinControl::SetBevelWidth(x_pixels);
    XCustomListBox::Paint();
}

void XCustomListBox::SetBorderWidth(int x_pixels)
{
    XWinControl::SetBorderWidth(x_pixels);
    XCustomListBox::Paint();
}

void XCustomListBox::SetTransparentColor(Colour x_color)
{
    if (x_color == GetTransparentColor())
        return;
    XControl::SetTransparentColor(x_color);
    XCustomListBox::Paint();
}

void XCustomListBox::SetTransparent(bool x_on)
{
    if (x_on == IsTransparent())
        return;
    XControl::SetTransparent(x_on);
    XCustomListBox::Paint();
}

XListItem* XCustomListBox::AddItem(int x_key, std::string x_caption)
{
    this->last_scrolled_item = nullptr;
    // In a batch the item is only added; EndItems calls ItemsAdded once for the whole run.
    if (IsAddingBatch())
        return XCustomListView::AddItem(x_key, std::move(x_caption));
    // Raises the base's own flag for the time of the add. ItemsAdded clears it through the base's
    // Update; left raised, it would keep the base's Paint from rendering.
    XCustomListView::MarkChanged(false);
    XListItem* item = XCustomListView::AddItem(x_key, std::move(x_caption));
    ItemsAdded();
    return item;
}

// Lays out, sizes and paints the box for the items added last.
void XCustomListBox::ItemsAdded()
{
    XCustomListView::Update();
    bool shown = XControl::IsVisible();
    if (GetAutoSize()) {
        // Switching auto size off unlocks the size for the two calls below. The box takes the
        // picture's exact size, so it can shrink as well: 150 by 60 with a picture of 120 by 80
        // becomes 120 by 80.
        XCustomListView::SetAutoSize(false);
        if (XCanvas* picture = GetItems() ? GetItems()->GetCanvas() : nullptr) {
            XCustomListView::SetHeight(picture->GetHeight());
            XCustomListView::SetWidth(picture->GetWidth());
        }
        XCustomListView::SetAutoSize(true);
        XControl::SetVisible(shown);
    }
    if (!IsChanged())
        UpdateContentSize();
    XCustomListBox::Paint();
}

void XCustomListBox::RemoveItem(int x_key)
{
    this->last_scrolled_item = nullptr;
    XCustomListView::RemoveItem(x_key);
    XCustomListBox::Paint();
}

void XCustomListBox::OnKeyUp()
{
    // Must come first: the base moves the selection and sets the direction that are read below.
    XCustomListView::OnKeyUp();
    XListItems* list = GetItems();
    XListItem* chosen = list ? list->GetSelectedItem() : nullptr;
    // A release that leaves the choice unchanged does not touch the bar, so a position scrolled to
    // by other means stays.
    if (!this->scroll_into_view || !chosen || chosen == this->last_scrolled_item)
        return;
    if (XScrollBar* bar = GetVertScrollBar()) {
        int item_top = chosen->GetTop();
        int direction = GetLastDirection();
        auto to_start = [bar] {
            bar->ScrollToPosition(0);
            // The former flag is put back rather than cleared, as it may have been raised already.
            bool driven = bar->IsProgramDriven();
            bar->SetProgramDriven(true);
            bar->SetThumbPosition(bar->GetTrackStart());
            bar->SetProgramDriven(driven);
        };
        if (direction == 1) {
            if (item_top > 0)
                bar->ScrollToPosition(item_top);
            else
                to_start();
        } else if (direction == 2) {
            // Example: an item at 200, 20 high, in a box 100 high gives 252, so the bar goes to
            // 152. An item at 40 gives 92, which is less than the height, so the bar goes to its
            // start.
            int bottom = item_top + chosen->GetHeight() + 32;
            if (bottom - GetHeight() > 0)
                bar->ScrollToPosition(bottom - GetHeight());
            else
                to_start();
        }
    }
    this->last_scrolled_item = chosen;
}

void XCustomListBox::SyncFonts()
{
    XCustomListView::SyncFonts();
    XCustomListBox::Paint();
}
