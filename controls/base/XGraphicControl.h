// The windowless control base, without bevels; the label and the image
// derive from it.
#pragma once

#include "controls/base/XControl.h"

class XGraphicControl : public XControl {
public:
    XGraphicControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);

    bool IsCreated() override { return this->created != 0; }
    void SetCreated(bool value) override { this->created = value ? 1 : 0; }
    // Marks for repaint; during the paint pass dispatches kind 8.
    void Paint() override;
    bool ExchangeProperty(XProperty* property) override;

private:
    std::uint8_t created = 0;
};
