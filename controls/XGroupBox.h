// Captioned, etched frame grouping other controls of a form.
#pragma once

#include "controls/GroupFrame.h"
#include "controls/base/XCustomGroupBox.h"

class XGroupBox : public controls::GroupFrame<XCustomGroupBox> {
public:
    XGroupBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
};
