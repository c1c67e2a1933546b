// The records the router hands to mouse-event handlers for the duration of
// one event: XMouseEvent for presses and releases (kinds 1 and 3) and
// XMouseEventEx for moves (kind 2). XMouseEventEx is an XMouseEvent, so a
// handler may read either record as the press record.
#pragma once

#include "core/XSimpleObject.h"

class XControl;

class XMouseEvent : public XSimpleObject {
public:
    XMouseEvent(XControl* x_control, int x_x, int x_y) : control(x_control), x(x_x), y(x_y) {}

    XControl* GetControl() const { return this->control; }
    int GetX() const { return this->x; }
    int GetY() const { return this->y; }

private:
    XControl* control; // not owned
    int x;
    int y;
};

class XMouseEventEx : public XMouseEvent {
public:
    XMouseEventEx(XControl* x_control, int x_x, int x_y, int x_dx, int x_dy)
        : XMouseEvent(x_control, x_x, x_y), dx(x_dx), dy(x_dy)
    {}

    // The pointer's movement since the router's previous frame.
    int GetDX() const { return this->dx; }
    int GetDY() const { return this->dy; }

private:
    int dx;
    int dy;
};
