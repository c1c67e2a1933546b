/*
 * Sets up a bevelled light grey container that starts out visible and opaque, and repaints it when
 * a colour or its transparency is set. Scrolling, child drawing and bars come from
 * XScrollingControl; this class adds the starting look, its own change flags and setters that
 * store through XControl and then call Invalidate.
 */
#include "controls/XScrollBox.h"

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"

XScrollBox::XScrollBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                       bool x_changed)
    : XScrollingControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = false;
    this->changed = x_changed;
    this->deferred = false;
    XControl::SetColor(0xC8D0D4);
    XControl::SetTransparent(false);
    SetType(12);
    XControl::SetVisible(true);
    XWinControl::SetBevelOuter(1);
    XWinControl::SetBevelInner(2);
    XWinControl::SetInnerUpColor(0x404040);
    XWinControl::SetInnerDownColor(0xC8D0D4);
    XWinControl::SetBevelWidth(1);
    XWinControl::SetBorderWidth(0);
    controls::SetDefaultFont(GetFont(), 0xFFFFFF, "Test");
    this->created = true;
    Invalidate();
}

XScrollBox::~XScrollBox() = default;

bool XScrollBox::MarkChanged(bool x_deferred)
{
    // Sets flags only; Update clears them and repaints, while ClearChanged clears them and paints
    // nothing.
    this->changed = true;
    this->deferred = x_deferred;
    return x_deferred;
}

bool XScrollBox::Update()
{
    this->changed = false;
    this->deferred = false;
    Invalidate();
    return true;
}

bool XScrollBox::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    return true;
}

void XScrollBox::SetColor(Colour x_color)
{
    XControl::SetColor(x_color);
    Invalidate();
}

void XScrollBox::SetSelectedColor(Colour x_color)
{
    XControl::SetSelectedColor(x_color);
    Invalidate();
}

void XScrollBox::SetPushedColor(Colour x_color)
{
    XControl::SetPushedColor(x_color);
    Invalidate();
}

void XScrollBox::SetTransparentColor(Colour x_color)
{
    // An unchanged value ends here without a repaint, unlike in the three colour setters above,
    // which repaint each time they are called.
    if (x_color == GetTransparentColor())
        return;
    XControl::SetTransparentColor(x_color);
    Invalidate();
}

void XScrollBox::SetTransparent(bool x_transparent)
{
    if (x_transparent == IsTransparent())
        return;
    XControl::SetTransparent(x_transparent);
    Invalidate();
}
