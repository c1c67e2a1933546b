// List items and their collection: key order, duplicates, arrangement,
// hit tests, separators and the state caches.
#include "ControlsHarness.h"

#include <map>

#include "controls/XCustomListView.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/base/EventHandler.h"
#include "controls/base/XProperty.h"
#include "platform/XCanvas.h"

namespace {

// Counts the properties that carry a table pointer, which for a list view is the item they belong
// to. NextProperty(true) restarts the walk and false continues it; the position is kept by the
// control, so do not nest two walks over the same one.
int CountItemRecords(XControl* x_control)
{
    int count = 0;
    for (XProperty* p = x_control->NextProperty(true); p; p = x_control->NextProperty(false))
        if (p->GetTable() != nullptr)
            ++count;
    return count;
}

// Automatic sizing and alignment go off first, so the width and height set afterwards are the ones
// the arrangement uses.
void SizeItem(XListItem* x_item, int x_width, int x_height)
{
    x_item->SetAutoSize(false);
    x_item->SetAutoAlign(false);
    x_item->SetWidth(x_width);
    x_item->SetHeight(x_height);
}

} // namespace

class ListItemsTest : public ctest::ControlsTest {
protected:
    XCustomListView* MakeList(int x_width = 120)
    {
        auto* list = Own(new XCustomListView(Desktop(), 10, 50, 50, x_width, 20, false));
        return list;
    }
};

TEST_F(ListItemsTest, KeysOrderIterationAndDuplicatesAreRefused)
{
    XCustomListView* list = MakeList();
    XListItems* items = list->GetItems();
    list->AddItem(30, "thirty");
    list->AddItem(10, "ten");
    list->AddItem(-5, "minus five");
    list->AddItem(20, "twenty");
    // The keys went in out of order with a negative one among them, so this sequence comes out
    // only if items are sorted by signed number.
    std::vector<int> keys;
    for (items->First(); !items->AtEnd(); items->Next())
        keys.push_back(items->Current()->GetKey());
    EXPECT_EQ(keys, (std::vector<int>{-5, 10, 20, 30}));
    int records = CountItemRecords(list);
    // Each item brings 44 records, so four give 176. A field added to the item record changes this
    // number and the one after the removal.
    EXPECT_EQ(records, 4 * 44);
    // The stored item stays; the second one is never made.
    EXPECT_EQ(list->AddItem(10, "again"), nullptr);
    EXPECT_EQ(items->GetCount(), 4);
    EXPECT_EQ(items->Find(10)->GetCaption(), "ten");
    // A refused key must leave no records behind either: still 176.
    EXPECT_EQ(CountItemRecords(list), records);
    list->RemoveItem(10);
    // Removal takes the item's own 44 records along: 176 - 44 = 132.
    EXPECT_EQ(CountItemRecords(list), 3 * 44);
    EXPECT_EQ(items->Find(10), nullptr);
}

TEST_F(ListItemsTest, ArrangementStacksOrRowsTheItems)
{
    XCustomListView* list = MakeList();
    XListItems* items = list->GetItems();
    const int sizes[3][2] = {{120, 20}, {100, 30}, {80, 25}};
    for (int i = 0; i < 3; ++i)
        SizeItem(list->AddItem(i + 1, "item"), sizes[i][0], sizes[i][1]);
    // The sizes changed after the items were added, so the list is arranged again before it is
    // measured.
    items->Redraw();
    // Stacked, the picture is as wide as the widest item (120) and as high as all together: 20 +
    // 30 + 25 = 75. The tops are 0, 20 and 50.
    EXPECT_EQ(items->GetCanvas()->GetWidth(), 120);
    EXPECT_EQ(items->GetCanvas()->GetHeight(), 75);
    EXPECT_EQ(items->Find(2)->GetTop(), 20);
    EXPECT_EQ(items->Find(3)->GetTop(), 50);
    items->SetOrientation(1);
    items->Redraw();
    // In a row the widths add up, 120 + 100 + 80 = 300, and the tallest item gives the height, 30.
    // The lefts are 0, 120 and 220.
    EXPECT_EQ(items->GetCanvas()->GetWidth(), 300);
    EXPECT_EQ(items->GetCanvas()->GetHeight(), 30);
    EXPECT_EQ(items->Find(2)->GetLeft(), 120);
    EXPECT_EQ(items->Find(3)->GetLeft(), 220);
}

TEST_F(ListItemsTest, HitTestsPreferLowerKeysAndKeepTheSelectionOffItems)
{
    XCustomListView* list = MakeList();
    XListItems* items = list->GetItems();
    for (int i = 1; i <= 2; ++i)
        SizeItem(list->AddItem(i, "item"), 120, 20);
    items->Redraw();
    // Item 1 spans 0 to 20 and item 2 spans 20 to 40, so 20 touches both and the lower key wins.
    items->SelectItemAt(10, 20); // the shared edge
    EXPECT_EQ(items->GetSelectedItem(), items->Find(1));
    items->SelectItemAt(10, 30);
    EXPECT_EQ(items->GetSelectedItem(), items->Find(2));
    // Far below the last item, which ends at 40: a miss keeps the selection.
    items->SelectItemAt(10, 500);
    EXPECT_EQ(items->GetSelectedItem(), items->Find(2));
    EXPECT_TRUE(items->Find(2)->IsSelected());
    items->Find(1)->SetEnabled(false);
    // Choosing a disabled item still clears the old selection but does not light the new one.
    items->SetSelectedItem(items->Find(1));
    EXPECT_FALSE(items->Find(1)->IsSelected());
    EXPECT_FALSE(items->Find(2)->IsSelected());
}

TEST_F(ListItemsTest, SeparatorsAreFivePixels)
{
    XCustomListView* list = MakeList();
    XListItem* line = list->AddItem(1, "-");
    EXPECT_EQ(line->GetContentHeight(), 5);
    EXPECT_EQ(line->GetHeight(), 5);
    // "-" fixes the height at 5, "|" the width.
    XListItem* bar = list->AddItem(2, "|");
    EXPECT_EQ(bar->GetContentWidth(), 5);
}

// With every item cached per state, a new texture shows in every state,
// never the old cached image nor a blank one.
TEST_F(ListItemsTest, ChangesShowInEveryCachedState)
{
    XCustomListView* list = MakeList();
    XListItem* item = list->AddItem(1, "cached");
    SizeItem(item, 120, 20);
    // Passes through selected, pushed and normal, so each state has been drawn once.
    auto render_states = [&] {
        item->SetSelected(true);
        item->SetPushed(true);
        item->SetPushed(false);
        item->SetSelected(false);
    };
    // Fills the caches before the textures change; otherwise there would be no old image to show
    // by mistake.
    render_states();
    std::string red = MakePicture("tex_red", 8, 8, 0x0000E0, 0x0000E0);
    item->SetTexture(red);
    item->SetSelectedTexture(red);
    item->SetPushedTexture(red);
    EXPECT_EQ(Pixel(item->GetCanvas(), 60, 2), 0x0000E0u);
    item->SetSelected(true);
    EXPECT_EQ(Pixel(item->GetCanvas(), 60, 2), 0x0000E0u);
    item->SetPushed(true);
    EXPECT_EQ(Pixel(item->GetCanvas(), 60, 2), 0x0000E0u);
    // Dropped while the item is selected and pushed, so the states entered next must be drawn
    // afresh.
    item->InvalidateStateCanvases();
    item->SetPushed(false);
    item->SetSelected(false);
    EXPECT_EQ(Pixel(item->GetCanvas(), 60, 2), 0x0000E0u);
    item->SetSelected(true);
    EXPECT_EQ(Pixel(item->GetCanvas(), 60, 2), 0x0000E0u);
}

// A draw-item handler that changes the caption during the render does not
// leave the render with a deleted caption.
TEST_F(ListItemsTest, CaptionChangedWhileDrawingIsSafe)
{
    XCustomListView* list = MakeList();
    struct Rename {
        static void Run(void* x_list)
        {
            // Switching between "a" and "b" makes each call a real change of caption.
            auto* control = static_cast<XCustomListView*>(x_list);
            if (auto* item = static_cast<XListItem*>(control->GetDrawingItem()))
                item->SetCaption(item->GetCaption() == "a" ? "b" : "a");
        }
    };
    // Set before the item is added, so its first drawing can already run the handler.
    list->SetEventHandler(17, new EventHandler(&Rename::Run, list), nullptr);
    XListItem* item = list->AddItem(1, "start");
    item->SetSelected(true);
    item->SetSelected(false);
    // Whether "a" or "b" remains depends on how many times the item was drawn, so only emptiness
    // is checked.
    EXPECT_FALSE(item->GetCaption().empty());
}

TEST_F(ListItemsTest, ItemRecordsCopyEveryExchangedValue)
{
    XCustomListView* list = MakeList();
    XListItem* item = list->AddItem(7, "seven");
    item->SetBevelOuter(2);
    item->SetCaptionAlign(8);
    item->SetPopup("menu");
    item->SetColor(0x123456);
    for (XProperty* p = list->NextProperty(true); p; p = list->NextProperty(false)) {
        if (p->GetTable() != item)
            continue;
        // The flag sets the direction: unassigned, the exchange copies from the item into the
        // record; assigned, from the record into the item.
        p->SetAssigned(false);
        item->ExchangeProperty(p);
        // Enumerations come out as names, 2 as xbcRaised and 8 as al_center, and the colour in
        // decimal: 0x123456 is 1193046.
        const std::map<std::string, std::string> expected = {
            {"XLI_Key", "7"},      {"XLI_BevelOuter", "xbcRaised"}, {"XLI_CaptionAlign", "al_center"},
            {"XLI_Popup", "menu"}, {"XLI_Color", "1193046"},        {"XLI_AutoSize", ""},
            {"XLI_Enabled", ""}};
        auto found = expected.find(p->GetName());
        if (found != expected.end()) {
            EXPECT_EQ(p->GetValue(), found->second) << found->first;
        }
    }
}
