// Base of the panel. It applies its size again once the bevelled levels
// below it exist, so the panel's surface is built at its final size.
#pragma once

#include "controls/base/XCustomControl.h"

class XCustomPanel : public XCustomControl {
public:
    XCustomPanel(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);

    bool IsCreated() override { return this->created != 0; }
    void SetCreated(bool value) override { this->created = value ? 1 : 0; }

private:
    std::uint8_t created = 0;
};
