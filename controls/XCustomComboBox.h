// A text part (XEdit), a drop button ("XComboBoxButton") and a list box
// whose chosen item's caption goes into the text part. Drop-down 0: the
// list is a sibling always shown under the box and the button is hidden.
// Drop-down 1: the list pops up on the desktop from the button or the
// Down key and closes when an item is chosen, the button is clicked
// again, Escape is let go on it or a press lands outside it. The box owns
// and deletes all three parts.
#pragma once

#include <string>

#include "controls/base/XWinControl.h"

class XCustomListBox;
class XEdit;
class XGraphButton;
class XListItem;

class XCustomComboBox : public XWinControl {
public:
    XCustomComboBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, int x_drop_down,
                    bool x_changed);
    ~XCustomComboBox() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void SetHeight(int x_height) override;
    void SetWidth(int x_width) override;
    void Paint() override;

    XEdit* GetEdit() const { return this->edit; }
    XCustomListBox* GetListBox() const { return this->list_box; }
    XGraphButton* GetButton() const { return this->button; }
    // Null without a list box.
    XListItem* AddItem(int x_key, std::string x_caption);

    static void OnButtonMouseDown(void* x_box);
    static void OnButtonKeyUp(void* x_box);
    static void OnButtonMouseUp(void* x_box);
    static void OnEditKeyUp(void* x_box);
    static void OnListClick(void* x_box);
    // Escape on the open list closes it; nothing is chosen.
    static void OnListKeyUp(void* x_box);

private:
    // A press outside the open list and its button closes the list.
    static void OnPressAnywhere(void* x_box, XControl* x_pressed);
    void PlaceListUnderBox();
    void OpenList();
    void WatchWhileOpen();
    void CloseList();
    bool created = false;
    bool changed = false;
    bool deferred = false;
    XEdit* edit = nullptr;
    XGraphButton* button = nullptr;
    XCustomListBox* list_box = nullptr;
    int drop_down = 0;
    // Shared by all combo boxes: the next button release closes the list.
    static bool close_on_release;
};
