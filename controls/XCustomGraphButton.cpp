/*
 * Raises the created flag at the end of construction; a repaint marks the button dirty first and
 * draws only while a paint pass runs.
 */
#include "controls/XCustomGraphButton.h"

XCustomGraphButton::XCustomGraphButton(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width,
                                       int x_height)
    : XWinControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = true;
}

XCustomGraphButton::~XCustomGraphButton() = default;

void XCustomGraphButton::Paint()
{
    XControl::Invalidate(true);
    if (XControl::IsPaintPass())
        PaintBevels();
}
