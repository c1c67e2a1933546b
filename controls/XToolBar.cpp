/*
 * Sets up a menu as a row of picture buttons and keeps its own changed and deferred flags beside
 * those of XMenu. MarkChanged raises the flag and holds back painting; Update or ClearChanged
 * drops it again. AddButton builds on XMenu::AddItem and then dresses the new item.
 */
#include "controls/XToolBar.h"

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/XListItem.h"
#include "controls/base/XProperty.h"

namespace {
constexpr int button_color = 0xC8D0D4;
}

XToolBar::XToolBar(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : XMenu(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed)
{
    this->changed = x_changed;
    this->deferred = false;
    SetType(24);
    SetCustomListViewStyle(2);
    controls::SetDefaultFont(GetFont(), 0xFFFFFF, "");
    SetSelectable(true);
    XControl::SetSelected(false);
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    XWinControl::SetBevelOuter(2);
    XWinControl::SetBevelInner(0);
    XWinControl::SetBevelWidth(1);
    XWinControl::SetBorderWidth(0);
    XControl::SetVisible(true);
    XToolBar::Paint();
}

XToolBar::~XToolBar() = default;

bool XToolBar::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    // XMenu is told false whatever the caller passed; the deferral is kept and returned here.
    XMenu::MarkChanged(false);
    return x_deferred;
}

bool XToolBar::Update()
{
    // Cleared before XMenu::Update, since a Paint reached from there would stop at the flag.
    this->changed = false;
    this->deferred = false;
    return XMenu::Update();
}

bool XToolBar::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    XMenu::ClearChanged();
    return true;
}

void XToolBar::Paint()
{
    // The invalidation happens even when drawing is held back.
    XControl::Invalidate(true);
    if (XCustomListView::IsCreated() && !this->changed)
        XMenu::Paint();
}

XListItem* XToolBar::AddButton(int x_key, std::string x_picture, std::string x_selected_picture, std::string x_caption,
                               std::string x_pushed_picture)
{
    XListItem* item = XMenu::AddItem(x_key, std::move(x_caption));
    if (!item)
        return nullptr;
    // The item is marked first and updated once at the end, so the six assignments count as one
    // change.
    item->MarkChanged(false);
    item->SetPicture(x_picture);
    item->SetSelectedPicture(x_selected_picture);
    item->SetPushedPicture(x_pushed_picture);
    item->SetColor(button_color);
    item->SetSelectedColor(button_color);
    item->SetPushedColor(button_color);
    item->Update();
    return item;
}
