// Construction, destruction, colours, fonts, properties and the event
// operations of the base control.
#include "controls/base/XControl.h"

#include "controls/base/BaseCalls.h"
#include "controls/base/EventHandler.h"
#include "controls/base/XControlNode.h"
#include "controls/base/XControlTree.h"
#include "controls/base/XKeyListenerHandle.h"
#include "controls/base/XProperty.h"
#include "controls/base/XTrackingHandle.h"
#include "core/NumberText.h"
#include "platform/AnimationLibrary.h"
#include "platform/UpwardCalls.h"
#include "platform/XCanvas.h"
#include "platform/XEnvironment.h"
#include "platform/XFont.h"
#include "platform/XPicture.h"
#include "platform/XTimerManager.h"

#include <unordered_set>

namespace {

// Never destroyed: a control deleted during static destruction still finds it.
std::unordered_set<const XControl*>& LiveControls()
{
    // Built on first use, so a control constructed during static initialisation finds it too.
    static auto* live = new std::unordered_set<const XControl*>();
    return *live;
}

// Replaces rather than limits: 65535 stays, 70000 becomes 0, and a negative value such as -5
// passes unchanged.
int ClampArgument(int value)
{
    return value > 65535 ? 0 : value;
}

struct PropertyRow {
    const char* name;
    const char* type;
};

// The 50 published properties of the base control, in key order.
const PropertyRow base_properties[50] = {
    {"Width", "xdtInteger"},
    {"Height", "xdtInteger"},
    {"Left", "xdtInteger"},
    {"Top", "xdtInteger"},
    {"Name", "xdtString"},
    {"Visible", "xdtBoolean"},
    {"Color", "xdtInteger"},
    {"TransparentColor", "xdtInteger"},
    {"SelectedColor", "xdtInteger"},
    {"PushedColor", "xdtInteger"},
    {"Transparent", "xdtBoolean"},
    {"Texture", "xdtString"},
    {"Enabled", "xdtBoolean"},
    {"SynchroColors", "xdtBoolean"},
    {"SynchroFonts", "xdtBoolean"},
    {"TabOrder", "xdtInteger"},
    {"TabStop", "xdtBoolean"},
    {"ZOrder", "xdtInteger"},
    {"FontName", "xdtString"},
    {"FontSize", "xdtInteger"},
    {"FontTexture", "xdtString"},
    {"FontBackTexture", "xdtString"},
    {"FontColor", "xdtInteger"},
    {"FontBackColor", "xdtInteger"},
    {"FontTransparent", "xdtBoolean"},
    {"FontTransparentColor", "xdtInteger"},
    {"SelectedFontName", "xdtString"},
    {"SelectedFontSize", "xdtInteger"},
    {"SelectedFontTexture", "xdtString"},
    {"SelectedFontBackTexture", "xdtString"},
    {"SelectedFontColor", "xdtInteger"},
    {"SelectedFontBackColor", "xdtInteger"},
    {"SelectedFontTransparent", "xdtBoolean"},
    {"SelectedFontTransparentColor", "xdtInteger"},
    {"PushedFontName", "xdtString"},
    {"PushedFontSize", "xdtInteger"},
    {"PushedFontTexture", "xdtString"},
    {"PushedFontBackTexture", "xdtString"},
    {"PushedFontColor", "xdtInteger"},
    {"PushedFontBackColor", "xdtInteger"},
    {"PushedFontTransparent", "xdtBoolean"},
    {"PushedFontTransparentColor", "xdtInteger"},
    {"Type", "xdtEnum"},
    {"Owner", "xdtString"},
    {"Align", "xdtEnum"},
    {"AnchorLeft", "xdtBoolean"},
    {"AnchorRight", "xdtBoolean"},
    {"AnchorTop", "xdtBoolean"},
    {"AnchorBottom", "xdtBoolean"},
    {"DoubleBuffer", "xdtBoolean"},
};

} // namespace

// Virtual calls in here reach the XControl versions, because the derived part does not exist yet.
// The control is marked changed while it is being built and the mark is cleared near the end.
XControl::XControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
{
    x_left = ClampArgument(x_left);
    x_top = ClampArgument(x_top);
    x_width = ClampArgument(x_width);
    x_height = ClampArgument(x_height);
    if (live_count == 0 && tree == nullptr)
        tree = new XControlTree();
    this->font = new XFont();
    this->selected_font = new XFont();
    this->pushed_font = new XFont();
    this->tracking_handle = new XTrackingHandle();
    this->key_listener_handle = new XKeyListenerHandle();
    // Stays null while there is no desktop, so the next control constructed tries again. The same
    // happens after the hit area control was destroyed and its pointer cleared.
    if (router.hit_area_control == nullptr)
        router.hit_area_control = Upward().Desktop();
    this->canvas = new XCanvas();
    this->canvas->SetOwner(this);
    this->CreateProperties();
    this->changed = 1;
    this->owner = x_owner;
    LiveControls().insert(this);
    this->SetZOrder(x_z_order);
    AttachToOwner(this, x_owner);
    ++live_count;

    XControl* desktop = Upward().Desktop();
    // Creating the hint runs this constructor again while hint_control is still null;
    // building_hint stops that inner run from creating another hint, and so on without end.
    if (hint_control == nullptr && !building_hint && desktop != nullptr) {
        building_hint = true;
        hint_control = Upward().CreateHint(desktop);
        building_hint = false;
        if (hint_control != nullptr) {
            Upward().HintSetCaption(hint_control, "");
            int id = XTimerManager::StartTimer(hint_control, 1000, false, false, false);
            Upward().HintSetTimerOwner(hint_control);
            Upward().HintSetTimerId(hint_control, id);
        }
    }

    this->SetLeft(x_left);
    this->SetTop(x_top);
    // The lock is lifted for the initial size and then put back as it was.
    bool lock = this->IsSizeLocked();
    this->SetSizeLocked(false);
    this->SetWidth(x_width);
    this->SetHeight(x_height);
    this->SetSizeLocked(lock);
    this->enabled = 1;
    this->SetClipLeft(this->left);
    this->SetClipTop(this->top);
    this->SetClipHeight(this->height);
    this->SetClipWidth(this->width);
    // Set after the four clip setters, so the clip counts as whole whatever they made of the flag.
    // ClipToParent below then fits it to the owner.
    this->whole_clip = 1;
    UpdateAbsPosition(this);
    // The surface is forced because created is still 0 here, and an unforced request would be
    // skipped. A control without owner attaches to the back buffer instead.
    if (this->owner != nullptr)
        this->CreateSurface(this->width, this->height, true);
    else
        this->canvas->AttachBackBuffer(1);
    ClipToParent(this->owner, this);
    this->changed = 0;
    this->deferred = 0;
    this->redraw_parent = 1;
    // The number is the count of live controls, not a serial number, so default names can repeat:
    // with three controls alive, deleting one and creating another gives Object3 again.
    this->name = "Object" + IntToStr(live_count);
    this->created = 1;
}

// The derived part is already gone, so virtual calls reach the XControl versions. Shared pointers
// to this control are cleared before its own parts are deleted.
XControl::~XControl()
{
    --live_count;
    ForgetHitMemo();
    this->ForgetClassWidePointers();
    AnimationLibrary::Detach(this);
    UnregisterMouseTrackingOf(this);
    UnregisterKeyListener(this);
    delete this->font;
    delete this->selected_font;
    delete this->pushed_font;
    this->font = this->selected_font = this->pushed_font = nullptr;
    delete this->tracking_handle;
    this->tracking_handle = nullptr;
    delete this->key_listener_handle;
    this->key_listener_handle = nullptr;
    // A canvas that names another owner is left alone; only the pointer to it is dropped.
    if (this->owns_canvas != 0 && this->canvas != nullptr && this->canvas->GetOwner() == this)
        delete this->canvas;
    this->canvas = nullptr;
    this->FreeTextureCache();
    // The count no longer includes this control, so 1 means one other is left. If hint_control is
    // still set, it is that one, because a pointer to this control was cleared above. With only
    // the desktop and the hint alive, deleting the desktop takes the count from 2 to 1, and
    // deleting the hint here takes it to 0.
    if (live_count == 1) {
        delete shared_picture;
        shared_picture = nullptr;
        delete shared_button_picture;
        shared_button_picture = nullptr;
        if (hint_control != nullptr && hint_control != this) {
            XControl* doomed = hint_control;
            // Cleared before the delete, so nothing that runs during it can reach the hint through
            // the shared pointer.
            hint_control = nullptr;
            delete doomed;
        }
    }
    this->properties.Clear();
    // The place the control covered shows its owner again next frame.
    if (this->owner != nullptr)
        this->owner->Invalidate(true);
    this->OrphanChildren();
    DetachFromOwner(this);
    // Erased last, so IsLive still answers true for this control during the steps above.
    LiveControls().erase(this);
}

void XControl::ForgetClassWidePointers()
{
    // Every class-wide or router pointer to a control belongs in this list; one left out would
    // dangle after the delete. The hit memo is not here because ForgetHitMemo clears it. Clearing
    // hovered_control also makes Stopped answer true.
    XControl** pointers[] = {
        &router.hovered_control,
        &router.highlighted_control,
        &router.keyboard_control,
        &router.active_control,
        &router.pressed_control,
        &router.last_clicked_control,
        &router.remembered_control,
        &router.tab_candidate,
        &router.hit_area_control,
        &resized_control,
        &found_control,
        &hint_control,
    };
    for (XControl** pointer : pointers)
        if (*pointer == this)
            *pointer = nullptr;
    // The router's last records die with this table; a later binding must
    // not take a new handler at a reused address for one of them.
    for (EventHandler** record : {&router.last_move_record, &router.last_button_record, &router.last_key_record})
        if (*record != nullptr && this->events.Holds(*record))
            *record = nullptr;
    BaseCalls::Forget(this);
    XTimerManager::KillAllByTarget(this);
}

// Looks up the address without reading through it, so it may be asked about a control already
// deleted. A new control placed at the same address answers true.
bool XControl::IsLive(const XControl* control)
{
    return control != nullptr && LiveControls().count(control) != 0;
}

// Table order becomes key order, and properties added later by a derived class get the keys after
// these.
void XControl::CreateProperties()
{
    for (const PropertyRow& row : base_properties)
        this->AddProperty(new XProperty(this, row.type, row.name, "", ""));
}

bool XControl::MarkChanged(bool x_deferred)
{
    this->changed = 1;
    this->deferred = x_deferred ? 1 : 0;
    return x_deferred;
}

// At this level it only clears both flags, as ClearChanged does; nothing is painted.
bool XControl::Update()
{
    this->changed = 0;
    this->deferred = 0;
    return true;
}

bool XControl::ClearChanged()
{
    this->changed = 0;
    this->deferred = 0;
    return true;
}

bool XControl::IsChanged()
{
    return this->changed != 0;
}

void XControl::OnTimer()
{
    this->Dispatch(ev_timer);
}

// With synchronising on, the new colour goes through the virtual setters of the other two states,
// so overrides of those see it as well.
void XControl::SetColor(Colour c)
{
    this->colour = c;
    if (this->synchro_colors != 0) {
        this->SetSelectedColor(c);
        this->SetPushedColor(c);
    }
    this->current_colour = this->colour;
}

// Writes the other fields directly instead of calling SetColor, which calls this method and would
// recurse without end. The colour also becomes the current one whether or not the control is
// selected: with synchronising off, SetColor(1) and then SetSelectedColor(2) leave colour 1 and
// current colour 2.
void XControl::SetSelectedColor(Colour c)
{
    this->selected_colour = c;
    this->current_colour = c;
    if (this->synchro_colors != 0) {
        this->colour = c;
        this->pushed_colour = c;
    }
}

void XControl::SetPushedColor(Colour c)
{
    this->pushed_colour = c;
    this->current_colour = c;
    if (this->synchro_colors != 0) {
        this->colour = c;
        this->selected_colour = c;
    }
}

// Copies one way, from the normal font over the other two, so their own settings are lost while
// synchronising is on.
void XControl::SyncFonts()
{
    if (this->font == nullptr || this->synchro_fonts == 0)
        return;
    XFont::Assign(this->selected_font, this->font);
    XFont::Assign(this->pushed_font, this->font);
}

// Names are compared exactly, case included, and of two properties with the same name the first in
// the walk is returned.
XProperty* XControl::FindProperty(const std::string& x_name)
{
    for (XProperty* property : this->properties.Walk())
        if (property->GetName() == x_name)
            return property;
    return nullptr;
}

// Key 0 means both before the first and past the end. After the null that ends a walk, a further
// call with false therefore starts again at the first property.
XProperty* XControl::NextProperty(bool first)
{
    this->property_cursor = this->properties.NextKey(first ? 0 : this->property_cursor);
    return this->property_cursor == 0 ? nullptr : this->properties.Get(this->property_cursor);
}

// Takes the key after the highest one in use, so after key 50 comes 51 and a gap left in the
// middle by a deletion is not filled.
bool XControl::AddProperty(XProperty* property)
{
    return this->properties.Add(this->properties.LastKey() + 1, property);
}

bool XControl::DeleteProperty(XProperty* property)
{
    // Key 0 means the property is not in this map; it is then not deleted and stays with the
    // caller.
    int key = this->properties.FindKey(property);
    if (key != 0)
        delete this->properties.Remove(key);
    return true;
}

void XControl::RefreshProperties()
{
    for (XProperty* property : this->properties.Walk()) {
        // Cleared first, so the exchange does not count as an assignment, which would repaint the
        // owner.
        property->SetAssigned(false);
        if (property->GetOwner() != nullptr)
            property->GetOwner()->ExchangeProperty(property);
    }
}

void XControl::SetEventHandler(int kind, EventHandler* handler, EventHandler* replaced)
{
    this->events.AddHandler(kind, handler, replaced);
}

void XControl::ShowCursorForMouse()
{
    if (!router.cursor_shown && router.mouse_in_window) {
        if (XControl* cursor = XEnvironment::GetMouseCursor())
            cursor->SetVisible(true);
        // Set even when there is no cursor control, so later mouse events skip the lookup until a
        // key press clears the flag.
        router.cursor_shown = true;
    }
}

// Replaces any earlier watch without telling its owner.
void XControl::WatchPresses(void* x_owner, PressWatch x_watch)
{
    press_watch_owner = x_owner;
    press_watch = x_watch;
}

void XControl::StopPressWatch(void* x_owner)
{
    // An owner whose watch was replaced in the meantime changes nothing here, so it cannot stop
    // the newer watch by mistake.
    if (press_watch_owner == x_owner) {
        press_watch_owner = nullptr;
        press_watch = nullptr;
    }
}

void XControl::OnMouseDown()
{
    // The watch may stop itself from inside this call, since press_watch is not read again
    // afterwards.
    if (PressWatch watch = press_watch)
        watch(press_watch_owner, this);
    this->ShowCursorForMouse();
    this->Dispatch(ev_mouse_down);
}

void XControl::OnMouseMove()
{
    this->ShowCursorForMouse();
    this->Dispatch(ev_mouse_move);
}

void XControl::OnMouseUp()
{
    this->ShowCursorForMouse();
    this->Dispatch(ev_mouse_up);
}

void XControl::OnEnter()
{
    // A handler may have destroyed this control, so a false result ends the method before any
    // member is touched.
    if (!this->Dispatch(ev_enter))
        return;
    XControl* form = this->GetOwnerForm();
    if (form != nullptr && form != Upward().ActiveForm())
        Upward().SetActiveForm(form);
}

void XControl::OnExit()
{
    this->Dispatch(ev_exit);
}
void XControl::OnMouseEnter()
{
    this->Dispatch(ev_mouse_enter);
}
void XControl::OnMouseLeave()
{
    this->Dispatch(ev_mouse_leave);
}
void XControl::OnPaint()
{
    this->Dispatch(ev_paint);
}
void XControl::OnChange()
{
    this->Dispatch(ev_change);
}

// Hides the drawn cursor until the mouse is used again. This comes before the dispatch, after
// which the control may no longer exist.
void XControl::OnKeyDown()
{
    if (router.cursor_shown) {
        if (XControl* cursor = XEnvironment::GetMouseCursor())
            cursor->SetVisible(false);
        router.cursor_shown = false;
    }
    this->Dispatch(ev_key_down);
}

// Tab moves the focus on release and after the handlers, and only when the dispatch returned true.
void XControl::OnKeyUp()
{
    if (!this->Dispatch(ev_key_up))
        return;
    this->MoveFocusOnTab();
}

void XControl::OnClick()
{
    this->Dispatch(ev_click);
}
void XControl::OnShow()
{
    this->Dispatch(ev_show);
}
void XControl::OnHide()
{
    this->Dispatch(ev_hide);
}
void XControl::OnDrawItem()
{
    this->Dispatch(ev_draw_item);
}
void XControl::OnMouseOver()
{
    this->Dispatch(ev_mouse_over);
}

namespace {
XControl::EventObserver event_observer = nullptr;
} // namespace

// One observer at a time: a new one replaces the last, and null turns observing off.
void XControl::SetEventObserver(EventObserver observer)
{
    event_observer = observer;
}

// The observer is told even when no handler is bound to the kind. It runs first because a handler
// may destroy the control it is given. The result of the event table is passed on, and callers
// with work left to do must check it.
bool XControl::Dispatch(int kind)
{
    if (event_observer != nullptr)
        event_observer(this, kind);
    return this->events.Dispatch(kind);
}
