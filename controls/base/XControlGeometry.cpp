// Position and size with their bounds, absolute positions, alignment in
// the owner, anchors and mouse drags.
#include "controls/base/XControl.h"

#include "controls/base/XTrackingHandle.h"
#include "platform/UpwardCalls.h"
#include "platform/XCanvas.h"

namespace {

// Clears a control's size lock for the duration of a scope.
class SizeUnlock {
public:
    // The lock state found is saved, so nested scopes unwind in order: an inner one finds the lock
    // off and leaves it off, and the outermost puts the real state back. The control must outlive
    // the scope.
    explicit SizeUnlock(XControl* x_control) : control(x_control), saved(x_control->IsSizeLocked())
    {
        x_control->SetSizeLocked(false);
    }
    ~SizeUnlock() { this->control->SetSizeLocked(this->saved); }
    SizeUnlock(const SizeUnlock&) = delete;
    SizeUnlock& operator=(const SizeUnlock&) = delete;

private:
    XControl* control;
    bool saved;
};

bool CountsForContent(const XControl* owner, const XControl* control)
{
    return owner != nullptr && (owner->GetType() == xct_scrollbox || owner->GetType() == xct_form) &&
           control->GetType() != xct_mousecursor;
}

bool KeepsOwnContent(const XControl* control)
{
    return control->GetType() == xct_scrollbox || control->GetType() == xct_form;
}

} // namespace

// Stores one coordinate without bounds or repaint, which are left to the two callers. NoteExtent
// gets the edges from before the move: with left 10, width 50 and v 30 it receives 60 as the old
// right, while the fields already give 80.
void XControl::SetPositionField(int v, bool is_left)
{
    const int old_right = this->left + this->width;
    const int old_bottom = this->top + this->height;
    // With the positions updated, both callers put the surface at its
    // absolute place next; only without them does it follow the field.
    const bool follows = this->canvas != nullptr && this->update_positions == 0;
    if (is_left) {
        this->left = v;
        if (follows)
            this->canvas->SetLeft(v);
    } else {
        this->top = v;
        if (follows)
            this->canvas->SetTop(v);
    }
    this->NoteExtent(old_right, old_bottom);
}

void XControl::ApplyClampedPosition(int v, bool is_left)
{
    this->SetPositionField(v, is_left);
    // The owner composes its children: it shows the move once it repaints.
    if (this->owner != nullptr)
        this->owner->Invalidate(true);
    if (this->update_positions == 0)
        return;
    UpdateAbsPosition(this);
    UpdateSubtreePositions(this);
    if (this->redraw_parent != 0 && this->owner != nullptr)
        this->owner->Paint();
}

void XControl::MoveStep(int v, bool is_left)
{
    // A bound of -1 means there is none, so -1 itself cannot serve as a limit.
    int min = is_left ? this->bounds.GetMinLeft() : this->bounds.GetMinTop();
    int max = is_left ? this->bounds.GetMaxLeft() : this->bounds.GetMaxTop();
    bool below = min != -1 && v < min;
    bool above = max != -1 && v > max;
    // With min 0 and max 100, a v of 130 ends at 100. When min exceeds max both tests can hold:
    // min 50, max 20 and v 30 place the control at 50 and then at 20.
    if (below || above) {
        // The upper bound is tested against the value asked for.
        if (below)
            this->ApplyClampedPosition(min, is_left);
        if (above)
            this->ApplyClampedPosition(max, is_left);
        return;
    }
    this->SetPositionField(v, is_left);
    if (this->owner != nullptr)
        this->owner->Invalidate(true);
    if (this->update_positions == 0)
        return;
    // The control's own absolute place comes first, because UpdateAbsPosition derives a child's
    // place from its owner's.
    UpdateAbsPosition(this);
    UpdateSubtreePositions(this);
    if (CountsForContent(this->owner, this))
        this->UpdateContentSize(this->owner);
    if (this->redraw_parent != 0 && this->owner != nullptr)
        this->owner->Paint();
}

void XControl::SetLeft(int x)
{
    this->MoveStep(x, true);
}

void XControl::SetTop(int y)
{
    this->MoveStep(y, false);
}

void XControl::ResizeStep(int v, bool is_width, bool unclamped)
{
    int& field = is_width ? this->width : this->height;
    // A size no surface can hold is refused outright.
    if (v < 0 || v == field || this->size_locked != 0 || v > max_surface_side)
        return;
    // Each side may be within its limit while the area is not, so the product is tested too, in 64
    // bits because two int sides could overflow an int.
    const int64_t other = is_width ? this->height : this->width;
    if (int64_t{v} * other > int64_t{max_canvas_side} * max_canvas_side)
        return;
    // The resized control and the change are shared, not kept per control, and are how ApplyAnchor
    // learns of the resize during UpdateLayout below. Going from 200 to 260 gives a delta of 60,
    // so it must be taken before the field is overwritten.
    resized_control = this;
    (is_width ? width_delta : height_delta) = v - field;
    const int old_right = this->left + this->width;
    const int old_bottom = this->top + this->height;
    field = v;
    NoteHitChange(this);
    this->NoteExtent(old_right, old_bottom);
    if (unclamped && this->owner != nullptr)
        this->owner->Invalidate(true);
    // CreateSurface also answers true when the control has no canvas or is not created yet, so
    // these steps run then as well.
    if (this->CreateSurface(this->width, this->height, false)) {
        // The new surface is painted before its owner composes it.
        this->Invalidate(true);
        // No source rectangle is set: the store takes one relative to the
        // canvas's place, and a canvas drawn from left of and above its
        // owner's origin would then be drawn from outside itself.
        ClipToParent(this->owner, this);
        if (unclamped) {
            if (CountsForContent(this->owner, this))
                this->UpdateContentSize(this->owner);
            if (KeepsOwnContent(this))
                this->UpdateContentSize(this);
        }
        if (this->redraw_parent != 0) {
            if (is_width)
                this->Paint();
            if (this->owner != nullptr)
                this->owner->Paint();
        }
    }
    // Runs even when no surface could be made, since the size field has changed regardless. The
    // delta must still be set here; it is cleared right after, so that a later layout not caused
    // by a resize adds nothing.
    this->UpdateLayout();
    (is_width ? width_delta : height_delta) = 0;
}

void XControl::SetWidth(int w)
{
    // ResizeStep may refuse the size and return before it sets the delta, so a stale value is
    // cleared here first.
    width_delta = 0;
    int min = this->bounds.GetMinWidth();
    int max = this->bounds.GetMaxWidth();
    bool below = min != -1 && w < min;
    bool above = max != -1 && w > max;
    if (below || above) {
        int candidate = w;
        if (below) {
            candidate = min;
            this->ResizeStep(candidate, true, false);
        }
        // The upper bound is tested against the raised value, not against w: with min 50, max 20
        // and w 10 the control is made 50 wide and then 20. MoveStep would stop at 50.
        if (max != -1 && candidate > max)
            this->ResizeStep(max, true, false);
        return;
    }
    this->ResizeStep(w, true, true);
}

void XControl::SetHeight(int h)
{
    height_delta = 0;
    int min = this->bounds.GetMinHeight();
    int max = this->bounds.GetMaxHeight();
    bool below = min != -1 && h < min;
    bool above = max != -1 && h > max;
    if (below || above) {
        int candidate = h;
        if (below) {
            candidate = min;
            this->ResizeStep(candidate, false, false);
        }
        if (max != -1 && candidate > max)
            this->ResizeStep(max, false, false);
        return;
    }
    this->ResizeStep(h, false, true);
}

// The owner's absolute place and scroll offset are read, not recomputed, so they must be current.
// With left 10 and an owner at 100 that is scrolled by 30, the control lands at 80.
void XControl::UpdateAbsPosition(XControl* control)
{
    if (control == nullptr)
        return;
    if (XControl* up = control->owner) {
        control->abs_left = control->left + up->abs_left - up->scroll_offset_x;
        control->abs_top = control->top + up->abs_top - up->scroll_offset_y;
    } else {
        control->abs_left = control->left;
        control->abs_top = control->top;
    }
    NoteHitChange(control);
    control->PlaceSurface();
}

void XControl::PlaceSurface()
{
    if (this->canvas == nullptr)
        return;
    this->canvas->SetLeft(this->abs_left);
    this->canvas->SetTop(this->abs_top);
}

// Lays the control out before its children, which align to its width and height, and dispatches
// ev_layout once both are done.
void XControl::UpdateLayout()
{
    // A frame of type xct_wintrack is not aligned from here: the control inside it moves it
    // through AlignTarget.
    if (this->type_code != xct_wintrack)
        this->ApplyAlignAndAnchors();
    int t = this->type_code;
    if (t == xct_panel || t == xct_form || t == xct_groupbox || t == xct_radiogroup) {
        // The children are collected before the walk, because a child's layout dispatches an event
        // whose handler may delete controls. That can include this one, hence the second test
        // after the loop.
        std::map<int, XControl*> children;
        CollectChildren(this, children);
        for (auto& [key, child] : children)
            if (IsLive(child))
                child->UpdateLayout();
        if (!IsLive(this))
            return;
    }
    this->Dispatch(ev_layout);
}

// Sets each value to what it already is, for the placing the setters do. Align goes first, so the
// anchors start from the aligned place.
void XControl::ApplyAlignAndAnchors()
{
    this->SetAlign(this->align);
    this->SetAnchorLeft(this->anchor_left != 0);
    this->SetAnchorTop(this->anchor_top != 0);
    this->SetAnchorRight(this->anchor_right != 0);
    this->SetAnchorBottom(this->anchor_bottom != 0);
}

XControl* XControl::AlignTarget()
{
    if (this->owner != nullptr && this->owner->type_code == xct_wintrack)
        return this->owner;
    return this;
}

void XControl::SetAlign(int a)
{
    // Stored before the early returns, so a control without a parent keeps its align and a later
    // UpdateLayout can apply it.
    this->align = a;
    if (a == xaNone)
        return;
    XControl* target = this->AlignTarget();
    XControl* parent = target->owner;
    if (parent == nullptr)
        return;
    XControl* form = this->GetOwnerForm();
    // For form style 3 the top 25 units are kept free. In a parent 400 high ph is 375, and a
    // bottom-aligned target 50 high gets top 375 - 50 + 25 = 350 and so ends at 400.
    int tb = Upward().FormStyle(form) == 3 ? 25 : 0;
    int pw = parent->width;
    int ph = parent->height - tb;
    bool mark = !target->IsChanged();
    if (mark)
        target->MarkChanged(false);
    bool placed = true;
    {
        // ResizeStep refuses any change while the size is locked, so the lock is lifted for the
        // placing.
        SizeUnlock unlock(target);
        int w = target->width;
        int h = target->height;
        switch (a) {
        case xaTop: target->SetTop(tb), target->SetLeft(0), target->SetWidth(pw); break;
        case xaBottom: target->SetTop(ph - h + tb), target->SetLeft(0), target->SetWidth(pw); break;
        case xaLeft: target->SetTop(tb), target->SetLeft(0), target->SetHeight(ph); break;
        case xaRight: target->SetTop(tb), target->SetLeft(pw - w), target->SetHeight(ph); break;
        case xaClient: target->SetTop(tb), target->SetLeft(0), target->SetWidth(pw), target->SetHeight(ph); break;
        case xaHorCenter: target->SetLeft((pw - w) / 2); break;
        case xaVertCenter: target->SetTop((ph - h + tb) / 2); break;
        case xaHorVertCenter: target->SetLeft((pw - w) / 2), target->SetTop((ph - h + tb) / 2); break;
        default: placed = false; break;
        }
    }
    if (placed && target != this && target->type_code == xct_wintrack) {
        if (XControl* tracked = Upward().TrackedControl(target)) {
            tracked->MarkChanged(false);
            SizeUnlock unlock(tracked);
            tracked->SetWidth(target->width);
            tracked->SetHeight(target->height);
            tracked->Update();
            target->Paint();
            if (tracked->align != a)
                target->SetAlign(tracked->align);
        }
    }
    if (mark)
        target->Update();
}

// Looks for the resized control among the target's owners, starting above the target, so a control
// does not react to its own resize through its anchors.
bool XControl::ResizeIsOver(const XControl* target) const
{
    if (resized_control == nullptr)
        return false;
    for (const XControl* up = target->owner; up != nullptr; up = up->owner)
        if (up == resized_control)
            return true;
    return false;
}

// The anchors: left and top react to the owner's resize when off (the
// target moves by the delta), right and bottom when on (it grows by it).
void XControl::ApplyAnchor(AnchorEdge edge, bool flag)
{
    const bool horizontal = edge == AnchorEdge::left || edge == AnchorEdge::right;
    const bool sizes = edge == AnchorEdge::right || edge == AnchorEdge::bottom;
    std::uint8_t XControl::*field = AnchorField(edge);
    this->*field = flag ? 1 : 0;
    if (flag != sizes)
        return;
    XControl* target = this->AlignTarget();
    if (this->ResizeIsOver(target)) {
        // With a width delta of 60 and the right anchor on, a width of 80 becomes 140; with the
        // left anchor off, a left of 10 becomes 70.
        int now = sizes ? (horizontal ? target->width : target->height) : (horizontal ? target->left : target->top);
        SizeUnlock unlock(target);
        target->PlaceEdge(edge, now + (horizontal ? width_delta : height_delta));
    }
    if (target == this || target->type_code != xct_wintrack)
        return;
    // A framed control stays at the frame's corner with the frame's size,
    // and the frame keeps the control's flag. The frame has followed the
    // resize already: its flag is stored without a second move.
    XControl* tracked = Upward().TrackedControl(target);
    if (tracked == nullptr)
        return;
    // Resizing the tracked control overwrites the shared resize state, which the running layout
    // may still read. The keeper puts it back on return.
    ResizeKeeper keep;
    tracked->MarkChanged(false);
    {
        SizeUnlock unlock(tracked);
        tracked->PlaceEdge(edge, sizes ? (horizontal ? target->width : target->height) : 0);
    }
    tracked->Update();
    target->Paint();
    target->*field = tracked->*field;
}

// Left, top, width or height := v, by the edge an anchor acts on.
void XControl::PlaceEdge(AnchorEdge edge, int v)
{
    // Right and bottom stand for width and height here. The setters apply the bounds, so the
    // result may differ from v.
    switch (edge) {
    case AnchorEdge::left: this->SetLeft(v); break;
    case AnchorEdge::top: this->SetTop(v); break;
    case AnchorEdge::right: this->SetWidth(v); break;
    case AnchorEdge::bottom: this->SetHeight(v); break;
    }
}

std::uint8_t XControl::*XControl::AnchorField(AnchorEdge edge)
{
    switch (edge) {
    case AnchorEdge::left: return &XControl::anchor_left;
    case AnchorEdge::top: return &XControl::anchor_top;
    case AnchorEdge::right: return &XControl::anchor_right;
    case AnchorEdge::bottom: break;
    }
    return &XControl::anchor_bottom;
}

// Setting the flag it already has is not idle: during an owner's resize, that is how
// ApplyAlignAndAnchors moves the control along.
void XControl::SetAnchorLeft(bool flag)
{
    this->ApplyAnchor(AnchorEdge::left, flag);
}

void XControl::SetAnchorTop(bool flag)
{
    this->ApplyAnchor(AnchorEdge::top, flag);
}

void XControl::SetAnchorRight(bool flag)
{
    this->ApplyAnchor(AnchorEdge::right, flag);
}

void XControl::SetAnchorBottom(bool flag)
{
    this->ApplyAnchor(AnchorEdge::bottom, flag);
}

XControl::ResizeKeeper::ResizeKeeper() : control(resized_control), width(width_delta), height(height_delta) {}

XControl::ResizeKeeper::~ResizeKeeper()
{
    // The control may have been deleted meanwhile. Null then makes ResizeIsOver answer false, so
    // no anchor follows a dead control.
    resized_control = IsLive(this->control) ? this->control : nullptr;
    width_delta = this->width;
    height_delta = this->height;
}

// Brings each child to its owner's size, as far as the child's bounds allow. A side that already
// matches is skipped, which saves a paint.
void XControl::FitChildrenToOwner(XControl* container)
{
    for (XControl* child : Children(container)) {
        XControl* up = child->owner;
        if (up == nullptr)
            continue;
        if (up->width != child->width) {
            SizeUnlock unlock(child);
            child->SetWidth(up->width);
            child->Paint();
        }
        if (up->height != child->height) {
            SizeUnlock unlock(child);
            child->SetHeight(up->height);
            child->Paint();
        }
    }
}

void XControl::DispatchDrag(int dx, int dy)
{
    std::map<std::string, XControl*>* table = XTrackingHandle::Table();
    if (table == nullptr)
        return;
    // A snapshot: OnChange handlers may register or unregister drags.
    std::map<std::string, XControl*> entries = *table;
    for (auto& [key, control] : entries) {
        if (!IsLive(control))
            break;
        XTrackingHandle* handle = control->tracking_handle;
        if (handle == nullptr)
            continue;
        int mode = handle->GetMode();
        if (mode == drag_move) {
            if (control == Upward().Desktop() || control == GetRootControl())
                continue;
            control->SetLeft(control->left + dx);
            control->SetTop(control->top + dy);
            control->OnChange();
            continue;
        }
        {
            // This scope closes before FitChildrenToOwner and OnChange, so the handler already
            // sees the lock restored.
            SizeUnlock unlock(control);
            if (mode == drag_width || mode == drag_both)
                control->SetWidth(control->width + dx);
            if (mode == drag_height || mode == drag_both)
                control->SetHeight(control->height + dy);
        }
        FitChildrenToOwner(control);
        control->OnChange();
    }
}
