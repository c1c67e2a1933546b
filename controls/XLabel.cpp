/*
 * Shows one caption on a control's canvas, with the text itself drawn by an XCaption object that
 * has its own canvas. A changed value is stored and followed by Paint, which draws nothing before
 * the label is created or while the changed flag is set; Update clears that flag and paints.
 * RenderCaption then refreshes the caption's font, fits the control to the text or frees its
 * limits, paints the background and copies the text rows to the spot PlaceCaption finds.
 * ExchangeProperty carries named properties either way.
 */
#include "controls/XLabel.h"

#include <algorithm>

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"
#include "platform/AlignmentBox.h"
#include "platform/XCanvas.h"
#include "platform/XCaption.h"
#include "platform/XFont.h"

XLabel::XLabel(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : XGraphicControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = false;
    this->changed = x_changed;
    this->auto_size = true;
    this->caption_align = 8;
    XControl::SetColor(0);
    this->label_style = xls_default;
    SetType(1);
    this->caption_property = new XProperty(this, "xdtString", "Caption", "XLabel", "");
    this->label_style_property = new XProperty(this, "xdtEnum", "LabelStyle", "", "");
    this->auto_size_property = new XProperty(this, "xdtBoolean", "AutoSize", "", "");
    this->caption_align_property = new XProperty(this, "xdtEnum", "CaptionAlign", "", "");
    AddProperty(this->caption_property);
    AddProperty(this->label_style_property);
    AddProperty(this->auto_size_property);
    AddProperty(this->caption_align_property);
    XControl::SetVisible(true);
    XControl::SetTransparent(true);
    // Without a font no caption object is made, and RenderCaption then returns before it sizes or
    // draws anything.
    if (XFont* state_font = GetFont()) {
        controls::SetDefaultFont(state_font, 0, "XLabel");
        this->caption_object = std::make_unique<XCaption>(state_font, GetLeft(), GetTop(), GetZOrder(), "XLabel");
        this->caption_object->SetOwnerControl(this);
    }
    // Paint is reached from here too but returns at once, as created is still false. The first
    // drawing is the explicit Paint after the flag is set, and it is held back when x_changed was
    // passed as true.
    SetCaption("XLabel");
    this->created = true;
    XLabel::Paint();
}

XLabel::~XLabel()
{
    for (XProperty** property : {&this->caption_property, &this->label_style_property, &this->auto_size_property,
                                 &this->caption_align_property}) {
        DeleteProperty(*property);
        *property = nullptr;
    }
    // The caption may still run its drop-down timer on this label.
    this->caption_object.reset();
}

// Holds back drawing: until Update or ClearChanged resets the flag, Paint only invalidates.
// Several setters can so be called in a row and drawn once by Update.
bool XLabel::MarkChanged(bool x_deferred)
{
    this->changed = true;
    return x_deferred;
}

bool XLabel::Update()
{
    // Must be cleared before Paint, which would otherwise stop at its changed check.
    this->changed = false;
    XLabel::Paint();
    return true;
}

bool XLabel::ClearChanged()
{
    this->changed = false;
    return true;
}

void XLabel::SetCaption(std::string x_text)
{
    XControl::SetCaption(x_text);
    if (XFont* state_font = GetFont())
        state_font->SetText(x_text);
    if (this->caption_object) {
        this->caption_object->SetText(x_text);
        XLabel::Paint();
    }
}

std::string XLabel::GetCaption()
{
    return XControl::GetCaption();
}

void XLabel::SetLabelStyle(int x_style)
{
    if (x_style == this->label_style)
        return;
    this->label_style = x_style;
    if (this->caption_object && (x_style == xls_default || x_style == xls_drop_down))
        this->caption_object->SetStyle(x_style);
    Paint();
}

bool XLabel::IsDropDownRunning() const
{
    return this->caption_object && this->caption_object->IsDropDownRunning();
}

void XLabel::SetAutoSize(bool x_on)
{
    if (x_on == this->auto_size)
        return;
    this->auto_size = x_on;
    XLabel::Paint();
}

void XLabel::SetCaptionAlign(int x_align)
{
    if (x_align == this->caption_align)
        return;
    this->caption_align = x_align;
    XLabel::Paint();
}

void XLabel::SetColor(Colour x_color)
{
    XControl::SetColor(x_color);
    XLabel::Paint();
}

void XLabel::SetSelectedColor(Colour x_color)
{
    XControl::SetSelectedColor(x_color);
    XLabel::Paint();
}

void XLabel::SetPushedColor(Colour x_color)
{
    XControl::SetPushedColor(x_color);
    XLabel::Paint();
}

void XLabel::SetTransparentColor(Colour x_color)
{
    if (x_color == GetTransparentColor())
        return;
    XControl::SetTransparentColor(x_color);
    XLabel::Paint();
}

void XLabel::SetTransparent(bool x_transparent)
{
    if (x_transparent == IsTransparent())
        return;
    XControl::SetTransparent(x_transparent);
    XLabel::Paint();
}

void XLabel::SyncFonts()
{
    XFont* state_font = GetFont();
    if (this->caption_object && state_font) {
        state_font->SetChanged(true);
        this->caption_object->UpdateFont(state_font);
    }
    XLabel::Paint();
    XControl::SyncFonts();
}

void XLabel::Paint()
{
    if (!IsCreated())
        return;
    XControl::Invalidate(true);
    // The control is already invalidated here, but rendering, OnPaint and the owner's repaint all
    // wait while changes are pending.
    if (this->changed)
        return;
    RenderCaption();
    OnPaint();
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XLabel::RenderCaption()
{
    if (!this->caption_object)
        return;
    // The font goes in first, because the text canvas read next supplies the sizes for everything
    // below.
    this->caption_object->UpdateFont(GetFont());
    XCanvas* text_canvas = this->caption_object->GetCanvas();
    if (!text_canvas || !GetCanvas())
        return;
    XConstraints limits = GetConstraints();
    // Equal minimum and maximum pin the control to the text: a 40 by 12 text canvas gives width
    // limits 40 and 40 and height limits 12 and 12.
    if (this->auto_size) {
        limits.SetMinWidth(text_canvas->GetWidth());
        limits.SetMaxWidth(text_canvas->GetWidth());
        limits.SetMinHeight(text_canvas->GetHeight());
        limits.SetMaxHeight(text_canvas->GetHeight());
        SetConstraints(limits);
        // The size lock is lifted for the two base setters and then put back as it was, so a
        // locked label still follows its text.
        bool locked = IsSizeLocked();
        SetSizeLocked(false);
        XControl::SetWidth(text_canvas->GetWidth());
        XControl::SetHeight(text_canvas->GetHeight());
        SetSizeLocked(locked);
    } else {
        // Overwrites the limits that an earlier auto-sized paint pinned to the text; without this
        // the label would keep them after auto size is switched off.
        limits.SetMinWidth(-1);
        limits.SetMaxWidth(-1);
        limits.SetMinHeight(-1);
        limits.SetMaxHeight(-1);
        SetConstraints(limits);
    }
    PaintBackground();
    XCanvas* target = GetCanvas();
    if (!target)
        return;
    int x = 0;
    int y = 0;
    PlaceCaption(text_canvas, x, y);
    text_canvas->SetLeft(x);
    text_canvas->SetTop(y);
    target->DrawRows(text_canvas, x, y, std::min(text_canvas->GetWidth(), GetWidth()), text_canvas->GetHeight());
}

// The content is clipped to the label before aligning: text 140 wide in a label 100 wide counts as
// 100, so no spare width is left to shift it by. Needs a non-null x_text and an existing caption
// object; both callers check these first.
void XLabel::PlaceCaption(XCanvas* x_text, int& x_left, int& x_top)
{
    AlignmentBox box;
    box.SetBounds(0, 0, GetWidth(), GetHeight());
    box.SetContentRect(0, 0, std::min(x_text->GetWidth(), GetWidth()), std::min(x_text->GetHeight(), GetHeight()));
    box.SetContentRows(this->caption_object->GetLetterRows());
    box.SetMode(this->caption_align);
    box.Calculate();
    x_left = box.GetX();
    x_top = box.GetY();
}

int XLabel::GetCaptionLeft()
{
    XCanvas* text_canvas = this->caption_object ? this->caption_object->GetCanvas() : nullptr;
    if (!text_canvas)
        return 0;
    int x = 0;
    int y = 0;
    PlaceCaption(text_canvas, x, y);
    return x;
}

// An assigned property is applied to the label through the matching setter; an unassigned one is
// filled from the label's current state. The enum lists are set in both directions. A LabelStyle
// text that is neither of the two names changes nothing.
bool XLabel::ExchangeProperty(XProperty* x_property)
{
    if (x_property) {
        const std::string key = x_property->GetName();
        const bool assigned = x_property->IsAssigned();
        if (key == "Caption") {
            if (assigned)
                SetCaption(x_property->GetValue());
            else
                x_property->SetValue(GetCaption());
        } else if (key == "LabelStyle") {
            x_property->SetEnumList("xls_default;xls_drop_down");
            if (!assigned)
                x_property->SetValue(this->label_style == xls_drop_down ? "xls_drop_down" : "xls_default");
            else if (x_property->GetValue() == "xls_default")
                SetLabelStyle(xls_default);
            else if (x_property->GetValue() == "xls_drop_down")
                SetLabelStyle(xls_drop_down);
        } else if (key == "AutoSize") {
            x_property->SetEnumList(property_text::bool_list);
            if (assigned)
                SetAutoSize(property_text::ToBool(x_property->GetValue()));
            else
                x_property->SetValue(property_text::FromBool(this->auto_size));
        } else if (key == "CaptionAlign") {
            x_property->SetEnumList(controls::align_list);
            if (assigned)
                SetCaptionAlign(controls::AlignFromName(x_property->GetValue(), this->caption_align));
            else
                x_property->SetValue(controls::AlignName(this->caption_align));
        }
    }
    XGraphicControl::ExchangeProperty(x_property);
    return true;
}
