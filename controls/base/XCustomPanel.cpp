/*
 * Applies the constructor's size a second time with the size lock lifted, then restores the lock
 * and marks this level created.
 */
#include "controls/base/XCustomPanel.h"

XCustomPanel::XCustomPanel(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : XCustomControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = 0;
    bool lock = this->IsSizeLocked();
    this->SetSizeLocked(false);
    this->SetWidth(x_width);
    this->SetHeight(x_height);
    this->SetSizeLocked(lock);
    this->created = 1;
}
