// The input router: once per frame it turns the pointer, the button flags
// and the key table into control events. Every event call is followed by
// a stop check: when a handler reset the input state (a screen switch),
// the hovered control is null and the frame's routing ends at once.
#include "controls/base/XControl.h"

#include "controls/base/Composition.h"
#include "controls/base/EventHandler.h"
#include "controls/base/MouseCursor.h"
#include "controls/base/MouseEvents.h"
#include "controls/base/XControlNode.h"
#include "controls/base/XControlTree.h"
#include "controls/base/XKeyListenerHandle.h"
#include "controls/base/XTrackingHandle.h"
#include "platform/AnimationLibrary.h"
#include "platform/UpwardCalls.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XEnvironment.h"
#include "platform/XKeyboardState.h"
#include "platform/XTimerManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

enum CursorKind { cursor_normal = 0, cursor_active = 1, cursor_pushed = 2 };
bool IsOnHiddenForm(XControl* control)
{
    // A hidden form keeps its keyboard control.
    XControl* form = control->GetOwnerForm();
    return form != nullptr && !form->IsVisible();
}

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
    auto* cursor = dynamic_cast<MouseCursor*>(XEnvironment::GetMouseCursor());
    if (cursor != nullptr && !router.cursor_names[which].empty())
        cursor->SetPicture(router.cursor_names[which], 1);
}

void XControl::RouteInput(int x, int y)
{
    if (!router.route_started) {
        router.route_started = true;
        router.route_last_x = x;
        router.route_last_y = y;
    }
    bool moved = x != router.route_last_x || y != router.route_last_y;
    // A press also looks again: the controls under a resting cursor may
    // have changed since the last look (a new screen sliding into place).
    bool pressed = router.left_down || router.right_down;
    if (moved || router.hit_test_pending || pressed) {
        if (moved)
            ShowCursorForMouse();
        // A press goes to the control where the button went down: a quick
        // pointer has taken the cursor on since. The cursor's own control
        // is looked up on the next frame.
        bool at_press = pressed && router.button_point_set && (router.button_x != x || router.button_y != y);
        if (!IsMouseCaptured()) {
            if (GetRootControl() == nullptr)
                return;
            router.hovered_control = at_press ? HitTest(router.button_x, router.button_y) : HitTest(x, y);
        }
        router.hit_test_pending = at_press;
    }
    DispatchInput(x, y);
    router.route_last_x = x;
    router.route_last_y = y;
}

void XControl::ScreenChangePass()
{
    SetCursorAnimation(cursor_normal);
    AnimationLibrary::StartTicking();
    router.hit_test_pending = true;
    FindFirstTabStop();
    SelectKeyboardControl(router.tab_candidate);
    FindLastTabOrder();
    router.screen_changed = false;
    if (XControl* k = router.keyboard_control) {
        k->SetSelected(true);
        router.active_control = router.hovered_control = router.highlighted_control = k;
        k->OnMouseEnter();
        if (Stopped())
            return;
        k->OnEnter();
        if (Stopped())
            return;
    }
    router.hit_test_pending = true;
    if (XControl* k = router.keyboard_control; k != nullptr && k->IsEnabled())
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
    if (!router.dispatch_started) {
        router.dispatch_started = true;
        router.dispatch_last_x = x;
        router.dispatch_last_y = y;
    }
    if (router.remembered_control == nullptr)
        router.remembered_control = router.hovered_control;
    if (router.repaint_remembered && router.remembered_control != nullptr) {
        router.repaint_remembered = false;
        router.remembered_control->Paint();
    }
    XControl* h = router.hovered_control;
    if (router.screen_changed) {
        ScreenChangePass();
        if (!IsLive(h))
            h = nullptr;
    }
    if (h != nullptr && !RouteKeysBeforePointer())
        return;
    XControl* k0 = router.keyboard_control;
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
    int dx = x - router.dispatch_last_x;
    int dy = y - router.dispatch_last_y;
    if (dx != 0 || dy != 0)
        DispatchDrag(dx, dy);
    router.remembered_control = h == nullptr ? nullptr : router.keyboard_control;
    router.dispatch_last_x = x;
    router.dispatch_last_y = y;
}

void XControl::RouteEnabled(XControl* h, int x, int y)
{
    h->OnMouseOver();
    if (Stopped() || !IsLive(h))
        return;
    if (router.highlighted_control != router.hovered_control && hint_control != nullptr)
        hint_control->SetVisible(false);

    XControl* lit = router.highlighted_control;
    if (router.cursor_shown && !router.held_last_frame && h != lit) {
        if (h->IsSelectable() && lit != nullptr && lit->IsSelectable()) {
            lit->SetSelected(false);
            lit->OnMouseLeave();
            if (Stopped() || !IsLive(h))
                return;
        } else if (!h->IsSelectable() && lit != nullptr) {
            lit->OnPointerAway();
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
            router.highlighted_control = h;
        }
    }

    if (x != router.dispatch_last_x || y != router.dispatch_last_y) {
        if (hint_control != nullptr) {
            if (h->IsHintEnabled()) {
                Upward().HintSetCaption(hint_control, h->GetHint());
                if (!XTimerManager::RestartByTarget(hint_control)) {
                    int id = XTimerManager::StartTimer(hint_control, 1000, false, false, false);
                    Upward().HintSetTimerId(hint_control, id);
                }
            } else {
                Upward().HintSetCaption(hint_control, "");
            }
        }
        BindRecord(h, ev_mouse_move,
                   std::make_unique<XMouseEventEx>(h, x, y, x - router.dispatch_last_x, y - router.dispatch_last_y),
                   router.last_move_record);
        h->OnMouseMove();
        if (Stopped() || !IsLive(h))
            return;
    }

    bool press = router.left_down || router.right_down;
    bool repeat = !press && router.left_held && h->events.FirstHandlerRepeats(ev_mouse_down);
    // Presses and releases carry their own message's position.
    const int bx = router.button_point_set ? router.button_x : x;
    const int by = router.button_point_set ? router.button_y : y;
    if (press || repeat) {
        BindRecord(h, ev_mouse_down, std::make_unique<XMouseEvent>(h, press ? bx : x, press ? by : y),
                   router.last_button_record);
        if (repeat)
            SetCursorAnimation(cursor_pushed);
        h->SetPushed(true);
        router.last_clicked_control = nullptr;
        router.pressed_control = h;
        h->OnMouseDown();
        if (press) {
            router.held_last_frame = true;
            router.left_up = router.right_up = false;
        }
        if (Stopped() || !IsLive(h))
            return;
        if (press) {
            router.left_down = router.right_down = false;
            router.button_point_set = false;
        }
    }

    if (router.left_up || router.right_up) {
        if (router.left_up) {
            router.left_held = false;
            if (router.right_up)
                router.right_held = false;
        } else {
            router.right_held = false;
        }
        if (XControl* p = router.pressed_control) {
            Upward().SetTitleDragging(false);
            UnregisterMouseTrackingOf(p);
            BindRecord(p, ev_mouse_up, std::make_unique<XMouseEvent>(p, bx, by), router.last_button_record);
            SetCursorAnimation(cursor_active);
            p->SetMouseReleased(true);
            p->OnMouseUp();
            if (Stopped())
                return;
            if (IsLive(p) && p != router.last_clicked_control) {
                router.last_clicked_control = p;
                p->OnClick();
                if (Stopped())
                    return;
            }
            if (IsLive(p))
                p->SetPushed(false);
            router.repaint_remembered = true;
        }
        router.left_up = router.right_up = false;
        router.button_point_set = false;
    }
    router.held_last_frame = router.left_held;
}

void XControl::RouteDisabled(XControl* h)
{
    XControl* form = Upward().ActiveForm();
    if (router.title_flash)
        router.title_flash_countdown -= 20;
    if (router.title_flash_countdown <= 0) {
        if (!Upward().IsTitleBarActive(form))
            Upward().ShowTitleBar(form, true);
        router.title_flash_countdown = 100;
        router.title_flash = false;
    }
    if ((router.left_down || router.right_down) && !router.point_in_hit_area) {
        if (Upward().IsTitleBarActive(form))
            Upward().ShowTitleBar(form, false);
        router.title_flash = true;
    }
    router.left_down = router.left_up = router.right_down = router.right_up = false;
    router.left_held = router.right_held = false;
    router.button_point_set = false;
    // No hover change over a disabled control, but the pointer has left
    // the highlighted one.
    XControl* lit = router.highlighted_control;
    if (router.cursor_shown && !router.held_last_frame && lit != nullptr && lit != h)
        lit->OnPointerAway();
    if (h->type_code == xct_hint)
        h->OnMouseEnter();
}

void XControl::TakeKeyPoll()
{
    // The router may run again in the same frame (a piece's move ends in
    // the timers' step): the keys of one poll go out once.
    const std::uint64_t poll = XDirectInputKeyboard::PollCount();
    if (poll == router.keys_routed_poll)
        return;
    router.keys_routed_poll = poll;
    router.poll_strokes = XDirectInputKeyboard::Strokes();
    router.poll_keys_before = XDirectInputKeyboard::KeysBefore();
    router.poll_released = XDirectInputKeyboard::IsAnyKeyClicked();
    router.strokes_routed = 0;
    router.keys_done = false;
}

std::unique_ptr<XKeyboardState> XControl::KeyRecordOf(std::size_t begin, std::size_t end)
{
    auto record = std::make_unique<XKeyboardState>(router.hovered_control);
    record->SetStrokes(router.poll_strokes, begin, end);
    record->SetKeysBefore(router.poll_keys_before);
    record->SetPoll(router.keys_routed_poll);
    for (const KeyStroke& stroke : record->Run())
        if (stroke.kind == StrokeKind::release)
            record->SetKeyState(stroke.key_code, 1);
    return record;
}

// Releases that came before the pointer's first news of the poll go out
// before the pointer is routed: to the control that had the keys then,
// not to one the pointer reaches or clicks.
bool XControl::RouteKeysBeforePointer()
{
    TakeKeyPoll();
    if (router.keys_done || router.keyboard_control == nullptr)
        return true;
    const std::vector<KeyStroke>& strokes = router.poll_strokes;
    const auto pointer = std::find_if(strokes.begin() + static_cast<std::ptrdiff_t>(router.strokes_routed),
                                      strokes.end(),
                                      [](const KeyStroke& x_stroke) { return x_stroke.kind == StrokeKind::pointer; });
    if (pointer == strokes.end())
        return true;
    const auto end = static_cast<std::size_t>(pointer - strokes.begin());
    if (!RouteReleases(end)) {
        router.keys_done = true;
        return false;
    }
    return true;
}

bool XControl::RouteKeys(XControl* k0)
{
    TakeKeyPoll();
    if (router.keys_done)
        return true;
    router.keys_done = true;
    bool seen = false;
    bool released = false;
    {
        // Made only when a key is down: most frames have none.
        std::unique_ptr<XKeyboardState> held;
        if (XDirectInputKeyboard::IsAnyKeyDown()) {
            held = KeyRecordOf(0, 0);
            for (int code = 0; code < 256; ++code)
                if (XDirectInputKeyboard::IsKeyDown(code))
                    held->SetKeyState(code, 0);
        }
        if (held) {
            seen = true;
            if (k0 != nullptr && IsLive(k0))
                BindRecord(k0, ev_key_down, std::move(held), router.last_key_record);
            router.last_clicked_control = nullptr;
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
    if (router.keyboard_control != nullptr && router.poll_released) {
        seen = true;
        released = true;
        if (!RouteReleases(router.poll_strokes.size()))
            return false;
    }
    if (seen)
        NotifyKeyListeners(!released);
    return true;
}

// The poll's releases up to `end_at` go out in runs to the keyboard control,
// each run ending after a key that acts on the focus or the form (Tab,
// Enter, Escape): the keys after it reach the control focused then, and
// none reach a form it closed or a screen it leaves.
bool XControl::RouteReleases(std::size_t end_at)
{
    const std::vector<KeyStroke>& strokes = router.poll_strokes;
    auto acts = [](const KeyStroke& x_stroke) {
        const int code = x_stroke.key_code;
        return x_stroke.kind == StrokeKind::release &&
               (code == key_tab || code == key_enter || code == key_pad_enter || code == key_escape);
    };
    auto has_release = [&](std::size_t x_begin, std::size_t x_end) {
        return std::any_of(strokes.begin() + static_cast<std::ptrdiff_t>(x_begin),
                           strokes.begin() + static_cast<std::ptrdiff_t>(x_end),
                           [](const KeyStroke& x_stroke) { return x_stroke.kind == StrokeKind::release; });
    };
    while (router.strokes_routed < end_at) {
        const std::size_t begin = router.strokes_routed;
        std::size_t end = begin;
        while (end < end_at && !acts(strokes[end]))
            ++end;
        if (end < end_at)
            ++end;
        router.strokes_routed = end;
        if (!has_release(begin, end))
            continue;
        auto up = KeyRecordOf(begin, end);
        XControl* k2 = router.keyboard_control;
        if (k2 == nullptr || !IsLive(k2))
            return true;
        // Read before the record goes to the control's table.
        const bool enter = up->GetKeyState(key_enter) == 1 || up->GetKeyState(key_pad_enter) == 1;
        BindRecord(k2, ev_key_up, std::move(up), router.last_key_record);
        k2->SetPushed(false);
        if (!k2->IsKeyListener())
            k2->OnKeyUp();
        if (Stopped())
            return false;
        XControl* k = router.keyboard_control;
        if (enter && k != nullptr && k != router.last_clicked_control) {
            router.last_clicked_control = k;
            k->OnClick();
            if (Stopped())
                return false;
        }
        k = router.keyboard_control;
        if (Upward().IsScreenSwitchPending() || k == nullptr || !IsLive(k) || !k->IsOnActiveForm() ||
            IsOnHiddenForm(k)) {
            // The rest of the poll's keys reach no one.
            router.strokes_routed = strokes.size();
            return true;
        }
    }
    return true;
}

bool XControl::RegisterMouseTracking(const std::string& x_name, XControl* control)
{
    std::map<std::string, XControl*>* table = XTrackingHandle::Table();
    if (table == nullptr)
        return true;
    router.tracking_active = true;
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
    router.tracking_active = false;
    router.captured = false;
    return true;
}

bool XControl::UnregisterMouseTrackingOf(XControl* control)
{
    std::map<std::string, XControl*>* table = XTrackingHandle::Table();
    if (table == nullptr)
        return true;
    router.captured = false;
    for (auto it = table->begin(); it != table->end(); ++it) {
        if (it->second == control) {
            table->erase(it);
            router.tracking_active = false;
            router.captured = false;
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
        else {
            // The whole poll's record: a listener reads every key of it.
            control->SetEventHandler(ev_key_up, new EventHandler(KeyRecordOf(0, router.poll_strokes.size()).release(), true),
                                     nullptr);
            control->OnKeyUp();
        }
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
        if (!router.search_from_root || tree == nullptr)
            return;
        start = tree->GetRoot();
        router.search_from_root = false;
        // A walk from the root clears every mark: without a new one there
        // is nothing to find.
        if (!marks_pending)
            return;
        marks_pending = false;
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
        marks_pending = true;
        for (XControlNode* child : node->ChildNodes())
            nodes.push_back(child);
    }
}

void XControl::TakeMarkedChildrenFirst(XControlNode* node, std::vector<XControl*>& order)
{
    // Only marks change on the way: no snapshot of the children is taken.
    node->ReadChildNodes([&order](XControlNode* child, const XControl* below) {
        // Every mark also marks the owners above it: a subtree whose top
        // is neither marked nor above a mark holds none.
        if (below != nullptr && below->dirty == 0 && below->marked_below == 0)
            return;
        TakeMarkedChildrenFirst(child, order);
    });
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
    if (tree == nullptr || tree->GetRoot() == nullptr || !marks_pending)
        return false;
    marks_pending = false;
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
