/*
 * Runs a container whose content can be larger than itself, shifting the children when one of two
 * scroll bars moves. The constructor builds the bars and the corner hidden and binds handlers to
 * the bars' buttons; LayoutScrollBars later sets the ranges and shows or hides each bar from the
 * content size. A button event reaches FollowBar, which compares the bar's position with the last
 * one applied, passes a change to the children and repaints. Settings of both bars are also
 * exposed as properties keyed by an H or V prefix, read and written through one shared routine.
 */
#include "controls/XScrollingControl.h"

#include "controls/ControlSupport.h"
#include "controls/XGraphButton.h"
#include "controls/XImage.h"
#include "controls/XScrollBar.h"
#include "controls/base/Composition.h"
#include "controls/base/EventHandler.h"
#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"
#include "core/NumberText.h"
#include "core/PathNames.h"
#include "platform/XCanvas.h"

namespace {

constexpr int bar_thickness = 18;
constexpr int corner_color = 0xC8D0D4;

// Publication order of the 48 keys.
constexpr const char* const published_keys[48] = {
    "HVisible",       "HColor",          "HTransparentColor", "HSelectedColor", "HPushedColor",
    "HTransparent",   "HTexture",        "VVisible",          "VColor",         "VTransparentColor",
    "VSelectedColor", "VPushedColor",    "VTransparent",      "VTexture",       "HBevelInner",
    "HBevelOuter",    "HBevelWidth",     "HBorderWidth",      "HOuterUpColor",  "HOuterDownColor",
    "HInnerUpColor",  "HInnerDownColor", "VBevelInner",       "VBevelOuter",    "VBevelWidth",
    "VBorderWidth",   "VOuterUpColor",   "VOuterDownColor",   "VInnerUpColor",  "VInnerDownColor",
    "HMinActive",     "HMinUnactive",    "HMinPush",          "HMaxActive",     "HMaxUnactive",
    "HMaxPush",       "HTrackActive",    "HTrackUnactive",    "HTrackPush",     "VMinActive",
    "VMinUnactive",   "VMinPush",        "VMaxActive",        "VMaxUnactive",   "VMaxPush",
    "VTrackActive",   "VTrackUnactive",  "VTrackPush",
};

// Drops the leading H or V and picks the type from the rest: HMinPush becomes MinPush and gives
// xdtString, while VBevelWidth matches nothing and falls through to xdtInteger, as colours do. The
// key must not be empty, since substr(1) would throw.
const char* DataType(const std::string& x_key)
{
    std::string suffix = x_key.substr(1);
    if (suffix == "Visible" || suffix == "Transparent")
        return "xdtBoolean";
    if (suffix == "BevelInner" || suffix == "BevelOuter")
        return "xdtEnum";
    if (suffix == "Texture" || suffix.find("Min") == 0 || suffix.find("Max") == 0 || suffix.find("Track") == 0)
        return "xdtString";
    return "xdtInteger";
}

// The ZOrder of the first form met going up from the control, 0 without.
int FormZOrder(XControl* x_control)
{
    for (XControl* up = x_control; up; up = up->GetOwner())
        if (up->GetType() == 3)
            return up->GetZOrder();
    return 0;
}

} // namespace

XScrollingControl::XScrollingControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : XWinControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = false;
    for (int i = 0; i < 48; ++i) {
        this->properties[i] = new XProperty(this, DataType(published_keys[i]), published_keys[i], "", "");
        AddProperty(this->properties[i]);
    }
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    XControl::SetVisible(true);
    // Without an owner the bars and the corner stay null, which is why the other methods test them
    // before use.
    if (x_owner) {
        int b = GetBorderWidth() + GetBevelWidth();
        int w = GetWidth();
        int h = GetHeight();
        int z = FormZOrder(x_owner) + 65535;
        // Hides a new bar, then runs its Update with parent redraw off, so that the refresh does
        // not ask this half-built container to paint.
        auto prepare = [](XScrollBar* x_bar) {
            x_bar->SetScrollWithParent(false);
            x_bar->SetVisible(false);
            x_bar->SetRedrawParent(false);
            x_bar->Update();
            x_bar->SetRedrawParent(true);
            x_bar->SetInParentContent(false);
        };
        // With a 200 by 100 container and b at 2, this bar sits at left 2, top 78 and is 196 wide;
        // the vertical one below gets left 178, top 2 and is 96 high. LayoutScrollBars later moves
        // them flush with the bottom and right edges.
        this->horz_scroll_bar = new XScrollBar(this, z, b, h - 2 * b - bar_thickness, w - 2 * b, bar_thickness, true);
        prepare(this->horz_scroll_bar);
        this->vert_scroll_bar = new XScrollBar(this, z, w - 2 * b - bar_thickness, b, bar_thickness, h - 2 * b, true);
        this->vert_scroll_bar->SetScrollWithParent(false);
        this->vert_scroll_bar->SetScrollBarKind(XScrollBar::xsbkVertical);
        prepare(this->vert_scroll_bar);
        this->corner = new XImage(this, z, 0, 0, bar_thickness, bar_thickness, false);
        this->corner->SetVisible(false);
        this->corner->SetScrollWithParent(false);
        // Its Color too, so a later repaint of the corner keeps the grey.
        this->corner->SetColor(corner_color);
        if (XCanvas* target = this->corner->GetCanvas())
            target->Fill(corner_color);
        this->corner->SetInParentContent(false);
        // The arrow buttons report on release and the thumb on change. FollowBar reads the bar's
        // position, so the bar's own handlers have to run first and move it.
        auto bind = [this](XScrollBar* x_bar, EventHandler::Function x_handler) {
            if (XGraphButton* button = x_bar->GetMinButton())
                button->SetEventHandler(ev_mouse_up, new EventHandler(x_handler, this, 0, 0), nullptr);
            if (XGraphButton* button = x_bar->GetTrackButton())
                button->SetEventHandler(ev_change, new EventHandler(x_handler, this, 0, 0), nullptr);
            if (XGraphButton* button = x_bar->GetMaxButton())
                button->SetEventHandler(ev_mouse_up, new EventHandler(x_handler, this, 0, 0), nullptr);
        };
        bind(this->horz_scroll_bar, &OnHorzScroll);
        bind(this->vert_scroll_bar, &OnVertScroll);
    }
    SetType(14);
    this->created = true;
    Invalidate();
}

XScrollingControl::~XScrollingControl()
{
    for (XProperty*& property : this->properties) {
        DeleteProperty(property);
        property = nullptr;
    }
    for (XControl** child :
         {reinterpret_cast<XControl**>(&this->horz_scroll_bar), reinterpret_cast<XControl**>(&this->vert_scroll_bar),
          reinterpret_cast<XControl**>(&this->corner)}) {
        delete *child;
        *child = nullptr;
    }
}

void XScrollingControl::SetVertScrollStep(int x_step)
{
    // Kept here as well as in the bar, because LayoutScrollBars hands the stored step to the bar
    // again whenever it shows it.
    this->vert_scroll_step = x_step;
    if (this->vert_scroll_bar)
        this->vert_scroll_bar->SetSmallChange(x_step);
}

void XScrollingControl::SetHorzScrollStep(int x_step)
{
    this->horz_scroll_step = x_step;
    if (this->horz_scroll_bar)
        this->horz_scroll_bar->SetSmallChange(x_step);
}

// A hidden bar leaves no part of the content out of reach: its axis is
// scrolled back to 0.
void XScrollingControl::HideBar(XScrollBar* x_bar, bool x_vertical)
{
    if (!x_bar)
        return;
    x_bar->SetVisible(false);
    if (this->corner)
        this->corner->SetVisible(false);
    // Nothing to undo when the bar is at 0 and no offset above 0 was applied; -1 means none was
    // applied yet. LayoutScrollBars comes here each time the content fits, so without this exit
    // every such layout would repaint.
    if (x_bar->GetPosition() == 0 &&
        (x_vertical ? this->last_vert_scroll_position : this->last_horz_scroll_position) <= 0)
        return;
    // SetPosition leaves the thumb where it is, so the thumb is sent to the track start
    // separately, with the program-driven flag raised just for that move.
    x_bar->SetPosition(0);
    x_bar->SetProgramDriven(true);
    x_bar->SetThumbPosition(x_bar->GetTrackStart());
    x_bar->SetProgramDriven(false);
    if (x_vertical) {
        XControl::SetScrollPosition(this, -1, 0);
        this->last_vert_scroll_position = 0;
    } else {
        XControl::SetScrollPosition(this, 0, -1);
        this->last_horz_scroll_position = 0;
    }
    Paint();
}

void XScrollingControl::LayoutScrollBars()
{
    if (GetType() == 3)
        return;
    // Automatic content sizing is off while the bars are moved and on again at the last line, so
    // an early return added in between would have to restore it.
    SetAutoContentSize(false);
    int cw = GetContentWidth();
    int ch = GetContentHeight();
    int w = GetWidth();
    int h = GetHeight();
    bool delta = GetContentDeltaX() != 0 || GetContentDeltaY() != 0;
    XScrollBar* horz = this->horz_scroll_bar;
    XScrollBar* vert = this->vert_scroll_bar;
    if (horz && vert) {
        // Max is the overhang plus the room the other bar covers: content 500 wide in a 200 wide
        // container gives 300, or 318 with an 18 wide vertical bar showing.
        horz->SetMax(cw - w + (vert->IsVisible() ? vert->GetWidth() : 0));
        vert->SetMax(ch - h + (horz->IsVisible() ? horz->GetHeight() : 0));
    }
    // One pixel of overhang is tolerated: at height 100, content of 101 gets no bar and content of
    // 102 can. When both content deltas are 0, the bar is neither shown nor hidden here.
    if (ch - 1 > h) {
        if (delta && vert) {
            vert->SetLeft(w - vert->GetWidth());
            vert->SetSmallChange(this->vert_scroll_step);
            vert->SetVisible(true);
            // The corner is shown with the vertical bar at first; if the content fits in width,
            // HideBar for the horizontal bar below takes it away again.
            if (this->corner) {
                this->corner->SetLeft(w - this->corner->GetWidth());
                this->corner->SetTop(h - this->corner->GetHeight());
                this->corner->SetVisible(true);
            }
            if (horz) {
                if (horz->IsVisible()) {
                    if (this->corner)
                        vert->SetHeight(h - this->corner->GetHeight());
                } else {
                    vert->SetHeight(h);
                }
                vert->SetSmallChange(this->vert_scroll_step);
            }
        }
    } else {
        HideBar(vert, true);
    }
    // This axis comes second, so vert->IsVisible() already holds this pass's result. With both
    // bars up, the horizontal one stops short of the corner: a width of 200 leaves 182.
    if (cw - 1 > w) {
        if (delta && horz) {
            horz->SetTop(h - horz->GetHeight());
            horz->SetSmallChange(this->horz_scroll_step);
            horz->SetVisible(true);
            if (vert) {
                horz->SetSmallChange(this->horz_scroll_step);
                if (vert->IsVisible()) {
                    if (this->corner)
                        horz->SetWidth(w - this->corner->GetWidth());
                } else {
                    horz->SetWidth(w);
                }
            }
        }
    } else {
        HideBar(horz, false);
    }
    SetAutoContentSize(true);
}

void XScrollingControl::FollowBar(Axis x_axis)
{
    const bool vertical = x_axis == Axis::Vertical;
    XScrollBar* bar = vertical ? this->vert_scroll_bar : this->horz_scroll_bar;
    if (!bar)
        return;
    // A reference, so the assignment at the end updates the member for the chosen axis. It starts
    // at -1, so even a first position of 0 counts as a move.
    int& last = vertical ? this->last_vert_scroll_position : this->last_horz_scroll_position;
    int position = bar->GetPosition();
    if (position == last)
        return;
    // The axis that did not move is passed as -1, so only the bar's own axis is given a position.
    XControl::SetScrollPosition(this, vertical ? -1 : position, vertical ? position : -1);
    Paint();
    last = position;
}

void XScrollingControl::OnHorzScroll(void* x_container)
{
    if (x_container)
        static_cast<XScrollingControl*>(x_container)->FollowBar(Axis::Horizontal);
}

void XScrollingControl::OnVertScroll(void* x_container)
{
    if (x_container)
        static_cast<XScrollingControl*>(x_container)->FollowBar(Axis::Vertical);
}

void XScrollingControl::Invalidate()
{
    XControl::Invalidate(true);
    // Limited to where the children changed; unchanged, it takes no writes.
    Composition& record = Composer();
    // Drawing happens between Begin and End, from back to front: children must come after the
    // background and bevels or they would be covered. The owner paints only after End, and only
    // while GetRedrawParent is on.
    record.Begin(this, {});
    PaintBackground();
    SetBevelRepaint(true);
    OnPaint();
    DrawChildren(this);
    record.End(this);
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

// Works in both directions: an assigned property is applied to the bar, an unassigned one is
// filled with the bar's current value. The lambdas share this choice and differ in how they
// convert the text and what hint they set on the property. Returns false for a suffix it does not
// know.
bool XScrollingControl::ExchangeBarProperty(XScrollBar* x_bar, XProperty* x_property, const std::string& x_suffix)
{
    const bool assigned = x_property->IsAssigned();
    const std::string value = assigned ? x_property->GetValue() : std::string();
    auto number = [&](int x_current, auto x_apply) {
        if (assigned)
            x_apply(StrToInt(value));
        else
            x_property->SetValue(IntToStr(x_current));
    };
    auto colour_of = [&](int x_current, auto x_apply) {
        x_property->SetIsColor(true);
        number(x_current, x_apply);
    };
    auto boolean = [&](bool x_current, auto x_apply) {
        x_property->SetEnumList(property_text::bool_list);
        if (assigned)
            x_apply(property_text::ToBool(value));
        else
            x_property->SetValue(property_text::FromBool(x_current));
    };
    auto bevel = [&](int x_current, auto x_apply) {
        x_property->SetEnumList(property_text::bevel_list);
        if (assigned)
            x_apply(property_text::ValueOf(property_text::bevel_names, value, x_current));
        else
            x_property->SetValue(property_text::NameOf(property_text::bevel_names, x_current));
    };
    // PictureNameText gives full keys, so both the letter and the remainder must match: the
    // vertical bar with TrackPush matches VTrackPush and not HTrackPush.
    const std::string prefix = x_bar == this->horz_scroll_bar ? "H" : "V";
    for (int i = 0; i < XScrollBar::pn_count; ++i) {
        std::string key = XScrollBar::PictureNameText(i);
        if (key.compare(0, 1, prefix) != 0 || key.substr(1) != x_suffix)
            continue;
        x_property->SetIsFile(true);
        // A path that ClimbsOut flags is reported and not applied, so the bar keeps the picture it
        // had.
        if (assigned && ClimbsOut(value))
            TellClimbOut(*x_property, value);
        else if (assigned)
            x_bar->SetPictureName(i, controls::TreeFile(controls::CurrentDir(), value));
        else
            x_property->SetValue(x_bar->GetPictureName(i));
        return true;
    }
    if (x_suffix == "BevelInner")
        bevel(x_bar->GetBevelInner(), [&](int x) { x_bar->SetBevelInner(x); });
    else if (x_suffix == "BevelOuter")
        bevel(x_bar->GetBevelOuter(), [&](int x) { x_bar->SetBevelOuter(x); });
    else if (x_suffix == "BevelWidth")
        number(x_bar->GetBevelWidth(), [&](int x) { x_bar->SetBevelWidth(x); });
    else if (x_suffix == "BorderWidth")
        number(x_bar->GetBorderWidth(), [&](int x) { x_bar->SetBorderWidth(x); });
    else if (x_suffix == "OuterUpColor")
        colour_of(x_bar->GetOuterUpColor(), [&](int x) { x_bar->SetOuterUpColor(x); });
    else if (x_suffix == "OuterDownColor")
        colour_of(x_bar->GetOuterDownColor(), [&](int x) { x_bar->SetOuterDownColor(x); });
    else if (x_suffix == "InnerUpColor")
        colour_of(x_bar->GetInnerUpColor(), [&](int x) { x_bar->SetInnerUpColor(x); });
    else if (x_suffix == "InnerDownColor")
        colour_of(x_bar->GetInnerDownColor(), [&](int x) { x_bar->SetInnerDownColor(x); });
    else if (x_suffix == "Visible")
        boolean(x_bar->IsVisible(), [&](bool x) { x_bar->SetVisible(x); });
    else if (x_suffix == "Color")
        colour_of(x_bar->GetColor(), [&](int x) { x_bar->SetColor(x); });
    else if (x_suffix == "TransparentColor")
        colour_of(x_bar->GetTransparentColor(), [&](int x) { x_bar->SetTransparentColor(x); });
    else if (x_suffix == "SelectedColor")
        colour_of(x_bar->GetSelectedColor(), [&](int x) { x_bar->SetSelectedColor(x); });
    else if (x_suffix == "PushedColor")
        colour_of(x_bar->GetPushedColor(), [&](int x) { x_bar->SetPushedColor(x); });
    else if (x_suffix == "Transparent")
        boolean(x_bar->IsTransparent(), [&](bool x) { x_bar->SetTransparent(x); });
    else if (x_suffix == "Texture") {
        x_property->SetIsFile(true);
        const std::string base = controls::CurrentDir();
        if (!assigned) {
            std::string texture_path = x_bar->GetTexture();
            x_property->SetValue(texture_path.empty() ? texture_path : controls::RelativeTo(base, texture_path));
        } else if (value.empty()) {
            x_bar->SetTexture("");
            x_property->SetValue("");
        } else {
            std::string relative = controls::RelativeTo(base, value);
            if (ClimbsOut(relative))
                TellClimbOut(*x_property, value);
            x_bar->SetTexture(controls::TreePath(base, relative));
            x_property->SetValue(relative);
        }
    } else {
        return false;
    }
    return true;
}

bool XScrollingControl::ExchangeProperty(XProperty* x_property)
{
    if (x_property) {
        const std::string key = x_property->GetName();
        // A name such as Height also starts with H; it is passed on as "eight", matches no suffix
        // and changes nothing on the bar.
        if (key.size() > 1) {
            if (key[0] == 'H' && this->horz_scroll_bar)
                ExchangeBarProperty(this->horz_scroll_bar, x_property, key.substr(1));
            else if (key[0] == 'V' && this->vert_scroll_bar)
                ExchangeBarProperty(this->vert_scroll_bar, x_property, key.substr(1));
        }
    }
    // The base gets every property as well, including null and those a bar has already handled.
    XWinControl::ExchangeProperty(x_property);
    return true;
}
