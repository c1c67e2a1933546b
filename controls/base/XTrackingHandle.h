// A control's drag handle: what a drag registered in the mouse-tracking
// table does to the control. The table (registration name to control, not
// owning) exists while any handle lives.
#pragma once

#include <map>
#include <string>

class XControl;

enum DragMode : int { drag_move = 3, drag_width = 4, drag_height = 5, drag_both = 6 };

class XTrackingHandle {
public:
    XTrackingHandle();
    ~XTrackingHandle();
    XTrackingHandle(const XTrackingHandle&) = delete;
    XTrackingHandle& operator=(const XTrackingHandle&) = delete;

    void SetMode(int x_mode) { this->mode = x_mode; }
    int GetMode() const { return this->mode; }

    // Null while no handle lives.
    static std::map<std::string, XControl*>* Table() { return table; }

private:
    int mode = drag_move;
    inline static int handles = 0;
    inline static std::map<std::string, XControl*>* table = nullptr; // owned
};
