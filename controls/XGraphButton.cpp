/*
 * Draws a push button, made of a background, a picture per state and an aligned caption, into the
 * control's canvas. The setters for text, pictures, colours and size end in Invalidate, which fits
 * the caption, draws through DrawButton, paints the bevels and, where asked, repaints the owner.
 * It draws only once the button is created and not marked changed, and the repainting flag keeps
 * the setters it calls from starting it again. With double buffering on, DrawButton stores a
 * finished copy per state, dropped when text, pictures or size change. Mouse and key events take
 * the same route after adjusting bevels.
 */
#include "controls/XGraphButton.h"

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/base/XProperty.h"
#include "core/PathNames.h"
#include "platform/AlignmentBox.h"
#include "platform/AnimationLibrary.h"
#include "platform/XCanvas.h"
#include "platform/XCaption.h"
#include "platform/XFont.h"
#include "platform/XPicture.h"

namespace {
// Indices into the properties array. The constructor adds each element of that array, so each one
// needs an entry here and a property created for it.
enum PropertyIndex { p_caption, p_caption_align, p_picture_align, p_picture, p_selected_picture, p_pushed_picture };
}

XGraphButton::XGraphButton(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                           bool x_changed)
    : XCustomGraphButton(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->changed = x_changed;
    XControl::SetDoubleBuffer(false);
    ReleaseStateCanvases();
    Invalidate();

    this->properties[p_caption] = new XProperty(this, "xdtString", "Caption", "XGraphButton", "");
    this->properties[p_caption_align] = new XProperty(this, "xdtEnum", "CaptionAlign", "", "");
    this->properties[p_picture_align] = new XProperty(this, "xdtEnum", "PictureAlign", "", "");
    this->properties[p_picture] = new XProperty(this, "xdtString", "Picture", "", "");
    this->properties[p_selected_picture] = new XProperty(this, "xdtString", "SelectedPicture", "", "");
    this->properties[p_pushed_picture] = new XProperty(this, "xdtString", "PushedPicture", "", "");
    for (XProperty* property : this->properties)
        AddProperty(property);
    // Walks the property list, not the array, so that properties added by a base class are covered
    // as well.
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);

    SetSelectable(true);
    XControl::SetSelected(false);
    SetType(11);
    // Armed means that no saved bevels are waiting to be put back, so the next SaveBevels may take
    // a copy.
    this->bevels_armed = true;
    SetTabStop(false);
    controls::SetDefaultFont(GetFont(), 0xFFFFFF, "");
    // The base setters are named explicitly so that this class's overrides do not call Invalidate
    // for each value.
    XControl::SetCaption("");
    XControl::SetVisible(true);
    SetSizeLocked(false);
    XWinControl::SetBevelOuter(2);
    XWinControl::SetBevelInner(0);
    XWinControl::SetBevelWidth(1);
    XWinControl::SetBorderWidth(0);
    XControl::SetColor(0);
    XControl::SetTransparent(false);
    XControl::SetVisible(true);
    // Without a font there is no caption object, which is why the other methods test it before
    // use.
    if (XFont* state_font = GetFont()) {
        this->caption = std::make_unique<XCaption>(state_font, GetLeft(), GetTop(), GetZOrder(), "");
        this->caption->SetOwnerControl(this);
    }
    this->caption_align = 8;
    this->picture_align = 4;
    for (auto& picture : this->pictures)
        picture = std::make_unique<XPicture>();
    // Set last, so that the first real drawing finds fonts, caption and pictures in place. If
    // x_changed was true, the Invalidate below still draws nothing.
    this->created = true;
    Invalidate();
}

XGraphButton::~XGraphButton()
{
    ReleaseStateCanvases();
    for (XProperty*& property : this->properties) {
        DeleteProperty(property);
        property = nullptr;
    }
}

// Stops Invalidate from drawing until Update or ClearChanged. The result is the argument itself
// and does not tell success.
bool XGraphButton::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    return x_deferred;
}

bool XGraphButton::Update()
{
    // Must be cleared before Invalidate, which draws only an unchanged button.
    this->changed = false;
    this->deferred = false;
    Invalidate();
    return true;
}

bool XGraphButton::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    return true;
}

// Names the stored copy for the current state: neither flag gives normal, selected alone gives
// selected, and both give pushed. Pushed without selected gives state_none, for which DrawButton
// neither uses nor stores a copy.
int XGraphButton::CacheIndex()
{
    bool is_selected = IsSelected();
    bool is_pushed = IsPushed();
    if (!is_selected && !is_pushed)
        return state_normal;
    if (is_selected && !is_pushed)
        return state_selected;
    if (is_selected && is_pushed)
        return state_pushed;
    return state_none;
}

// (1,1) shows the selected picture, not the pushed one.
XPicture* XGraphButton::StatePicture()
{
    bool is_selected = IsSelected();
    bool is_pushed = IsPushed();
    if (is_selected)
        return this->pictures[1].get();
    // Reached only when the button is pushed without being selected.
    if (is_pushed)
        return this->pictures[2].get();
    return this->pictures[0].get();
}

// Pushed is tested first here, the reverse of StatePicture: a button that is both takes the pushed
// font together with the selected picture.
XFont* XGraphButton::StateFont()
{
    if (IsPushed())
        return GetPushedFont();
    if (IsSelected())
        return GetSelectedFont();
    return GetFont();
}

// Grows each side on its own and never shrinks one: an 80 by 20 button asked for 100 by 15 becomes
// 100 by 20. The size lock is lifted for this and then restored, and the base setters keep it from
// calling Invalidate.
void XGraphButton::GrowTo(int x_width, int x_height)
{
    bool locked = IsSizeLocked();
    SetSizeLocked(false);
    if (x_height > GetHeight())
        XControl::SetHeight(x_height);
    if (x_width > GetWidth())
        XControl::SetWidth(x_width);
    SetSizeLocked(locked);
}

void XGraphButton::SetCaption(std::string x_text)
{
    XControl::SetCaption(x_text);
    XFont* state_font = StateFont();
    if (state_font)
        state_font->SetText(x_text);
    if (!this->caption)
        return;
    this->caption->SetText(x_text);
    // The caption still holds the font of an earlier state, so it is handed the one for the
    // current state.
    if (state_font && state_font != this->caption->GetFont()) {
        state_font->SetChanged(true);
        this->caption->UpdateFont(state_font);
    }
    GrowTo(this->caption->GetWidth(), this->caption->GetHeight());
    // Follows GrowTo because the surface must have the final size.
    CreateSurface(GetWidth(), GetHeight(), false);
    ReleaseStateCanvases();
    // Called from outside, this leads back into SetCaption once more; repainting is set by then,
    // so the inner call returns here at once.
    Invalidate();
}

std::string XGraphButton::GetCaption()
{
    return XControl::GetCaption();
}

void XGraphButton::LoadStatePicture(int x_index, const std::string& x_path)
{
    // Index 0 is the normal picture, 1 the selected and 2 the pushed one. The path is kept
    // whatever the load brings, and ExchangeProperty later writes it out from here.
    this->picture_names[x_index] = x_path;
    XPicture* picture = this->pictures[x_index].get();
    if (picture) {
        picture->LoadFromFile(x_path);
        GrowTo(picture->GetWidth(), picture->GetHeight());
    }
    ReleaseStateCanvases();
    Invalidate();
}

void XGraphButton::SetPicture(std::string x_path)
{
    LoadStatePicture(0, x_path);
}
void XGraphButton::SetSelectedPicture(std::string x_path)
{
    LoadStatePicture(1, x_path);
}
void XGraphButton::SetPushedPicture(std::string x_path)
{
    LoadStatePicture(2, x_path);
}

void XGraphButton::ReleaseStateCanvases()
{
    for (auto& target : this->state_canvases)
        target.reset();
}

void XGraphButton::Invalidate()
{
    // SetCaption, called below, ends in Invalidate itself; without this test the two would call
    // each other endlessly.
    if (this->repainting)
        return;
    XControl::Invalidate(true);
    if (this->created && !this->changed) {
        this->repainting = true;
        const XCanvas* surface = GetCanvas();
        // Drawing may be put off only if nothing depends on each single pass: no bevels shown, no
        // paint handler and no animation frame on the surface. Bevels and owner are still served
        // below.
        this->held_request = this->holding && !AreBevelsShown() && GetEventHandler(ev_paint) == nullptr &&
                             (surface == nullptr || !surface->IsShowingFrame());
        if (!this->held_request) {
            // Setting the same text again is not idle: it gives the caption the font of the
            // current state and makes the surface anew at the button's size.
            SetCaption(GetCaption());
            DrawButton();
        }
        SetBevelRepaint(true);
        PaintBevels();
        if (GetRedrawParent() && GetOwner())
            GetOwner()->Paint();
    }
    this->repainting = false;
}

// Ends a hold with at most one drawing: after three requests put off in a row, releasing draws
// once. If none is pending, nothing is drawn.
void XGraphButton::HoldDrawing(bool x_hold)
{
    this->holding = x_hold;
    if (x_hold || !this->held_request)
        return;
    // Each draw repaints the whole canvas from the button's state: the
    // last one alone leaves its pixels.
    this->held_request = false;
    // Set by hand because SetCaption ends in Invalidate, which would otherwise run a full pass of
    // its own.
    this->repainting = true;
    SetCaption(GetCaption());
    DrawButton();
    this->repainting = false;
}

void XGraphButton::DrawButton()
{
    // Remembered so that ShowPushedState can tell whether the picture on screen is out of date.
    this->shown_pushed = IsPushed();
    XControl::Invalidate(true);
    PaintBackground();
    XCanvas* surface = GetCanvas();
    // While an animation runs, its frame takes the place of picture and caption; if the frame is
    // missing, only background and overlay show.
    if (surface && surface->IsShowingFrame()) {
        XCanvas* frame = AnimationLibrary::GetFrame(surface->GetAnimationName(), surface->GetFrameIndex());
        if (frame)
            surface->Draw(frame, 0, 0);
        DrawFrontOverlay();
        return;
    }
    DrawFrontOverlay();
    int index = CacheIndex();
    if (GetDoubleBuffer() && surface && index != state_none && this->state_canvases[index]) {
        surface->Draw(this->state_canvases[index].get(), 0, 0);
        DrawFrontOverlay();
        return;
    }
    if (!surface)
        return;
    if (!this->alignment_box)
        this->alignment_box = std::make_unique<AlignmentBox>();
    XPicture* picture = StatePicture();
    XCanvas* picture_canvas = picture ? picture->GetCanvas() : nullptr;
    if (picture_canvas) {
        // The box turns the button's area, the picture's size and the alignment mode into a
        // position, which is also stored in the picture's canvas.
        this->alignment_box->SetBounds(0, 0, GetWidth(), GetHeight());
        this->alignment_box->SetContentRect(0, 0, picture->GetWidth(), picture->GetHeight());
        this->alignment_box->SetMode(this->picture_align);
        this->alignment_box->Calculate();
        picture_canvas->SetLeft(this->alignment_box->GetX());
        picture_canvas->SetTop(this->alignment_box->GetY());
        // Keyed on Color, not TransparentColor.
        if (IsTransparent())
            picture_canvas->SetColorKey(GetColor());
        surface->DrawRect(picture_canvas, this->alignment_box->GetX(), this->alignment_box->GetY(), 0, 0,
                          picture->GetWidth(), picture->GetHeight());
    }
    XCanvas* text_canvas = this->caption ? this->caption->GetCanvas() : nullptr;
    if (text_canvas) {
        // Width and height are capped at the button's: of a caption 120 wide, a button 100 wide
        // shows 100 columns.
        int w = std::min(GetWidth(), this->caption->GetWidth());
        // The same box has just served the picture, so bounds, content and mode are all set again.
        this->alignment_box->SetBounds(0, 0, GetWidth(), GetHeight());
        this->alignment_box->SetContentRect(0, 0, this->caption->GetWidth(), this->caption->GetHeight());
        this->alignment_box->SetContentRows(this->caption->GetLetterRows());
        this->alignment_box->SetMode(this->caption_align);
        this->alignment_box->Calculate();
        text_canvas->SetLeft(this->alignment_box->GetX());
        text_canvas->SetTop(this->alignment_box->GetY());
        surface->DrawRows(text_canvas, this->alignment_box->GetX(), this->alignment_box->GetY(), w,
                          std::min(GetHeight(), this->caption->GetHeight()));
    }
    // Copied before the closing overlay, because the branch that draws from a copy adds the
    // overlay itself. If Create fails, the slot stays empty and a later draw tries again.
    if (GetDoubleBuffer() && index != state_none && !this->state_canvases[index]) {
        auto copy = std::make_unique<XCanvas>();
        if (copy->Create(surface->GetWidth(), surface->GetHeight(), false)) {
            copy->Draw(surface, 0, 0);
            this->state_canvases[index] = std::move(copy);
        }
    }
    DrawFrontOverlay();
}

void XGraphButton::SetDoubleBuffer(bool x_double_buffer)
{
    XControl::SetDoubleBuffer(x_double_buffer);
    ReleaseStateCanvases();
    Invalidate();
}

void XGraphButton::SetSelected(bool x_selected)
{
    // An unchanged value must not reach Invalidate, which would redraw the button and perhaps its
    // owner.
    if (x_selected == IsSelected())
        return;
    XControl::SetSelected(x_selected);
    Invalidate();
}

// The colour matters beyond the background: on a transparent button DrawButton also uses it as the
// colour key of the picture.
void XGraphButton::SetColor(Colour x_color)
{
    XControl::SetColor(x_color);
    ReleaseStateCanvases();
    Invalidate();
}

void XGraphButton::SetSelectedColor(Colour x_color)
{
    XControl::SetSelectedColor(x_color);
    ReleaseStateCanvases();
    Invalidate();
}

void XGraphButton::SetPushedColor(Colour x_color)
{
    XControl::SetPushedColor(x_color);
    ReleaseStateCanvases();
    Invalidate();
}

// The height may end up larger than asked: Invalidate goes through SetCaption and GrowTo, so a
// request for 10 under a caption 16 high ends at 16. SetWidth behaves alike.
void XGraphButton::SetHeight(int x_height)
{
    if (x_height == GetHeight())
        return;
    XControl::SetHeight(x_height);
    ReleaseStateCanvases();
    Invalidate();
}

void XGraphButton::SetWidth(int x_width)
{
    if (x_width == GetWidth())
        return;
    XControl::SetWidth(x_width);
    ReleaseStateCanvases();
    Invalidate();
}

void XGraphButton::SetTransparentColor(Colour x_color)
{
    if (x_color == GetTransparentColor())
        return;
    XControl::SetTransparentColor(x_color);
    Invalidate();
}

void XGraphButton::SetTransparent(bool x_transparent)
{
    if (x_transparent == IsTransparent())
        return;
    XControl::SetTransparent(x_transparent);
    Invalidate();
}

// Keeps the first copy until RestoreBevels: when a held key calls this repeatedly, the later calls
// do not overwrite the saved pair with the bevels of a pressed button.
void XGraphButton::SaveBevels()
{
    if (!this->bevels_armed)
        return;
    this->saved_bevel_outer = GetBevelOuter();
    this->saved_bevel_inner = GetBevelInner();
    this->bevels_armed = false;
}

void XGraphButton::RestoreBevels()
{
    SetBevelOuter(this->saved_bevel_outer);
    SetBevelInner(this->saved_bevel_inner);
    this->bevels_armed = true;
}

void XGraphButton::OnMouseDown()
{
    // Saved before the base handles the press, so that bevels changed from there on are not taken
    // for the resting ones.
    SaveBevels();
    Invalidate();
    XControl::OnMouseDown();
}

void XGraphButton::OnMouseUp()
{
    // Bevels and pushed state are reset before Invalidate, so that it draws the released button,
    // and the base runs its mouse-up handling after that.
    RestoreBevels();
    XControl::SetPushed(false);
    Invalidate();
    XControl::OnMouseUp();
}

void XGraphButton::OnMouseEnter()
{
    XControl::OnMouseEnter();
    Paint();
}

void XGraphButton::OnMouseLeave()
{
    XControl::OnMouseLeave();
    Paint();
}

void XGraphButton::OnKeyDown()
{
    XControl::OnKeyDown();
    XKeyboardState* keys = controls::KeyRecord(this, ev_key_down);
    if (!keys)
        return;
    if (controls::KeyHeld(keys, controls::key_enter) || controls::KeyHeld(keys, controls::key_keypad_enter)) {
        SaveBevels();
        Invalidate();
    }
    // Serves keys other than Enter as well: if the base changed the pushed state, the button is
    // redrawn even though the branch above was skipped.
    ShowPushedState();
}

void XGraphButton::OnKeyUp()
{
    XControl::OnKeyUp();
    XKeyboardState* keys = controls::KeyRecord(this, ev_key_up);
    if (!keys)
        return;
    if (controls::KeyReleased(keys, controls::key_enter) || controls::KeyReleased(keys, controls::key_keypad_enter)) {
        // Only a save made by an Enter press is put back.
        if (!this->bevels_armed)
            RestoreBevels();
        // Width 1 and border 0 are the values the constructor sets.
        SetBevelWidth(1);
        SetBorderWidth(0);
        Invalidate();
    }
    ShowPushedState();
}

// Compares with the state DrawButton last drew, so a key that changes nothing causes no redraw.
void XGraphButton::ShowPushedState()
{
    if (IsPushed() != this->shown_pushed)
        Invalidate();
}

// Hands the caption the normal font whatever the state; the SetCaption inside Invalidate then
// switches to the state's font if that is another one.
void XGraphButton::SyncFonts()
{
    XFont* state_font = GetFont();
    if (this->caption && state_font) {
        state_font->SetChanged(true);
        this->caption->UpdateFont(state_font);
    }
    Invalidate();
    XControl::SyncFonts();
}

// Each property goes one way per call: with an assigned value it sets the button, without one it
// receives the button's current value as text.
bool XGraphButton::ExchangeProperty(XProperty* x_property)
{
    std::string cur = controls::CurrentDir();
    if (x_property) {
        const std::string key = x_property->GetName();
        bool assigned = x_property->IsAssigned();
        if (key == "Caption") {
            if (assigned)
                SetCaption(x_property->GetValue());
            else
                x_property->SetValue(GetCaption());
        }
        // The order must match the indices of pictures and picture_names, as the loop counter is
        // used for all three.
        static const char* const picture_keys[3] = {"Picture", "SelectedPicture", "PushedPicture"};
        for (int i = 0; i < 3; ++i) {
            if (key != picture_keys[i])
                continue;
            x_property->SetIsFile(true);
            if (!assigned) {
                const std::string& stored = this->picture_names[i];
                // An empty name stays empty and is not turned into a path.
                x_property->SetValue(stored.empty() ? std::string() : controls::RelativeTo(cur, stored));
                continue;
            }
            std::string value = x_property->GetValue();
            // The value is first made relative to the current folder and then expanded to a full
            // path for loading; the property gets the relative form back, the same form as is
            // written out above.
            std::string relative = value.empty() ? std::string() : controls::RelativeTo(cur, value);
            if (ClimbsOut(relative))
                TellClimbOut(*x_property, value);
            std::string full = relative.empty() ? relative : controls::TreePath(cur, relative);
            LoadStatePicture(i, full);
            x_property->SetValue(relative);
        }
        if (key == "CaptionAlign" || key == "PictureAlign") {
            // The reference lets both alignment properties share the code below; AlignFromName is
            // also given the field's present value.
            int& field = key == "CaptionAlign" ? this->caption_align : this->picture_align;
            x_property->SetEnumList(controls::align_list);
            if (assigned)
                field = controls::AlignFromName(x_property->GetValue(), field);
            else
                x_property->SetValue(controls::AlignName(field));
        }
    }
    XWinControl::ExchangeProperty(x_property);
    return true;
}
