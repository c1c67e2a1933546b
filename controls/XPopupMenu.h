// A vertical menu ("xct_popupmenu") shown at a given place by Popup and
// hidden by Close, by its own mouse release, by Escape, and after Enter has
// chosen an item and the click has run. The main menu uses popups as the
// submenus of its bar items. Items take the looks of their state (plain,
// selected, pushed) while they render; the items picture is keyed on its
// background so the popup's own colour shows behind the items.
#pragma once

#include <string>

#include "controls/MenuSupport.h"
#include "controls/XMenu.h"

class XMainMenu;

class XPopupMenu : public controls::RepaintingLooks<XMenu> {
public:
    XPopupMenu(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    // Detaches from the main menu that holds it, so the bar never deletes
    // or shows it again.
    ~XPopupMenu() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void Paint() override;
    void OnMouseUp() override;
    void OnKeyUp() override;
    void OnClick() override;
    void OnDrawItem() override;
    void SyncFonts() override;
    XListItem* AddItem(int x_key, std::string x_caption) override;
    // The item looks by state, each applied in one batch between the
    // item's MarkChanged and Update; the draw-item step picks them.
    void StyleNormalItem(XListItem* x_item);
    void StyleSelectedItem(XListItem* x_item);
    void StylePushedItem(XListItem* x_item);

    // Shows the popup at (x, y) in its owner's coordinates; -1 keeps that
    // coordinate.
    void Popup(int x_x, int x_y);
    // Hides the popup and clears its selected and pushed items. A popup
    // that had the keyboard hands it back to its main menu.
    void Close();
    // The top frame line stays open from x_left to x_right.
    void SetFrameGap(int x_left, int x_right);
    void SetOwnerMenu(XMainMenu* x_menu) { this->owner_menu = x_menu; }
    XMainMenu* GetOwnerMenu() const { return this->owner_menu; }
    // Draws the items picture inside the frame, without scrolling.
    void RenderItems();

private:
    static const controls::StateLooks& Looks();

    int gap_left = 0;
    int gap_right = 0;
    bool created = false;
    bool changed = false;
    bool deferred = false;
    XMainMenu* owner_menu = nullptr; // not owned: the bar owns this popup
    // Enter chose an item: the router's click runs next, then the popup
    // closes.
    bool close_after_click = false;
};
