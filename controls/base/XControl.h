// The base of every visible thing: a node of the control tree with a
// position, size and bounds, its own canvas, hit testing, tab order, an
// event table and 50 published properties. The class-wide part holds the
// input state the router works on.
#pragma once

#include "controls/base/EventTable.h"
#include "controls/base/XConstraints.h"
#include "controls/base/XPropertyMap.h"
#include "core/XComponent.h"
#include "platform/CanvasOwner.h"
#include "platform/XKeyboardState.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EventHandler;
class XCanvas;
class XControlNode;
class XControlTree;
class XFont;
class XPicture;
class XKeyListenerHandle;
class XPicture;
class XProperty;
class XTrackingHandle;

// Event kinds of the event table.
enum EventKind : int {
    ev_mouse_down = 1,
    ev_mouse_move = 2,
    ev_mouse_up = 3,
    ev_enter = 4,
    ev_exit = 5,
    ev_mouse_enter = 6,
    ev_mouse_leave = 7,
    ev_paint = 8,
    ev_change = 9,
    ev_key_down = 10,
    ev_key_up = 11,
    ev_click = 12,
    ev_timer = 13,
    ev_layout = 14,
    ev_show = 15,
    ev_hide = 16,
    ev_draw_item = 17,
    ev_mouse_over = 18,
};

// Control type codes.
enum ControlType : int {
    xct_control = 0,
    xct_label = 1,
    xct_wintrack = 2,
    xct_form = 3,
    xct_edit = 4,
    xct_panel = 5,
    xct_combobox = 6,
    xct_groupbox = 7,
    xct_radiobutton = 8,
    xct_checkbox = 9,
    xct_radiogroup = 10,
    xct_graphbutton = 11,
    xct_scrollbox = 12,
    xct_scrollbar = 13,
    xct_scrollingcontrol = 14,
    xct_customlistview = 15,
    xct_mousecursor = 16,
    xct_listbox = 17,
    xct_popupmenu = 18,
    xct_mainmenu = 19,
    xct_progressbar = 20,
    xct_image = 21,
    xct_hint = 22,
    xct_hyperbutton = 23,
    xct_toolbar = 24,
    xct_tabcontrol = 25,
    xct_usercontrol = 0x7FFFFFFF,
};

// Alignment of a control inside its owner.
enum Align : int {
    xaNone = 0,
    xaTop = 1,
    xaBottom = 2,
    xaLeft = 3,
    xaRight = 4,
    xaClient = 5,
    xaHorCenter = 6,
    xaVertCenter = 7,
    xaHorVertCenter = 8,
};

// Scan codes the control base reacts to.
enum : int { key_escape = 1, key_tab = 15, key_enter = 28, key_pad_enter = 156 };

class XControl;

// The input router's state, held class-wide by XControl, grouped by how
// long it lives. Its control pointers are not owned; the destructor of a
// control clears every one that names it.
//
// What a screen switch forgets: the controls it names, the button flags
// and the last records. ResetInputState assigns a fresh one.
struct RouterScreenState {
    XControl* hovered_control = nullptr;
    XControl* active_control = nullptr;
    XControl* keyboard_control = nullptr;
    XControl* highlighted_control = nullptr;
    XControl* last_clicked_control = nullptr;
    // Also the pressed and remembered controls: a release or a deferred
    // repaint after a screen switch must not reach a destroyed control.
    XControl* pressed_control = nullptr;
    XControl* remembered_control = nullptr;
    bool repaint_remembered = false;
    bool search_from_root = true;
    int best_z_order = 0;
    bool left_down = false;
    bool left_held = false;
    bool left_up = false;
    bool right_down = false;
    bool right_held = false;
    bool right_up = false;
    bool held_last_frame = false;
    bool button_point_set = false;
    // The window's capture of the mouse; a tracking frame captures it as
    // well (tracking_active), across screen switches.
    bool captured = false;
    EventHandler* last_move_record = nullptr;   // bound in a table
    EventHandler* last_button_record = nullptr; // bound in a table
    EventHandler* last_key_record = nullptr;    // bound in a table
};

// What a start or a restart in the same process begins with: the hit
// area, cursor visibility, screen change, tab order, title flash, route
// starts and cursor names. FreeControlRoots assigns a fresh one once the
// tree is gone.
struct RouterRunState {
    XControl* hit_area_control = nullptr;
    bool cursor_shown = true;
    bool mouse_in_window = true;
    bool screen_changed = true;
    bool point_in_hit_area = true;
    int last_tab_order = 0;
    bool title_flash = false;
    int title_flash_countdown = 100;
    bool route_started = false;
    bool dispatch_started = false;
    std::string cursor_names[3];
};

// The rest the process keeps.
struct RouterState : RouterScreenState, RouterRunState {
    XControl* tab_candidate = nullptr;
    int cursor_x = 0;
    int cursor_y = 0;
    int button_x = 0;
    int button_y = 0;
    bool tracking_active = false;
    bool hit_test_pending = false;
    int cursor_ids[3] = {0, 0, 0};
    int route_last_x = 0;
    int route_last_y = 0;
    // The keyboard poll whose keys go out, taken whole when its routing
    // begins (a focus move clears the keyboard's table), and how far:
    // the strokes handed on, whether its keys are done.
    std::uint64_t keys_routed_poll = 0;
    std::vector<KeyStroke> poll_strokes;
    std::vector<KeySpan> poll_keys_before;
    bool poll_released = false;
    std::size_t strokes_routed = 0;
    bool keys_done = true;
    int dispatch_last_x = 0;
    int dispatch_last_y = 0;

    // What a screen switch forgets, and searching from the root again.
    void Reset() { static_cast<RouterScreenState&>(*this) = RouterScreenState{}; }
    // What a restart begins with; called after Reset.
    void Restart() { static_cast<RouterRunState&>(*this) = RouterRunState{}; }
};

// The last hit test's answer and the controls without children whose place,
// size, clip, z-order or visibility changed since. While only such
// controls changed, the answer at the same point is the last one or one
// of them. Pointers are not owned; every change of the tree and every
// destroyed control forgets the memo.
struct HitMemo {
    static constexpr std::size_t max_changed = 32;
    bool valid = false;
    int x = 0;
    int y = 0;
    const XControl* root = nullptr;
    XControl* result = nullptr;
    int best_z_order = 0;
    std::vector<XControl*> changed;
};

class XControl : public XComponent, public CanvasOwner {
public:
    using Colour = int; // COLORREF 0x00BBGGRR

    // Every control class passes these six values down. A value above 65535
    // becomes 0. A control without owner goes under the root (or becomes the
    // root when there is none). New controls are invisible.
    XControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);
    // Does not delete the children: they are orphaned (owner null, out of
    // the tree). Clears every class-wide pointer that names this control,
    // detaches it from the animation library and kills its timers.
    ~XControl() override;
    XControl(const XControl&) = delete;
    XControl& operator=(const XControl&) = delete;

    // Change tracking: the control's own pair.
    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override;
    // Dispatches kind 13.
    void OnTimer() override;

    // Copies through the published properties; null when the type has no
    // factory keyword.
    virtual XControl* Clone(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                            bool x_shallow);
    virtual void Assign(XControl* source, int x_left, int x_top, int x_width, int x_height, bool mark_changed,
                        bool copy_items);
    virtual bool GetDoubleBuffer() { return this->double_buffer != 0; }
    virtual void SetDoubleBuffer(bool value) { this->double_buffer = value ? 1 : 0; }
    // Each class level answers with a created flag of its own.
    virtual bool IsCreated() { return this->created != 0; }
    virtual void SetCreated(bool value) { this->created = value ? 1 : 0; }
    virtual void SetSelected(bool value)
    {
        if ((this->selected != 0) != value)
            ++selection_changes;
        this->selected = value ? 1 : 0;
    }
    virtual bool IsSelected() { return this->selected != 0; }
    // Grows whenever any control's selected flag changes.
    static std::uint64_t GetSelectionChanges() { return selection_changes; }
    virtual void SetPushed(bool value) { this->pushed = value ? 1 : 0; }
    virtual bool IsPushed() { return this->pushed != 0; }
    virtual void SetActive(bool value) { this->active = value ? 1 : 0; }
    virtual bool IsActive() { return this->active != 0; }
    // None of the three colour setters repaints.
    virtual void SetColor(Colour c);
    virtual void SetSelectedColor(Colour c);
    virtual void SetPushedColor(Colour c);
    virtual void SetEnabled(bool value) { this->enabled = value ? 1 : 0; }
    virtual void SetHeight(int h);
    virtual void SetLeft(int x);
    virtual void SetTop(int y);
    virtual void SetVisible(bool value);
    virtual bool IsVisible() { return this->visible != 0; }
    virtual void SetWidth(int w);
    // The scrolling container places its scroll bars here.
    virtual void LayoutScrollBars() {}
    // Marks for repaint; during the paint pass dispatches kind 8.
    virtual void Paint();
    virtual void SetTexture(std::string file);
    virtual XProperty* FindProperty(const std::string& x_name);
    // Null property: true. Property without owner: false. Otherwise works
    // on the property's owner and returns true. An assigned property
    // repaints the owner, also when no level knows its name.
    virtual bool ExchangeProperty(XProperty* property);
    virtual void SetTransparentColor(Colour c);
    virtual void SetTransparent(bool value);
    // The table owns the handler from then on.
    virtual void SetEventHandler(int kind, EventHandler* handler, EventHandler* replaced);
    // One dispatch each (kinds 1 to 18); they may not return into a
    // destroyed control, so callers check the input state afterwards.
    virtual void OnMouseDown();
    virtual void OnMouseMove();
    virtual void OnMouseUp();
    virtual void OnEnter();
    virtual void OnExit();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnPaint();
    virtual void OnChange();
    virtual void OnKeyDown();
    virtual void OnKeyUp();
    virtual void OnClick();
    virtual void UpdateLayout();
    virtual void OnShow();
    virtual void OnHide();
    virtual void OnDrawItem();
    virtual void OnMouseOver();
    // The pointer went from the highlighted control onto one that takes no
    // highlight, or out of the window: the highlight stays (no event).
    virtual void OnPointerAway() {}
    virtual void SyncFonts();

    // Plain accessors.
    XControl* GetOwner() const { return this->owner; }
    int GetZOrder() const { return this->z_order; }
    int GetLeft() const { return this->left; }
    int GetTop() const { return this->top; }
    int GetWidth() const { return this->width; }
    int GetHeight() const { return this->height; }
    XCanvas* GetCanvas() const { return this->canvas; }
    XFont* GetFont() const { return this->font; }
    XFont* GetSelectedFont() const { return this->selected_font; }
    XFont* GetPushedFont() const { return this->pushed_font; }
    Colour GetColor() const { return this->colour; }
    Colour GetSelectedColor() const { return this->selected_colour; }
    Colour GetPushedColor() const { return this->pushed_colour; }
    void SetCurrentColor(Colour c) { this->current_colour = c; }
    Colour GetCurrentColor() const { return this->current_colour; }
    bool IsEnabled() const { return this->enabled != 0; }
    void SetType(int code) { this->type_code = code; }
    int GetType() const { return this->type_code; }
    void SetSelectable(bool value) { this->selectable = value ? 1 : 0; }
    bool IsSelectable() const { return this->selectable != 0; }
    void SetHitTestable(bool value)
    {
        this->hit_testable = value ? 1 : 0;
        NoteHitChange(this);
    }
    bool IsHitTestable() const { return this->hit_testable != 0; }
    void EnableHint(bool value) { this->hint_enabled = value ? 1 : 0; }
    bool IsHintEnabled() const { return this->hint_enabled != 0; }
    void SetSynchroFonts(bool value) { this->synchro_fonts = value ? 1 : 0; }
    bool GetSynchroFonts() const { return this->synchro_fonts != 0; }
    void SetSynchroColors(bool value) { this->synchro_colors = value ? 1 : 0; }
    bool GetSynchroColors() const { return this->synchro_colors != 0; }
    bool SetSizeLocked(bool value)
    {
        this->size_locked = value ? 1 : 0;
        return value;
    }
    bool IsSizeLocked() const { return this->size_locked != 0; }
    bool SetRedrawParent(bool value)
    {
        this->redraw_parent = value ? 1 : 0;
        return value;
    }
    bool GetRedrawParent() const { return this->redraw_parent != 0; }
    void SetVisibilityEvents(bool value) { this->visibility_events = value ? 1 : 0; }
    bool GetVisibilityEvents() const { return this->visibility_events != 0; }
    void SetMouseReleased(bool value) { this->mouse_released = value ? 1 : 0; }
    bool IsMouseReleased() const { return this->mouse_released != 0; }
    void SetDrawingItem(void* item) { this->drawing_item = item; }
    void* GetDrawingItem() const { return this->drawing_item; }
    virtual void SetFrameGapLeft(int value) { this->frame_gap_left = value; }
    int GetFrameGapLeft() const { return this->frame_gap_left; }
    virtual void SetFrameGapRight(int value) { this->frame_gap_right = value; }
    int GetFrameGapRight() const { return this->frame_gap_right; }
    void SetFrameTop(int value) { this->frame_top = value; }
    int GetFrameTop() const { return this->frame_top; }
    XTrackingHandle* GetTrackingHandle() const { return this->tracking_handle; }
    void SetCaption(std::string x_text) { this->caption = std::move(x_text); }
    std::string GetCaption() const { return this->caption; }
    void SetHint(std::string x_text) { this->hint = std::move(x_text); }
    std::string GetHint() const { return this->hint; }
    void SetName(std::string x_text) { this->name = std::move(x_text); }
    std::string GetName() const { return this->name; }

    // Told of every event kind a control dispatches, before its handlers
    // run; none by default. The headless runner writes its trace with it.
    using EventObserver = void (*)(XControl* control, int kind);
    static void SetEventObserver(EventObserver observer);
    void SetOwnerName(std::string x_text) { this->owner_name = std::move(x_text); }
    std::string GetOwnerName() const { return this->owner_name; }
    bool IsKeyListener() const { return this->key_listener != 0; }
    int GetAlign() const { return this->align; }
    bool GetAnchorLeft() const { return this->anchor_left != 0; }
    bool GetAnchorTop() const { return this->anchor_top != 0; }
    bool GetAnchorRight() const { return this->anchor_right != 0; }
    bool GetAnchorBottom() const { return this->anchor_bottom != 0; }
    int GetTabOrder() const { return this->tab_order; }
    void SetTabOrder(int value) { this->tab_order = value; }
    bool IsTabStop() const { return this->tab_stop != 0; }
    XControlNode* GetTreeNode() const { return this->tree_node; }
    bool IsDirty() const { return this->dirty != 0; }
    std::string GetTextureUpLeft() const { return this->border_textures[0]; }
    std::string GetTextureUp() const { return this->border_textures[1]; }
    std::string GetTextureUpRight() const { return this->border_textures[2]; }
    std::string GetTextureLeft() const { return this->border_textures[3]; }
    std::string GetTextureRight() const { return this->border_textures[4]; }
    std::string GetTextureDownLeft() const { return this->border_textures[5]; }
    std::string GetTextureDown() const { return this->border_textures[6]; }
    std::string GetTextureDownRight() const { return this->border_textures[7]; }
    std::string GetTexture() const { return this->texture; }
    // The texture (0) or a border texture (1-8, in the order above), without a copy.
    const std::string& TextureName(int index) const
    {
        return index == 0 ? this->texture : this->border_textures[index - 1];
    }
    Colour GetTransparentColor() const { return this->transparent_colour; }
    bool IsTransparent() const { return this->transparent != 0; }
    // True when the next background paint follows from the settings alone:
    // it neither rebuilds the surface, nor takes the texture copy from the
    // canvas, nor lays the shared picture over it.
    bool IsBackgroundSettled() const;
    void SetScreenLayer(bool value) { this->screen_layer = value ? 1 : 0; }
    void SetUseSharedPicture(bool value) { this->use_shared_picture = value ? 1 : 0; }
    bool GetUseSharedPicture() const { return this->use_shared_picture != 0; }

    // Properties. Walks keep their own position; NextProperty keeps one
    // position per control for callers that step through the list.
    XProperty* NextProperty(bool first);
    bool AddProperty(XProperty* property);
    // True also when the property was not in the map.
    bool DeleteProperty(XProperty* property);
    void RefreshProperties();
    const XPropertyMap& GetProperties() const { return this->properties; }

    // Events.
    bool IsEventMuted(int kind) const { return this->events.IsMuted(kind); }
    // The record of the kind's data-only handler while the event is
    // delivered: XMouseEvent (1, 3), XMouseEventEx (2), XKeyboardState
    // (10, 11). Do not keep it past the handler.
    XObject* GetEventHandler(int kind) const { return this->events.GetEventData(kind); }
    EventTable& GetEventTable() { return this->events; }

    // Tree, z-order and lookup.
    static bool AttachToOwner(XControl* control, XControl* x_owner);
    static bool DetachFromOwner(XControl* control);
    // Ignored when negative; marks the owner and re-sorts the control.
    virtual void SetZOrder(int z);
    static void FindObject(XControl* container, std::string x_name);
    static XControl* GetFound() { return found_control; }
    static void SetTreeDepth(XControl* container, int depth);
    // Builds a screen from "$CurrentDir\$Forms" + "\form_" + name + ".xml" into
    // the desktop (see FormLoader); false for a null parent or a file that
    // does not open.
    static bool LoadFormFile(std::string x_name, XControl* x_parent, int x_z_order, bool x_design);
    static void UpdateSubtreePositions(XControl* container);
    // Appends the children in z-order (keys continue from the size).
    static void CollectChildren(XControl* container, std::map<int, XControl*>& list);
    static std::vector<XControl*> Children(XControl* container);
    // The node whose children Children lists; null without a tree.
    static const XControlNode* ChildrenNode(XControl* container);
    static void FreeControlRoots();
    static XControlTree* GetTree() { return tree; }
    static XControl* GetRootControl();
    // True while the pointer names a constructed, not yet destroyed control.
    static bool IsLive(const XControl* control);
    static int GetLiveCount() { return live_count; }
    // The one shared hint, or null.
    static XControl* GetSharedHint() { return hint_control; }

    // Geometry.
    XConstraints GetConstraints() const { return this->bounds; }
    void SetConstraints(XConstraints value) { this->bounds.Assign(value); }
    static void UpdateAbsPosition(XControl* control);
    int GetAbsLeft() const { return this->abs_left; }
    int GetAbsTop() const { return this->abs_top; }
    void SetUpdatePositions(bool value) { this->update_positions = value ? 1 : 0; }
    void SetAlign(int a);
    void SetAnchorLeft(bool flag);
    void SetAnchorTop(bool flag);
    void SetAnchorRight(bool flag);
    void SetAnchorBottom(bool flag);
    // SetAlign with the control's align, then the four anchor setters with
    // its flags: what the layout does first for every control but a frame.
    void ApplyAlignAndAnchors();
    // Keeps the resize in progress (the resized control and both deltas)
    // for its scope: a sizing frame's fitting of its control and its
    // repaint are its own, so the frames laid out after it still follow
    // their owner's resize.
    class ResizeKeeper {
    public:
        ResizeKeeper();
        ~ResizeKeeper();
        ResizeKeeper(const ResizeKeeper&) = delete;
        ResizeKeeper& operator=(const ResizeKeeper&) = delete;

    private:
        XControl* control;
        int width;
        int height;
    };
    static void FitChildrenToOwner(XControl* container);
    static void DispatchDrag(int dx, int dy);
    static XControl* GetResizedControl() { return resized_control; }
    static int GetWidthDelta() { return width_delta; }

    // Painting. During rendering marking only clears the own mark;
    // otherwise every ancestor is marked and the own mark becomes the flag.
    void Invalidate(bool flag);
    static void SetPaintPass(bool value) { paint_pass = value; }
    static bool IsPaintPass() { return paint_pass; }
    static void SetRendering(bool value) { rendering = value; }
    // Builds the surface; skipped (true) before construction ends unless
    // forced. A size no canvas can hold is refused (false).
    bool CreateSurface(int w, int h, bool force);
    void PaintBackground();
    bool DrawTexturePicture();
    void DrawTexture();
    void FreeTextureCache();
    void SetTextureUpLeft(std::string file) { this->SetBorderTexture(0, std::move(file)); }
    void SetTextureUp(std::string file) { this->SetBorderTexture(1, std::move(file)); }
    void SetTextureUpRight(std::string file) { this->SetBorderTexture(2, std::move(file)); }
    void SetTextureLeft(std::string file) { this->SetBorderTexture(3, std::move(file)); }
    void SetTextureRight(std::string file) { this->SetBorderTexture(4, std::move(file)); }
    void SetTextureDownLeft(std::string file) { this->SetBorderTexture(5, std::move(file)); }
    void SetTextureDown(std::string file) { this->SetBorderTexture(6, std::move(file)); }
    void SetTextureDownRight(std::string file) { this->SetBorderTexture(7, std::move(file)); }
    static void SetSharedPicture(std::string path);
    static void SetSharedButtonPicture(std::string path);
    static XCanvas* GetSharedButtonPicture();
    // While the control uses the shared pictures: the shared button picture
    // over its canvas, as a picture button draws it over its face.
    void DrawFrontOverlay();
    static void DrawChildren(XControl* container);
    void DrawClipped(XCanvas* source, int x, int y);
    // Rectangles as left, top, right, bottom; the record is four values:
    // source left, source top, visible width, visible height.
    const int* GetVisiblePart(const int* client, const int* item);

    // What the animation library and the captions reach through CanvasOwner.
    XCanvas* GetOwnedCanvas() const override { return this->GetCanvas(); }
    void InvalidateOwner(bool flag) override { this->Invalidate(flag); }
    void PaintOwnerBackground() override { this->PaintBackground(); }
    void DrawOwnerFrontOverlay() override { this->DrawFrontOverlay(); }
    void PaintOwner() override { this->Paint(); }
    const int* VisiblePartOf(const int* client, const int* item) override { return this->GetVisiblePart(client, item); }
    // The largest width or height a surface may have.
    static constexpr int max_surface_side = 8192;
    // A surface holds at most the pixels of a square of this side, as the
    // largest picture does.
    static constexpr int max_canvas_side = 2048;

    // Visibility, hit testing, tab order and focus.
    static void SyncChildVisibility(XControl* container);
    static bool ContainsPoint(int x, int y, XControl* control);
    static XControl* HitTest(int x, int y);
    // The next hit test walks the whole tree, whatever changed.
    static void ForgetHitMemo();
    static void SetHitAreaControl(XControl* control)
    {
        router.hit_area_control = control;
        ForgetHitMemo();
    }
    static XControl* GetHitAreaControl() { return router.hit_area_control; }
    // The next repaint collection asked for without a start walks from the
    // root (and clears the flag); without the flag it collects nothing.
    static void SetSearchFromRoot(bool value) { router.search_from_root = value; }
    static void SetHitTestPending(bool value) { router.hit_test_pending = value; }
    static bool IsHitTestPending() { return router.hit_test_pending; }
    static void SetScreenChanged(bool value) { router.screen_changed = value; }
    void SetTabStop(bool value);
    static void FindFirstTabStop();
    static void FindNextTabStop(int t);
    static void FindLastTabOrder();
    static XControl* GetTabCandidate() { return router.tab_candidate; }
    static void SelectKeyboardControl(XControl* control);
    // As SelectKeyboardControl, then the control that stops taking the
    // keys gets its exit: one caret and selection at a time.
    static void ChangeKeyboardControl(XControl* control);
    static XControl* GetKeyboardControl() { return router.keyboard_control; }
    static void FocusFirstTabStop();
    // True when the control that takes the keys is a tab stop of the
    // active form; it then only recomputes the last tab order.
    static bool KeepsKeyboardControl();
    XControl* GetOwnerForm() const;
    // The owner form is the active form (Upward().ActiveForm()).
    bool IsOnActiveForm() const;
    static void SetHoverControl(XControl* control) { router.hovered_control = control; }
    static XControl* GetHoverControl() { return router.hovered_control; }
    static void SetActiveControl(XControl* control) { router.active_control = control; }
    static XControl* GetActiveControl() { return router.active_control; }
    static XControl* GetHighlightedControl() { return router.highlighted_control; }
    static XControl* GetPressedControl() { return router.pressed_control; }
    static XControl* GetLastClickedControl() { return router.last_clicked_control; }
    // While set, every press calls the watch with its owner and the pressed
    // control before that control takes the press: an open drop-down list
    // closes on a press outside it. One watch at a time; the owner (not
    // owned) stops its own when it goes.
    using PressWatch = void (*)(void* x_owner, XControl* x_pressed);
    static void WatchPresses(void* x_owner, PressWatch x_watch);
    static void StopPressWatch(void* x_owner);
    static void SetCursorX(int x) { router.cursor_x = x; }
    static void SetCursorY(int y) { router.cursor_y = y; }
    static int GetCursorX() { return router.cursor_x; }
    static int GetCursorY() { return router.cursor_y; }
    // The window procedure sets these on the button messages.
    static void SetLeftButtonDown(bool value);
    static void SetLeftButtonUp(bool value) { router.left_up = value; }
    static void SetRightButtonDown(bool value);
    static void SetRightButtonUp(bool value) { router.right_up = value; }
    // Where the pointer was at the button message being handled: the next
    // press or release is placed there, not at the cursor of a later frame.
    static void SetButtonPoint(int x, int y);
    static bool IsLeftButtonHeld() { return router.left_held; }
    // Stays 1 while a drag is registered.
    static void SetMouseCaptured(bool value);
    static bool IsMouseCaptured() { return router.captured || router.tracking_active; }
    static void SetMouseInWindow(bool value);
    static bool IsCursorShown() { return router.cursor_shown; }
    // Shows the drawn cursor hidden by a key while the pointer is over the
    // window: the mouse was used (pointer motion, however small, a button).
    static void ShowCursorForMouse();
    static void SetNormalCursor(std::string x_name, int id);
    static void SetActiveCursor(std::string x_name, int id);
    static void SetPushedCursor(std::string x_name, int id);
    // Clears the router's state (hovered, active, keyboard, highlighted,
    // pressed, last clicked and remembered controls, button flags, keys,
    // the hint), asks every running dispatch to stop and kills all timers.
    static void ResetInputState();
    // What a screen that goes leaves behind: the input state reset, the
    // animations' marked frames released and every control detached from
    // them.
    static void ResetForScreenChange();

    // Scrolling, content size and clipping.
    static void SetScrollPosition(XControl* container, int x, int y);
    int GetScrollOffsetX() const { return this->scroll_offset_x; }
    int GetScrollOffsetY() const { return this->scroll_offset_y; }
    int GetScrollX() const { return this->scroll_x; }
    int GetScrollY() const { return this->scroll_y; }
    void SetScrollWithParent(bool value) { this->scroll_with_parent = value ? 1 : 0; }
    void SetOwnContentSize(bool value) { this->own_content_size = value ? 1 : 0; }
    static int GetAncestorScrollX(const XControl* control);
    static int GetAncestorScrollY(const XControl* control);
    void SetContentSize(int w, int h);
    void UpdateContentSize(XControl* container);
    int GetContentWidth() const { return this->content_width; }
    int GetContentHeight() const { return this->content_height; }
    int GetContentDeltaX() const { return this->content_delta_x; }
    int GetContentDeltaY() const { return this->content_delta_y; }
    void SetAutoContentSize(bool value) { this->auto_content_size = value ? 1 : 0; }
    void SetInParentContent(bool value)
    {
        this->in_parent_content = value ? 1 : 0;
        if (this->owner != nullptr)
            this->owner->extent_known = 0;
    }
    static bool ClipToParent(XControl* x_owner, XControl* child);
    void SetClipLeft(int value);
    void SetClipTop(int value);
    void SetClipWidth(int value);
    void SetClipHeight(int value);
    void SetClipIsWhole(bool value);
    int GetClipWidth() const { return this->clip_width; }
    bool IsClipWhole() const { return this->whole_clip != 0; }

    // Input router.
    static void RouteInput(int x, int y);
    static bool RegisterMouseTracking(const std::string& x_name, XControl* control);
    static bool UnregisterMouseTracking(const std::string& x_name);
    static bool UnregisterMouseTrackingOf(XControl* control);
    static void ClearMouseTracking() {}
    static bool RegisterKeyListener(const std::string& x_name, XControl* control);
    static bool UnregisterKeyListener(XControl* control);
    static void NotifyKeyListeners(bool held);
    // Collects the marked controls by tree depth (equal depths in visiting
    // order) and clears their marks. Kept as the framework's published
    // repaint collection; the frame paints through PaintMarkedControls.
    static void CollectRepaintList(std::multimap<int, XControl*>* list, XControlNode* start);
    // The painting half of a frame: collects the marked controls from the
    // root and paints them children first, each with its parent repainting
    // switched off. True when any control was painted. The caller sets the
    // paint-pass and rendering flags around it.
    static bool PaintMarkedControls();
    // Marks every control of the tree, so the next render repaints and
    // composes all of it.
    static void MarkAllForRepaint();

    // Clone helpers for list views.
    static bool ListLacks(const std::map<int, void*>* list, const void* object);
    static void CopyListItems(XControl* target, const std::map<int, void*>* items, XControl* source);

protected:
    // Draws the picture or frame for controls that show one (the cursor).
    void SetBorderTexture(int index, std::string file);
    // The colour of the state (both selected and pushed: the normal one).
    Colour StateColour() const;
    // Dispatches a kind on this control's table, after telling the event
    // observer (if one is installed).
    bool Dispatch(int kind);

private:
    void CreateProperties();
    void ResizeStep(int v, bool is_width, bool unclamped);
    void MoveStep(int v, bool is_left);
    void ApplyClampedPosition(int v, bool is_left);
    void SetPositionField(int v, bool is_left);
    void PlaceSurface();
    void FinishBackground();
    bool ResizeIsOver(const XControl* target) const;
    XControl* AlignTarget();
    enum class AnchorEdge { left, top, right, bottom };
    void ApplyAnchor(AnchorEdge edge, bool flag);
    void PlaceEdge(AnchorEdge edge, int v);
    static std::uint8_t XControl::*AnchorField(AnchorEdge edge);
    void OrphanChildren();
    // ContainsPoint with the owners' scroll sums given, in its parts: the
    // control's clipped rectangle holds the point, and the hit area (when
    // one is set) holds it too, which is noted.
    static bool ContainsPointScrolled(int x, int y, XControl* control, int ancestor_x, int ancestor_y);
    static XControl* WalkHitTest(XControl* root, int x, int y);
    static XControl* RecheckHitTest(int x, int y);
    static bool HitReachable(const XControl* control);
    static bool PrecedesInWalk(const XControl* a, const XControl* b);
    // Called wherever a control's place, size, clip, z-order, visibility
    // or hit-testable flag changes, before the next hit test.
    static void NoteHitChange(XControl* control)
    {
        if (hit_memo.valid)
            KeepHitChange(control);
    }
    static void KeepHitChange(XControl* control);
    static bool ClipHolds(int x, int y, const XControl* control, int ancestor_x, int ancestor_y);
    static bool HitAreaHolds(int x, int y);
    void ForgetClassWidePointers();
    void RecomputeWholeClip();
    void MoveFocusOnTab();
    static void CollectRepaintNode(std::multimap<int, XControl*>* list, XControlNode* node);
    // The marked controls under the node, children before their owners;
    // their marks are cleared.
    static void TakeMarkedChildrenFirst(XControlNode* node, std::vector<XControl*>& order);
    static void DispatchInput(int x, int y);
    static void ScreenChangePass();
    static void UpdateCursorPicture(XControl* h);
    static void RouteEnabled(XControl* h, int x, int y);
    static void RouteDisabled(XControl* h);
    static bool RouteKeys(XControl* k0);
    static bool RouteKeysBeforePointer();
    static void TakeKeyPoll();
    static std::unique_ptr<XKeyboardState> KeyRecordOf(std::size_t begin, std::size_t end);
    static bool RouteReleases(std::size_t end);
    static void SetCursorAnimation(int which);
    static bool Stopped() { return router.hovered_control == nullptr; }
    static void CopyProperties(XControl* source, XControl* target, bool applying_clone, const int* replace,
                               XControl* owner_arg, std::map<int, void*>** items_met);

    EventTable events;
    XTrackingHandle* tracking_handle = nullptr;        // owned
    XKeyListenerHandle* key_listener_handle = nullptr; // owned
    void* drawing_item = nullptr;                      // not owned
    int visible_part[4] = {0, 0, 0, 0};
    std::uint8_t transparent = 0;
    Colour transparent_colour = 0;
    std::uint8_t changed = 0;
    std::uint8_t deferred = 0;
    std::uint8_t redraw_parent = 0;
    std::uint8_t anchor_left = 1;
    std::uint8_t anchor_top = 1;
    std::uint8_t anchor_right = 0;
    std::uint8_t anchor_bottom = 0;
    std::uint8_t use_shared_picture = 0;
    std::uint8_t double_buffer = 0;
    std::uint8_t transparency_changed = 0;
    std::string owner_name;
    int tree_depth = 0;
    std::uint8_t owns_canvas = 1;
    std::uint8_t mouse_released = 1;
    std::uint8_t key_listener = 0;
    int content_width = 0;
    int content_height = 0;
    std::uint8_t clip_shown = 1;
    std::uint8_t own_content_size = 0;
    XControlNode* tree_node = nullptr; // owned by the tree
    XPropertyMap properties;
    int property_cursor = 0;
    int type_code = 0;
    XControl* owner = nullptr; // not owned
    int z_order = 0;
    int scroll_offset_x = 0;
    int scroll_offset_y = 0;
    std::uint8_t whole_clip = 0;
    int clip_left = 0;
    int clip_top = 0;
    int clip_height = 0;
    int clip_width = 0;
    int abs_left = 0;
    int abs_top = 0;
    int accumulated_scroll_x = 0;
    int accumulated_scroll_y = 0;
    std::string texture;
    std::uint8_t selected = 0;
    std::uint8_t pushed = 0;
    std::uint8_t active = 0;
    std::uint8_t screen_layer = 0;
    std::uint8_t scroll_with_parent = 1;
    std::uint8_t tab_stop = 0;
    int tab_order = 0;
    std::uint8_t selectable = 0;
    Colour current_colour = 0xC8D0D4;
    std::uint8_t hit_testable = 1;
    std::uint8_t created = 0;
    std::uint8_t update_positions = 1;
    std::uint8_t auto_content_size = 1;
    int content_delta_x = 0;
    int content_delta_y = 0;
    std::uint8_t in_parent_content = 1;
    // The furthest right and bottom edge of the children that count for
    // the content, while known; each child's move, resize or arrival keeps
    // it, and a child that may have held it and shrank makes it unknown.
    std::uint8_t extent_known = 0;
    int extent_right = 0;
    int extent_bottom = 0;
    void NoteExtent(int old_right, int old_bottom);
    int scroll_x = 0;
    int scroll_y = 0;
    XCanvas* canvas = nullptr;        // owned while owns_canvas and it names this control
    XCanvas* texture_cache = nullptr; // owned
    // The texture picture held while the texture stays the same, so the
    // shared picture is not read from disk again at each paint. Owned.
    XPicture* texture_picture = nullptr;
    std::string border_textures[8];
    int align = 0;
    std::uint8_t size_locked = 0;
    std::string caption;
    std::uint8_t synchro_colors = 1;
    std::uint8_t synchro_fonts = 1;
    Colour colour = 0xC8D0D4;
    Colour selected_colour = 0xC8D0D4;
    Colour pushed_colour = 0xC8D0D4;
    XConstraints bounds;
    std::uint8_t enabled = 0;
    XFont* font = nullptr;          // owned
    XFont* selected_font = nullptr; // owned
    XFont* pushed_font = nullptr;   // owned
    int height = 0;
    std::string hint;
    int left = 0;
    std::string name;
    std::uint8_t hint_enabled = 0;
    int top = 0;
    std::uint8_t visible = 0;
    int width = 0;
    std::uint8_t visibility_events = 1;
    std::uint8_t dirty = 0;
    // A control below this one was marked since the last walk from the root.
    std::uint8_t marked_below = 0;
    int frame_gap_left = 0;
    int frame_gap_right = 0;
    int frame_top = 0;

    // Class-wide state. The control pointers are not owned; the destructor
    // of a control clears every one that names it.
    inline static int live_count = 0;
    inline static XControlTree* tree = nullptr; // owned
    // Set whenever a control is marked; a frame without marks skips the
    // walk that collects them.
    inline static bool marks_pending = false;
    inline static std::uint64_t selection_changes = 0;
    inline static XControl* hint_control = nullptr; // owned (the shared hint)
    inline static bool building_hint = false;
    inline static XPicture* shared_picture = nullptr;        // owned
    inline static XPicture* shared_button_picture = nullptr; // owned
    inline static XControl* found_control = nullptr;
    inline static HitMemo hit_memo;
    inline static XControl* resized_control = nullptr;
    inline static PressWatch press_watch = nullptr;
    inline static void* press_watch_owner = nullptr; // not owned
    inline static int width_delta = 0;
    inline static int height_delta = 0;
    inline static bool paint_pass = false;
    inline static bool rendering = false;
    inline static RouterState router;
};
