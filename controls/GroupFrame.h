// The captioned, etched frame shared by the group box and the radio group:
// the caption is drawn into a gap of the frame's top line. Neither control
// looks at the controls placed in it. Painting is not held by the changed
// flag.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"
#include "controls/base/XWinControl.h"
#include "core/NumberText.h"
#include "platform/XCanvas.h"
#include "platform/XCaption.h"
#include "platform/XFont.h"

namespace controls {

// Base must pass its six constructor arguments on and derive from XWinControl. Many setters here
// call XControl or XWinControl by qualified name, so overrides lying between those classes and
// this one do not run.
template <class Base>
class GroupFrame : public Base {
public:
    // x_type goes to SetType, x_word is the first caption, and x_sync_repaints decides whether
    // SyncFonts paints.
    GroupFrame(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed,
               int x_type, const std::string& x_word, bool x_sync_repaints);
    ~GroupFrame() override;

    // Only records the flag; Paint does not look at it, so a change made after this call still
    // shows at once.
    bool MarkChanged(bool x_deferred) override
    {
        this->changed = true;
        return x_deferred;
    }
    bool Update() override
    {
        this->changed = false;
        Paint();
        return true;
    }
    bool ClearChanged() override
    {
        this->changed = false;
        return true;
    }
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    // Paints on every call, even for the same colour; only the two transparency setters compare
    // first.
    void SetColor(XControl::Colour x_color) override
    {
        XControl::SetColor(x_color);
        Paint();
    }
    void SetSelectedColor(XControl::Colour x_color) override
    {
        XControl::SetSelectedColor(x_color);
        Paint();
    }
    void SetPushedColor(XControl::Colour x_color) override
    {
        XControl::SetPushedColor(x_color);
        Paint();
    }
    // An equal value returns before the store, which spares the frame, its children and perhaps
    // the owner a repaint.
    void SetTransparentColor(XControl::Colour x_color) override
    {
        if (x_color == this->GetTransparentColor())
            return;
        XControl::SetTransparentColor(x_color);
        Paint();
    }
    void SetTransparent(bool x_transparent) override
    {
        if (x_transparent == this->IsTransparent())
            return;
        XControl::SetTransparent(x_transparent);
        Paint();
    }
    void SyncFonts() override;
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;

    void SetCaption(const std::string& x_text);
    std::string GetCaptionText() { return XControl::GetCaption(); }

private:
    void DrawCaption();
    // Both ends are x positions in the control. A caption 40 pixels wide at position 9 opens the
    // top line from 9 to 9 + 40 + 1 = 50.
    void SetGap(int x_left, int x_right)
    {
        this->SetFrameGapLeft(x_left);
        this->SetFrameGapRight(x_right);
    }

    // Stays false until the constructor's last step, so a Paint reached earlier returns before it
    // draws.
    bool created = false;
    bool changed = false;
    bool sync_repaints = false;
    std::unique_ptr<XCaption> caption_object;
    bool caption_center = false;
    // The caption's left edge in pixels. DrawCaption overwrites it while caption_center is set, so
    // it is both a setting and a result.
    int caption_position = 9;
    std::array<XProperty*, 3> properties{}; // owned by the property map
};

template <class Base>
GroupFrame<Base>::GroupFrame(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                             bool x_changed, int x_type, const std::string& x_word, bool x_sync_repaints)
    : Base(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->changed = x_changed;
    this->sync_repaints = x_sync_repaints;
    this->SetCurrentColor(0xC8D0D4);
    // The qualified call goes past this class's own override, which would call Paint on a
    // half-built control.
    XControl::SetTransparent(false);
    this->properties = {new XProperty(this, "xdtString", "Caption", "", ""),
                        new XProperty(this, "xdtInteger", "CaptionPosition", "", ""),
                        new XProperty(this, "xdtBoolean", "CaptionCenter", "", "")};
    for (XProperty* property : this->properties)
        this->AddProperty(property);
    // Walks the whole property map, so properties added by the base classes get this control as
    // owner along with the three above. NextProperty(true) starts the walk and NextProperty(false)
    // continues it.
    for (XProperty* property = this->NextProperty(true); property; property = this->NextProperty(false))
        property->SetOwner(this);
    this->SetType(x_type);
    this->caption_position = 9;
    SetDefaultFont(this->GetFont(), 0xFFFFFF, "Test");
    XControl::SetVisible(true);
    XWinControl::SetBevelOuter(1);
    XWinControl::SetBevelInner(2);
    XWinControl::SetBevelWidth(1);
    XWinControl::SetBorderWidth(0);
    // The base setter is used because the font text and the caption object are filled separately
    // below.
    XControl::SetCaption(x_word);
    // Without a font no caption object is made, and DrawCaption then paints the background alone.
    if (XFont* state_font = this->GetFont()) {
        state_font->SetText(x_word);
        this->caption_object =
            std::make_unique<XCaption>(state_font, this->GetLeft(), this->GetTop(), this->GetZOrder(), x_word);
        this->caption_object->SetOwnerControl(this);
        this->caption_object->SetLeft(this->caption_position);
        SetGap(this->caption_position, this->caption_object->GetWidth() + this->caption_position + 1);
    }
    // Must come before Paint, which draws nothing while this is false.
    this->created = true;
    Paint();
}

template <class Base>
GroupFrame<Base>::~GroupFrame()
{
    // The properties leave the map through DeleteProperty; deleting them directly would leave the
    // map with dangling pointers. Clearing each entry keeps the array from holding one.
    for (XProperty*& property : this->properties) {
        this->DeleteProperty(property);
        property = nullptr;
    }
    // The caption was built on this control's font and has this control as its owner, so it goes
    // before the base parts are torn down.
    this->caption_object.reset();
}

// Marks the font changed before handing it to the caption object, then repaints if this control
// was built to do so. XControl::SyncFonts runs in either case.
template <class Base>
void GroupFrame<Base>::SyncFonts()
{
    XFont* state_font = this->GetFont();
    if (this->caption_object && state_font) {
        state_font->SetChanged(true);
        this->caption_object->UpdateFont(state_font);
    }
    if (this->sync_repaints)
        Paint();
    XControl::SyncFonts();
}

// The text is held by the control, its font and the caption object. All three are set before
// Paint, because DrawCaption measures the caption object to size the gap.
template <class Base>
void GroupFrame<Base>::SetCaption(const std::string& x_text)
{
    XControl::SetCaption(x_text);
    if (XFont* state_font = this->GetFont())
        state_font->SetText(x_text);
    if (this->caption_object)
        this->caption_object->SetText(x_text);
    Paint();
}

template <class Base>
void GroupFrame<Base>::DrawCaption()
{
    // Comes before the early returns, so the background is painted even when there is no caption
    // to draw.
    this->PaintBackground();
    if (!this->caption_object)
        return;
    // Worked out again at each paint, since a new text, font or position changes where the gap
    // ends.
    SetGap(this->caption_position, this->caption_object->GetWidth() + this->caption_position + 1);
    XCanvas* text_canvas = this->caption_object->GetCanvas();
    XCanvas* surface = this->GetCanvas();
    if (!text_canvas || !surface)
        return;
    int x = this->caption_position;
    // With a control 200 wide and a caption 60 wide, p is (200 - 60) / 2 = 70. The position
    // becomes 69, the gap runs from 69 to 130 and the text is drawn at 70. The position stays 69
    // if centring is later turned off.
    if (this->caption_center) {
        // The centred x minus 1 is kept as the published position.
        int p = (this->GetWidth() - text_canvas->GetWidth()) / 2;
        this->caption_position = p - 1;
        SetGap(p - 1, this->caption_object->GetWidth() + p);
        x = p;
    }
    // Cuts the caption at the right edge: in a control 100 wide, a caption of 120 at position 9 is
    // drawn 100 - 9 = 91 wide. A position at or past the right edge gives zero or less, and the
    // test below then skips the drawing.
    int drawn_width = this->GetWidth() > text_canvas->GetWidth() + this->caption_position
                          ? text_canvas->GetWidth()
                          : this->GetWidth() - this->caption_position;
    int drawn_height = std::min(this->GetHeight(), text_canvas->GetHeight());
    if (drawn_width > 0 && drawn_height > 0)
        surface->DrawRect(text_canvas, x, 0, 0, 0, drawn_width, drawn_height);
}

// The order sets what lies on top: background and caption, then the control's own OnPaint, then
// the children. DrawCaption also sets the frame gap, so it has to run before the bevel repaint is
// asked for. The owner comes last, when this control is set to redraw it.
template <class Base>
void GroupFrame<Base>::Paint()
{
    XControl::Invalidate(true);
    if (!this->created)
        return;
    DrawCaption();
    this->SetBevelRepaint(true);
    this->OnPaint();
    XControl::DrawChildren(this);
    if (this->GetRedrawParent() && this->GetOwner())
        this->GetOwner()->Paint();
}

// Works in both directions: an assigned record sets the control, any other record is filled from
// it. Each record, a null one included, is then passed to XWinControl, whether or not its name
// matched here.
template <class Base>
bool GroupFrame<Base>::ExchangeProperty(XProperty* x_property)
{
    if (x_property) {
        const std::string key = x_property->GetName();
        bool assigned = x_property->IsAssigned();
        if (key == "Caption") {
            if (assigned)
                SetCaption(x_property->GetValue());
            else
                x_property->SetValue(XControl::GetCaption());
        } else if (key == "CaptionPosition") {
            if (assigned) {
                this->caption_position = StrToInt(x_property->GetValue());
                Paint();
            } else {
                x_property->SetValue(IntToStr(this->caption_position));
            }
        } else if (key == "CaptionCenter") {
            // Given in both directions, so a reader of the property gets the list of choices too.
            x_property->SetEnumList(property_text::bool_list);
            if (assigned) {
                bool center = property_text::ToBool(x_property->GetValue());
                // Records that repeat the present value cause no repaint.
                if (center != this->caption_center) {
                    this->caption_center = center;
                    Paint();
                }
            } else {
                x_property->SetValue(property_text::FromBool(this->caption_center));
            }
        }
    }
    XWinControl::ExchangeProperty(x_property);
    return true;
}

} // namespace controls
