/*
 * Runs a scroll bar made of two arrow buttons and a thumb button, for either a horizontal or a
 * vertical kind. Button events enter through static handlers, which step the position or derive it
 * from the thumb's place, while ScrollToPosition goes the other way and moves the thumb to fit a
 * value. Two flags tie the methods together: while changed is set, Paint only invalidates and
 * relayouts are skipped, and needs_layout tells Update to lay the buttons out before it paints.
 * The range and step must be known before a layout, because LayoutButtons places the thumb by
 * pixels_per_step. ExchangeProperty copies settings between the bar and its named properties in
 * both directions.
 */
#include "controls/XScrollBar.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/XGraphButton.h"
#include "controls/base/EventHandler.h"
#include "controls/base/XProperty.h"
#include "core/NumberText.h"
#include "core/PathNames.h"
#include "core/XPathResolver.h"
#include "platform/XCanvas.h"

namespace {

// The order is a contract: SetPictureName gets state and button from the index by arithmetic, and
// default_files is read with the same index. Three states per button, arrows first, thumbs last.
constexpr const char* picture_texts[XScrollBar::pn_count] = {
    "HMinActive",   "HMinUnactive",   "HMinPush",   "HMaxActive",   "HMaxUnactive",   "HMaxPush",
    "VMinActive",   "VMinUnactive",   "VMinPush",   "VMaxActive",   "VMaxUnactive",   "VMaxPush",
    "HTrackActive", "HTrackUnactive", "HTrackPush", "VTrackActive", "VTrackUnactive", "VTrackPush",
};

// Runs parallel to picture_texts, entry for entry. The two kinds use the same three thumb bitmaps,
// so the last six entries repeat.
constexpr const char* default_files[XScrollBar::pn_count] = {
    "\\Default\\XMinButtonHorizontal_active.bmp",
    "\\Default\\XMinButtonHorizontal_unactive.bmp",
    "\\Default\\XMinButtonHorizontal_push.bmp",
    "\\Default\\XMaxButtonHorizontal_active.bmp",
    "\\Default\\XMaxButtonHorizontal_unactive.bmp",
    "\\Default\\XMaxButtonHorizontal_push.bmp",
    "\\Default\\XMinButtonVertical_active.bmp",
    "\\Default\\XMinButtonVertical_unactive.bmp",
    "\\Default\\XMinButtonVertical_push.bmp",
    "\\Default\\XMaxButtonVertical_active.bmp",
    "\\Default\\XMaxButtonVertical_unactive.bmp",
    "\\Default\\XMaxButtonVertical_push.bmp",
    "\\Default\\XTrackButton_active.bmp",
    "\\Default\\XTrackButton_unactive.bmp",
    "\\Default\\XTrackButton_push.bmp",
    "\\Default\\XTrackButton_active.bmp",
    "\\Default\\XTrackButton_unactive.bmp",
    "\\Default\\XTrackButton_push.bmp",
};

// Offsets within a role's three names: Active, Unactive, Push.
enum { state_active = 0, state_unactive = 1, state_push = 2 };

// ExchangeProperty relies on this order twice, in its table of fields and in the case numbers of
// its switch. Moving a name here means changing both.
const char* const number_names[6] = {"LargeChange", "Max", "Min", "PageSize", "Position", "SmallChange"};

} // namespace

// An index outside the table gives an empty text instead of reading past the end.
const char* XScrollBar::PictureNameText(int x_which)
{
    return x_which >= 0 && x_which < pn_count ? picture_texts[x_which] : "";
}

// Builds the bar with changed set from early on, so that no picture or bevel setter lays out a
// half-built bar. The buttons come first, then the range, the pictures, the geometry and the look,
// and only the last lines may release the hold.
XScrollBar::XScrollBar(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                       bool x_changed)
    : XWinControl(x_owner, x_z_order, x_left, x_top, x_width, x_height), stored_width(x_width), stored_height(x_height)
{
    this->created = false;
    this->needs_layout = false;
    XControl::SetVisible(true);
    this->program_driven = false;
    SetType(13);
    AddProperty(new XProperty(this, "xdtEnum", "ScrollBarKind", "", ""));
    for (const char* key : number_names)
        AddProperty(new XProperty(this, "xdtInteger", key, "", ""));
    for (const char* key : picture_texts)
        AddProperty(new XProperty(this, "xdtString", key, "", ""));
    // ExchangeProperty skips a property that has no owner, so each one must be given the bar
    // before settings can be exchanged. Passing true restarts the walk and false continues it.
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    controls::SetDefaultFont(GetFont(), 0xFFFFFF, "Test");
    // The hold starts here: RelayoutIfButtonsResized returns at once and Paint stops after
    // invalidating for the rest of the construction.
    this->changed = true;
    this->deferred = false;
    this->changed_argument = x_changed;
    this->min = 0;
    this->track_start = 0;
    this->track_end = 0;
    this->min_button = CreateButton(role_min);
    this->max_button = CreateButton(role_max);
    this->track_button = CreateButton(role_track);
    this->kind = xsbkHorizontal;
    this->large_change = 1;
    this->max = 100;
    this->min = 0;
    this->page_size = 0;
    this->position = 0;
    this->small_change = 1;
    const std::string folder = ResolvedResource("$CurrentDir\\$XScrollBar", "");
    static const int set_order[] = {
        pn_HTrackActive, pn_HTrackUnactive, pn_HTrackPush, pn_HMinActive,   pn_HMinUnactive,   pn_HMinPush,
        pn_HMaxActive,   pn_HMaxUnactive,   pn_HMaxPush,   pn_VTrackActive, pn_VTrackUnactive, pn_VTrackPush,
        pn_VMinActive,   pn_VMinUnactive,   pn_VMinPush,   pn_VMaxActive,   pn_VMaxUnactive,   pn_VMaxPush};
    // Both kinds share the three buttons, and for each button the vertical names come after the
    // horizontal ones, so the buttons end this loop with vertical pictures. ApplyKindPictures
    // below puts the ones of the current kind back.
    for (int which : set_order)
        SetPictureName(which, folder + default_files[which]);
    ApplyKindPictures();
    // The geometry of the kind without the thumb's bounds; the thickness
    // still comes from the bar's own height here.
    int b = Inset();
    this->track_start = b + (this->min_button ? this->min_button->GetHeight() : 0);
    this->track_end = GetWidth() - (this->max_button ? this->max_button->GetHeight() : 0) -
                      (this->track_button ? this->track_button->GetWidth() : 0) - GetBevelWidth() - GetBorderWidth();
    this->track_far_end = (this->track_button ? this->track_button->GetWidth() : 0) + this->track_end;
    if (this->min_button) {
        this->min_button->SetLeft(b);
        this->min_button->SetTop(b);
    }
    if (this->max_button) {
        this->max_button->SetLeft(GetWidth() - GetBevelWidth() - GetBorderWidth() - GetMaxButtonLength());
        this->max_button->SetTop(b);
    }
    if (this->track_button) {
        this->track_button->SetLeft(GetMinButtonLength() + b);
        this->track_button->SetTop(b);
    }
    XControl::SetTexture(
        ResolvedResource("$CurrentDir\\$XScrollBar", "\\Default\\XVerticalScrollBarFill_unactive.bmp"));
    if (this->track_button)
        this->track_button->Paint();
    this->thumb_position = this->track_start;
    SetThumbBounds();
    for (XGraphButton* button : {this->min_button, this->max_button, this->track_button})
        if (button)
            button->Update();
    this->position = this->min;
    SetBevelOuter(2);
    SetBevelInner(0);
    SetBevelWidth(1);
    SetBorderWidth(0);
    SetOuterDownColor(0x404040);
    SetOuterUpColor(0x404040);
    // Must come before Update: from here on GetThickness measures the buttons instead of the bar,
    // and SetPictureName may skip names that are already shown.
    this->created = true;
    // With x_changed set the hold stays on and Paint only invalidates. The bar is then drawn once
    // Update or another call that clears changed has run.
    if (!this->changed_argument)
        Update();
    else
        Paint();
}

XScrollBar::~XScrollBar()
{
    // The property map deletes its records with the control.
    for (XGraphButton** button : {&this->min_button, &this->max_button, &this->track_button}) {
        delete *button;
        *button = nullptr;
    }
}

// Makes one button of 16 by 16 and binds its events to the static handlers, with this bar as their
// argument. The caller stores the result and the destructor deletes it. LayoutButtons also calls
// this for a button that is missing.
XGraphButton* XScrollBar::CreateButton(ButtonRole x_role)
{
    bool vertical = this->kind == xsbkVertical;
    int new_left = 0;
    int new_top = 0;
    // Only a thumb made after construction gets a starting offset. The other buttons start at 0, 0
    // and are placed by the layout.
    if (x_role == role_track && this->created) {
        new_left = vertical ? 1 : 18;
        new_top = vertical ? 18 : 1;
    }
    auto* button = new XGraphButton(this, GetZOrder() + 100, new_left, new_top, 16, 16, true);
    button->SetCaption("");
    button->SetTransparent(true);
    button->SetTransparentColor(0);
    button->SetBevelWidth(0);
    button->SetVisible(true);
    // The thumb's row has paint and change events where the arrows have enter and leave, so
    // hovering over the thumb applies no picture here.
    struct Binding {
        int event;
        EventHandler::Function handler;
    };
    // By role, in the order of ButtonRole.
    static const Binding bindings[3][4] = {
        {{ev_mouse_down, &XScrollBar::OnMinButtonMouseDown},
         {ev_mouse_up, &XScrollBar::OnMinButtonMouseUp},
         {ev_mouse_enter, &XScrollBar::OnMinButtonMouseEnter},
         {ev_mouse_leave, &XScrollBar::OnMinButtonMouseLeave}},
        {{ev_mouse_down, &XScrollBar::OnMaxButtonMouseDown},
         {ev_mouse_up, &XScrollBar::OnMaxButtonMouseUp},
         {ev_mouse_enter, &XScrollBar::OnMaxButtonMouseEnter},
         {ev_mouse_leave, &XScrollBar::OnMaxButtonMouseLeave}},
        {{ev_paint, &XScrollBar::OnTrackButtonPaint},
         {ev_mouse_down, &XScrollBar::OnTrackButtonMouseDown},
         {ev_mouse_up, &XScrollBar::OnTrackButtonMouseUp},
         {ev_change, &XScrollBar::OnTrackButtonChange}},
    };
    for (const Binding& binding : bindings[x_role]) {
        // An arrow button's press repeats while it is held.
        const bool repeat = binding.event == ev_mouse_down && x_role != role_track;
        button->SetEventHandler(binding.event, new EventHandler(binding.handler, this, 0, repeat ? 1 : 0), nullptr);
    }
    return button;
}

XGraphButton* XScrollBar::Button(ButtonRole x_role) const
{
    switch (x_role) {
    case role_min: return this->min_button;
    case role_max: return this->max_button;
    default: return this->track_button;
    }
}

// Opens a hold under which several settings can be changed without a layout or drawing for each.
// Update ends it with a paint, ClearChanged ends it silently.
bool XScrollBar::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    return x_deferred;
}

bool XScrollBar::Update()
{
    // LayoutButtons has to run while needs_layout is still set. It then sees that the hold is not
    // its own and leaves the painting to this method, so the bar is painted once and not twice.
    if (this->needs_layout) {
        LayoutButtons();
        this->needs_layout = false;
    }
    this->changed = false;
    this->deferred = false;
    Paint();
    return true;
}

// Ends the hold without painting. A pending needs_layout is left set, so the next Update still
// lays the bar out.
bool XScrollBar::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    return true;
}

int XScrollBar::Inset()
{
    return GetBorderWidth() + GetBevelWidth();
}

// Gives the index of the first of a button's three names for the current kind. Adding
// state_active, state_unactive or state_push selects the picture.
int XScrollBar::ButtonBase(int x_role) const
{
    bool vertical = this->kind == xsbkVertical;
    switch (x_role) {
    case role_min: return vertical ? pn_VMinActive : pn_HMinActive;
    case role_max: return vertical ? pn_VMaxActive : pn_HMaxActive;
    default: return vertical ? pn_VTrackActive : pn_HTrackActive;
    }
}

// Stores a name and hands it to the button that shows it. The index says which: 10 is
// VMaxUnactive, since 10 % 3 is 1, the unactive state, and 10 % 6 is 4, not below 3, so it belongs
// to the max button. An index outside the table is ignored.
void XScrollBar::SetPictureName(int x_which, std::string x_path)
{
    if (x_which < 0 || x_which >= pn_count)
        return;
    // Re-applying the name a button already shows changes nothing, so the
    // hover and press re-applications never lay the bar out for nothing.
    bool same = this->picture_names[x_which] == x_path;
    this->picture_names[x_which] = x_path;
    int name_in_role = x_which < pn_HTrackActive ? x_which % 3 : (x_which - pn_HTrackActive) % 3;
    XGraphButton* button;
    if (x_which >= pn_HTrackActive)
        button = this->track_button;
    else
        button = (x_which % 6) < 3 ? this->min_button : this->max_button;
    if (button) {
        const std::string* shown = nullptr;
        // An equal stored name is not enough to skip the work. After a change of kind the stored
        // names are the same as before, but the shared button still shows the other kind's
        // picture, so what the button shows is compared too.
        std::string current = name_in_role == state_active     ? button->GetSelectedPicture()
                              : name_in_role == state_unactive ? button->GetPicture()
                                                               : button->GetPushedPicture();
        shown = &current;
        if (same && *shown == x_path && this->created)
            return;
        if (name_in_role == state_active)
            button->SetSelectedPicture(x_path);
        else if (name_in_role == state_unactive)
            button->SetPicture(x_path);
        else
            button->SetPushedPicture(x_path);
    }
    // A picture may change its button's size. If it did, the relayout takes care of the drawing,
    // and Paint is called here only when no relayout was made.
    if (!RelayoutIfButtonsResized())
        Paint();
}

void XScrollBar::ApplyPicture(int x_which)
{
    SetPictureName(x_which, this->picture_names[x_which]);
}

// Pushes the nine stored names of the current kind onto the three shared buttons. Needed after
// each change of kind, as the buttons keep the old pictures otherwise.
void XScrollBar::ApplyKindPictures()
{
    for (int role : {role_track, role_min, role_max}) {
        int base = ButtonBase(role);
        for (int state = 0; state < 3; ++state)
            ApplyPicture(base + state);
    }
}

// Accepts the name or its digit. For any other text the fallback is returned, and as
// ExchangeProperty passes the current kind, an unknown text leaves the bar as it is.
int XScrollBar::KindOfText(const std::string& x_text, int x_fallback)
{
    if (x_text == "xsbkHorizontal" || x_text == "0")
        return xsbkHorizontal;
    if (x_text == "xsbkVertical" || x_text == "1")
        return xsbkVertical;
    return x_fallback;
}

void XScrollBar::SetScrollBarKind(int x_kind)
{
    if (x_kind == this->kind || (x_kind != xsbkHorizontal && x_kind != xsbkVertical))
        return;
    this->kind = x_kind;
    // Held while the pictures are exchanged. Without it SetPictureName could lay the bar out after
    // each one, with some buttons still showing the old kind.
    this->changed = true;
    this->deferred = false;
    ApplyKindPictures();
    LayoutButtons();
    // If a layout was already pending, the call above ran as part of that hold. The layout is
    // repeated and the flag cleared here, so the next Update does not do it again.
    if (this->needs_layout) {
        LayoutButtons();
        this->needs_layout = false;
    }
    this->changed = false;
    this->deferred = false;
    Paint();
}

// The length along the bar is read from the button's extent across it, height for a horizontal bar
// and width for a vertical one, so the layout treats an arrow as square. A missing button takes no
// room.
int XScrollBar::GetMinButtonLength()
{
    if (!this->min_button)
        return 0;
    return this->kind == xsbkVertical ? this->min_button->GetWidth() : this->min_button->GetHeight();
}

int XScrollBar::GetMaxButtonLength()
{
    if (!this->max_button)
        return 0;
    return this->kind == xsbkVertical ? this->max_button->GetWidth() : this->max_button->GetHeight();
}

// The thickness is the bar without its insets. While the bar is being built it comes from the
// bar's own size, so the bevel setters keep the size that was asked for. Later the largest button
// decides: extents of 16, 16 and 18 give 18.
int XScrollBar::GetThickness()
{
    bool vertical = this->kind == xsbkVertical;
    if (!this->created)
        return (vertical ? GetWidth() : GetHeight()) - 2 * Inset();
    int thickness = 0;
    for (XGraphButton* button : {this->min_button, this->max_button, this->track_button})
        if (button)
            thickness = std::max(thickness, vertical ? button->GetWidth() : button->GetHeight());
    return thickness;
}

// Compares and records in one go, so a second call straight after reports no change. The loop does
// not stop at the first difference, because every button's size has to be recorded.
bool XScrollBar::HaveButtonSizesChanged()
{
    bool vertical = this->kind == xsbkVertical;
    bool result = false;
    XGraphButton* buttons[3] = {this->min_button, this->max_button, this->track_button};
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i])
            continue;
        // Slots 0 to 2 hold the vertical extents and 3 to 5 the horizontal ones, so each kind is
        // compared with its own last sizes.
        int slot = vertical ? i : i + 3;
        int extent = vertical ? buttons[i]->GetWidth() : buttons[i]->GetHeight();
        if (extent != this->button_cross_sizes[slot]) {
            this->button_cross_sizes[slot] = extent;
            result = true;
        }
    }
    return result;
}

// Returns true if it laid the bar out. Under a hold it returns before HaveButtonSizesChanged
// records anything, so a size changed during the hold is still noticed afterwards. Buttons of
// unequal extent count as a difference on every call, even when none of them has changed.
bool XScrollBar::RelayoutIfButtonsResized()
{
    if (this->changed)
        return false;
    bool vertical = this->kind == xsbkVertical;
    bool differs = HaveButtonSizesChanged();
    int thickness = GetThickness();
    for (XGraphButton* button : {this->min_button, this->max_button, this->track_button})
        if (button && (vertical ? button->GetWidth() : button->GetHeight()) != thickness)
            differs = true;
    if (!differs)
        return false;
    LayoutButtons();
    return true;
}

// Fits the bar's cross size to its buttons. It calls XControl directly, because the bar's own
// SetWidth and SetHeight would start another layout from within LayoutButtons. The size lock is
// opened for the change and then put back as it was.
void XScrollBar::ApplyCrossSize()
{
    bool locked = IsSizeLocked();
    SetSizeLocked(false);
    int size = GetThickness() + 2 * Inset();
    if (this->kind == xsbkVertical)
        XControl::SetWidth(size);
    else
        XControl::SetHeight(size);
    SetSizeLocked(locked);
}

// Limits where the thumb can go: fixed at the inset across the bar, and between track_start and
// track_end along it. It works on a copy of the constraints that is written back at the end, and
// must be called again whenever either track end changes.
void XScrollBar::SetThumbBounds()
{
    if (!this->track_button)
        return;
    int b = Inset();
    XConstraints limits = this->track_button->GetConstraints();
    if (this->kind == xsbkVertical) {
        limits.SetMinLeft(b);
        limits.SetMaxLeft(b);
        limits.SetMinTop(this->track_start);
        limits.SetMaxTop(this->track_end);
    } else {
        limits.SetMinLeft(this->track_start);
        limits.SetMaxLeft(this->track_end);
        limits.SetMinTop(b);
        limits.SetMaxTop(b);
    }
    this->track_button->SetConstraints(limits);
}

// Places the three buttons and then puts the thumb where the position belongs. When no layout is
// pending it opens its own hold and closes it with a Paint; otherwise the hold and the painting
// are left to the caller.
void XScrollBar::LayoutButtons()
{
    bool own_hold = !this->needs_layout;
    if (own_hold) {
        this->changed = true;
        this->deferred = false;
    }
    ApplyCrossSize();
    if (!this->min_button)
        this->min_button = CreateButton(role_min);
    if (!this->max_button)
        this->max_button = CreateButton(role_max);
    if (!this->track_button)
        this->track_button = CreateButton(role_track);
    // Repeated because a button created just above was not counted in the first measurement and
    // may make the bar thicker.
    ApplyCrossSize();
    int b = Inset();
    // Saved because the thumb is first sent back to the start of the track. Whatever that does to
    // the position, the old value is restored below.
    int keep = this->position;
    if (this->kind == xsbkVertical) {
        // For a bar 200 long with an inset of 1 and buttons of 16, track_start is 17, track_end is
        // 200 - 16 - 16 - 1 = 167 and track_far_end is 183. track_end is the furthest place for
        // the thumb's near edge, track_far_end the one for its far edge.
        this->track_start = b + this->min_button->GetWidth();
        this->track_end = GetHeight() - this->max_button->GetWidth() - this->track_button->GetHeight() -
                          GetBevelWidth() - GetBorderWidth();
        this->track_far_end = this->track_button->GetHeight() + this->track_end;
        SetThumbBounds();
        this->min_button->SetLeft(b);
        this->min_button->SetTop(b);
        this->max_button->SetLeft(b);
        this->max_button->SetTop(GetHeight() - GetBevelWidth() - GetBorderWidth() - GetMaxButtonLength());
        this->track_button->SetName("v_track_button");
        this->track_button->SetLeft(b);
        this->track_button->SetTop(GetMinButtonLength() + b);
    } else {
        this->track_start = b + this->min_button->GetHeight();
        this->track_end = GetWidth() - this->max_button->GetHeight() - this->track_button->GetWidth() -
                          GetBevelWidth() - GetBorderWidth();
        this->track_far_end = this->track_button->GetWidth() + this->track_end;
        SetThumbBounds();
        this->min_button->SetLeft(b);
        this->min_button->SetTop(b);
        this->max_button->SetLeft(GetWidth() - GetBevelWidth() - GetBorderWidth() - GetMaxButtonLength());
        this->max_button->SetTop(b);
        this->track_button->SetName("h_track_button");
        this->track_button->SetLeft(GetMinButtonLength() + b);
        this->track_button->SetTop(b);
    }
    this->thumb_position = this->track_start;
    SetThumbBounds();
    ShowThumbIfRoom();
    for (XGraphButton* button : {this->min_button, this->max_button, this->track_button})
        button->Update();
    // A layout keeps the bar's Position (clamped to the range) and puts the
    // thumb on its grid point, so bar and content stay in step.
    this->position = std::clamp(keep, this->min, this->max);
    // At Min the thumb already stands right. Otherwise, with Min 0, a step of 10, 18.3 pixels per
    // step and track_start 17, position 30 is 3 steps and gives 17 + 54.9, cut to 71. A position
    // between two grid points takes the lower one.
    if (this->position != this->min && this->pixels_per_step > 0 && this->small_change > 0) {
        int64_t steps = (int64_t{this->position} - this->min) / this->small_change;
        double at = this->track_start + static_cast<double>(steps) * this->pixels_per_step;
        int coordinate =
            at >= this->track_end ? this->track_end : static_cast<int>(std::max<double>(at, this->track_start));
        // The grid need not end exactly at the end of the track, so Max is put there explicitly.
        if (this->position >= this->max)
            coordinate = this->track_end;
        // On a bar too short for its buttons track_end lies before track_start. The inner max
        // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
        this->thumb_position = std::clamp(coordinate, this->track_start, std::max(this->track_start, this->track_end));
        MoveThumb();
    }
    if (own_hold) {
        this->changed = false;
        this->deferred = false;
        Paint();
    }
}

// Only marks the layout as pending and refreshes the step size. The thumb itself is not placed
// until a layout runs, so Min and Max can be set one after the other cheaply.
void XScrollBar::ComputeRange()
{
    this->needs_layout = true;
    ComputeStepSize();
}

// Works out the pixels of one step from the range and the track. With track_far_end 183, a span of
// 100 and a step of 10 there are 10 steps of 18.3 pixels. A step of zero or less, or one larger
// than the span, leaves the former values in place.
void XScrollBar::ComputeStepSize()
{
    if (this->small_change <= 0)
        return;
    // Min and Max come from form files: their span may not fit an int.
    int64_t span = int64_t{this->max} - this->min;
    double n = static_cast<double>(span / this->small_change);
    if (n <= 0)
        return;
    // The steps are spread over track_far_end, not over the thumb's travel, so the last ones can
    // fall beyond track_end. Code that turns steps into coordinates therefore has to cap them
    // there.
    this->pixels_per_step = this->track_far_end / n;
    double length = this->track_far_end - static_cast<double>(span) * this->pixels_per_step;
    // In the example above the length comes out far below zero, so the minimum of 16 applies and
    // track_end becomes 183 - 16 = 167.
    this->thumb_length = length >= 16 ? static_cast<int>(length) : 16;
    this->track_end = this->track_far_end - this->thumb_length;
    SetThumbBounds();
    ShowThumbIfRoom();
}

// A Max below Min is ignored, which keeps Min <= Max as the std::clamp calls need. To go from
// 0..100 to 200..300, Max must be set first, since a Min of 200 is refused while Max is 100.
void XScrollBar::SetMax(int x_max)
{
    if (x_max < this->min || x_max == this->max)
        return;
    this->max = x_max;
    this->position = std::min(this->position, this->max);
    ComputeRange();
}

void XScrollBar::SetMin(int x_min)
{
    if (x_min > this->max || x_min == this->min)
        return;
    this->min = x_min;
    this->position = std::max(this->position, this->min);
    ComputeRange();
}

// Changes the number only, within Min and Max. It neither moves the thumb nor paints; callers that
// need the thumb to follow move it themselves.
void XScrollBar::SetPosition(int x_position)
{
    if (x_position == this->position)
        return;
    this->position = std::clamp(x_position, this->min, this->max);
}

void XScrollBar::SetSmallChange(int x_step)
{
    if (x_step == this->small_change)
        return;
    this->small_change = x_step;
    // A container sets the range before it hands the bar its step; the
    // pixels of one step follow the step, or the thumb would lag behind.
    ComputeStepSize();
    LayoutButtons();
}

// Reads where the button really stands. After a drag this can differ from thumb_position, which
// holds the last recorded place.
int XScrollBar::ThumbCoordinate()
{
    if (!this->track_button)
        return 0;
    return this->kind == xsbkVertical ? this->track_button->GetTop() : this->track_button->GetLeft();
}

void XScrollBar::MoveThumb()
{
    if (!this->track_button)
        return;
    if (this->kind == xsbkVertical)
        this->track_button->SetTop(this->thumb_position);
    else
        this->track_button->SetLeft(this->thumb_position);
}

bool XScrollBar::StepBack()
{
    double p = this->thumb_position - this->pixels_per_step;
    if (p < this->track_start) {
        this->position = this->min;
        this->thumb_position = this->track_start;
    } else {
        this->position = static_cast<int>(std::max<int64_t>(int64_t{this->position} - this->small_change, this->min));
        this->thumb_position = static_cast<int>(p);
    }
    MoveThumb();
    return this->track_button != nullptr;
}

// The mirror of StepBack: with track_end 167 a thumb at 153 would reach 171.3, so it stops at 167
// and the position becomes Max. The sum is made in 64 bits so that a position near the int limit
// cannot overflow.
bool XScrollBar::StepForward()
{
    double p = this->thumb_position + this->pixels_per_step;
    if (p > this->track_end) {
        this->position = this->max;
        this->thumb_position = this->track_end;
    } else {
        this->position = static_cast<int>(std::min<int64_t>(int64_t{this->position} + this->small_change, this->max));
        this->thumb_position = static_cast<int>(p);
    }
    MoveThumb();
    return this->track_button != nullptr;
}

// Records the coordinate, but moves the button only while the program drives the bar. During a
// user's drag the button stays where the mouse has put it.
void XScrollBar::SetThumbPosition(int x_coordinate)
{
    this->thumb_position = x_coordinate;
    if (this->program_driven)
        MoveThumb();
}

// Counts the whole steps within a limit: 35 with a step of 10 gives 3. A limit below one step,
// negative ones included, gives 0, as does a step that is not positive.
int64_t XScrollBar::StepsUpTo(double x_limit) const
{
    if (this->small_change <= 0 || x_limit < this->small_change)
        return 0;
    return static_cast<int64_t>(std::floor(x_limit / this->small_change));
}

// Derives the position from where the thumb stands, after a drag or a change event. Without a
// positive step, range and track nothing is changed, which also keeps the divisions below from a
// zero divisor.
void XScrollBar::PositionFromThumb()
{
    int x = ThumbCoordinate();
    int64_t range = int64_t{this->max} - this->min;
    if (this->small_change <= 0 || range <= 0 || this->track_far_end <= 0)
        return;
    int travel = this->track_end - this->track_start;
    // No travel: the thumb cannot move, so the position is the start.
    if (travel <= 0) {
        SetPosition(this->min);
        return;
    }
    double f = this->track_far_end;
    // track_far_end cancels out, leaving the travelled share of the range. With Min 0, Max 100,
    // track_start 17 and track_end 167, a thumb at 98 gives 81 / 150 of 100, which is 54. With a
    // step of 10 the walk below then ends at position 50.
    double t = ((f / travel) * (x - this->track_start) * 100.0 / f) * (static_cast<double>(range) * 0.01);
    SetPosition(static_cast<int>(std::clamp<double>(t, this->min, this->max)));
    // Below one step the thumb still records where it was dropped, so the
    // next step continues from there.
    this->thumb_position = x;
    if (t <= this->min)
        SetThumbPosition(this->track_start);
    // Grid point after grid point up to the thumb; only the last ones
    // matter, so a huge range costs no more than a small one.
    int64_t last = StepsUpTo(std::min<double>(t, this->max));
    int64_t first = std::max<int64_t>(1, last - kStepWalk);
    double a = this->pixels_per_step * static_cast<double>(first);
    for (int64_t k = first; k <= last; ++k) {
        SetPosition(static_cast<int>(k * this->small_change));
        SetThumbPosition(this->track_start + static_cast<int>(a));
        a += this->pixels_per_step;
    }
    if (t >= this->max)
        SetThumbPosition(this->track_end);
}

// Brings position and thumb to a value set by the program. program_driven stays set until after
// OnChange: it lets SetThumbPosition move the button, and it stops ButtonChange from computing the
// position back from the thumb. Every way out has to clear it.
void XScrollBar::ScrollToPosition(int x_value)
{
    this->program_driven = true;
    if (!this->track_button) {
        this->program_driven = false;
        return;
    }
    // With no usable step, range or track there is nothing to place, but the change event is still
    // raised.
    if (this->small_change <= 0 || int64_t{this->max} - this->min <= 0 || this->track_far_end <= 0) {
        this->track_button->OnChange();
        this->program_driven = false;
        return;
    }
    // The first grid point above the value (and above every one below
    // Max), walked in 64 bits and only over the last steps.
    int64_t steps = StepsUpTo(std::min(x_value, this->max));
    int64_t walked = std::max<int64_t>(0, steps - kStepWalk);
    double a = this->pixels_per_step * static_cast<double>(walked + 1);
    for (int64_t k = walked; k < steps; ++k)
        a += this->pixels_per_step;
    // With Min 0, Max 100 and a step of 10, a value of 30 goes to 40, a value of 95 reaches Max
    // and the end of the track, and a value of 5 stays at the start with position 0.
    int64_t i = (steps + 1) * this->small_change;
    int clamped = static_cast<int>(std::min<int64_t>(i, this->max));
    if (i >= this->max) {
        SetThumbPosition(this->track_end);
        SetPosition(clamped);
    } else if (i - this->small_change <= this->min) {
        SetThumbPosition(this->track_start);
        SetPosition(0);
    } else {
        SetThumbPosition(this->track_start + static_cast<int>(a));
        SetPosition(clamped);
    }
    Paint();
    this->track_button->OnChange();
    this->program_driven = false;
}

// Draws from back to front: background, own frame, then the buttons, which would be covered in
// another order. Under a hold it goes no further than marking the bar invalid.
void XScrollBar::Paint()
{
    XControl::Invalidate(true);
    if (this->changed)
        return;
    PaintBackground();
    SetBevelRepaint(true);
    OnPaint();
    // The previous pass flag is saved and put back, so a Paint called from within another pass
    // does not end that one.
    bool pass = XControl::IsPaintPass();
    XControl::SetPaintPass(true);
    DrawChildren(this);
    XControl::SetPaintPass(pass);
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XScrollBar::SetColor(Colour x_color)
{
    XControl::SetColor(x_color);
    Paint();
}

void XScrollBar::SetSelectedColor(Colour x_color)
{
    XControl::SetSelectedColor(x_color);
    Paint();
}

void XScrollBar::SetPushedColor(Colour x_color)
{
    XControl::SetPushedColor(x_color);
    Paint();
}

void XScrollBar::SetTransparentColor(Colour x_color)
{
    if (x_color == GetTransparentColor())
        return;
    XControl::SetTransparentColor(x_color);
    Paint();
}

void XScrollBar::SetTransparent(bool x_transparent)
{
    if (x_transparent == IsTransparent())
        return;
    XControl::SetTransparent(x_transparent);
    Paint();
}

// The thumb is left out of the loop because it also needs room on the track. ShowThumbIfRoom reads
// IsVisible, so it must follow the base call.
void XScrollBar::SetVisible(bool x_visible)
{
    for (XGraphButton* button : {this->min_button, this->max_button})
        if (button)
            button->SetVisible(x_visible);
    XControl::SetVisible(x_visible);
    ShowThumbIfRoom();
}

// Equal track ends still count as room. A bar of 50 with an inset of 1 and buttons of 16 has both
// at 17: the thumb fits but cannot move.
void XScrollBar::ShowThumbIfRoom()
{
    // A bar too short for its buttons and thumb shows no thumb, which would
    // stand outside it.
    if (this->track_button)
        this->track_button->SetVisible(IsVisible() && this->track_end >= this->track_start);
}

// A horizontal bar takes its height from its buttons and ignores the value passed in; only a
// vertical one can be given a height freely. A height equal to the stored one causes no layout.
void XScrollBar::SetHeight(int x_height)
{
    int new_height = this->kind == xsbkHorizontal ? GetThickness() + 2 * Inset() : x_height;
    if (new_height == this->stored_height)
        return;
    bool locked = IsSizeLocked();
    SetSizeLocked(false);
    this->stored_height = new_height;
    // Set before the layout below, which then does not paint. The flag stays up, so the next
    // Update lays out again and paints.
    this->needs_layout = true;
    XControl::SetHeight(new_height);
    SetSizeLocked(locked);
    if (!this->changed)
        LayoutButtons();
}

// The counterpart of SetHeight: here it is the vertical bar whose width follows its buttons, while
// a horizontal bar takes the width given.
void XScrollBar::SetWidth(int x_width)
{
    int new_width = this->kind == xsbkVertical ? GetThickness() + 2 * Inset() : x_width;
    if (new_width == this->stored_width)
        return;
    bool locked = IsSizeLocked();
    SetSizeLocked(false);
    this->stored_width = new_width;
    this->needs_layout = true;
    XControl::SetWidth(new_width);
    SetSizeLocked(locked);
    if (!this->changed)
        LayoutButtons();
}

// Each of these setters stores the value in the base class first and then lays the bar out, which
// also redraws it. Under a hold only the value is stored, which the constructor relies on.
#define QM_SCROLL_BAR_LOOK_SETTER(Name)                                                                                \
    void XScrollBar::Name(int x_value)                                                                                 \
    {                                                                                                                  \
        XWinControl::Name(x_value);                                                                                    \
        if (!this->changed)                                                                                            \
            LayoutButtons();                                                                                           \
    }
QM_SCROLL_BAR_LOOK_SETTER(SetOuterUpColor)
QM_SCROLL_BAR_LOOK_SETTER(SetOuterDownColor)
QM_SCROLL_BAR_LOOK_SETTER(SetInnerUpColor)
QM_SCROLL_BAR_LOOK_SETTER(SetInnerDownColor)
QM_SCROLL_BAR_LOOK_SETTER(SetBevelInner)
QM_SCROLL_BAR_LOOK_SETTER(SetBevelOuter)
#undef QM_SCROLL_BAR_LOOK_SETTER

void XScrollBar::SetBevelWidth(int x_width)
{
    // The bevel is part of the inset, so the cross size must be worked out again: with a thickness
    // of 16, a bevel going from 1 to 2 without a border turns 18 into 20. The base call comes
    // first because Inset reads the new width.
    XWinControl::SetBevelWidth(x_width);
    bool locked = IsSizeLocked();
    if (this->kind == xsbkHorizontal)
        SetHeight(GetThickness() + 2 * Inset());
    else
        SetWidth(GetThickness() + 2 * Inset());
    SetSizeLocked(locked);
    if (!this->changed)
        LayoutButtons();
}

void XScrollBar::SetBorderWidth(int x_width)
{
    // The border counts towards the inset just as the bevel does, so the same steps follow: store
    // it, refit the cross size, and lay out unless held.
    XWinControl::SetBorderWidth(x_width);
    bool locked = IsSizeLocked();
    if (this->kind == xsbkHorizontal)
        SetHeight(GetThickness() + 2 * Inset());
    else
        SetWidth(GetThickness() + 2 * Inset());
    SetSizeLocked(locked);
    if (!this->changed)
        LayoutButtons();
}

// Turns the untyped argument of an event back into the bar and forwards to the shared method with
// the button's role. The argument must be the XScrollBar that CreateButton registered; a null one
// is ignored.
#define QM_SCROLL_BAR_HANDLER(Name, Step, Role)                                                                        \
    void XScrollBar::Name(void* x_bar)                                                                                 \
    {                                                                                                                  \
        if (x_bar)                                                                                                     \
            static_cast<XScrollBar*>(x_bar)->Step(Role);                                                               \
    }
QM_SCROLL_BAR_HANDLER(OnMinButtonMouseDown, ButtonMouseDown, role_min)
QM_SCROLL_BAR_HANDLER(OnMinButtonMouseUp, ButtonMouseUp, role_min)
QM_SCROLL_BAR_HANDLER(OnMinButtonMouseEnter, ButtonMouseEnter, role_min)
QM_SCROLL_BAR_HANDLER(OnMinButtonMouseLeave, ButtonMouseLeave, role_min)
QM_SCROLL_BAR_HANDLER(OnMaxButtonMouseDown, ButtonMouseDown, role_max)
QM_SCROLL_BAR_HANDLER(OnMaxButtonMouseUp, ButtonMouseUp, role_max)
QM_SCROLL_BAR_HANDLER(OnMaxButtonMouseEnter, ButtonMouseEnter, role_max)
QM_SCROLL_BAR_HANDLER(OnMaxButtonMouseLeave, ButtonMouseLeave, role_max)
QM_SCROLL_BAR_HANDLER(OnTrackButtonPaint, ButtonPaint, role_track)
QM_SCROLL_BAR_HANDLER(OnTrackButtonMouseDown, ButtonMouseDown, role_track)
QM_SCROLL_BAR_HANDLER(OnTrackButtonMouseUp, ButtonMouseUp, role_track)
QM_SCROLL_BAR_HANDLER(OnTrackButtonChange, ButtonChange, role_track)
#undef QM_SCROLL_BAR_HANDLER

void XScrollBar::ButtonMouseDown(ButtonRole x_role)
{
    // Pressing an arrow only changes its picture; the step itself is made in ButtonMouseUp.
    // Pressing the thumb starts mouse tracking, which lasts until its release.
    if (x_role != role_track) {
        ApplyPicture(ButtonBase(x_role) + state_push);
        return;
    }
    if (this->track_button && this->track_button->GetTrackingHandle())
        XControl::RegisterMouseTracking("OnTrackButtonMouseMove", this->track_button);
}

// A release over the button it was pressed on: the min button shows its
// rest picture and steps back, the max button steps forward and then shows
// it, the thumb sets the position it was dragged to.
void XScrollBar::ButtonMouseUp(ButtonRole x_role)
{
    XGraphButton* button = Button(x_role);
    // The released flag works once: each case clears it, so the same release cannot step the bar
    // twice.
    if (!button || !button->IsMouseReleased())
        return;
    switch (x_role) {
    case role_min:
        ApplyPicture(ButtonBase(x_role) + state_unactive);
        StepBack();
        button->SetMouseReleased(false);
        break;
    case role_max:
        StepForward();
        ApplyPicture(ButtonBase(x_role) + state_unactive);
        button->SetMouseReleased(false);
        break;
    default:
        button->SetMouseReleased(false);
        // The position is settled before OnChange so that whoever handles the event reads the new
        // value. Tracking ends last.
        PositionFromThumb();
        button->OnChange();
        XControl::UnregisterMouseTrackingOf(button);
        break;
    }
}

void XScrollBar::ButtonMouseEnter(ButtonRole x_role)
{
    ApplyPicture(ButtonBase(x_role) + state_active);
}

void XScrollBar::ButtonMouseLeave(ButtonRole x_role)
{
    ApplyPicture(ButtonBase(x_role) + state_unactive);
}

void XScrollBar::ButtonPaint(ButtonRole x_role)
{
    if (XGraphButton* button = Button(x_role))
        if (XCanvas* target = button->GetCanvas())
            target->DrawFrame(0xFF0000, 0);
}

// The thumb moved: the position follows unless the program drives the bar.
void XScrollBar::ButtonChange(ButtonRole x_role)
{
    if (!this->program_driven && Button(x_role))
        PositionFromThumb();
}

// Works in both directions: a property without a value is filled from the bar, and one with a
// value is applied to it. The base class gets the property afterwards in either case, and the
// result is always true.
bool XScrollBar::ExchangeProperty(XProperty* x_property)
{
    if (x_property && x_property->GetOwner()) {
        const std::string key = x_property->GetName();
        const bool assigned = x_property->IsAssigned();
        const std::string value = assigned ? x_property->GetValue() : std::string();
        if (key == "ScrollBarKind") {
            x_property->SetEnumList("xsbkHorizontal;xsbkVertical");
            if (!assigned)
                x_property->SetValue(this->kind == xsbkVertical ? "xsbkVertical" : "xsbkHorizontal");
            else
                SetScrollBarKind(KindOfText(value, this->kind));
        }
        int* numbers[6] = {&this->large_change, &this->max,      &this->min,
                           &this->page_size,    &this->position, &this->small_change};
        for (int i = 0; i < 6; ++i) {
            if (key != number_names[i])
                continue;
            if (!assigned) {
                x_property->SetValue(IntToStr(*numbers[i]));
                continue;
            }
            // Max, Min, Position and SmallChange go through their setters, which check the range
            // or refresh the geometry. LargeChange and PageSize are only stored, as no layout here
            // depends on them.
            int number = StrToInt(value);
            switch (i) {
            case 0: this->large_change = number; break;
            case 1: SetMax(number); break;
            case 2: SetMin(number); break;
            case 3: this->page_size = number; break;
            case 4: SetPosition(number); break;
            default: SetSmallChange(number); break;
            }
        }
        for (int i = 0; i < pn_count; ++i) {
            if (key != picture_texts[i])
                continue;
            x_property->SetIsFile(true);
            // A path that ClimbsOut objects to is reported and not applied, so the former picture
            // stays. Other paths are resolved against the current directory first.
            if (assigned && ClimbsOut(value))
                TellClimbOut(*x_property, value);
            else if (assigned)
                SetPictureName(i, controls::TreeFile(controls::CurrentDir(), value));
            else
                x_property->SetValue(this->picture_names[i]);
        }
    }
    XWinControl::ExchangeProperty(x_property);
    return true;
}
