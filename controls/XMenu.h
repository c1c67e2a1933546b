// Common base of the menu-like list controls (main menu, popup menu, tool
// bar, tab control): a list view with a pending-changes level of its own, no
// bevels by default, and a paint that can leave the bevels out.
#pragma once

#include "controls/XCustomListView.h"

class XMenu : public XCustomListView {
public:
    XMenu(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XMenu() override;

    // This level only: the list-view level keeps its constructor flag for
    // life, so AddItem of a menu built with 1 always batches.
    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    void Paint() override;
    void SetDrawBevels(bool x_on);
    bool GetDrawBevels() const { return this->draw_bevels; }
    XListItem* AddItem(int x_key, std::string x_caption) override;

private:
    bool changed = false;
    bool deferred = false;
    bool draw_bevels = true;
};
