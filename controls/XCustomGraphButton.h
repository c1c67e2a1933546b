// Bevelled base of the picture button: adds only its own created flag and
// a default repaint (mark dirty, draw the bevels during the paint pass).
#pragma once

#include "controls/base/XWinControl.h"

class XCustomGraphButton : public XWinControl {
public:
    XCustomGraphButton(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);
    ~XCustomGraphButton() override;

    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void Paint() override;

private:
    bool created = false;
};
