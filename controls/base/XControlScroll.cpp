// Scroll offsets handed from containers to their children, content size
// and the clip rectangle of each child inside its owner.
#include "controls/base/XControl.h"

#include "controls/base/XControlNode.h"
#include "platform/UpwardCalls.h"
#include "platform/XCanvas.h"

#include <algorithm>

// Shifts the children of a scrolled container, clips each one to the part its owner shows, and
// measures how far the content reaches. A new position is stored in the children first, because
// ClipToParent then reads those offsets, together with the ancestors' sums, to show, hide and clip
// each child. A negative x or y leaves that axis as it was. Content measuring runs separately:
// UpdateContentSize caches the children's far edges in the container, and NoteExtent keeps that
// cache right or drops it when a child's geometry changes. SetVisible may destroy a control, so
// liveness is checked again after it.
void XControl::SetScrollPosition(XControl* container, int x, int y)
{
    if (container != nullptr && container->own_content_size != 0) {
        if (x >= 0)
            container->scroll_x = x;
        if (y >= 0)
            container->scroll_y = y;
    }
    if (container != nullptr && (container->type_code == xct_scrollbar || container->type_code == xct_scrollingcontrol))
        return;
    for (XControl* child : Children(container)) {
        if (!IsLive(child) || child->scroll_with_parent == 0 || child->type_code == xct_scrollbar ||
            child->type_code == xct_scrollingcontrol)
            continue;
        int owner_x = child->owner != nullptr ? child->owner->scroll_offset_x : 0;
        int owner_y = child->owner != nullptr ? child->owner->scroll_offset_y : 0;
        if (x >= 0) {
            child->scroll_offset_x = x;
            child->accumulated_scroll_x = x + owner_x;
        }
        if (y >= 0) {
            child->scroll_offset_y = y;
            child->accumulated_scroll_y = y + owner_y;
        }
        NoteHitChange(child);
        ClipToParent(child->owner, child);
    }
    // The children moved within the container: it composes them again.
    if (container != nullptr)
        container->Invalidate(true);
}

// Starts at the owner: the control's own offset is left out because ClipToParent adds it
// separately.
int XControl::GetAncestorScrollX(const XControl* control)
{
    int sum = 0;
    if (control == nullptr)
        return 0;
    for (const XControl* up = control->owner; up != nullptr; up = up->owner)
        sum += up->accumulated_scroll_x;
    return sum;
}

int XControl::GetAncestorScrollY(const XControl* control)
{
    int sum = 0;
    if (control == nullptr)
        return 0;
    for (const XControl* up = control->owner; up != nullptr; up = up->owner)
        sum += up->accumulated_scroll_y;
    return sum;
}

void XControl::SetContentSize(int w, int h)
{
    if (w == this->content_width && h == this->content_height)
        return;
    // The deltas must be taken before the old size is overwritten below.
    this->content_delta_x = w - this->content_width;
    this->content_delta_y = h - this->content_height;
    this->content_width = w;
    this->content_height = h;
    if (this->IsCreated())
        this->LayoutScrollBars();
}

void XControl::UpdateContentSize(XControl* container)
{
    if (container == nullptr || container->auto_content_size == 0)
        return;
    int w = 0;
    int h = 0;
    XControl* target = container;
    XCanvas* items = nullptr;
    // An items canvas, either this control's own or that of the control it tracks, takes
    // precedence over measuring the container's children. The target switches with it, so the size
    // lands on the control that owns the items.
    if (this->own_content_size != 0 && (items = Upward().ListItemsCanvas(this)) != nullptr) {
        target = this;
    } else if (this->type_code == xct_wintrack) {
        XControl* tracked = Upward().TrackedControl(this);
        if (tracked != nullptr && tracked->own_content_size != 0 &&
            (items = Upward().ListItemsCanvas(tracked)) != nullptr)
            target = tracked;
    }
    if (items != nullptr) {
        w = items->GetWidth();
        h = items->GetHeight();
    } else {
        // The walk over the children runs only when the cached extent was dropped. Both edges
        // start at 0, so children lying wholly left of or above the origin add nothing.
        if (container->extent_known == 0) {
            for (XControl* child : Children(container)) {
                if (child->in_parent_content == 0)
                    continue;
                w = std::max(w, child->left + child->width);
                h = std::max(h, child->top + child->height);
            }
            container->extent_right = w;
            container->extent_bottom = h;
            container->extent_known = 1;
        }
        w = container->extent_right;
        h = container->extent_bottom;
    }
    // With an unchanged size there is no difference to record, so the deltas become just -1 or 0,
    // and the bars are still laid out.
    if (w == target->content_width && h == target->content_height) {
        target->content_delta_x = width_delta != 0 ? -1 : 0;
        target->content_delta_y = height_delta != 0 ? -1 : 0;
        target->LayoutScrollBars();
        return;
    }
    target->content_delta_x = w - target->content_width;
    target->content_delta_y = h - target->content_height;
    // Content that fits both ways is stored as 0 by 0: 150x80 in a 200x100 target becomes 0x0. If
    // one side is too large, both real sizes are kept, so 150x300 stays 150x300.
    if (w <= target->width && h <= target->height)
        target->SetContentSize(0, 0);
    else
        target->SetContentSize(w, h);
    target->LayoutScrollBars();
}

bool XControl::ClipToParent(XControl* x_owner, XControl* child)
{
    if (x_owner == nullptr || child == nullptr)
        return false;
    NoteHitChange(child);
    int ox = child->scroll_offset_x + GetAncestorScrollX(child);
    int oy = child->scroll_offset_y + GetAncestorScrollY(child);
    int ow = x_owner->width;
    int oh = x_owner->height;
    // The owner's view, moved by the scroll, is intersected with the child. With left 50, width
    // 100, scroll 80 and owner width 200 this gives min(150, 280) - max(50, 80) = 70, and clip_l
    // below becomes 30. Edges that merely touch give 0, which counts as no overlap.
    int common_w = std::min(child->left + child->width, ox + ow) - std::max(child->left, ox);
    int common_h = std::min(child->top + child->height, oy + oh) - std::max(child->top, oy);
    bool overlap = common_w > 0 && common_h > 0;
    if (child->created == 0) {
        // Under construction: the control stays hidden until it is shown;
        // only whether it lies in its owner is kept.
        child->clip_shown = overlap ? 1 : 0;
    } else if (!overlap) {
        child->SetVisible(false);
        if (!IsLive(child))
            return false;
        // Recorded only after the call, once the child is known to be alive. An overlapping child
        // is shown only when this flag is 0, so one hidden for another reason while in view is not
        // brought back by each scroll step.
        child->clip_shown = 0;
    } else if (child->clip_shown == 0) {
        child->SetVisible(true);
        if (!IsLive(child))
            return false;
        child->clip_shown = 1;
    }
    int clip_l = std::max(0, ox - child->left);
    int clip_t = std::max(0, oy - child->top);
    if (clip_l == 0)
        child->clip_left = 0;
    else
        child->SetClipLeft(clip_l);
    if (clip_t == 0)
        child->clip_top = 0;
    else
        child->SetClipTop(clip_t);
    child->SetClipWidth(common_w);
    child->SetClipHeight(common_h);
    // Without overlap a width or height may be zero or negative, and the setters then skip the
    // recompute, so it is done here.
    if (!overlap)
        child->RecomputeWholeClip();
    return overlap;
}

void XControl::RecomputeWholeClip()
{
    this->whole_clip = (this->clip_left == this->left && this->clip_top == this->top &&
                        this->clip_width == this->width && this->clip_height == this->height)
                           ? 1
                           : 0;
}

// A negative value is ignored and the old one stays; zero is stored but leaves whole_clip
// untouched. The other three clip setters follow the same rule.
void XControl::SetClipLeft(int value)
{
    if (value < 0)
        return;
    NoteHitChange(this);
    this->clip_left = value;
    if (value != 0)
        this->RecomputeWholeClip();
}

void XControl::SetClipTop(int value)
{
    if (value < 0)
        return;
    NoteHitChange(this);
    this->clip_top = value;
    if (value != 0)
        this->RecomputeWholeClip();
}

void XControl::SetClipWidth(int value)
{
    if (value < 0)
        return;
    NoteHitChange(this);
    this->clip_width = value;
    if (value != 0)
        this->RecomputeWholeClip();
}

void XControl::SetClipHeight(int value)
{
    if (value < 0)
        return;
    NoteHitChange(this);
    this->clip_height = value;
    if (value != 0)
        this->RecomputeWholeClip();
}

void XControl::SetClipIsWhole(bool value)
{
    NoteHitChange(this);
    // True forces the flag without looking at the rectangle, until the next recompute. False only
    // derives it again, so it may still end up as 1.
    if (value)
        this->whole_clip = 1;
    else
        this->RecomputeWholeClip();
}

// Expects the new position and size to be in the fields already, with the old edges passed in.
void XControl::NoteExtent(int old_right, int old_bottom)
{
    XControl* up = this->owner;
    if (up == nullptr || up->extent_known == 0)
        return;
    // Only the children the content walk finds count.
    if (this->tree_node == nullptr || up->tree_node == nullptr || this->tree_node->GetParent() != up->tree_node)
        return;
    const int right = this->left + this->width;
    const int bottom = this->top + this->height;
    // When the child that reached the farthest edge pulls back, the next farthest is unknown. With
    // extent 300 and a child moving from 300 to 250, another may end at 280, so the cache is
    // dropped and measured again later.
    if ((old_right >= up->extent_right && right < old_right) ||
        (old_bottom >= up->extent_bottom && bottom < old_bottom)) {
        up->extent_known = 0;
        return;
    }
    if (this->in_parent_content == 0)
        return;
    // Otherwise the extent can only grow, and a maximum is enough without walking the siblings.
    up->extent_right = std::max(up->extent_right, right);
    up->extent_bottom = std::max(up->extent_bottom, bottom);
}
