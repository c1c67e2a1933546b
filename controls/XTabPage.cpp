/*
 * Passes placing, visibility and the frame gap on to the one panel the page owns.
 */
#include "controls/XTabPage.h"

#include "controls/XPanel.h"

XTabPage::XTabPage(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : panel(std::make_unique<XPanel>(x_owner, x_z_order, x_left, x_top, x_width, x_height, false))
{}

XTabPage::~XTabPage()
{
    this->panel->SetVisible(false);
    this->panel.reset();
}

void XTabPage::Show(int x_left, int x_top)
{
    // The position is set before the panel turns visible, so a hidden page does not flash up at
    // its former place.
    this->panel->SetLeft(x_left);
    this->panel->SetTop(x_top);
    this->panel->SetVisible(true);
}

void XTabPage::Hide()
{
    this->panel->SetVisible(false);
}

void XTabPage::SetFrameGap(int x_left, int x_right)
{
    this->gap_left = x_left;
    this->gap_right = x_right;
    this->panel->SetFrameGapLeft(x_left);
    this->panel->SetFrameGapRight(x_right);
    this->panel->DropPaintCache();
    this->panel->Paint();
}
