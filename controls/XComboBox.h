// The combo box of form files ("xct_combobox"): drop-down 0 from the form
// loader; paints its bevels after the base painting.
#pragma once

#include "controls/XCustomComboBox.h"

class XComboBox : public XCustomComboBox {
public:
    XComboBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, int x_drop_down,
              bool x_changed);
    ~XComboBox() override;

    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void Paint() override;

private:
    bool created = false;
};
