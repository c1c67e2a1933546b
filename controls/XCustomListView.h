// The item-list control ("xct_customlistview"): a scrolling container that
// owns one XListItems, shows its rendered picture, and turns pointer and
// key input into the selected item (under the pointer or the keyboard
// cursor) and the pushed item (pressed or chosen with Enter). Base of the
// list box, the menus, the tool bar and the tab control. Its Items property
// names a table of the form file's database holding the items.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "controls/XScrollingControl.h"

class XDatabase;
class XListItem;
class XListItems;
class XProperty;

class XCustomListView : public XScrollingControl {
public:
    // x_changed 1 holds painting until Update and makes the items
    // transparent (the form loader passes 1).
    XCustomListView(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XCustomListView() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }

    XListItems* GetItems() const { return this->items.get(); }
    void ClearItems();
    // The family's two added slots; the Items reader calls AddItem through
    // the slot so each derived class gives its items its own looks.
    virtual XListItem* AddItem(int x_key, std::string x_caption);
    virtual void RemoveItem(int x_key);

    void SetAutoSize(bool x_on);
    bool GetAutoSize() const { return this->auto_size; }
    void SetCustomListViewStyle(int x_style);
    void SetIsCanListItemsPushed(bool x_on) { this->is_can_list_items_pushed = x_on; }
    bool IsCanListItemsPushed() const { return this->is_can_list_items_pushed; }
    // True for list views: set only by the list view's constructor.
    bool IsListView() const { return this->is_list_view; }
    void SetListItemsTransparent(bool x_on);
    int GetLastDirection() const { return this->last_direction; }
    // Whether the keys of the last key-up moved the selection (the
    // arrows of the list's orientation).
    bool KeysMovedSelection() const { return this->keys_moved; }
    void UpdateContentSize();
    // Shared with the menu base: auto size, surface, background, colour key
    // and the visible part of the items picture.
    void RenderItems();

    // A batch of AddItem calls: the items are drawn once, at EndItems.
    // A BeginItems while a batch is open changes nothing.
    void BeginItems();
    void EndItems();
    bool IsAddingBatch() const { return this->batch.has_value(); }
    // A batch for the guard's lifetime: EndItems runs however the scope is
    // left. A guard made inside an open batch leaves that batch open.
    class ItemsBatch {
    public:
        explicit ItemsBatch(XCustomListView& x_list);
        ~ItemsBatch();
        ItemsBatch(const ItemsBatch&) = delete;
        ItemsBatch& operator=(const ItemsBatch&) = delete;

    private:
        XCustomListView& list;
        bool opened;
    };

    // Items table of a database, in the format form files hold. The items
    // are drawn once, after the last. While a form is read (a form budget
    // active), the items the budget refuses, or those that would take the
    // items picture past the largest canvas, are left out.
    void ReadItemsTable(XDatabase* x_database, const std::string& x_table);
    // What the last ReadItemsTable left out (left_out 0: nothing).
    struct ItemsCut {
        int read = 0;           // records of the table
        int left_out = 0;       // from the first record left out on
        std::string caption;    // of that record
        bool by_budget = false; // else by the largest canvas
    };
    const ItemsCut& GetItemsCut() const { return this->items_cut; }
    void WriteItemsTable(XDatabase* x_database, const std::string& x_table);

    bool GetDoubleBuffer() override;
    void SetDoubleBuffer(bool x_on) override;
    void SetSelected(bool x_selected) override;
    void SetPushed(bool x_pushed) override;
    void SetHeight(int x_height) override;
    void SetVisible(bool x_visible) override;
    void SetWidth(int x_width) override;
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;
    void OnMouseDown() override;
    void OnMouseMove() override;
    void OnEnter() override;
    void OnExit() override;
    void OnMouseLeave() override;
    void OnKeyDown() override;
    void OnKeyUp() override;
    void OnMouseOver() override;
    void OnPointerAway() override;
    void SyncFonts() override;

protected:
    // After a batch that added items, before EndItems returns.
    virtual void ItemsAdded() {}

private:
    void MoveSelection(bool x_forward);
    void SelectUnderPointer(int x_screen_x, int x_screen_y);
    void ChooseSelected();
    bool RoleReleased(int x_main, int x_keypad);
    int RelativeX(int x_screen_x);
    int RelativeY(int x_screen_y);

    int last_direction = 0;
    bool keys_moved = false;
    bool auto_size = true;
    bool list_items_auto_size = false;
    std::unique_ptr<XListItems> items;
    int custom_list_view_style = 0;
    bool changed = false;
    bool deferred = false;
    std::array<XProperty*, 7> properties{}; // owned by the property map
    bool created = false;
    bool is_list_view = true;
    bool is_can_list_items_pushed = true;
    bool first_enter = true;
    bool pointer_lit = false;   // the selected item is the pointer's
    // Open between BeginItems and EndItems: AddItem leaves drawing to
    // EndItems.
    struct OpenBatch {
        bool was_changed = false; // the collection was marked before it
        int added = 0;
    };
    std::optional<OpenBatch> batch;
    ItemsCut items_cut;
};
