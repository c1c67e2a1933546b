/*
 * Keeps keyed list entries in a map that owns them and draws them, stacked along one axis, into a
 * single canvas for the owner control. Render sizes that canvas from the items, blits each item's
 * own canvas onto it and writes back the positions that hit testing later reads. Selection and
 * push state live both as flags in the items and as raw pointers here, so those pointers must be
 * dropped before an item is destroyed. While the collection is marked changed, Redraw, Arrange and
 * the bulk operations skip drawing, and Update clears the mark and renders once. One shared cursor
 * serves First, Next, Prev and Seek, and several methods move it as a side effect.
 */
#include "controls/XListItems.h"

#include <algorithm>

#include "controls/DefaultFont.h"
#include "controls/XListItem.h"
#include "controls/base/XControl.h"
#include "controls/base/XWinControl.h"
#include "platform/GlyphSet.h"
#include "platform/XCanvas.h"
#include "platform/XFont.h"

XListItems::XListItems(XControl* x_owner, bool x_double_buffer) : owner(x_owner), double_buffer(x_double_buffer)
{
    // These defaults are static, so constructing a collection sets them again over any value a
    // caller chose earlier.
    XListItem::SetDefaultColor(0xFFFFFF);
    XListItem::SetDefaultSelectedColor(0xFFE0C1);
    XListItem::SetDefaultPushedColor(0x7DDCFF);
    this->canvas = std::make_unique<XCanvas>();
    // On an empty map this equals end, and later insertions leave it there, so a walk must start
    // with First.
    this->cursor = this->item_map.begin();
}

XListItems::~XListItems()
{
    this->remembered_item = nullptr;
    this->selected_item = nullptr;
    this->pushed_item = nullptr;
    // Items remove their records from the owner control; they must not
    // reach back into a half-destroyed map, so take them out one by one.
    while (!this->item_map.empty()) {
        auto entry = std::move(this->item_map.begin()->second);
        this->item_map.erase(this->item_map.begin());
        entry.reset();
    }
}

bool XListItems::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    return x_deferred;
}

bool XListItems::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    return true;
}

// Renders whether or not MarkChanged came first; ClearChanged is the way to drop the mark without
// drawing.
bool XListItems::Update()
{
    this->changed = false;
    this->deferred = false;
    RenderByOrientation();
    return true;
}

XFont* XListItems::GetFont() const
{
    return this->owner ? this->owner->GetFont() : nullptr;
}
XFont* XListItems::GetSelectedFont() const
{
    return this->owner ? this->owner->GetSelectedFont() : nullptr;
}
XFont* XListItems::GetPushedFont() const
{
    return this->owner ? this->owner->GetPushedFont() : nullptr;
}

// Returns x_font itself unless its face can't be drawn; then a copy under the default face takes
// its place. The copy belongs to this collection and is reused per state, so the next substitution
// for the same state overwrites what an earlier caller still points to.
XFont* XListItems::DrawingFont(int x_state, XFont* x_font)
{
    // A font without a name names no face to miss.
    if (x_font == nullptr || x_font->GetFontName().empty() || x_state < 0 || x_state > 2 ||
        GlyphSet::CanDraw(x_font))
        return x_font;
    std::unique_ptr<XFont>& stand_in = this->stand_ins[x_state];
    if (!stand_in)
        stand_in = std::make_unique<XFont>();
    XFont::Assign(stand_in.get(), x_font);
    stand_in->SetBackTexture(x_font->GetBackTexture());
    stand_in->SetTransparent(x_font->IsTransparent());
    stand_in->SetTransparentColor(x_font->GetTransparentColor());
    // The name goes in after Assign so that the copy cannot put the undrawable face back.
    stand_in->SetFontName(controls::DefaultFontName());
    // If the default face can't be drawn either, the caller gets its own font back.
    return GlyphSet::CanDraw(stand_in.get()) ? stand_in.get() : x_font;
}

XListItem* XListItems::Add(int x_key, std::string x_caption)
{
    // A duplicate key would leave the new item in no entry: never drawn,
    // found or freed. Refuse it before anything is made.
    if (this->item_map.count(x_key))
        return nullptr;
    auto item = std::make_unique<XListItem>(this, this->double_buffer);
    bool marked = IsChanged();
    // With the item marked too, its Refresh does nothing while the caption is set; the Update
    // below applies everything once, when the item already has its key and its place in the map.
    if (marked)
        item->MarkChanged(false);
    if (this->owner)
        this->background_color = this->owner->GetCurrentColor();
    XListItem* raw = item.get();
    raw->SetCaption(x_caption);
    this->item_map.emplace(x_key, std::move(item));
    raw->SetKey(x_key);
    if (marked)
        raw->Update();
    // The map keeps ownership; the pointer is good until Remove, Clear or the destructor.
    return raw;
}

XListItem* XListItems::Find(int x_key) const
{
    auto found = this->item_map.find(x_key);
    return found == this->item_map.end() ? nullptr : found->second.get();
}

// Compares addresses only, and must run while the item is still alive, before its map entry is
// erased.
void XListItems::ForgetItem(const XListItem* x_item)
{
    if (this->selected_item == x_item)
        this->selected_item = nullptr;
    if (this->pushed_item == x_item)
        this->pushed_item = nullptr;
    if (this->remembered_item == x_item)
        this->remembered_item = nullptr;
}

void XListItems::Remove(int x_key)
{
    auto found = this->item_map.find(x_key);
    if (found == this->item_map.end())
        return;
    ForgetItem(found->second.get());
    // Erasing invalidates a cursor on this entry, so it is moved to the following one. A loop that
    // removes the current item must therefore not call Next as well, or it skips an entry.
    bool at_cursor = this->cursor == found;
    auto next = this->item_map.erase(found);
    if (at_cursor)
        this->cursor = next;
    if (this->owner)
        this->owner->Paint();
}

void XListItems::Clear()
{
    this->selected_item = nullptr;
    this->pushed_item = nullptr;
    this->remembered_item = nullptr;
    while (!this->item_map.empty())
        this->item_map.erase(this->item_map.begin());
    // The old cursor may point at an erased entry; end makes AtEnd true and Current null.
    this->cursor = this->item_map.end();
    PaintBackground();
}

void XListItems::First()
{
    this->cursor = this->item_map.begin();
}
bool XListItems::AtEnd() const
{
    return this->cursor == this->item_map.end();
}
XListItem* XListItems::Current() const
{
    return AtEnd() ? nullptr : this->cursor->second.get();
}

void XListItems::Next()
{
    if (!AtEnd())
        ++this->cursor;
}

void XListItems::Prev()
{
    if (this->cursor != this->item_map.begin())
        --this->cursor;
}

// Leaves the cursor on the item when found and at the end when not; a null argument leaves it
// where it was.
bool XListItems::Seek(XListItem* x_item)
{
    if (!x_item)
        return false;
    for (First(); !AtEnd(); Next())
        if (Current() == x_item)
            return true;
    return false;
}

// Null drops only the pointer and leaves the item's own flag as it is; UnselectAll resets the
// flags as well.
void XListItems::SetSelectedItem(XListItem* x_item)
{
    if (!x_item) {
        this->selected_item = nullptr;
        return;
    }
    if (x_item == this->selected_item)
        return;
    if (this->selected_item)
        this->selected_item->SetSelected(false);
    if (x_item->IsEnabled()) {
        this->selected_item = x_item;
        x_item->SetSelected(true);
        RememberStates();
    }
}

void XListItems::SetPushedItem(XListItem* x_item)
{
    if (!x_item) {
        this->pushed_item = nullptr;
        return;
    }
    if (x_item == this->pushed_item)
        return;
    if (this->pushed_item)
        this->pushed_item->SetPushed(false);
    if (x_item->IsEnabled()) {
        this->pushed_item = x_item;
        x_item->SetPushed(true);
        // Records the selected item, not the pushed one; a push only refreshes that memory.
        RememberStates();
    }
}

void XListItems::RememberStates()
{
    if (this->selected_item && this->selected_item->IsSelected())
        this->remembered_item = this->selected_item;
}

void XListItems::SelectRemembered()
{
    if (this->remembered_item) {
        SetSelectedItem(this->remembered_item);
        return;
    }
    // With nothing remembered the first entry is taken, which moves the cursor. On an empty map
    // Current is null and the selection pointer is simply cleared.
    First();
    SetSelectedItem(Current());
}

void XListItems::UnselectAll()
{
    for (auto& entry : this->item_map)
        entry.second->SetSelected(false);
    this->selected_item = nullptr;
    if (!IsChanged()) {
        bool saved = this->selecting;
        // Render calls the owner's Paint only while selecting is set, so this redraws the canvas
        // without painting the control. The earlier value is put back, since it may already have
        // been false.
        this->selecting = false;
        RenderByOrientation();
        this->selecting = saved;
    }
}

void XListItems::UnpushAll()
{
    for (auto& entry : this->item_map)
        entry.second->SetPushed(false);
    this->pushed_item = nullptr;
    if (!IsChanged()) {
        bool saved = this->selecting;
        this->selecting = false;
        RenderByOrientation();
        this->selecting = saved;
    }
}

// Item positions are in content coordinates, so scrolling is subtracted first: an item at left 50
// with scroll 30 is tested from 20. Both edges are inclusive, so neighbours share a line: with
// items at top 0 and top 20, each 20 high, y = 20 lies in both and ItemAt returns the earlier in
// map order.
bool XListItems::Holds(const XListItem* x_item, int x_x, int x_y) const
{
    int sx = this->owner ? this->owner->GetScrollX() : 0;
    int sy = this->owner ? this->owner->GetScrollY() : 0;
    int left = x_item->GetLeft() - sx;
    int top = x_item->GetTop() - sy;
    return left <= x_x && x_x <= left + x_item->GetWidth() && top <= x_y && x_y <= top + x_item->GetHeight();
}

XListItem* XListItems::ItemAt(int x_x, int x_y) const
{
    for (auto& entry : this->item_map)
        if (Holds(entry.second.get(), x_x, x_y))
            return entry.second.get();
    return nullptr;
}

void XListItems::SelectItemAt(int x_x, int x_y)
{
    if (this->selected_item && Holds(this->selected_item, x_x, x_y))
        return;
    if (XListItem* item = ItemAt(x_x, x_y)) {
        SetSelectedItem(item);
        item->SetSelected(true);
    }
}

void XListItems::PushItemAt(int x_x, int x_y)
{
    if (this->pushed_item && Holds(this->pushed_item, x_x, x_y))
        return;
    if (XListItem* item = ItemAt(x_x, x_y)) {
        SetPushedItem(item);
        item->SetPushed(true);
    }
}

// The cast gives null for a missing owner or one that is not a window control, and the inset is
// then 0. A border of 2 and a bevel of 1 give 3.
int XListItems::BorderInset() const
{
    auto* win = dynamic_cast<XWinControl*>(this->owner);
    return win ? win->GetBorderWidth() + win->GetBevelWidth() : 0;
}

void XListItems::RenderByOrientation()
{
    // Orientation 0 stacks downwards; any other value lays the items out in a row.
    Render(this->orientation == 0 ? Axis::Vertical : Axis::Horizontal);
}

void XListItems::Redraw()
{
    if (!IsChanged())
        RenderByOrientation();
}

// Adds up along the axis and takes the maximum across it. Items of 100x20 and 80x30 give 100x50
// vertically and 180x30 horizontally.
XListItems::Extent XListItems::StackedExtent(Axis x_axis, Extent x_extent, const XListItem& x_item)
{
    const int width = x_item.GetWidth();
    const int height = x_item.GetHeight();
    if (x_axis == Axis::Vertical)
        return {std::max(x_extent.width, width), x_extent.height + height};
    return {x_extent.width + width, std::max(x_extent.height, height)};
}

// The items edge to edge along the axis, each at the canvas's edge across
// it (its picture placed by the border when it aligns by it).
void XListItems::Render(Axis x_axis)
{
    const bool vertical = x_axis == Axis::Vertical;
    Extent extent;
    // The full extent is needed before drawing, because the canvas is sized once and the items are
    // then blitted in a second pass.
    for (auto& entry : this->item_map)
        extent = StackedExtent(x_axis, extent, *entry.second);
    bool ok = this->canvas->Create(extent.width, extent.height, false);
    PaintBackground();
    if (ok) {
        this->canvas->SetLeft(0);
        this->canvas->SetTop(0);
        int e = BorderInset();
        int along = 0;
        for (auto& entry : this->item_map) {
            XListItem* item = entry.second.get();
            XCanvas* image = item->GetCanvas();
            if (!image)
                continue;
            const int across = item->IsAlignByBorder() ? e : 0;
            const int x = vertical ? across : along;
            const int y = vertical ? along : across;
            image->SetLeft(x);
            image->SetTop(y);
            // Holds tests against these values, so hit testing follows the layout of the last
            // render.
            item->SetLeft(x);
            item->SetTop(y);
            this->canvas->DrawRect(image, vertical ? 0 : along, vertical ? along : 0, 0, 0, image->GetWidth(),
                                   image->GetHeight());
            // Heights of 20, 30 and 20 stacked vertically start at 0, 20 and 50.
            along += vertical ? item->GetHeight() : item->GetWidth();
        }
    }
    if (this->selecting && this->owner)
        this->owner->Paint();
}

void XListItems::Arrange(XListItem* x_item)
{
    // A collection marked changed is drawn whole by its Update.
    if (!x_item || IsChanged())
        return;
    int sum_width = 0;
    int sum_height = 0;
    for (auto& entry : this->item_map) {
        sum_width += entry.second->GetWidth();
        sum_height += entry.second->GetHeight();
    }
    if (!this->canvas)
        return;
    // Redraws just one item when both sums equal the canvas size. Render takes the maximum across
    // the axis, so this fits a lone item, while two stacked items of 100x20 and 80x20 sum to
    // 180x40 against a 100x40 canvas and go to the full render.
    if (this->canvas->GetWidth() == sum_width && this->canvas->GetHeight() == sum_height) {
        if (XCanvas* image = x_item->GetCanvas()) {
            int left = image->GetLeft();
            int top = image->GetTop();
            int w = this->canvas->GetWidth() > image->GetWidth() ? image->GetWidth() : image->GetWidth() - left;
            int h = this->canvas->GetHeight() > image->GetHeight() ? image->GetHeight() : image->GetHeight() - top;
            this->canvas->DrawRect(image, left, top, 0, 0, w, h);
        }
        if (this->selecting && this->owner)
            this->owner->Paint();
        return;
    }
    RenderByOrientation();
}

void XListItems::UpdateItems(bool x_invalidate)
{
    for (First(); !AtEnd(); Next()) {
        XListItem* item = Current();
        if (x_invalidate)
            item->InvalidateStateCanvases();
        bool arrange = item->GetArrangeOnUpdate();
        // Otherwise each Refresh would re-arrange the whole collection; switched off here, the
        // items only render themselves and one render follows the loop. The item's own setting is
        // restored afterwards.
        item->SetArrangeOnUpdate(false);
        item->Refresh();
        item->SetArrangeOnUpdate(arrange);
    }
    if (!IsChanged())
        RenderByOrientation();
}

void XListItems::PaintBackground()
{
    this->canvas->Fill(this->background_color);
    // Keying on the fill colour makes the area no item covers transparent. The key has to follow
    // background_color, which Add may change.
    if (this->transparent)
        this->canvas->SetColorKey(this->background_color);
}

void XListItems::SetTransparent(bool x_on)
{
    if (x_on == this->transparent)
        return;
    this->transparent = x_on;
    if (x_on) {
        this->canvas->SetColorKey(this->background_color);
        return;
    }
    // PaintBackground can set a colour key but not remove one, so the canvas is created anew at
    // its present size before it is filled and the items are drawn again.
    this->canvas->Create(this->canvas->GetWidth(), this->canvas->GetHeight(), true);
    PaintBackground();
    if (!IsChanged())
        RenderByOrientation();
}
