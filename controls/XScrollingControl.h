// Scrolling container: owns a horizontal and a vertical scroll bar and a
// corner piece, shows a bar only while the content is larger than the
// container, and gives its children scroll offsets (their Left and Top stay)
// when a bar moves. Base of the scroll box, the list family and the forms.
#pragma once

#include <array>

#include "controls/base/XWinControl.h"

class XImage;
class XProperty;
class XScrollBar;

class XScrollingControl : public XWinControl {
public:
    XScrollingControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);
    ~XScrollingControl() override;

    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }

    // Null when the container was built without an owner.
    XScrollBar* GetHorzScrollBar() const { return this->horz_scroll_bar; }
    XScrollBar* GetVertScrollBar() const { return this->vert_scroll_bar; }
    XImage* GetCorner() const { return this->corner; }
    void SetVertScrollStep(int x_step);
    void SetHorzScrollStep(int x_step);

    void LayoutScrollBars() override;
    // The Paint slot: background, bevels, children, owner.
    void Invalidate();
    void Paint() override { Invalidate(); }
    bool ExchangeProperty(XProperty* x_property) override;

    enum class Axis { Horizontal, Vertical };
    // Gives the children the offset of the axis's bar once it moved; the
    // game board calls it after stepping a bar.
    void FollowBar(Axis x_axis);
    // Bound with the container as context on its bar's min and max buttons
    // (mouse up) and thumb (change), behind the bar's own handlers: FollowBar
    // of the axis. A null context does nothing.
    static void OnHorzScroll(void* x_container);
    static void OnVertScroll(void* x_container);

private:
    bool ExchangeBarProperty(XScrollBar* x_bar, XProperty* x_property, const std::string& x_suffix);
    void HideBar(XScrollBar* x_bar, bool x_vertical);

    bool created = false;
    int vert_scroll_step = 16;
    int horz_scroll_step = 16;
    std::array<XProperty*, 48> properties{}; // owned by the property map
    XScrollBar* horz_scroll_bar = nullptr;   // owned through the control tree
    XScrollBar* vert_scroll_bar = nullptr;   // owned through the control tree
    XImage* corner = nullptr;                // owned through the control tree
    // The positions this container last applied (one pair per container,
    // so two containers never swallow each other's scrolls).
    int last_horz_scroll_position = -1;
    int last_vert_scroll_position = -1;
};
