// Plain bevelled container ("xct_panel"). It renders its background
// (colour, texture, bevels) once and keeps a copy, so repaints after a
// child changed only copy it back before the children are drawn. Forms
// use panels for their title bar and client area.
#pragma once

#include <memory>
#include <string>

#include "controls/base/XCustomPanel.h"

class XCanvas;

class XPanel : public XCustomPanel {
public:
    XPanel(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XPanel() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }

    void SetColor(Colour x_color) override;
    void SetSelectedColor(Colour x_color) override;
    void SetPushedColor(Colour x_color) override;
    // Also hides or shows every child.
    void SetVisible(bool x_visible) override;
    void Paint() override;
    void SetTexture(std::string x_file) override;
    void SetTransparentColor(Colour x_color) override;
    void SetTransparent(bool x_transparent) override;
    // Bevel and frame-gap changes drop the cache too, so no stale bevel
    // stays on screen.
    void SetBevelInner(int x_kind) override;
    void SetBevelOuter(int x_kind) override;
    void SetBevelWidth(int x_width) override;
    void SetBorderWidth(int x_width) override;
    void SetOuterUpColor(int x_color) override;
    void SetOuterDownColor(int x_color) override;
    void SetInnerUpColor(int x_color) override;
    void SetInnerDownColor(int x_color) override;
    void SetFrameGapLeft(int x_left) override;
    void SetFrameGapRight(int x_right) override;

    // The next Paint renders the background again; the caller paints.
    void DropPaintCache();

private:
    void PaintCachedBackground();
    void RenderBackground();

    bool created = false;
    bool changed = false;
    std::unique_ptr<XCanvas> paint_cache;
};
