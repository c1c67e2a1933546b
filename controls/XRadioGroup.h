// The group box's twin on the radio-group base; it does not check or
// uncheck the radio buttons inside it. Unlike the group box, a font
// change repaints it.
#pragma once

#include "controls/GroupFrame.h"
#include "controls/base/XCustomRadioGroup.h"

class XRadioGroup : public controls::GroupFrame<XCustomRadioGroup> {
public:
    XRadioGroup(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
};
