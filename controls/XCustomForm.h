// The direct base of the form: a scrolling container whose painting is the
// bevelled one and whose property exchange skips the scrolling container's
// own level (forms take no scroll-bar properties).
#pragma once

#include "controls/XScrollingControl.h"

class XCustomForm : public XScrollingControl {
public:
    XCustomForm(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);

    bool IsCreated() override { return this->created != 0; }
    void SetCreated(bool value) override { this->created = value ? 1 : 0; }
    // Marks for repaint; during the paint pass the bevels.
    void Paint() override;
    bool ExchangeProperty(XProperty* property) override;

private:
    std::uint8_t created = 0;
};
