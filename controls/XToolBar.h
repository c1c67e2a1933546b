// A horizontal row of picture buttons ("xct_toolbar"): list items with three
// pictures and a caption, laid out side by side in key order. Every form's
// caption bar and button bar is one.
#pragma once

#include <string>

#include "controls/XMenu.h"

class XToolBar : public XMenu {
public:
    XToolBar(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XToolBar() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    void Paint() override;

    // The caption is the fourth argument, between the selected and the
    // pushed picture (the forms rely on this order). Pictures are taken as
    // given. Null when the key is already in use.
    XListItem* AddButton(int x_key, std::string x_picture, std::string x_selected_picture, std::string x_caption,
                         std::string x_pushed_picture);

private:
    bool changed = false;
    bool deferred = false;
};
