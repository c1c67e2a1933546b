/*
 * Counts as created only once the constructor body has run, and a repaint outside the paint pass
 * marks the form dirty without drawing.
 */
#include "controls/XCustomForm.h"

XCustomForm::XCustomForm(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : XScrollingControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = 1;
}

void XCustomForm::Paint()
{
    this->XControl::Invalidate(true);
    if (IsPaintPass())
        this->PaintBevels();
}

bool XCustomForm::ExchangeProperty(XProperty* property)
{
    XWinControl::ExchangeProperty(property);
    return true;
}
