/*
 * Adds only a constructor, which hands GroupFrame its fixed arguments; GroupFrame supplies the
 * rest.
 */
#include "controls/XGroupBox.h"

XGroupBox::XGroupBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : GroupFrame(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed, 7, "XGroupBox", false)
{}
