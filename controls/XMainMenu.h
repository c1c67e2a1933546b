// A horizontal menu bar ("xct_mainmenu") whose items can each open a popup
// menu below them. The popups are attached in code under the key of the
// bar item that opens them and belong to the bar from then on. A press on
// an item opens the bar at that item; while open, moving the pointer or
// Left and Right over other items switch to their popups; a second press,
// a click on a popup item or the loss of the focus closes it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "controls/MenuSupport.h"
#include "controls/XMenu.h"

class EventHandler;
class XPopupMenu;

class XMainMenu : public controls::RepaintingLooks<XMenu> {
public:
    XMainMenu(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    // Deletes every attached popup.
    ~XMainMenu() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void Paint() override;
    void OnMouseDown() override;
    void OnMouseMove() override;
    void OnExit() override;
    void OnKeyUp() override;
    void OnDrawItem() override;
    XListItem* AddItem(int x_key, std::string x_caption) override;
    // The item looks by state, each applied in one batch between the
    // item's MarkChanged and Update; the draw-item step picks them.
    void StyleNormalItem(XListItem* x_item);
    void StyleSelectedItem(XListItem* x_item);
    void StylePushedItem(XListItem* x_item);
    // Also closes and deletes the item's popup.
    void RemoveItem(int x_key) override;

    // Takes the popup as the submenu of the bar item with that key and binds
    // the bar's handler to its click. False for a null popup, a key that
    // already has one, or a popup attached elsewhere; the caller then keeps
    // the popup.
    bool AddSubmenu(int x_key, XPopupMenu* x_popup);
    XPopupMenu* FindSubmenu(int x_key) const;
    // Hands the popup back to the caller, unbound from the bar; null when
    // the key has none.
    XPopupMenu* RemoveSubmenu(int x_key);
    XPopupMenu* GetCurrentSubmenu() const { return this->current_submenu; }
    bool IsOpen() const { return this->open; }
    // Called by a popup of the bar that is being deleted.
    void ForgetSubmenu(XPopupMenu* x_popup);

    // Bound to every submenu's click with the bar as context: closes the bar.
    static void OnSubmenuClick(void* x_context);

private:
    void OpenSubmenu(XListItem* x_item);
    void CloseCurrentSubmenu();
    void ToggleOpen();
    XListItem* PushedItem() const;
    controls::StateLooks Looks();

    struct Submenu {
        std::unique_ptr<XPopupMenu> popup;
        EventHandler* click = nullptr; // bound in the popup's event table
    };

    bool created = false;
    bool changed = false;
    bool deferred = false;
    std::map<int, Submenu> submenus;
    XPopupMenu* current_submenu = nullptr; // one of submenus
    bool open = false;
};
