// The bevelled control base: a frame of up to two bevels (outer and inner),
// each rings of one-pixel lines in a light and a dark colour, with a gap of
// border width between them. Base of the hint, buttons, edits, lists,
// scroll bars, panels and forms.
#pragma once

#include "controls/base/XControl.h"

#include "host/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

class Composition;

enum BevelStyle : int { xbcNone = 0, xbcLowered = 1, xbcRaised = 2, xbcSpace = 3 };

class XWinControl : public XControl {
public:
    XWinControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);
    ~XWinControl() override;

    bool IsCreated() override { return this->created != 0; }
    void SetCreated(bool value) override { this->created = value ? 1 : 0; }
    // Marks for repaint; during the paint pass PaintBevels.
    void Paint() override;
    // The control's paint event: kind 8, then the bevels.
    void OnPaint() override { this->PaintBevels(); }
    bool ExchangeProperty(XProperty* property) override;

    // The setters only store: callers that want the frame drawn call
    // SetBevelRepaint(true) and repaint.
    virtual void SetOuterUpColor(int c) { this->outer_up_colour = c; }
    virtual int GetOuterUpColor() { return this->outer_up_colour; }
    virtual void SetOuterDownColor(int c) { this->outer_down_colour = c; }
    virtual int GetOuterDownColor() { return this->outer_down_colour; }
    virtual void SetInnerUpColor(int c) { this->inner_up_colour = c; }
    virtual int GetInnerUpColor() { return this->inner_up_colour; }
    virtual void SetInnerDownColor(int c) { this->inner_down_colour = c; }
    virtual int GetInnerDownColor() { return this->inner_down_colour; }
    virtual void SetBevelInner(int style) { this->bevel_inner = style; }
    virtual int GetBevelInner() { return this->bevel_inner; }
    virtual void SetBevelOuter(int style) { this->bevel_outer = style; }
    virtual int GetBevelOuter() { return this->bevel_outer; }
    virtual void SetBevelWidth(int pixels) { this->bevel_width = pixels; }
    virtual int GetBevelWidth() { return this->bevel_width; }
    virtual void SetBorderWidth(int pixels) { this->border_width = pixels; }
    virtual int GetBorderWidth() { return this->border_width; }
    // A hook no class gives a body.
    virtual void ReservedHook(int, int, int, int) {}

    // One-shot request consumed by the next PaintBevels.
    void SetBevelRepaint(bool value) { this->bevel_repaint = value ? 1 : 0; }
    void SetBevelsShown(bool value) { this->bevels_shown = value ? 1 : 0; }
    bool AreBevelsShown() const { return this->bevels_shown != 0; }
    // Dispatches kind 8, then draws the bevels once if requested.
    void PaintBevels();

    // What this control last composed from its children.
    Composition& Composer();
    // Where the canvas changed from one version to the other, when its last
    // composition took it there; null when unknown.
    const std::vector<host::Rect>* ChangedBetween(std::uint64_t from, std::uint64_t to) const;

private:
    friend class Composition;

    void DrawBevel(int inset, int style, int up, int down);

    std::uint8_t created = 0;
    XProperty* bevel_properties[8] = {}; // owned by the property map
    int bevel_inner = xbcNone;
    int bevel_outer = xbcNone;
    int bevel_width = 1;
    int border_width = 0;
    int outer_up_colour = 16777215;
    int outer_down_colour = 8421504;
    int inner_up_colour = 16777215;
    int inner_down_colour = 8421504;
    std::uint8_t bevel_repaint = 1;
    std::uint8_t bevels_shown = 1;
    std::unique_ptr<Composition> composition;
};
