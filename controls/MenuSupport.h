// What the main menu, the popup menu and the tab control share: the looks
// they give an item (applied in one batch so the item renders once), the
// menus' font, the repainting setters of the two menus, and their key
// tests.
#pragma once

#include "controls/XListItem.h"
#include "controls/base/XControl.h"

class XFont;
class XListItems;
class XKeyboardState;

namespace controls {

// The settings of one item look; a negative value leaves that setting as
// the item has it.
struct ItemLook {
    int bevel_outer = -1;
    int bevel_inner = -1;
    int bevel_width = -1;
    int border_width = -1;
    int selected_color = -1;
    int pushed_color = -1;
    int outer_up_color = -1;
    int outer_down_color = -1;
    int inner_up_color = -1;
    int inner_down_color = -1;
    int draw_border_bottom = -1; // 0 or 1
    int caption_align = -1;
    int pushed = -1; // 0 or 1
    bool invalidate_caches = false;
};

// Applies the look between the item's MarkChanged and its Update. Inside a
// render (an OnDrawItem handler) the item is locked and the Update renders
// nothing; the render in progress shows the look.
void ApplyItemLook(XListItem* x_item, const ItemLook& x_look);

// The looks a menu gives its items by state.
struct StateLooks {
    ItemLook plain;
    ItemLook selected;
    ItemLook pushed;
};

// The menus' draw-item step, through the menu's StyleNormalItem,
// StyleSelectedItem and StylePushedItem: the plain look on an item of the
// menu's own collection that is neither selected nor pushed; the selected
// look on a selected one, then the pushed look on a pushed one (both for an
// item that is both).
template <class Menu>
void ApplyStateLooks(Menu& x_menu, XListItem* x_item)
{
    if (!x_item)
        return;
    if (!x_item->IsSelected() && !x_item->IsPushed() && x_item->GetItems() == x_menu.GetItems())
        x_menu.StyleNormalItem(x_item);
    if (x_item->IsSelected())
        x_menu.StyleSelectedItem(x_item);
    if (x_item->IsPushed())
        x_menu.StylePushedItem(x_item);
}

// The item's Update without re-arranging its collection (the caller's
// next arrangement places it).
void UpdateWithoutArranging(XListItem* x_item);

// The menus' font: the default font on a back colour of 0x7F7F7F that is
// keyed out, so captions stand on the items' own colours.
void SetMenuFont(XFont* x_font);

// A key released in the record, or its keypad twin while NumLock is on.
bool KeyRoleReleased(XKeyboardState* x_keys, int x_main, int x_keypad);

// The two menus repaint after every change of their colours and frame
// widths, and after a real change of their transparency. Paint is the
// derived class's.
template <class Base>
class RepaintingLooks : public Base {
public:
    using Base::Base;
    using Colour = XControl::Colour;

    void SetColor(Colour x_color) override
    {
        XControl::SetColor(x_color);
        this->Paint();
    }
    void SetSelectedColor(Colour x_color) override
    {
        XControl::SetSelectedColor(x_color);
        this->Paint();
    }
    void SetPushedColor(Colour x_color) override
    {
        XControl::SetPushedColor(x_color);
        this->Paint();
    }
    void SetBevelWidth(int x_pixels) override
    {
        Base::SetBevelWidth(x_pixels);
        this->Paint();
    }
    void SetBorderWidth(int x_pixels) override
    {
        Base::SetBorderWidth(x_pixels);
        this->Paint();
    }
    void SetTransparentColor(Colour x_color) override
    {
        if (x_color == this->GetTransparentColor())
            return;
        XControl::SetTransparentColor(x_color);
        this->Paint();
    }
    void SetTransparent(bool x_on) override
    {
        if (x_on == this->IsTransparent())
            return;
        XControl::SetTransparent(x_on);
        this->Paint();
    }
};

} // namespace controls
