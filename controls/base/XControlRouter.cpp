// The input router: once per frame it turns the pointer, the button flags
// and the key table into control events. Every event call is followed by
// a stop check: when a handler reset the input state (a screen switch),
// the hovered control is null and the frame's routing ends at once.
#include "controls/base/XControl.h"

#include "controls/base/Composition.h"
#include "controls/base/ControlLinks.h"
#include "controls/base/EventHandler.h"
#include "controls/base/MouseCursor.h"
#include "controls/base/MouseEvents.h"
#include "controls/base/XControlNode.h"
#include "controls/base/XControlTree.h"
#include "controls/base/XKeyListenerHandle.h"
#include "controls/base/XTrackingHandle.h"
#include "platform/AnimationLibrary.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XKeyboardState.h"
#include "platform/XTimerManager.h"

#include <memory>
#include <vector>

namespace {

enum CursorKind { cursor_normal = 0, cursor_active = 1, cursor_pushed = 2 };

// Binds a data-only handler carrying the record to the kind, replacing the
// one bound last for the same group of events. The handler owns the
// record, so a handler that reads it later (outside this routing call)
// never reads a freed one.
void BindRecord(XControl* control, int kind, std::unique_ptr<XObject> record, EventHandler*& last)
{
    auto* handler = new EventHandler(record.release(), true);
    control->SetEventHandler(kind, handler, last);
    last = handler;
}

} // namespace

void XControl::SetCursorAnimation(int which)
{
    auto* cursor = dynamic_cast<MouseCursor*>(ControlLinks::MouseCursor());
    if (cursor != nullptr && !cursor_names[which].empty())
        cursor->SetPicture(cursor_names[which], 1);
}

void XControl::RouteInput(int x, int y)
{
    if (!route_started) {
        route_started = true;
        route_last_x = x;
        route_last_y = y;
    }
    bool moved = x != route_last_x || y != route_last_y;
    // A press also looks again: the controls under a resting cursor may
    // have changed since the last look (a new screen sliding into place).
    bool pressed = left_down != 0 || right_down != 0;
    if (moved || hit_test_pending != 0 || pressed) {
        if (moved && cursor_shown == 0 && mouse_in_window != 0) {
            if (XControl* cursor = ControlLinks::MouseCursor())
                cursor->SetVisible(true);
            cursor_shown = 1;
        }
        // A press goes to the control where the button went down: a quick
        // pointer has taken the cursor on since. The cursor's own control
        // is looked up on the next frame.
        bool at_press = pressed && button_point_set != 0 && (button_x != x || button_y != y);
        if (captured == 0) {
            if (GetRootControl() == nullptr)
                return;
            hovered_control = at_press ? HitTest(button_x, button_y) : HitTest(x, y);
        }
        hit_test_pending = at_press ? 1 : 0;
    }
    DispatchInput(x, y);
    route_last_x = x;
    route_last_y = y;
}

void XControl::ScreenChangePass()
{
    SetCursorAnimation(cursor_normal);
    AnimationLibrary::StartTicking();
    hit_test_pending = 1;
    FindFirstTabStop();
    SelectKeyboardControl(tab_candidate);
    FindLastTabOrder();
    screen_changed = 0;
    if (XControl* k = keyboard_control) {
        k->SetSelected(true);
        active_control = hovered_control = highlighted_control = k;
        k->OnMouseEnter();
        if (Stopped())
            return;
        k->OnEnter();
        if (Stopped())
            return;
    }
    hit_test_pending = 1;
    if (XControl* k = keyboard_control; k != nullptr && k->IsEnabled())
        k->OnMouseOver();
}

void XControl::UpdateCursorPicture(XControl* h)
{
    if (!h->IsSelectable())
        SetCursorAnimation(cursor_normal);
    else if (h->IsPushed())
        SetCursorAnimation(cursor_pushed);
    else if (h->IsSelected())
        SetCursorAnimation(cursor_active);
}

void XControl::DispatchInput(int x, int y)
{
    if (!dispatch_started) {
        dispatch_started = true;
        dispatch_last_x = x;
        dispatch_last_y = y;
    }
    if (remembered_control == nullptr)
        remembered_control = hovered_control;
    if (repaint_remembered != 0 && remembered_control != nullptr) {
        repaint_remembered = 0;
        remembered_control->Paint();
    }
    XControl* h = hovered_control;
    if (screen_changed != 0) {
        ScreenChangePass();
        if (!IsLive(h))
            h = nullptr;
    }
    XControl* k0 = keyboard_control;
    if (h != nullptr) {
        UpdateCursorPicture(h);
        if (h->IsEnabled()) {
            RouteEnabled(h, x, y);
            if (Stopped())
                return;
        } else {
            RouteDisabled(h);
        }
        if (!RouteKeys(k0))
            return;
    }
    int dx = x - dispatch_last_x;
    int dy = y - dispatch_last_y;
    if (dx != 0 || dy != 0)
        DispatchDrag(dx, dy);
    remembered_control = h == nullptr ? nullptr : keyboard_control;
    dispatch_last_x = x;
    dispatch_last_y = y;
}

void XControl::RouteEnabled(XControl* h, int x, int y)
{
    h->OnMouseOver();
    if (Stopped() || !IsLive(h))
        return;
    if (highlighted_control != hovered_control && hint_control != nullptr)
        hint_control->SetVisible(false);

    XControl* lit = highlighted_control;
    if (cursor_shown != 0 && held_last_frame == 0 && h != lit) {
        if (h->IsSelectable() && lit != nullptr && lit->IsSelectable()) {
            lit->SetSelected(false);
            lit->OnMouseLeave();
            if (Stopped() || !IsLive(h))
                return;
        }
        if (h->IsTabStop()) {
            ChangeKeyboardControl(h);
            if (Stopped() || !IsLive(h))
                return;
        }
        if (h->IsSelectable()) {
            h->SetSelected(true);
            h->OnMouseEnter();
            if (Stopped() || !IsLive(h))
                return;
            highlighted_control = h;
        }
    }

    if (x != dispatch_last_x || y != dispatch_last_y) {
        if (hint_control != nullptr) {
            ControlLinks& links = ControlLinks::Get();
            if (h->IsHintEnabled()) {
                if (links.hint_set_caption)
                    links.hint_set_caption(hint_control, h->GetHint());
                if (!XTimerManager::RestartByTarget(hint_control)) {
                    int id = XTimerManager::StartTimer(hint_control, 1000, false, false, false);
                    if (links.hint_set_timer_id)
                        links.hint_set_timer_id(hint_control, id);
                }
            } else if (links.hint_set_caption) {
                links.hint_set_caption(hint_control, "");
            }
        }
        BindRecord(h, ev_mouse_move,
                   std::make_unique<XMouseEventEx>(h, x, y, x - dispatch_last_x, y - dispatch_last_y),
                   last_move_record);
        h->OnMouseMove();
        if (Stopped() || !IsLive(h))
            return;
    }

    bool press = left_down != 0 || right_down != 0;
    bool repeat = !press && left_held != 0 && h->events.FirstHandlerRepeats(ev_mouse_down);
    // Presses and releases carry their own message's position.
    const int bx = button_point_set != 0 ? button_x : x;
    const int by = button_point_set != 0 ? button_y : y;
    if (press || repeat) {
        BindRecord(h, ev_mouse_down, std::make_unique<XMouseEvent>(h, press ? bx : x, press ? by : y),
                   last_button_record);
        if (repeat)
            SetCursorAnimation(cursor_pushed);
        h->SetPushed(true);
        last_clicked_control = nullptr;
        pressed_control = h;
        h->OnMouseDown();
        if (press) {
            held_last_frame = 1;
            left_up = right_up = 0;
        }
        if (Stopped() || !IsLive(h))
            return;
        if (press) {
            left_down = right_down = 0;
            button_point_set = 0;
        }
    }

    if (left_up != 0 || right_up != 0) {
        if (left_up != 0) {
            left_held = 0;
            if (right_up != 0)
                right_held = 0;
        } else {
            right_held = 0;
        }
        if (XControl* p = pressed_control) {
            ControlLinks::SetTitleDragging(false);
            UnregisterMouseTrackingOf(p);
            BindRecord(p, ev_mouse_up, std::make_unique<XMouseEvent>(p, bx, by), last_button_record);
            SetCursorAnimation(cursor_active);
            p->SetMouseReleased(true);
            p->OnMouseUp();
            if (Stopped())
                return;
            if (IsLive(p) && p != last_clicked_control) {
                last_clicked_control = p;
                p->OnClick();
                if (Stopped())
                    return;
            }
            if (IsLive(p))
                p->SetPushed(false);
            repaint_remembered = 1;
        }
        left_up = right_up = 0;
        button_point_set = 0;
    }
    held_last_frame = left_held;
}

void XControl::RouteDisabled(XControl* h)
{
    XControl* form = ControlLinks::ActiveForm();
    if (title_flash != 0)
        title_flash_countdown -= 20;
    if (title_flash_countdown <= 0) {
        if (!ControlLinks::IsTitleBarActive(form))
            ControlLinks::ShowTitleBar(form, true);
        title_flash_countdown = 100;
        title_flash = 0;
    }
    if ((left_down != 0 || right_down != 0) && point_in_hit_area == 0) {
        if (ControlLinks::IsTitleBarActive(form))
            ControlLinks::ShowTitleBar(form, false);
        title_flash = 1;
    }
    left_down = left_up = right_down = right_up = 0;
    left_held = right_held = 0;
    button_point_set = 0;
    if (h->type_code == xct_hint)
        h->OnMouseEnter();
}

bool XControl::RouteKeys(XControl* k0)
{
    // The router may run again in the same frame (a piece's move ends in
    // the timers' step): the keys of one poll go out once.
    const std::uint64_t poll = XDirectInputKeyboard::PollCount();
    if (poll == keys_routed_poll)
        return true;
    keys_routed_poll = poll;
    bool seen = false;
    bool released = false;
    {
        // Made only when a key is down: most frames have none.
        std::unique_ptr<XKeyboardState> held;
        if (XDirectInputKeyboard::IsAnyKeyDown()) {
            held = std::make_unique<XKeyboardState>(hovered_control);
            for (int code = 0; code < 256; ++code)
                if (XDirectInputKeyboard::IsKeyDown(code))
                    held->SetKeyState(code, 0);
        }
        if (held) {
            seen = true;
            if (k0 != nullptr && IsLive(k0))
                BindRecord(k0, ev_key_down, std::move(held), last_key_record);
            last_clicked_control = nullptr;
            if (k0 != nullptr && IsLive(k0)) {
                k0->SetPushed(true);
                if (!k0->IsKeyListener()) {
                    k0->OnKeyDown();
                    if (Stopped())
                        return false;
                }
            }
        }
    }
    if (keyboard_control != nullptr) {
        std::unique_ptr<XKeyboardState> up;
        if (XDirectInputKeyboard::IsAnyKeyClicked()) {
            up = std::make_unique<XKeyboardState>(hovered_control);
            for (int code = 0; code < 256; ++code)
                if (XDirectInputKeyboard::IsKeyClicked(code))
                    up->SetKeyState(code, 1);
        }
        if (up) {
            seen = true;
            released = true;
            // Read before the record goes to the control's table.
            bool enter = up->GetKeyState(key_enter) == 1 || up->GetKeyState(key_pad_enter) == 1;
            if (XControl* k2 = keyboard_control) {
                BindRecord(k2, ev_key_up, std::move(up), last_key_record);
                k2->SetPushed(false);
                if (!k2->IsKeyListener()) {
                    k2->OnKeyUp();
                    if (Stopped())
                        return false;
                }
            }
            XControl* k = keyboard_control;
            if (enter && k != nullptr && k != last_clicked_control) {
                last_clicked_control = k;
                k->OnClick();
                if (Stopped())
                    return false;
            }
        }
    }
    if (seen)
        NotifyKeyListeners(!released);
    return true;
}

bool XControl::RegisterMouseTracking(const std::string& x_name, XControl* control)
{
    std::map<std::string, XControl*>* table = XTrackingHandle::Table();
    if (table == nullptr)
        return true;
    tracking_active = 1;
    captured = 1;
    table->erase(x_name);
    if (control == nullptr)
        return false;
    return table->emplace(x_name, control).second;
}

bool XControl::UnregisterMouseTracking(const std::string& x_name)
{
    std::map<std::string, XControl*>* table = XTrackingHandle::Table();
    if (table == nullptr || table->erase(x_name) == 0)
        return false;
    tracking_active = 0;
    captured = 0;
    return true;
}

bool XControl::UnregisterMouseTrackingOf(XControl* control)
{
    std::map<std::string, XControl*>* table = XTrackingHandle::Table();
    if (table == nullptr)
        return true;
    captured = tracking_active;
    for (auto it = table->begin(); it != table->end(); ++it) {
        if (it->second == control) {
            table->erase(it);
            tracking_active = 0;
            captured = 0;
            break;
        }
    }
    return true;
}

bool XControl::RegisterKeyListener(const std::string& x_name, XControl* control)
{
    std::map<std::string, XControl*>* table = XKeyListenerHandle::Table();
    if (table == nullptr)
        return true;
    table->erase(x_name);
    if (control == nullptr)
        return false;
    control->key_listener = 1;
    return table->emplace(x_name, control).second;
}

bool XControl::UnregisterKeyListener(XControl* control)
{
    std::map<std::string, XControl*>* table = XKeyListenerHandle::Table();
    if (table == nullptr || control == nullptr)
        return true;
    control->key_listener = 0;
    for (auto it = table->begin(); it != table->end(); ++it) {
        if (it->second == control) {
            table->erase(it);
            break;
        }
    }
    return true;
}

void XControl::NotifyKeyListeners(bool held)
{
    std::map<std::string, XControl*>* table = XKeyListenerHandle::Table();
    if (table == nullptr)
        return;
    std::map<std::string, XControl*> listeners = *table;
    for (auto& [key, control] : listeners) {
        if (!IsLive(control) || control->key_listener_handle == nullptr)
            continue;
        if (held)
            control->OnKeyDown();
        else
            control->OnKeyUp();
    }
}

void XControl::CollectRepaintNode(std::multimap<int, XControl*>* list, XControlNode* node)
{
    XControl* control = node->GetControl();
    auto check = [&]() {
        if (control != nullptr && control->dirty != 0) {
            if (list != nullptr)
                list->emplace(control->tree_depth, control);
            control->dirty = 0;
        }
    };
    for (XControlNode* child : node->ChildNodes()) {
        check();
        CollectRepaintNode(list, child);
    }
    check();
}

void XControl::CollectRepaintList(std::multimap<int, XControl*>* list, XControlNode* start)
{
    if (start == nullptr) {
        if (search_from_root == 0 || tree == nullptr)
            return;
        start = tree->GetRoot();
        search_from_root = 0;
        // A walk from the root clears every mark: without a new one there
        // is nothing to find.
        if (marks_pending == 0)
            return;
        marks_pending = 0;
    }
    if (start != nullptr)
        CollectRepaintNode(list, start);
}

void XControl::MarkAllForRepaint()
{
    Composition::ComposeAllWholeNext();
    if (tree == nullptr || tree->GetRoot() == nullptr)
        return;
    std::vector<XControlNode*> nodes{tree->GetRoot()};
    while (!nodes.empty()) {
        XControlNode* node = nodes.back();
        nodes.pop_back();
        if (XControl* control = node->GetControl())
            control->dirty = 1;
        marks_pending = 1;
        for (XControlNode* child : node->ChildNodes())
            nodes.push_back(child);
    }
}

void XControl::TakeMarkedChildrenFirst(XControlNode* node, std::vector<XControl*>& order)
{
    for (XControlNode* child : node->ChildNodes()) {
        // Every mark also marks the owners above it: a subtree whose top
        // is neither marked nor above a mark holds none.
        const XControl* below = child->GetControl();
        if (below != nullptr && below->dirty == 0 && below->marked_below == 0)
            continue;
        TakeMarkedChildrenFirst(child, order);
    }
    if (XControl* control = node->GetControl(); control != nullptr) {
        control->marked_below = 0;
        if (control->dirty != 0) {
            order.push_back(control);
            control->dirty = 0;
        }
    }
}

bool XControl::PaintMarkedControls()
{
    // A walk from the root clears every mark: without a new one there is
    // nothing to find.
    if (tree == nullptr || tree->GetRoot() == nullptr || marks_pending == 0)
        return false;
    marks_pending = 0;
    // Children are painted before their owners: an owner composes its
    // children's canvases as they are when it paints, and a mark made
    // while rendering does not reach it again.
    std::vector<XControl*> order;
    TakeMarkedChildrenFirst(tree->GetRoot(), order);
    if (order.empty())
        return false;
    // Painting may destroy controls (a paint handler), so each entry is
    // checked before use.
    for (XControl* control : order) {
        if (!IsLive(control))
            continue;
        control->SetRedrawParent(false);
        control->Paint();
    }
    return true;
}
