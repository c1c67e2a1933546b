// The edit of form files ("xct_edit"): paints only during the paint pass.
#pragma once

#include "controls/XCustomEdit.h"

class XEdit : public XCustomEdit {
public:
    XEdit(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XEdit() override;

    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void Paint() override;

private:
    bool created = false;
};
