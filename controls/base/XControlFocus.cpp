// Visibility, hit testing, the tab order and keyboard focus, and the
// class-wide input state with its reset.
#include "controls/base/XControl.h"

#include "controls/base/XControlNode.h"
#include "controls/base/XControlTree.h"
#include "platform/AnimationLibrary.h"
#include "platform/UpwardCalls.h"
#include "platform/XCanvas.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XEnvironment.h"
#include "platform/XTimerManager.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

// Pre-order over the whole tree from the root; `visit` returns false to
// skip the control's subtree.
void VisitTree(XControl* control, const std::function<bool(XControl*)>& visit)
{
    for (XControl* child : XControl::Children(control)) {
        if (!visit(child))
            continue;
        if (child->GetTreeNode() != nullptr && child->GetTreeNode()->HasChildren())
            VisitTree(child, visit);
    }
}

void VisitFromRoot(const std::function<bool(XControl*)>& visit)
{
    XControl* root = XControl::GetRootControl();
    if (root == nullptr)
        return;
    if (visit(root))
        VisitTree(root, visit);
}

// The owner form of the controls met in one walk: each owner chain is
// climbed once, however deep the tree.
class OwnerForms {
public:
    XControl* Of(const XControl* control)
    {
        // `known` maps a control to the first form at or above it.
        XControl* form = nullptr;
        std::vector<XControl*> climbed;
        for (XControl* up = control->GetOwner(); up != nullptr; up = up->GetOwner()) {
            if (up->GetType() == xct_form) {
                form = up;
                break;
            }
            if (auto it = this->known.find(up); it != this->known.end()) {
                form = it->second;
                break;
            }
            climbed.push_back(up);
        }
        for (XControl* up : climbed)
            this->known.emplace(up, form);
        return form;
    }

private:
    std::unordered_map<const XControl*, XControl*> known;
};

bool IsTabCandidate(XControl* control, OwnerForms& forms)
{
    return control->GetTabOrder() >= 0 && control->IsTabStop() && control->IsVisible() && control->IsEnabled() &&
           forms.Of(control) == Upward().ActiveForm();
}

} // namespace

void XControl::SetVisible(bool value)
{
    std::uint8_t v = value ? 1 : 0;
    if (v == this->visible)
        return;
    if (this->visibility_events != 0) {
        if (v == 0)
            this->OnHide();
        else
            this->OnShow();
        // A handler may have destroyed the control.
        if (!IsLive(this))
            return;
    }
    this->visible = v;
    NoteHitChange(this);
    if (v == 0)
        this->screen_layer = 0;
    // The owner composes its visible children: it shows the change once
    // it repaints.
    if (this->owner != nullptr)
        this->owner->Invalidate(true);
}

void XControl::SyncChildVisibility(XControl* container)
{
    for (XControl* child : Children(container))
        if (child->owner != nullptr)
            child->SetVisible(child->owner->IsVisible());
}

bool XControl::ContainsPoint(int x, int y, XControl* control)
{
    if (control == nullptr)
        return false;
    return ContainsPointScrolled(x, y, control, GetAncestorScrollX(control), GetAncestorScrollY(control));
}

// Inlined: the hit test asks it of every child of a large board.
[[gnu::always_inline]] inline bool XControl::ClipHolds(int x, int y, const XControl* control, int ancestor_x,
                                                       int ancestor_y)
{
    int l = control->abs_left - control->accumulated_scroll_x - ancestor_x;
    int t = control->abs_top - control->accumulated_scroll_y - ancestor_y;
    int w = control->width;
    int h = control->height;
    if (control->whole_clip == 0) {
        l += control->clip_left;
        t += control->clip_top;
        w = control->clip_width;
        h = control->clip_height;
    }
    return x >= l && x <= l + w && y >= t && y <= t + h;
}

bool XControl::HitAreaHolds(int x, int y)
{
    XControl* area = router.hit_area_control;
    if (area == nullptr)
        return true;
    bool inside = area->abs_left <= x && x <= area->abs_left + area->width && area->abs_top <= y &&
                  y <= area->abs_top + area->height;
    router.point_in_hit_area = inside;
    return inside;
}

bool XControl::ContainsPointScrolled(int x, int y, XControl* control, int ancestor_x, int ancestor_y)
{
    return x >= 0 && y >= 0 && control->IsVisible() && ClipHolds(x, y, control, ancestor_x, ancestor_y) &&
           HitAreaHolds(x, y);
}

// Pre-order from the root: the first control of the highest z-order that
// contains the point; a hidden or not hit-testable control hides its
// subtree. Asked again at the same point while only controls without
// children changed (a frame in which many pieces end their moves asks
// once per piece), the answer is the last one unless one of those
// controls now beats it; anything else walks the whole tree.
XControl* XControl::HitTest(int x, int y)
{
    XControl* root = GetRootControl();
    if (root == nullptr) {
        router.best_z_order = 0;
        ForgetHitMemo();
        return nullptr;
    }
    HitMemo& memo = hit_memo;
    const bool again = memo.valid && memo.root == root && memo.x == x && memo.y == y;
    XControl* result = again ? RecheckHitTest(x, y) : WalkHitTest(root, x, y);
    memo.valid = true;
    memo.root = root;
    memo.x = x;
    memo.y = y;
    memo.result = result;
    memo.best_z_order = router.best_z_order;
    memo.changed.clear();
    return result;
}

void XControl::ForgetHitMemo()
{
    hit_memo.valid = false;
    hit_memo.result = nullptr;
    hit_memo.changed.clear();
}

void XControl::KeepHitChange(XControl* control)
{
    // Outside the tree a control is never hit; attaching it forgets the memo.
    if (control == nullptr || control->tree_node == nullptr)
        return;
    // The answer itself, the hit area and a container (its children's
    // visibility and scroll sums hang on it) are asked of the whole tree.
    if (control == hit_memo.result || control == router.hit_area_control || control->tree_node->HasChildren()) {
        ForgetHitMemo();
        return;
    }
    std::vector<XControl*>& changed = hit_memo.changed;
    if (std::find(changed.begin(), changed.end(), control) != changed.end())
        return;
    if (changed.size() >= HitMemo::max_changed) {
        ForgetHitMemo();
        return;
    }
    changed.push_back(control);
}

// Nothing here changes the tree, so the walk reads the children in place
// and carries the owners' scroll sums down. A control without children
// matters only with a z-order above the best so far and with the point in
// its rectangle, so those are asked first.
XControl* XControl::WalkHitTest(XControl* root, int x, int y)
{
    router.best_z_order = 0;
    XControl* result = root;
    auto take = [&result](XControl* control) {
        result = control;
        router.best_z_order = control->z_order;
    };
    auto consider = [&](XControl* control, int ancestor_x, int ancestor_y) {
        if (!control->IsVisible() || control->hit_testable == 0)
            return false;
        if (control->z_order > router.best_z_order && ContainsPointScrolled(x, y, control, ancestor_x, ancestor_y))
            take(control);
        return true;
    };
    auto walk = [&](auto& self, XControl* parent, int ancestor_x, int ancestor_y) -> void {
        const int below_x = ancestor_x + parent->accumulated_scroll_x;
        const int below_y = ancestor_y + parent->accumulated_scroll_y;
        parent->tree_node->ReadChildControls([&](XControl* child) {
            const bool direct = child->owner == parent;
            const int child_x = direct ? below_x : GetAncestorScrollX(child);
            const int child_y = direct ? below_y : GetAncestorScrollY(child);
            if (child->tree_node == nullptr || !child->tree_node->HasChildren()) {
                if (child->z_order > router.best_z_order && x >= 0 && y >= 0 &&
                    ClipHolds(x, y, child, child_x, child_y) && child->IsVisible() && child->hit_testable != 0 &&
                    HitAreaHolds(x, y))
                    take(child);
                return;
            }
            if (consider(child, child_x, child_y))
                self(self, child, child_x, child_y);
        });
    };
    const int root_x = GetAncestorScrollX(root);
    const int root_y = GetAncestorScrollY(root);
    if (consider(root, root_x, root_y) && root->tree_node != nullptr && root->tree_node->HasChildren())
        walk(walk, root, root_x, root_y);
    return result;
}

// The controls that did not change keep their answers, so the winner is
// the last answer or a changed control that the walk would now take
// before it: a higher z-order, or the same one earlier in the walk.
XControl* XControl::RecheckHitTest(int x, int y)
{
    XControl* result = hit_memo.result;
    router.best_z_order = hit_memo.best_z_order;
    for (XControl* control : hit_memo.changed) {
        const int z = control->z_order;
        if (z <= 0 || z < router.best_z_order || !HitReachable(control))
            continue;
        if (z == router.best_z_order && !PrecedesInWalk(control, result))
            continue;
        if (ContainsPointScrolled(x, y, control, GetAncestorScrollX(control), GetAncestorScrollY(control))) {
            result = control;
            router.best_z_order = z;
        }
    }
    return result;
}

// Visible and hit-testable, and so is every control above it up to the root.
bool XControl::HitReachable(const XControl* control)
{
    const XControlNode* root = tree == nullptr ? nullptr : tree->GetRoot();
    for (const XControlNode* node = control->tree_node; node != nullptr; node = node->GetParent()) {
        XControl* up = node->GetControl();
        if (up == nullptr || !up->IsVisible() || up->hit_testable == 0)
            return false;
        if (node == root)
            return true;
    }
    return false;
}

// An owner comes before its children, siblings by their order in the
// owner's children.
bool XControl::PrecedesInWalk(const XControl* a, const XControl* b)
{
    std::vector<const XControlNode*> up_a;
    std::vector<const XControlNode*> up_b;
    for (const XControlNode* node = a->tree_node; node != nullptr; node = node->GetParent())
        up_a.push_back(node);
    for (const XControlNode* node = b->tree_node; node != nullptr; node = node->GetParent())
        up_b.push_back(node);
    auto ia = up_a.rbegin();
    auto ib = up_b.rbegin();
    if (ia == up_a.rend() || ib == up_b.rend() || *ia != *ib)
        return false;
    while (ia + 1 != up_a.rend() && ib + 1 != up_b.rend() && *(ia + 1) == *(ib + 1)) {
        ++ia;
        ++ib;
    }
    if (ia + 1 == up_a.rend())
        return ib + 1 != up_b.rend();
    if (ib + 1 == up_b.rend())
        return false;
    return (*ia)->IndexOf(*(ia + 1)) < (*ia)->IndexOf(*(ib + 1));
}

void XControl::FindFirstTabStop()
{
    router.tab_candidate = nullptr;
    OwnerForms forms;
    VisitFromRoot([&](XControl* control) {
        if (IsTabCandidate(control, forms) &&
            (router.tab_candidate == nullptr || control->tab_order < router.tab_candidate->tab_order))
            router.tab_candidate = control;
        return true;
    });
}

void XControl::FindNextTabStop(int t)
{
    XControl* best = nullptr;
    OwnerForms forms;
    VisitFromRoot([&](XControl* control) {
        if (IsTabCandidate(control, forms) && control->tab_order > t &&
            (best == nullptr || control->tab_order < best->tab_order))
            best = control;
        return true;
    });
    if (best != nullptr)
        router.tab_candidate = best;
}

void XControl::FindLastTabOrder()
{
    int last = -1;
    OwnerForms forms;
    VisitFromRoot([&](XControl* control) {
        if (IsTabCandidate(control, forms) && control->tab_order > 0 && control->tab_order > last)
            last = control->tab_order;
        return true;
    });
    if (last > 0)
        router.last_tab_order = last;
}

void XControl::SelectKeyboardControl(XControl* control)
{
    if (router.keyboard_control != nullptr && router.keyboard_control->IsSelected())
        router.keyboard_control->SetSelected(false);
    if (control != nullptr && !control->IsSelected() && control->IsOnActiveForm())
        control->SetSelected(true);
    router.keyboard_control = control;
}

void XControl::ChangeKeyboardControl(XControl* control)
{
    XControl* old = router.keyboard_control;
    SelectKeyboardControl(control);
    if (old != nullptr && old != control && IsLive(old))
        old->OnExit();
}

void XControl::SetTabStop(bool value)
{
    std::uint8_t v = value ? 1 : 0;
    if (v == this->tab_stop)
        return;
    this->tab_stop = v;
    if (v == 0)
        return;
    if (router.keyboard_control == nullptr) {
        SelectKeyboardControl(this);
        this->SetSelected(true);
    } else {
        router.keyboard_control->SetSelected(true);
    }
}

bool XControl::KeepsKeyboardControl()
{
    XControl* k = router.keyboard_control;
    OwnerForms forms;
    if (k == nullptr || !IsLive(k) || !IsTabCandidate(k, forms))
        return false;
    FindLastTabOrder();
    return true;
}

void XControl::FocusFirstTabStop()
{
    if (XControl* lit = router.highlighted_control) {
        lit->SetSelected(false);
        lit->SetPushed(false);
        lit->OnMouseLeave();
    }
    FindLastTabOrder();
    FindFirstTabStop();
    ChangeKeyboardControl(router.tab_candidate);
    if (XControl* k = router.keyboard_control) {
        k->SetSelected(true);
        router.active_control = k;
        k->OnEnter();
    }
}

XControl* XControl::GetOwnerForm() const
{
    for (XControl* up = this->owner; up != nullptr; up = up->owner)
        if (up->type_code == xct_form)
            return up;
    return nullptr;
}

bool XControl::IsOnActiveForm() const
{
    return GetOwnerForm() == Upward().ActiveForm();
}

void XControl::MoveFocusOnTab()
{
    // The keys let go are those of the record this key-up hands on: a
    // run of this poll's keys (a record of an earlier poll tells none).
    const auto* record = dynamic_cast<const XKeyboardState*>(this->GetEventHandler(ev_key_up));
    const bool current = record != nullptr && record->GetPoll() == XDirectInputKeyboard::PollCount();
    auto released = [record, current](int x_code) { return current && record->GetKeyState(x_code) == 1; };
    if (released(key_tab)) {
        int t = this->tab_order;
        router.search_from_root = true;
        if (XControl* k = router.keyboard_control) {
            k->SetSelected(false);
            k->OnExit();
        }
        if (t >= router.last_tab_order)
            FindFirstTabStop();
        else
            FindNextTabStop(t);
        SelectKeyboardControl(router.tab_candidate);
        bool ends = false;
        if (XControl* k = router.keyboard_control) {
            k->SetSelected(true);
            k->OnEnter();
        }
        XControl* k = router.keyboard_control;
        if (router.highlighted_control != nullptr && (k == nullptr || !k->IsSelectable())) {
            // the highlight stays where it is
        } else {
            if (XControl* lit = router.highlighted_control; lit != nullptr && lit->IsSelectable()) {
                lit->SetSelected(false);
                lit->OnMouseLeave();
                if (router.hovered_control == nullptr)
                    ends = true;
            }
            if (!ends && k != nullptr && k->IsSelectable()) {
                k->SetSelected(true);
                if (k != router.highlighted_control) {
                    k->OnMouseEnter();
                    if (router.hovered_control != nullptr)
                        router.highlighted_control = k;
                    else
                        ends = true;
                }
            }
        }
        if (ends)
            return;
        XDirectInputKeyboard::ClearKeys();
    }
    // Escape hides the active form, but never the desktop: hiding the root
    // would leave the pointer nothing to reach.
    XControl* form = Upward().ActiveForm();
    if (released(key_escape) && form != nullptr && form != Upward().Desktop() &&
        form != GetRootControl())
        Upward().HideForm(form);
}

void XControl::SetLeftButtonDown(bool value)
{
    router.left_down = value;
    if (value)
        router.left_held = true;
}

void XControl::SetRightButtonDown(bool value)
{
    router.right_down = value;
    if (value)
        router.right_held = true;
}

void XControl::SetButtonPoint(int x, int y)
{
    router.button_point_set = true;
    router.button_x = x;
    router.button_y = y;
}

void XControl::SetMouseCaptured(bool value)
{
    router.captured = value;
}

void XControl::SetMouseInWindow(bool value)
{
    if (value == router.mouse_in_window)
        return;
    router.mouse_in_window = value;
    if (router.cursor_shown != value) {
        if (XControl* cursor = XEnvironment::GetMouseCursor())
            cursor->SetVisible(value);
        router.cursor_shown = value;
    }
    if (!value && router.highlighted_control != nullptr)
        router.highlighted_control->OnPointerAway();
}

void XControl::SetNormalCursor(std::string x_name, int id)
{
    router.cursor_names[0] = std::move(x_name);
    router.cursor_ids[0] = id;
}

void XControl::SetActiveCursor(std::string x_name, int id)
{
    router.cursor_names[1] = std::move(x_name);
    router.cursor_ids[1] = id;
}

void XControl::SetPushedCursor(std::string x_name, int id)
{
    router.cursor_names[2] = std::move(x_name);
    router.cursor_ids[2] = id;
}

void XControl::ResetInputState()
{
    router.Reset();
    ForgetHitMemo();
    EventTable::SetContinue(false);
    XDirectInputKeyboard::ClearKeys();
    if (hint_control != nullptr)
        Upward().HintHide(hint_control);
    Upward().SetActiveForm(nullptr);
    XTimerManager::KillAll();
}

void XControl::ResetForScreenChange()
{
    ResetInputState();
    AnimationLibrary::ReleaseMarkedFrames();
    AnimationLibrary::DetachAll();
}
