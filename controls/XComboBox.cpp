/*
 * Gives the base combo box type 6 and a created flag of its own, which turns true only after the
 * base constructor has finished.
 */
#include "controls/XComboBox.h"

XComboBox::XComboBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                     int x_drop_down, bool x_changed)
    : XCustomComboBox(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_drop_down, x_changed)
{
    SetType(6);
    this->created = true;
}

XComboBox::~XComboBox() = default;

void XComboBox::Paint()
{
    XControl::Invalidate(true);
    XCustomComboBox::Paint();
    PaintBevels();
}
