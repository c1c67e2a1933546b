// One page of a tab control: it owns the panel that shows below the tab
// strip while its tab is the active one.
#pragma once

#include <memory>

#include "core/XComponent.h"

class XControl;
class XPanel;

class XTabPage : public XComponent {
public:
    // The panel is made with these six values, visible.
    XTabPage(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);
    // Hides and deletes the panel.
    ~XTabPage() override;

    virtual void Show(int x_left, int x_top);
    virtual void Hide();
    // The panel's top frame line stays open from x_left to x_right.
    void SetFrameGap(int x_left, int x_right);
    XPanel* GetPanel() const { return this->panel.get(); }

private:
    std::unique_ptr<XPanel> panel;
    int gap_left = 0;
    int gap_right = 0;
};
