/*
 * Adds a bevelled frame to a control and publishes its eight settings as properties. Paint marks
 * the control and, inside the paint pass, calls PaintBevels, which dispatches the paint event and
 * then has DrawBevel draw the outer and inner bevels if a repaint was requested. ExchangeProperty
 * moves the same settings between property text and the accessors.
 */
#include "controls/base/XWinControl.h"

#include "controls/base/Composition.h"
#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"
#include "platform/XCanvas.h"

namespace {

// The order matters: the constructor gives the first two the enum type and the other six the
// integer type.
const char* const bevel_property_names[8] = {
    "BevelInner",   "BevelOuter",     "BevelWidth",   "BorderWidth",
    "OuterUpColor", "OuterDownColor", "InnerUpColor", "InnerDownColor",
};

} // namespace

XWinControl::XWinControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : XControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    for (int i = 0; i < 8; ++i) {
        auto* property =
            new XProperty(this, i < 2 ? "xdtEnum" : "xdtInteger", bevel_property_names[i], "XWinControl", "");
        this->bevel_properties[i] = property;
        this->AddProperty(property);
    }
    this->created = 1;
}

// Defined in this file because the unique_ptr member needs the complete Composition type to delete
// it.
XWinControl::~XWinControl()
{
    for (XProperty*& property : this->bevel_properties) {
        this->DeleteProperty(property);
        property = nullptr;
    }
}

void XWinControl::Paint()
{
    this->Invalidate(true);
    if (IsPaintPass())
        this->PaintBevels();
}

void XWinControl::PaintBevels()
{
    // When Dispatch returns false the bevels are skipped and the request stays pending for a later
    // pass.
    if (!this->Dispatch(ev_paint))
        return;
    if (this->bevel_repaint == 0)
        return;
    if (this->GetCanvas() != nullptr) {
        // The inner bevel starts past the outer one and the border: bevel width 2 and border width
        // 3 put it at inset 5.
        int gap = this->GetBevelWidth() + this->GetBorderWidth();
        this->DrawBevel(0, this->GetBevelOuter(), this->GetOuterUpColor(), this->GetOuterDownColor());
        this->DrawBevel(gap, this->GetBevelInner(), this->GetInnerUpColor(), this->GetInnerDownColor());
    }
    this->bevel_repaint = 0;
}

// Draws one bevel d pixels in from the canvas edge. Lowered swaps the two colours, so the same
// edge code serves both styles. The caller must have checked that a canvas exists.
void XWinControl::DrawBevel(int d, int style, int up, int down)
{
    if (this->bevels_shown == 0 || (style != xbcRaised && style != xbcLowered))
        return;
    int light = style == xbcRaised ? up : down;
    int dark = style == xbcRaised ? down : up;
    XCanvas* surface = this->GetCanvas();
    int w = surface->GetWidth();
    int h = surface->GetHeight();
    int b = this->GetBevelWidth();
    // Equal gap ends mean an unbroken top edge. With ends 8 and 60 on a canvas 100 wide, the first
    // top line at inset 0 runs from 0 to 8 and from 60 to 99.
    bool gap = this->GetFrameGapLeft() != this->GetFrameGapRight();
    for (int i = 0; i < b; ++i) {
        if (gap) {
            surface->DrawLine(light, d, d + i, this->GetFrameGapLeft(), d + i);
            surface->DrawLine(light, this->GetFrameGapRight(), d + i, w - 1 - d - i, d + i);
        } else {
            surface->DrawLine(light, d, d + i, w - 1 - d - i, d + i);
        }
    }
    for (int i = 0; i < b; ++i)
        surface->DrawLine(light, d + i, d, d + i, h - 1 - d - i);
    // The dark edges come after the light ones and so win the corners they share. With width 100,
    // inset 0 and bevel width 2, the right lines are at x 99 from y 0 and x 98 from y 1, which
    // gives a slanted join.
    for (int i = 0; i < b; ++i)
        surface->DrawLine(dark, w - 1 - d - i, d + i, w - 1 - d - i, h - 1 - d);
    for (int i = 0; i < b; ++i)
        surface->DrawLine(dark, d + i, h - 1 - d - i, w - 1 - d, h - 1 - d - i);
}

// Works on the property's owner, not on this object. The assigned flag picks the direction: set,
// the text goes into the control; clear, the control's state goes into the text.
bool XWinControl::ExchangeProperty(XProperty* property)
{
    using namespace property_text;
    if (property == nullptr || property->GetOwner() == nullptr)
        return XControl::ExchangeProperty(property);
    auto* target = dynamic_cast<XWinControl*>(property->GetOwner());
    std::string prop_name = property->GetName();
    if (target != nullptr) {
        bool assigned = property->IsAssigned();
        if (prop_name == "BevelInner" || prop_name == "BevelOuter") {
            bool inner = prop_name == "BevelInner";
            property->SetEnumList(bevel_list);
            if (!assigned) {
                property->SetValue(NameOf(bevel_names, inner ? target->GetBevelInner() : target->GetBevelOuter()));
            } else {
                int style = ValueOf(bevel_names, property->GetValue(), xbcNone);
                if (inner)
                    target->SetBevelInner(style);
                else
                    target->SetBevelOuter(style);
            }
        } else {
            // The accessors are virtual, so calls through these member pointers still reach a
            // derived class's override.
            struct IntField {
                const char* name;
                int (XWinControl::*get)();
                void (XWinControl::*set)(int);
                bool colour;
            };
            static const IntField fields[] = {
                {"BevelWidth", &XWinControl::GetBevelWidth, &XWinControl::SetBevelWidth, false},
                {"BorderWidth", &XWinControl::GetBorderWidth, &XWinControl::SetBorderWidth, false},
                {"OuterUpColor", &XWinControl::GetOuterUpColor, &XWinControl::SetOuterUpColor, true},
                {"OuterDownColor", &XWinControl::GetOuterDownColor, &XWinControl::SetOuterDownColor, true},
                {"InnerUpColor", &XWinControl::GetInnerUpColor, &XWinControl::SetInnerUpColor, true},
                {"InnerDownColor", &XWinControl::GetInnerDownColor, &XWinControl::SetInnerDownColor, true},
            };
            for (const IntField& field : fields) {
                if (prop_name != field.name)
                    continue;
                if (field.colour)
                    property->SetIsColor(true);
                if (!assigned)
                    property->SetValue(FromInt((target->*field.get)()));
                else
                    (target->*field.set)(ToInt(property->GetValue()));
                break;
            }
        }
    }
    // The base gets each property that comes this far, including a bevel property already handled
    // above.
    XControl::ExchangeProperty(property);
    return true;
}

Composition& XWinControl::Composer()
{
    if (this->composition == nullptr)
        this->composition = std::make_unique<Composition>();
    return *this->composition;
}

// Does not create a composition, so the answer is null until Composer has been called once.
const std::vector<host::Rect>* XWinControl::ChangedBetween(std::uint64_t from, std::uint64_t to) const
{
    return this->composition != nullptr ? this->composition->ChangedBetween(from, to) : nullptr;
}
