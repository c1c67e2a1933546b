// The scrolling container that form files place ("xct_scrollbox"): lowered
// and raised bevels, light grey, and colour setters that repaint at once.
// The game board derives from it.
#pragma once

#include "controls/XScrollingControl.h"

class XScrollBox : public XScrollingControl {
public:
    XScrollBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XScrollBox() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }

    void SetColor(Colour x_color) override;
    void SetSelectedColor(Colour x_color) override;
    void SetPushedColor(Colour x_color) override;
    void SetTransparentColor(Colour x_color) override;
    void SetTransparent(bool x_transparent) override;

    XScrollBox* GetSelf() { return this; }

private:
    bool created = false;
    bool changed = false;
    bool deferred = false;
};
