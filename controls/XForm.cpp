/*
 * Builds and runs the framework's window. The constructor assembles title bar, button bar, caption
 * bar and client panel as the form style asks, and Paint composes them with the children into the
 * form's canvas. Each part is held twice: as the pointer in use, which may name an adopted
 * control, and as the form's own one, to which the getters and ForgetPart fall back. Mouse events
 * on the bars reach static handlers that get the form as their context. The drag flag, the count
 * of live forms and the active form are shared by all forms. Destruction deletes the owned
 * controls before the built-in parts.
 */
#include "controls/XForm.h"

#include "controls/DefaultFont.h"
#include "controls/XDesktop.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XPanel.h"
#include "controls/XToolBar.h"
#include "controls/base/Composition.h"
#include "controls/base/EventHandler.h"
#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"
#include "core/PathLog.h"
#include "core/XPathResolver.h"
#include "platform/UpwardCalls.h"
#include "platform/XCanvas.h"
#include "platform/XEnvironment.h"
#include "platform/XFont.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The desktop style has no name here, nor in the enum list that ExchangeProperty offers for
// FormStyle.
const property_text::EnumName style_names[] = {{xfs_minimal, "xfs_minimal"}, {xfs_normal, "xfs_normal"}};
const property_text::EnumName state_names[] = {{xfs_maximize, "xfs_maximize"}, {xfs_default, "xfs_default"}};

constexpr int kChromeColour = 13160660; // C8D0D4

const char* const kTitleActive = "\\Default\\XTitleBar\\XTitleBar_active.bmp";
const char* const kTitleInactive = "\\Default\\XTitleBar\\XTitleBar_unactive.bmp";
const char* const kClientFill = "\\Default\\XTitleBar\\XFormFill.bmp";

// The three state pictures of a title-bar button: normal, selected, pushed.
struct ButtonPictures {
    std::string normal, selected, pushed;
};

// Adds one suffix per state to the stem: "XCloseButton" becomes XCloseButton_unactive.bmp for
// normal, _active.bmp for selected and _push.bmp for pushed. The result is filled by position, so
// the order must follow the fields of ButtonPictures.
ButtonPictures Pictures(const std::string& x_stem)
{
    const std::string dir = "\\Default\\XTitleBar\\" + x_stem;
    return {XForm::PicturePath(dir + "_unactive.bmp"), XForm::PicturePath(dir + "_active.bmp"),
            XForm::PicturePath(dir + "_push.bmp")};
}

// The handlers are static, so the form travels along as the context and comes back as the void
// pointer that they cast to XForm.
void Bind(XControl* x_control, int x_kind, EventHandler::Function x_function, XForm* x_form)
{
    x_control->SetEventHandler(x_kind, new EventHandler(x_function, x_form), nullptr);
}

// No bevels, no fill, keyed on black: the look of both title-bar tool bars.
void PlainBar(XToolBar* x_bar)
{
    // The bar is marked changed before it is set up; both builders finish with UpdateQuietly once
    // the bar is complete.
    x_bar->MarkChanged(false);
    x_bar->SetBevelInner(xbcNone);
    x_bar->SetBevelOuter(xbcNone);
    x_bar->SetBevelWidth(0);
    x_bar->SetBorderWidth(0);
    x_bar->SetColor(0);
    x_bar->SetTransparentColor(0);
    x_bar->SetTransparent(true);
}

// Runs Update with the redraw-parent flag off, then puts back whatever value the flag had. The
// bars are built while their title bar is still incomplete; the constructor updates that one
// itself afterwards.
void UpdateQuietly(XControl* x_control)
{
    bool redraw = x_control->GetRedrawParent();
    x_control->SetRedrawParent(false);
    x_control->Update();
    x_control->SetRedrawParent(redraw);
}

// Gives all three states the colour 0, which PlainBar also sets as the transparent colour. Null is
// accepted, so the result of AddButton can be passed straight in.
void Blank(XListItem* x_item)
{
    if (x_item == nullptr)
        return;
    x_item->SetColor(0);
    x_item->SetSelectedColor(0);
    x_item->SetPushedColor(0);
}

// The part while it lives, else the form's own one.
template <class T>
T* LiveOr(T* x_part, T* x_own)
{
    // Null stays null and does not fall back; only a pointer that IsLive rejects is replaced.
    // After SetTitleBar(nullptr), GetTitleBar therefore returns null although own_title_bar still
    // exists.
    return x_part == nullptr || XControl::IsLive(x_part) ? x_part : x_own;
}

XForm* AsForm(XControl* x_control)
{
    return dynamic_cast<XForm*>(x_control);
}

} // namespace

// Only the folder goes through the resolver and the name is appended as it is, so the name must
// bring its own leading backslash.
std::string XForm::PicturePath(const std::string& x_name)
{
    std::string path = XPathResolver().ResolvePath("$CurrentDir\\$XForm") + x_name;
    LogPath(path);
    return path;
}

XForm::XForm(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, std::string x_caption,
             int /*x_unused*/, bool x_bare, bool x_changed, int x_form_style, bool x_no_minimise)
    : XCustomForm(x_owner, x_z_order, x_left, x_top, x_width, x_height), controls(false)
{
    controls::SetDefaultFont(this->GetFont(), 16777215, "");
    this->form_style = x_form_style;
    ++live_forms;
    // With no other form alive, this one becomes active by plain assignment, before BuildTitleBar
    // compares against active_form to choose its picture. SetActiveForm would already paint a
    // title bar that does not exist yet.
    if (live_forms == 1)
        active_form = this;
    // A form created as changed draws nothing until Update or ClearChanged resets this flag.
    this->changed = x_changed ? 1 : 0;
    this->form_style_property = new XProperty(this, "xdtEnum", "FormStyle", "", "");
    this->AddProperty(this->form_style_property);
    this->form_state_property = new XProperty(this, "xdtEnum", "FormState", "", "");
    this->AddProperty(this->form_state_property);

    this->SetType(xct_form);
    this->SetVisible(true);
    this->SetOuterUpColor(kChromeColour);
    this->SetOuterDownColor(4210752);
    this->SetInnerUpColor(16777215);
    this->SetInnerDownColor(8421504);
    int bevel = x_form_style == xfs_normal ? xbcRaised : xbcNone;
    this->SetBevelInner(bevel);
    this->SetBevelOuter(bevel);
    this->SetBevelWidth(1);
    this->SetBorderWidth(0);
    this->SetCurrentColor(kChromeColour);

    this->client_area = this;
    // The title bar must come first: the button and caption bars take it as their owner and derive
    // their ZOrder from it.
    if ((x_form_style == xfs_normal || x_form_style == xfs_desktop) && !x_bare) {
        this->BuildTitleBar();
        this->BuildButtonBar(x_no_minimise);
        this->BuildCaptionBar(x_caption);
        // The two bars were updated without repainting their owner, so the title bar is refreshed
        // once here, with both in place.
        this->title_bar->DropPaintCache();
        this->title_bar->Update();
        if (x_form_style == xfs_normal)
            this->BuildClientPanel();
    }
    // From here on Paint stops at this form and does not go on to the owner, unless a caller turns
    // the flag on again.
    this->SetRedrawParent(false);
    this->created = 1;
}

void XForm::BuildTitleBar()
{
    // Puts the title bar near the top of the ZOrder range that NextFormZOrder leaves to a form.
    // With one form alive the next gets 2 * 65535 = 131070; its title bar gets 196604, one below
    // the 196605 of the form after it.
    auto* bar = new XPanel(this, this->GetZOrder() + 65534, 0, 0, this->GetWidth(), title_bar_height, true);
    this->title_bar = this->own_title_bar = bar;
    bar->MarkChanged(false);
    Bind(bar, ev_mouse_down, &XForm::TitleBarMouseDown, this);
    Bind(bar, ev_mouse_move, &XForm::TitleBarMouseMove, this);
    Bind(bar, ev_mouse_up, &XForm::TitleBarMouseUp, this);
    Bind(bar, ev_mouse_enter, &XForm::TitleBarEnter, this);
    Bind(bar, ev_mouse_leave, &XForm::TitleBarLeave, this);
    bar->SetSelectable(true);
    bar->SetVisible(true);
    bar->SetTexture(PicturePath(active_form == this ? kTitleActive : kTitleInactive));
}

void XForm::BuildButtonBar(bool x_no_minimise)
{
    XPanel* bar_owner = this->title_bar;
    int bar_width = bar_owner->GetWidth();
    // On a title bar 400 wide the bar starts at x 350, and (25 - 15) / 2 - 3 puts it at y 2.
    auto* bar = new XToolBar(bar_owner, bar_owner->GetZOrder() + 3, bar_width - 50, (25 - 15) / 2 - 3, 55, 21, true);
    this->button_bar = this->own_button_bar = bar;
    PlainBar(bar);
    if (!x_no_minimise) {
        ButtonPictures minimise = Pictures("XMinimizeButton");
        Blank(bar->AddButton(1, minimise.normal, minimise.selected, "", minimise.pushed));
    } else {
        // Only the close button is left, so the bar starts 25 further right: at 375 instead of 350
        // on a title bar 400 wide.
        bar->SetLeft(bar_width - 25);
    }
    ButtonPictures close = Pictures("XCloseButton");
    // ButtonBarClick tells the buttons apart by these keys, 1 for minimise and 3 for close, so
    // both places must change together.
    Blank(bar->AddButton(3, close.normal, close.selected, "", close.pushed));
    Bind(bar, ev_click, &XForm::ButtonBarClick, this);
    Bind(bar, ev_mouse_down, &XForm::ButtonBarMouseDown, this);
    bar->SetIsCanListItemsPushed(false);
    bar->SetVisible(true);
    bar->SetListItemsTransparent(true);
    UpdateQuietly(bar);
}

void XForm::BuildCaptionBar(const std::string& x_caption)
{
    XPanel* bar_owner = this->title_bar;
    // Leaves room for the button bar: on a form 400 wide this bar runs from 5 to 345, and the
    // buttons start at 350.
    auto* bar = new XToolBar(bar_owner, bar_owner->GetZOrder() + 2, 5, 0, this->GetWidth() - 60, 25, true);
    this->caption_bar = this->own_caption_bar = bar;
    PlainBar(bar);
    bar->SetVisible(true);
    bar->SetSelectable(true);
    bar->SetIsCanListItemsPushed(false);
    Bind(bar, ev_mouse_down, &XForm::TitleBarMouseDown, this);
    Bind(bar, ev_mouse_move, &XForm::TitleBarMouseMove, this);
    Bind(bar, ev_mouse_up, &XForm::TitleBarMouseUp, this);
    Bind(bar, ev_mouse_enter, &XForm::TitleBarEnter, this);
    Bind(bar, ev_mouse_leave, &XForm::TitleBarLeave, this);
    Bind(bar, ev_mouse_down, &XForm::TitleBarMouseDown, this);
    Bind(bar, ev_mouse_move, &XForm::CaptionBarMouseMove, this);
    Bind(bar, ev_mouse_up, &XForm::TitleBarMouseUp, this);

    ButtonPictures icon = Pictures("XFormIcon");
    // An empty caption shows as "Untitled".
    XListItem* item =
        bar->AddButton(1, icon.normal, icon.selected, x_caption.empty() ? "Untitled" : x_caption, icon.pushed);
    if (item != nullptr) {
        item->MarkChanged(false);
        Blank(item);
        item->ReleasePictures(true);
        item->Update();
    }
    XFont* normal = bar->GetFont();
    // The state fonts' texture goes through the aliases like every picture.
    std::string state_texture = ResolvedResource("$CurrentDir\\$Fill", "\\blackblue.bmp");
    // The selected and pushed fonts copy name, size and colours from the normal one, so that the
    // caption keeps its lettering when its state changes; they differ by the texture they are
    // given. Without a normal font nothing is copied.
    for (XFont* state_font : {bar->GetSelectedFont(), bar->GetPushedFont()}) {
        if (state_font == nullptr || normal == nullptr)
            continue;
        state_font->SetFontName(normal->GetFontName());
        state_font->SetSize(normal->GetSize());
        state_font->SetColor(normal->GetColor());
        state_font->SetBackColor(normal->GetBackColor());
        state_font->SetTexture(state_texture);
    }
    bar->SetSynchroFonts(false);
    bar->SyncFonts();
    UpdateQuietly(bar);
}

void XForm::BuildClientPanel()
{
    // The panel fills what the title bar leaves: a form 300 high gets a panel 275 high at y 25.
    // Paint and DrawParts use the same offset, so the three must agree.
    auto* panel = new XPanel(this, this->GetZOrder() + 1, 0, title_bar_height, this->GetWidth(),
                             this->GetHeight() - title_bar_height, true);
    this->client_panel = this->own_client_panel = panel;
    panel->MarkChanged(false);
    panel->SetVisible(true);
    panel->SetTexture(PicturePath(kClientFill));
    panel->Update();
}

XForm::~XForm()
{
    --live_forms;
    // Owned controls go while the built-in parts still exist, since they may sit in the client
    // panel, and ForgetPart falls back to those parts.
    this->ClearControls();
    this->DeleteProperty(this->form_style_property);
    this->DeleteProperty(this->form_state_property);
    this->form_style_property = this->form_state_property = nullptr;
    // Only the built-in parts are this form's to delete: adopted ones were
    // owned controls and went with ClearControls.
    delete this->own_button_bar;
    delete this->own_caption_bar;
    // Comes after the two bars, which were created with this title bar as their owner.
    delete this->own_title_bar;
    delete this->own_client_panel;
    this->own_button_bar = this->own_caption_bar = nullptr;
    this->own_title_bar = this->own_client_panel = nullptr;
    this->title_bar = this->client_panel = nullptr;
    this->caption_bar = this->button_bar = nullptr;
    // No other form is made active in its place; the pointer is only cleared, so that
    // SetActiveForm does not later call into a deleted form.
    if (active_form == this)
        active_form = nullptr;
    // A drag may have registered this form as the target of mouse tracking.
    UnregisterMouseTrackingOf(this);
    ResetInputState();
}

bool XForm::MarkChanged(bool x_deferred)
{
    // Paint tests changed, not deferred; the argument is only recorded.
    this->changed = 1;
    this->deferred = x_deferred ? 1 : 0;
    return true;
}

bool XForm::Update()
{
    // Both flags must be cleared before Paint, which returns without drawing while changed is set.
    this->changed = 0;
    this->deferred = 0;
    this->Paint();
    return true;
}

// Ends the changed state as Update does but paints nothing, so what was altered shows with the
// next Paint.
bool XForm::ClearChanged()
{
    this->changed = 0;
    this->deferred = 0;
    return true;
}

void XForm::Paint()
{
    this->XControl::Invalidate(true);
    Composition& record = this->Composer();
    if (this->changed != 0) {
        // The form draws nothing while changed: the next composition is whole.
        record.ComposeWholeNext();
        return;
    }
    auto canvas_of = [](const XControl* x_part) { return x_part != nullptr ? x_part->GetCanvas() : nullptr; };
    // Begin is given the canvases of both parts at the offsets where DrawParts copies them, null
    // for a missing part, and answers whether there is anything new to draw.
    const bool changes = record.Begin(
        this, {{canvas_of(this->GetTitleBar()), 0, 0}, {canvas_of(this->GetClientPanel()), 0, title_bar_height}});
    // Unchanged, the desktop draws nothing; a form still sends its paint
    // event, its canvas taking no writes.
    if (changes || !this->IsDesktop()) {
        this->DrawParts();
        // The order gives the layering: bevels lie over the copied parts, and children are drawn
        // over both.
        this->PaintBevels();
        this->SetBevelRepaint(true);
        DrawChildren(this);
    }
    // Closes what Begin opened, on the drawing path and on the skipped one alike; the early return
    // above leaves before Begin.
    record.End(this);
    if (this->GetRedrawParent() && this->GetOwner() != nullptr)
        this->GetOwner()->Paint();
}

void XForm::DrawParts()
{
    this->PaintBackground();
    XCanvas* surface = this->GetCanvas();
    if (surface == nullptr)
        return;
    auto copy = [surface](XControl* x_part, int x_top) {
        if (x_part == nullptr || x_part->GetCanvas() == nullptr)
            return;
        XCanvas* part = x_part->GetCanvas();
        // Copies no more than both canvases hold: from a title bar 500 wide, a surface 400 wide
        // takes 400 columns.
        int w = std::min(surface->GetWidth(), part->GetWidth());
        int h = std::min(surface->GetHeight(), part->GetHeight());
        surface->DrawRect(part, 0, x_top, 0, 0, w, h);
    };
    copy(this->GetTitleBar(), 0);
    copy(this->GetClientPanel(), title_bar_height);
}

bool XForm::ExchangeProperty(XProperty* x_property)
{
    using namespace property_text;
    // The form that is read or changed is the property's owner, which need not be this object.
    // Each property goes one way per call: without an assigned value it receives the field as
    // text, with one it sets the field.
    XForm* target = x_property != nullptr ? AsForm(x_property->GetOwner()) : nullptr;
    if (target != nullptr) {
        std::string prop_name = x_property->GetName();
        bool assigned = x_property->IsAssigned();
        if (prop_name == "FormStyle") {
            // Assigning a style changes only the field. No part is built or removed, but
            // GetClientArea chooses by the new value from then on.
            x_property->SetEnumList("xfs_minimal;xfs_normal");
            if (!assigned)
                x_property->SetValue(NameOf(style_names, target->form_style));
            else
                target->form_style = ValueOf(style_names, x_property->GetValue(), target->form_style);
        } else if (prop_name == "FormState") {
            x_property->SetEnumList("xfs_maximize;xfs_default");
            if (!assigned)
                x_property->SetValue(NameOf(state_names, target->form_state));
            else
                target->form_state = ValueOf(state_names, x_property->GetValue(), target->form_state);
        }
    }
    // The base gets the property whether or not it was handled above, null included.
    XCustomForm::ExchangeProperty(x_property);
    return true;
}

// This and the next two overrides pass their event on only while visibility events are enabled.
void XForm::OnHide()
{
    if (this->GetVisibilityEvents())
        XCustomForm::OnHide();
}

void XForm::OnDrawItem()
{
    if (this->GetVisibilityEvents())
        XCustomForm::OnDrawItem();
}

void XForm::OnMouseOver()
{
    if (this->GetVisibilityEvents())
        XCustomForm::OnMouseOver();
}

int XForm::GetFormZOrder(XControl* x_control)
{
    for (XControl* c = x_control; c != nullptr; c = c->GetOwner())
        if (c->GetType() == xct_form)
            return c->GetZOrder();
    return 0;
}

void XForm::SetActiveForm(XForm* x_form)
{
    // Asking for the form that is already active skips the exchange but still sets the hit area,
    // title bar and focus again, so Show can be repeated. With null, the old form's title bar goes
    // inactive and the rest is left out.
    if (x_form != active_form) {
        if (active_form != nullptr && active_form != XDesktop::GetDesktop())
            active_form->ShowInactiveTitleBar();
        active_form = x_form;
        if (x_form == nullptr)
            return;
    }
    if (active_form == nullptr)
        return;
    SetHitAreaControl(active_form);
    active_form->ShowActiveTitleBar();
    FocusFirstTabStop();
}

void XForm::Show()
{
    // Visible first, because activation already paints the title bar and the form.
    this->SetVisible(true);
    SetActiveForm(this);
    this->Paint();
}

void XForm::Hide()
{
    this->SetVisible(false);
}

bool XForm::IsDesktop() const
{
    // Goes by the class, not by form_style. While the constructor or destructor of XForm runs, the
    // object does not count as an XDesktop and the answer is false.
    return dynamic_cast<const XDesktop*>(this) != nullptr;
}

XPanel* XForm::GetTitleBar() const
{
    return LiveOr(this->title_bar, this->own_title_bar);
}
XToolBar* XForm::GetCaptionBar() const
{
    return LiveOr(this->caption_bar, this->own_caption_bar);
}
XToolBar* XForm::GetButtonBar() const
{
    return LiveOr(this->button_bar, this->own_button_bar);
}
XPanel* XForm::GetClientPanel() const
{
    return LiveOr(this->client_panel, this->own_client_panel);
}

XControl* XForm::GetClientArea() const
{
    // A bare form of this style has no client panel, so the result is null until one is set.
    if (this->form_style == xfs_normal)
        return this->GetClientPanel();
    return LiveOr(this->client_area, static_cast<XControl*>(const_cast<XForm*>(this)));
}

void XForm::SetClientArea(XControl* x_control)
{
    // In the normal style a control that is not an XPanel is stored as null, and GetClientArea
    // then returns null.
    if (this->form_style == xfs_normal)
        this->client_panel = dynamic_cast<XPanel*>(x_control);
    else
        this->client_area = x_control;
}

void XForm::SetTitleBar(XPanel* x_panel)
{
    // Replaces only the pointer in use. The built-in title bar stays in own_title_bar, and the
    // destructor still deletes it.
    this->title_bar = x_panel;
    if (x_panel == nullptr)
        return;
    Bind(x_panel, ev_mouse_down, &XForm::TitleBarMouseDown, this);
    Bind(x_panel, ev_mouse_move, &XForm::TitleBarMouseMove, this);
    Bind(x_panel, ev_mouse_up, &XForm::TitleBarMouseUp, this);
}

bool XForm::AddControl(XControl* x_control)
{
    if (x_control == nullptr)
        return true;
    // Keys grow and gaps are not filled: with 1 and 3 present the next is 4. ClearControls relies
    // on this to find the controls in the order they were added.
    std::optional<int> last = this->controls.GetLastKey();
    this->controls.Add(last ? *last + 1 : 1, x_control);
    return true;
}

bool XForm::RemoveControl(XControl* x_control)
{
    for (const auto& [key, entry] : this->controls) {
        if (entry.object == x_control) {
            // The key is copied because it refers into the entry that Remove destroys; the loop
            // must end here for the same reason.
            int found = key;
            this->controls.Remove(found);
            break;
        }
    }
    this->ForgetPart(x_control);
    return true;
}

// Only addresses are compared, each pointer on its own, as one control may serve in several roles.
// The client area has no built-in counterpart and falls back to the form itself.
void XForm::ForgetPart(const XControl* x_control)
{
    if (x_control == nullptr)
        return;
    if (this->title_bar == x_control)
        this->title_bar = this->own_title_bar;
    if (this->caption_bar == x_control)
        this->caption_bar = this->own_caption_bar;
    if (this->button_bar == x_control)
        this->button_bar = this->own_button_bar;
    if (this->client_panel == x_control)
        this->client_panel = this->own_client_panel;
    if (this->client_area == x_control)
        this->client_area = this;
}

void XForm::ClearControls()
{
    // The pointers are copied and the map emptied before the first delete, so that a RemoveControl
    // call made during a delete meets an empty map and not one being walked.
    std::vector<XControl*> doomed;
    for (const auto& [key, entry] : this->controls)
        doomed.push_back(entry.object);
    this->controls.Clear();
    // Load order puts containers before their children; deleting from the
    // end takes the children first, so no child outlives its container.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        // Comes before the liveness test, so that a part that is already gone is forgotten too.
        // The test itself is needed because an earlier delete may have taken this control along.
        this->ForgetPart(*it);
        if (IsLive(*it))
            delete *it;
    }
}

void XForm::ShowTitleBarPicture(bool x_active)
{
    this->title_bar_active = x_active ? 1 : 0;
    XPanel* bar = this->GetTitleBar();
    if (bar == nullptr)
        return;
    bar->SetTexture(PicturePath(x_active ? kTitleActive : kTitleInactive));
    bar->DropPaintCache();
    // The bar must repaint its own canvas first, since the form's Paint copies the title bar from
    // there.
    bar->Paint();
    this->Paint();
}

void XForm::ShowActiveTitleBar()
{
    this->ShowTitleBarPicture(true);
}
void XForm::ShowInactiveTitleBar()
{
    this->ShowTitleBarPicture(false);
}

void XForm::TitleBarMouseDown(void* /*x_form*/)
{
    SetMouseCaptured(true);
    // Pressing only arms the drag; tracking starts with the first move, in TitleBarMouseMove or
    // CaptionBarMouseMove.
    title_dragging = 1;
}

void XForm::TitleBarMouseMove(void* x_form)
{
    auto* form = static_cast<XForm*>(x_form);
    if (form->IsDesktop())
        XEnvironment::SetOverTitleBar(true);
    // Without a press before it, a move registers nothing, so hovering does not drag the form.
    if (title_dragging != 0 && form->GetTrackingHandle() != nullptr)
        RegisterMouseTracking("OnTitleBarMouseMove", form);
    if (!form->IsDesktop())
        SetMouseCaptured(true);
}

// Works as TitleBarMouseMove does, except that it captures the mouse for the desktop too.
void XForm::CaptionBarMouseMove(void* x_form)
{
    auto* form = static_cast<XForm*>(x_form);
    if (form->IsDesktop())
        XEnvironment::SetOverTitleBar(true);
    if (title_dragging != 0 && form->GetTrackingHandle() != nullptr)
        RegisterMouseTracking("OnTitleBarMouseMove", form);
    SetMouseCaptured(true);
}

// Undoes what press and move set up. The desktop's mark is cleared although the pointer may still
// be over the bar; the next move sets it again.
void XForm::TitleBarMouseUp(void* x_form)
{
    auto* form = static_cast<XForm*>(x_form);
    if (form->IsDesktop())
        XEnvironment::SetOverTitleBar(false);
    title_dragging = 0;
    SetMouseCaptured(false);
    UnregisterMouseTrackingOf(form);
}

// Only the desktop's title bar reports to XEnvironment; enter and leave have no effect on other
// forms.
void XForm::TitleBarEnter(void* x_form)
{
    if (static_cast<XForm*>(x_form)->IsDesktop())
        XEnvironment::SetOverTitleBar(true);
}

void XForm::TitleBarLeave(void* x_form)
{
    if (static_cast<XForm*>(x_form)->IsDesktop())
        XEnvironment::SetOverTitleBar(false);
}

void XForm::ButtonBarClick(void* x_form)
{
    auto* form = static_cast<XForm*>(x_form);
    XToolBar* bar = form->GetButtonBar();
    XListItems* items = bar != nullptr ? bar->GetItems() : nullptr;
    XListItem* pushed = items != nullptr ? items->GetPushedItem() : nullptr;
    if (pushed == nullptr)
        return;
    // On an ordinary form both buttons just hide it, so the object lives on after a close. On the
    // desktop they act on the program's window.
    if (pushed->GetKey() == 1) {
        if (form->IsDesktop())
            Upward().MinimiseWindow();
        else
            form->Hide();
    } else if (pushed->GetKey() == 3) {
        if (form->IsDesktop())
            Upward().QuitProgram(0);
        else
            form->Hide();
    }
}

// Acts only if the highlighted control is the button bar its form currently uses and one of its
// items is selected; other highlighted controls are left as they are.
void XForm::EndTitleButtonHover()
{
    auto* bar = dynamic_cast<XToolBar*>(GetHighlightedControl());
    auto* form = bar != nullptr ? dynamic_cast<XForm*>(bar->GetOwnerForm()) : nullptr;
    if (form == nullptr || form->GetButtonBar() != bar || bar->GetItems() == nullptr ||
        bar->GetItems()->GetSelectedItem() == nullptr)
        return;
    bar->OnMouseLeave();
}

// A press on the desktop's buttons must not count as one on the title bar, so the capture and the
// mark are taken back.
void XForm::ButtonBarMouseDown(void* x_form)
{
    if (static_cast<XForm*>(x_form)->IsDesktop()) {
        SetMouseCaptured(false);
        XEnvironment::SetOverTitleBar(false);
    }
}
