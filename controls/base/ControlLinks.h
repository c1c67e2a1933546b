// The control base's calls into the pieces that build on it: the
// environment's desktop and drawn cursor, the forms, the shared hint, list
// views and sizing frames. Those pieces install their functions here when
// they start (the desktop from its constructor, the form code from its
// first constructor); until then each link does the least the base needs:
// no desktop, the environment's cursor, the active form kept here, hiding
// a form by SetVisible(false), no hint. All calls from the base into those
// pieces go through this one place.
#pragma once

#include <map>
#include <string>

class XCanvas;
class XControl;

struct ControlLinks {
    // The environment.
    XControl* (*get_desktop)() = nullptr;
    XControl* (*get_mouse_cursor)() = nullptr;

    // Forms. SetActiveForm below is the whole activation (old form's
    // inactive title bar unless it is the desktop, new hit area, active
    // title bar, first tab stop) and keeps the active form here, so the
    // form code need only install the title-bar, hide and style links; it
    // may replace the activation and its storage with the first two.
    XControl* (*get_active_form)() = nullptr;
    void (*set_active_form)(XControl* form) = nullptr;
    void (*hide_form)(XControl* form) = nullptr;
    bool (*is_title_bar_active)(XControl* form) = nullptr;
    void (*show_title_bar)(XControl* form, bool active) = nullptr;
    void (*set_title_dragging)(bool dragging) = nullptr;
    int (*get_form_style)(const XControl* form) = nullptr;

    // The shared hint (owner the desktop, z-order 0x7FFE0001).
    XControl* (*create_hint)(XControl* desktop) = nullptr;
    void (*hint_set_timer_owner)(XControl* hint) = nullptr;
    void (*hint_set_timer_id)(XControl* hint, int id) = nullptr;
    void (*hint_set_caption)(XControl* hint, const std::string& text) = nullptr;
    void (*hint_hide)(XControl* hint) = nullptr;

    // List views and sizing frames.
    XCanvas* (*list_items_canvas)(XControl* list_view) = nullptr; // null when none
    XControl* (*tracked_control)(XControl* frame) = nullptr;

    // The factory of the form loader, by type keyword; null when unknown.
    XControl* (*create_control)(const std::string& keyword, XControl* owner, int z_order,
                                int left, int top, int width, int height, bool changed) = nullptr;
    // Cloning list views: the target's items become copies of the source
    // items met (keys 1, 2, 3 ...; list items of the source control), and
    // a cloned main menu gets clones of the popups its items name.
    void (*copy_list_items)(XControl* target, const std::map<int, void*>* items, XControl* source) = nullptr;
    void (*clone_submenus)(XControl* main_menu) = nullptr;

    static ControlLinks& Get();

    // Wrappers used by the base; each does the default when no link is set.
    static XControl* Desktop();
    static XControl* MouseCursor();
    static XControl* ActiveForm();
    static void SetActiveForm(XControl* form);
    static void HideForm(XControl* form);
    static bool IsTitleBarActive(XControl* form);
    static void ShowTitleBar(XControl* form, bool active);
    static void SetTitleDragging(bool dragging);
    static int FormStyle(const XControl* form);
    static XCanvas* ListItemsCanvas(XControl* control);
    static XControl* TrackedControl(XControl* frame);
    // Forgets a destroyed control wherever the default links keep it.
    static void Forget(const XControl* control);

private:
    static XControl* default_active_form; // not owned
};
