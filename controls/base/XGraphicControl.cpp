/*
 * Marks a windowless control for repaint and runs its paint event only inside the paint pass.
 */
#include "controls/base/XGraphicControl.h"

XGraphicControl::XGraphicControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : XControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = 1;
}

void XGraphicControl::Paint()
{
    this->Invalidate(true);
    if (IsPaintPass())
        this->OnPaint();
}

bool XGraphicControl::ExchangeProperty(XProperty* property)
{
    // The base's result is dropped, so callers get true for any property.
    XControl::ExchangeProperty(property);
    return true;
}
