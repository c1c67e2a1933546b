/*
 * Marks this level created only after the group box base is built.
 */
#include "controls/base/XCustomRadioGroup.h"

XCustomRadioGroup::XCustomRadioGroup(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : XCustomGroupBox(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = 1;
}
