// The list box of form files ("xct_listbox"): one more pending-changes
// level on top of the custom list box.
#pragma once

#include "controls/XCustomListBox.h"

class XListBox : public XCustomListBox {
public:
    XListBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XListBox() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;

private:
    bool created = false;
    bool changed = false;
    bool deferred = false;
};
