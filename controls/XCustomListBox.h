// The list view dressed as a classic list box: white, sunken and bevelled,
// no auto size by default, items painted inside the frame, a repaint after
// every change of its looks, and the arrow keys' choice kept in view with
// the vertical bar. The combo box's drop-down list and the base of
// XListBox ("xct_listbox").
#pragma once

#include "controls/XCustomListView.h"

class XCustomListBox : public XCustomListView {
public:
    XCustomListBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XCustomListBox() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void SetColor(Colour x_color) override;
    void SetSelectedColor(Colour x_color) override;
    void SetPushedColor(Colour x_color) override;
    void SetVisible(bool x_visible) override { XControl::SetVisible(x_visible); }
    void Paint() override;
    XProperty* FindProperty(const std::string& x_name) override { return XControl::FindProperty(x_name); }
    void SetTransparentColor(Colour x_color) override;
    void SetTransparent(bool x_on) override;
    void OnKeyUp() override;
    void SyncFonts() override;
    void SetBevelWidth(int x_pixels) override;
    void SetBorderWidth(int x_pixels) override;
    XListItem* AddItem(int x_key, std::string x_caption) override;
    void RemoveItem(int x_key) override;

    void RenderItems();
    // The item this box last brought into view; only compared, never read.
    const XListItem* GetLastScrolledItem() const { return this->last_scrolled_item; }

    // Copied by every list box built afterwards; the copy governs nothing.
    static void SetCreationDefault(int x_value) { creation_default_value = x_value; }

protected:
    void ItemsAdded() override;

private:
    bool created = false;
    bool changed = false;
    bool deferred = false;
    bool scroll_into_view = true;
    int creation_default = 0;
    // Per box, and forgotten whenever the item set changes: an item
    // address can be reused by a later item.
    const XListItem* last_scrolled_item = nullptr;
    static int creation_default_value;
};
