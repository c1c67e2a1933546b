/*
 * Adds a changed flag of its own to the custom list box: MarkChanged holds back the base drawing
 * in Paint until Update or ClearChanged resets it.
 */
#include "controls/XListBox.h"

XListBox::XListBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : XCustomListBox(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed)
{
    this->created = false;
    this->changed = x_changed;
    this->deferred = false;
    SetType(17);
    this->created = true;
}

XListBox::~XListBox() = default;

bool XListBox::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    return x_deferred;
}

bool XListBox::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    return true;
}

bool XListBox::Update()
{
    this->changed = false;
    this->deferred = false;
    return XCustomListBox::Update();
}

void XListBox::Paint()
{
    // Invalidation and bevels run even while the changed flag is set; only the base class's own
    // painting waits.
    XControl::Invalidate(true);
    if (!this->changed)
        XCustomListBox::Paint();
    PaintBevels();
}

bool XListBox::ExchangeProperty(XProperty* x_property)
{
    XCustomListView::ExchangeProperty(x_property);
    return true;
}
