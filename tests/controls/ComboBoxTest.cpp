// The list box and the combo box built on it.
#include "ControlsHarness.h"

#include "controls/XComboBox.h"
#include "controls/XEdit.h"
#include "controls/XGraphButton.h"
#include "controls/XListBox.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XScrollBar.h"
#include "platform/IKeyboardDevice.h"
#include "platform/XCanvas.h"

class ComboBoxTest : public ctest::ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        IKeyboardDevice::InitCodeMap();
    }
    int ItemCentreY(XCustomListBox* x_list, int x_key)
    {
        XListItem* item = x_list->GetItems()->Find(x_key);
        return x_list->GetAbsTop() + item->GetTop() + item->GetHeight() / 2;
    }
    void Tap(int x_code)
    {
        KeyDown(x_code);
        KeyUp(x_code);
    }
};

TEST_F(ComboBoxTest, ListBoxWaitsForUpdateAndAutoSizeTakesThePicture)
{
    auto* list = Own(new XListBox(Desktop(), 10, 20, 20, 150, 60, true));
    EXPECT_EQ(list->GetType(), 17);
    EXPECT_FALSE(list->GetAutoSize());
    for (int i = 1; i <= 3; ++i)
        list->AddItem(i, "item " + std::to_string(i));
    EXPECT_EQ(list->GetHeight(), 60); // no auto size by default
    list->Update();
    Frame();
    ASSERT_NE(list->GetCanvas(), nullptr);
    EXPECT_EQ(Pixel(list->GetCanvas(), 140, 50), 0xFFFFFFu); // white box
    ScreenSnapshot("list_box");
    list->SetAutoSize(true);
    list->AddItem(4, "item 4");
    XCanvas* picture = list->GetItems()->GetCanvas();
    EXPECT_EQ(list->GetHeight(), picture->GetHeight());
    EXPECT_EQ(list->GetWidth(), picture->GetWidth());
}

// The items picture stands inside the frame only while lines are drawn;
// the game draws none, and there the items start at the box's corner.
TEST_F(ComboBoxTest, ListBoxItemsStartAtTheCornerWithoutLines)
{
    for (bool lines : {false, true}) {
        SCOPED_TRACE(lines ? "lines on" : "lines off (the game)");
        XCanvas::SetLineDrawingEnabled(lines);
        auto* list = Own(new XListBox(Desktop(), 10, 20, 20, 150, 60, true));
        list->SetBorderWidth(2);
        for (int i = 1; i <= 2; ++i)
            list->AddItem(i, "item " + std::to_string(i));
        list->Update();
        Frame();
        // The first inked pixel of the items picture, and where it shows.
        XCanvas* picture = list->GetItems()->GetCanvas();
        int ink_x = -1, ink_y = -1;
        for (int y = 0; y < picture->GetHeight() && ink_x < 0; ++y)
            for (int x = 0; x < picture->GetWidth() && ink_x < 0; ++x)
                if (Pixel(picture, x, y) != 0xFFFFFFu)
                    ink_x = x, ink_y = y;
        ASSERT_GE(ink_x, 0);
        const int inset = lines ? 3 : 0; // border 2 + bevel 1
        EXPECT_EQ(Pixel(list->GetCanvas(), ink_x + inset, ink_y + inset), Pixel(picture, ink_x, ink_y));
        EXPECT_EQ(Pixel(list->GetCanvas(), ink_x + 3 - inset, ink_y + 3 - inset), 0xFFFFFFu)
            << "not at the other inset";
    }
}

// Down keeps the chosen item in view. The item last brought into view is
// the box's own and is forgotten when the items change, so a new item at
// the address of a removed one is still scrolled into view.
TEST_F(ComboBoxTest, ListBoxScrollsTheChosenItemIntoView)
{
    auto* list = Own(new XListBox(Desktop(), 10, 20, 20, 150, 60, true));
    for (int i = 1; i <= 12; ++i)
        list->AddItem(i, "line " + std::to_string(i));
    list->SyncFonts(); // as the form loader does: every state shows its caption
    list->Update();
    Frame();
    XScrollBar* bar = list->GetVertScrollBar();
    ASSERT_NE(bar, nullptr);
    XControl::SelectKeyboardControl(list);
    list->GetItems()->SetSelectedItem(list->GetItems()->Find(1));
    Tap(0xD0);
    EXPECT_EQ(list->GetItems()->GetSelectedItem(), list->GetItems()->Find(2));
    EXPECT_EQ(list->GetScrollY(), 0); // bottom + 32 still inside
    for (int i = 0; i < 8; ++i)
        Tap(0xD0);
    EXPECT_GT(list->GetScrollY(), 0);
    EXPECT_EQ(list->GetLastScrolledItem(), list->GetItems()->GetSelectedItem());
    ScreenSnapshot("list_box_scrolled");
    list->RemoveItem(12);
    EXPECT_EQ(list->GetLastScrolledItem(), nullptr);
    Frame();
    ScreenSnapshot("list_box_removed");
}

TEST_F(ComboBoxTest, ListAlwaysShownCopiesTheClickedCaption)
{
    auto* combo = Own(new XComboBox(Desktop(), 10, 40, 30, 160, 24, 0, true));
    combo->Update();
    EXPECT_EQ(combo->GetType(), 6);
    EXPECT_EQ(combo->GetEdit()->GetText(), "XComboBox");
    EXPECT_EQ(combo->GetEdit()->GetCaretIndex(), 9u);
    EXPECT_FALSE(combo->GetButton()->IsVisible());
    combo->AddItem(1, "Forest");
    combo->AddItem(2, "Desert");
    XCustomListBox* list = combo->GetListBox();
    EXPECT_EQ(list->GetOwner(), Desktop());
    EXPECT_EQ(list->GetTop(), 30 + 24);
    Frame();
    Click(list->GetAbsLeft() + 20, ItemCentreY(list, 2));
    EXPECT_EQ(combo->GetEdit()->GetText(), "Desert");
    EXPECT_TRUE(list->IsVisible());
    ScreenSnapshot("combo_box_shown");
}

TEST_F(ComboBoxTest, DropDownOpensClosesAndChooses)
{
    auto* combo = Own(new XCustomComboBox(Desktop(), 10, 40, 30, 160, 24, 1, false));
    combo->AddItem(1, "Easy");
    combo->AddItem(2, "Hard");
    XCustomListBox* list = combo->GetListBox();
    XGraphButton* button = combo->GetButton();
    ASSERT_TRUE(button->IsVisible());
    EXPECT_EQ(button->GetLeft(), 160 - 19);
    EXPECT_FALSE(list->IsVisible());
    Frame();
    int bx = button->GetAbsLeft() + 5;
    int by = button->GetAbsTop() + 5;
    Click(bx, by);
    EXPECT_TRUE(list->IsVisible());
    EXPECT_EQ(list->GetTop(), combo->GetAbsTop() + 24);
    ScreenSnapshot("combo_box_open");
    Click(bx, by);
    EXPECT_FALSE(list->IsVisible());
    Click(bx, by);
    ASSERT_TRUE(list->IsVisible());
    Click(list->GetAbsLeft() + 20, ItemCentreY(list, 1));
    EXPECT_EQ(combo->GetEdit()->GetText(), "Easy");
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(XControl::GetActiveControl(), button);
    // Wider: the button stays at the right inside the text part's frame.
    combo->SetWidth(200);
    EXPECT_EQ(button->GetLeft(), 200 - button->GetWidth() - 1);
    EXPECT_EQ(list->GetWidth(), 200);
}

// Items added in a batch are drawn once, after the last, and the box then
// shows what adding them one by one shows: the same size and pixels, the
// items in key order.
TEST_F(ComboBoxTest, ListBoxBatchDrawsOnceAndShowsWhatSingleAddsShow)
{
    auto* single = Own(new XListBox(Desktop(), 10, 20, 20, 150, 60, false));
    auto* batch = Own(new XListBox(Desktop(), 11, 200, 20, 150, 60, false));
    for (XListBox* list : {single, batch})
        list->SetAutoSize(true);
    for (int i = 1; i <= 40; ++i)
        single->AddItem(i, "item " + std::to_string(i));
    const int empty_height = batch->GetItems()->GetCanvas()->GetHeight();
    batch->BeginItems();
    for (int i = 1; i <= 40; ++i)
        batch->AddItem(i, "item " + std::to_string(i));
    EXPECT_EQ(batch->GetItems()->GetCanvas()->GetHeight(), empty_height) << "drawn before the batch ended";
    batch->EndItems();
    ASSERT_EQ(batch->GetItems()->GetCount(), 40);
    EXPECT_EQ(batch->GetHeight(), single->GetHeight());
    EXPECT_EQ(batch->GetWidth(), single->GetWidth());
    int top = -1;
    for (int i = 1; i <= 40; ++i) {
        XListItem* item = batch->GetItems()->Find(i);
        EXPECT_GT(item->GetTop(), top) << "item " << i;
        EXPECT_EQ(item->GetTop(), single->GetItems()->Find(i)->GetTop());
        top = item->GetTop();
    }
    XCanvas* a = single->GetCanvas();
    XCanvas* b = batch->GetCanvas();
    ASSERT_TRUE(a != nullptr && b != nullptr);
    ASSERT_EQ(a->GetHeight(), b->GetHeight());
    int differing = 0;
    for (int y = 0; y < a->GetHeight(); ++y)
        for (int x = 0; x < a->GetWidth(); ++x)
            differing += Pixel(a, x, y) != Pixel(b, x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}
