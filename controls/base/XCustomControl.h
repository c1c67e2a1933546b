// Bevelled base of the panel and the group box: painting is the mark and,
// during the paint pass, the bevels.
#pragma once

#include "controls/base/XWinControl.h"

class XCustomControl : public XWinControl {
public:
    XCustomControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);

    bool IsCreated() override { return this->created != 0; }
    void SetCreated(bool value) override { this->created = value ? 1 : 0; }

private:
    std::uint8_t created = 0;
};
