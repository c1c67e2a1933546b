// Base of the group box and, through XCustomRadioGroup, the radio group.
#pragma once

#include "controls/base/XCustomControl.h"

class XCustomGroupBox : public XCustomControl {
public:
    XCustomGroupBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);

    bool IsCreated() override { return this->created != 0; }
    void SetCreated(bool value) override { this->created = value ? 1 : 0; }

private:
    std::uint8_t created = 0;
};
