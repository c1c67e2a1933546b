/*
 * Holds back a menu's drawing while its own changed flag is set, then draws items, bevels and
 * children in that order. A derived class with a flag of its own must pass MarkChanged, Update and
 * ClearChanged on, since Paint here sees only this level's flag.
 */
#include "controls/XMenu.h"

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/base/XProperty.h"

XMenu::XMenu(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : XCustomListView(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed)
{
    this->changed = x_changed;
    this->deferred = false;
    this->draw_bevels = true;
    controls::SetDefaultFont(GetFont(), 0xFFFFFF, "");
    SetSelectable(true);
    XControl::SetSelected(false);
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    XWinControl::SetBevelOuter(0);
    XWinControl::SetBevelInner(0);
    XWinControl::SetBevelWidth(0);
    XWinControl::SetBorderWidth(0);
    XControl::SetVisible(true);
    XMenu::Paint();
}

XMenu::~XMenu() = default;

bool XMenu::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    // Returns the argument, not the previous state.
    return x_deferred;
}

bool XMenu::Update()
{
    // Must be cleared before Paint, which returns early while it is set.
    this->changed = false;
    this->deferred = false;
    XMenu::Paint();
    return true;
}

bool XMenu::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    return true;
}

void XMenu::Paint()
{
    XControl::Invalidate(true);
    // The region is invalidated even when drawing is held back; only the drawing waits.
    if (!XCustomListView::IsCreated() || this->changed)
        return;
    RenderItems();
    SetBevelRepaint(this->draw_bevels);
    OnPaint();
    DrawChildren(this);
    // The owner is painted last, after this menu's own drawing is complete.
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XMenu::SetDrawBevels(bool x_on)
{
    this->draw_bevels = x_on;
    XMenu::Paint();
}

XListItem* XMenu::AddItem(int x_key, std::string x_caption)
{
    return XCustomListView::AddItem(x_key, std::move(x_caption));
}
