/*
 * Sets up an edit at its given size and, in the paint pass, draws the bevels after the content.
 */
#include "controls/XEdit.h"

XEdit::XEdit(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : XCustomEdit(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed)
{
    // Lifts the size lock for both setters, then restores its earlier state.
    bool locked = IsSizeLocked();
    SetSizeLocked(false);
    XControl::SetWidth(x_width);
    XControl::SetHeight(x_height);
    SetSizeLocked(locked);
    SetType(4);
    this->created = true;
}

XEdit::~XEdit() = default;

void XEdit::Paint()
{
    XControl::Invalidate(true);
    if (!XControl::IsPaintPass())
        return;
    XCustomEdit::PaintEdit();
    PaintBevels();
}
