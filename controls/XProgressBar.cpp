/*
 * Keeps an unsigned progress value within a range and draws it as a coloured strip inside a
 * bevelled frame. The setters store a value and call Paint, which composes background, bar,
 * optional percentage text, bevels and texture in that order. The bar's length comes from the
 * whole percentage, so small steps often leave the picture as it was; Paint then compares a
 * snapshot of its inputs with the last one and skips the drawing. Painting is held until
 * construction ends and while the changed flag is set. The same settings are exchanged as text
 * through the named properties.
 */
#include "controls/XProgressBar.h"

#include <algorithm>
#include <array>

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"
#include "core/NumberText.h"
#include "platform/AlignmentBox.h"
#include "platform/XCanvas.h"
#include "platform/XCaption.h"
#include "platform/XFont.h"

namespace {
// Runs parallel to property_types: index i of both describes one property, and the constructor
// walks them together. ExchangeProperty compares against these exact spellings, so a renamed entry
// must be changed there too.
const char* const property_names[7] = {"ProgressBarType", "ProgressBarOrientation", "Min", "Max", "Progress",
                                       "BarColor",        "ShowIndicator"};
const char* const property_types[7] = {"xdtEnum",    "xdtEnum",    "xdtInteger", "xdtInteger",
                                       "xdtInteger", "xdtInteger", "xdtBoolean"};
// The names in both lists stand in the order of their enum values, 0 then 1, which is also the
// order PickName is given them in.
const char* const type_list = "xpbt_horizontal;xpbt_vertical";
const char* const orientation_list = "xpbo_begin_to_end;xpbo_end_to_begin";

// The index of x_name in a two-name list, x_keep for any other text.
int PickName(const std::string& x_name, const char* x_first, const char* x_second, int x_keep)
{
    if (x_name == x_first)
        return 0;
    if (x_name == x_second)
        return 1;
    // Unknown text yields the current value, so the setter called with it sees no change and
    // returns without painting.
    return x_keep;
}
} // namespace

XProgressBar::XProgressBar(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                           bool x_changed)
    : XWinControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    // The base setters are called by qualified name to bypass this class's overrides, which would
    // each call Paint on a half-built control.
    XControl::SetColor(0xC8D0D4);
    XControl::SetTransparent(false);
    for (int i = 0; i < 7; ++i) {
        this->properties[i] = new XProperty(this, property_types[i], property_names[i], "", "");
        AddProperty(this->properties[i]);
    }
    // ExchangeProperty handles only properties that have an owner, so the ones NextProperty yields
    // are given this control.
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    this->bar_canvas = std::make_unique<XCanvas>();
    this->changed = x_changed;
    controls::SetDefaultFont(GetFont(), 0xFFFFFF, "Test");
    SetType(20);
    XControl::SetVisible(true);
    XWinControl::SetBevelOuter(1);
    XWinControl::SetBevelInner(0);
    XWinControl::SetBevelWidth(1);
    XWinControl::SetBorderWidth(0);
    // The lock state is saved, lifted for the two size calls and then put back as it was.
    bool locked = IsSizeLocked();
    SetSizeLocked(false);
    XControl::SetWidth(x_width);
    XControl::SetHeight(x_height);
    SetSizeLocked(locked);
    // Without a font there is no caption; SyncFonts and PaintBar therefore test indicator_caption
    // before using it.
    if (XFont* state_font = GetFont()) {
        state_font->SetText("0%");
        this->indicator_caption = std::make_unique<XCaption>(state_font, GetLeft(), GetTop(), GetZOrder(), "0%");
        this->indicator_caption->SetOwnerControl(this);
    }
    // Set last, because Paint draws nothing before it. If x_changed was true, the Paint below only
    // invalidates and the first drawing waits until the flag is cleared.
    this->created = true;
    Paint();
}

XProgressBar::~XProgressBar()
{
    this->indicator_caption.reset();
    this->bar_canvas.reset();
    // Taken by reference so that the array entry itself becomes null after DeleteProperty, not a
    // copy of it.
    for (XProperty*& property : this->properties) {
        DeleteProperty(property);
        property = nullptr;
    }
}

// Holds painting until Update, which clears the flag and paints, or ClearChanged, which clears it
// and leaves painting to the next call. x_deferred is only handed back, not stored.
bool XProgressBar::MarkChanged(bool x_deferred)
{
    this->changed = true;
    return x_deferred;
}

bool XProgressBar::Update()
{
    this->changed = false;
    Paint();
    return true;
}

bool XProgressBar::ClearChanged()
{
    this->changed = false;
    return true;
}

void XProgressBar::SetColor(Colour x_color)
{
    XControl::SetColor(x_color);
    Paint();
}

void XProgressBar::SetSelectedColor(Colour x_color)
{
    XControl::SetSelectedColor(x_color);
    Paint();
}

void XProgressBar::SetPushedColor(Colour x_color)
{
    XControl::SetPushedColor(x_color);
    Paint();
}

void XProgressBar::SetTransparentColor(Colour x_color)
{
    if (x_color == GetTransparentColor())
        return;
    XControl::SetTransparentColor(x_color);
    Paint();
}

void XProgressBar::SetTransparent(bool x_transparent)
{
    if (x_transparent == IsTransparent())
        return;
    XControl::SetTransparent(x_transparent);
    Paint();
}

void XProgressBar::SyncFonts()
{
    XFont* state_font = GetFont();
    // The caption was built from this control's font, so a font change has to be passed on to it
    // as well; the font is marked changed before the caption receives it.
    if (this->indicator_caption && state_font) {
        state_font->SetChanged(true);
        this->indicator_caption->UpdateFont(state_font);
    }
    XControl::SyncFonts();
}

void XProgressBar::SetMin(std::uint32_t x_value)
{
    // Capping at max keeps min <= max, which std::clamp on the next line requires. With a range of
    // 0 to 100, SetMin(150) gives min 100 and progress 100. To move the range up to 200 to 300,
    // call SetMax first, or min stops at 100.
    this->min = std::min(x_value, this->max);
    this->progress = std::clamp(this->progress, this->min, this->max);
    Paint();
}

void XProgressBar::SetMax(std::uint32_t x_value)
{
    // The mirror of SetMin: with min 50, SetMax(20) gives max 50. To move a range down below its
    // present min, call SetMin first.
    this->max = std::max(x_value, this->min);
    this->progress = std::clamp(this->progress, this->min, this->max);
    Paint();
}

void XProgressBar::SetProgress(std::uint32_t x_value)
{
    if (x_value < this->min || x_value > this->max)
        return;
    this->progress = x_value;
    Paint();
}

void XProgressBar::SetBarColor(Colour x_color)
{
    if (x_color == this->bar_color)
        return;
    this->bar_color = x_color;
    Paint();
}

void XProgressBar::SetBarType(int x_type)
{
    if (x_type == this->bar_type)
        return;
    // Stored unchecked: for a value other than the two enum ones GetBarLength returns 0.
    this->bar_type = x_type;
    Paint();
}

void XProgressBar::SetBarOrientation(int x_orientation)
{
    if (x_orientation == this->bar_orientation)
        return;
    this->bar_orientation = x_orientation;
    Paint();
}

void XProgressBar::SetShowIndicator(bool x_show)
{
    if (x_show == this->show_indicator)
        return;
    this->show_indicator = x_show;
    Paint();
}

// Wide arithmetic and clamping: a progress outside the range or a range
// beyond 42949672 never gives a percentage outside 0 to 100.
std::uint32_t XProgressBar::GetPercent() const
{
    std::uint64_t range = std::uint64_t(this->max) - this->min;
    if (this->max <= this->min || range == 0)
        return 0;
    std::uint32_t value = std::clamp(this->progress, this->min, this->max);
    // The division truncates: min 10, max 60 and progress 35 give 25 * 100 / 50 = 50, while 2 of 0
    // to 3 gives 66. Only progress equal to max reaches 100.
    std::uint64_t percent = (std::uint64_t(value) - this->min) * 100 / range;
    return std::uint32_t(std::min<std::uint64_t>(percent, 100));
}

int XProgressBar::GetBarLength() const
{
    int length = 0;
    if (this->bar_type == xpbt_horizontal)
        length = GetWidth();
    else if (this->bar_type == xpbt_vertical)
        length = GetHeight();
    if (this->max <= this->min)
        return 0;
    // Scales the whole percentage, not the raw progress: at 50 percent a 200 pixel wide bar gives
    // 100. The frame is still included here; BuildBar takes it off.
    int bar = int(double(GetPercent()) * (double(length) * 0.01));
    return std::clamp(bar, 0, std::max(length, 0));
}

void XProgressBar::BuildBar()
{
    if (!this->bar_canvas)
        return;
    // The frame is b pixels thick on each side. With b 1, a 200 by 20 control and length 100, the
    // bar is 98 by 18.
    int b = GetBorderWidth() + GetBevelWidth();
    int w = GetWidth();
    int h = GetHeight();
    int length = GetBarLength();
    bool vertical = this->bar_type == xpbt_vertical;
    int bw = vertical ? w - 2 * b : length - 2 * b;
    int bh = vertical ? length - 2 * b : h - 2 * b;
    // At length 0 and b 1 the size would be -2, so a one pixel canvas is used in place of a
    // non-positive size.
    if (bw <= 0 || bh <= 0) {
        bw = 1;
        bh = 1;
    }
    // The fill covers the whole bar: a bar of the same size is painted over.
    if (this->bar_canvas->GetWidth() != bw || this->bar_canvas->GetHeight() != bh)
        this->bar_canvas->Create(bw, bh, true);
    this->bar_canvas->Fill(this->bar_color);
    this->bar_x = 0;
    this->bar_y = 0;
    // The offsets count from the inner edge of the frame, and PaintBar adds b. In the 200 pixel
    // example bar_x is 200 - 2 - 98 = 100, so the bar covers 101 to 198 and ends just before the
    // right frame.
    if (this->bar_orientation == xpbo_end_to_begin) {
        if (vertical)
            this->bar_y = h - 2 * b - this->bar_canvas->GetHeight();
        else
            this->bar_x = w - 2 * b - this->bar_canvas->GetWidth();
    }
}

void XProgressBar::PaintBar()
{
    XControl::Invalidate(true);
    PaintBackground();
    BuildBar();
    XCanvas* surface = GetCanvas();
    if (this->bar_canvas && surface) {
        int b = GetBorderWidth() + GetBevelWidth();
        // The bar over the canvas with black see-through, as the canvas
        // composed over black and copied back keyed would give.
        surface->DrawKeyed(this->bar_canvas.get(), b + this->bar_x, b + this->bar_y, 0);
    }
    // Drawn after the bar so that the text lies over it. The text is rebuilt from GetPercent at
    // each paint.
    if (this->show_indicator && this->indicator_caption && surface) {
        this->indicator_caption->SetText(IntToStr(int32_t(GetPercent())) + " %");
        XCanvas* text_canvas = this->indicator_caption->GetCanvas();
        if (!text_canvas)
            return;
        int w = std::min(text_canvas->GetWidth(), GetWidth());
        int h = std::min(text_canvas->GetHeight(), GetHeight());
        AlignmentBox box;
        box.SetBounds(0, 0, GetWidth(), GetHeight());
        box.SetContentRect(0, 0, w, h);
        box.SetContentRows(this->indicator_caption->GetLetterRows());
        box.SetMode(al_center);
        box.Calculate();
        surface->DrawRows(text_canvas, box.GetX(), box.GetY(), w, text_canvas->GetHeight());
    }
}

std::optional<XProgressBar::Look> XProgressBar::LookNow()
{
    XCanvas* surface = GetCanvas();
    if (surface == nullptr || this->show_indicator || GetUseSharedPicture())
        return std::nullopt;
    // The initialisers follow the field order of Look. State that newly affects the drawing must
    // be added to both, or Paint will take an outdated picture for a current one.
    Look look{surface,
              surface->GetVersion(),
              GetBarLength(),
              this->bar_type,
              this->bar_orientation,
              this->bar_color,
              GetWidth(),
              GetHeight(),
              StateColour(),
              IsTransparent(),
              GetTransparentColor(),
              {GetTexture(), GetTextureUpLeft(), GetTextureUp(), GetTextureUpRight(), GetTextureLeft(),
               GetTextureRight(), GetTextureDownLeft(), GetTextureDown(), GetTextureDownRight()},
              {GetBevelInner(), GetBevelOuter(), GetBevelWidth(), GetBorderWidth(), GetOuterUpColor(),
               GetOuterDownColor(), GetInnerUpColor(), GetInnerDownColor(), GetFrameGapLeft(), GetFrameGapRight()},
              AreBevelsShown()};
    return look;
}

void XProgressBar::Paint()
{
    XControl::Invalidate(true);
    if (this->changed || !this->created)
        return;
    // A bar painted since (a progress step within the same percent) and
    // untouched since would paint the same pixels again: only its paint
    // event is left.
    const bool same = this->painted.has_value() && this->painted == LookNow();
    // The has_value() test matters because two empty optionals compare equal: with the indicator
    // shown LookNow returns none, and without the test such a bar would not be redrawn.
    if (same) {
        Dispatch(ev_paint);
    } else {
        SetBevelRepaint(true);
        PaintBar();
        PaintBevels();
        DrawTexture();
        // Taken after drawing, so that it records the canvas and version this paint left behind.
        this->painted = LookNow();
    }
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

bool XProgressBar::ExchangeProperty(XProperty* x_property)
{
    // An assigned property passes its text to the control through the setter, with that setter's
    // limits and repaint; an unassigned one is filled from the control's present value.
    if (x_property && x_property->GetOwner()) {
        const std::string key = x_property->GetName();
        bool assigned = x_property->IsAssigned();
        std::string value = x_property->GetValue();
        if (key == "ProgressBarType") {
            x_property->SetEnumList(type_list);
            if (assigned)
                SetBarType(PickName(value, "xpbt_horizontal", "xpbt_vertical", this->bar_type));
            else
                x_property->SetValue(this->bar_type == xpbt_vertical ? "xpbt_vertical" : "xpbt_horizontal");
        } else if (key == "ProgressBarOrientation") {
            x_property->SetEnumList(orientation_list);
            if (assigned)
                SetBarOrientation(PickName(value, "xpbo_begin_to_end", "xpbo_end_to_begin", this->bar_orientation));
            else
                x_property->SetValue(this->bar_orientation == xpbo_end_to_begin ? "xpbo_end_to_begin"
                                                                                : "xpbo_begin_to_end");
        } else if (key == "Min" || key == "Max" || key == "Progress") {
            std::uint32_t& field = key == "Min" ? this->min : key == "Max" ? this->max : this->progress;
            if (assigned) {
                std::uint32_t number = std::uint32_t(StrToInt(value));
                if (key == "Min")
                    SetMin(number);
                else if (key == "Max")
                    SetMax(number);
                else
                    SetProgress(number);
            } else {
                // Values above 2147483647 are written as negative numbers: 4294967295 becomes -1,
                // which the unsigned cast in the assigned branch turns back into 4294967295.
                x_property->SetValue(IntToStr(int32_t(field)));
            }
        } else if (key == "BarColor") {
            x_property->SetIsColor(true);
            if (assigned)
                SetBarColor(StrToInt(value));
            else
                x_property->SetValue(IntToStr(this->bar_color));
        } else if (key == "ShowIndicator") {
            x_property->SetEnumList(property_text::bool_list);
            if (assigned)
                SetShowIndicator(property_text::ToBool(value));
            else
                x_property->SetValue(property_text::FromBool(this->show_indicator));
        }
    }
    XWinControl::ExchangeProperty(x_property);
    return true;
}
