// The tab control on a desktop: the looks of the active and the other tabs,
// one page shown at a time, ActivePage, removal and resizing.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XPanel.h"
#include "controls/XTabControl.h"
#include "controls/XTabPage.h"
#include "platform/XCanvas.h"

class TabControlTest : public ctest::ControlsTest {
protected:
    XTabControl* MakeTabs(bool x_auto_size = true)
    {
        auto* tabs = Own(new XTabControl(Desktop(), 10, 100, 100, 400, 200, false));
        if (!x_auto_size)
            tabs->SetAutoSize(false);
        // The active tab is pushed: its caption needs the pushed font, which
        // a form file sets; here the normal one is copied.
        tabs->SyncFonts();
        tabs->AddItem(1, " First ");
        tabs->AddItem(2, " Second ");
        tabs->AddItem(3, " Third ");
        // Something to see on each page.
        for (int key = 1; key <= 3; ++key)
            tabs->FindPage(key)->GetPanel()->SetColor(0x30A030 + key * 0x40);
        return tabs;
    }
    XListItem* Tab(XTabControl* x_tabs, int x_key) { return x_tabs->GetItems()->Find(x_key); }
    bool Shown(XTabControl* x_tabs, int x_key) { return x_tabs->FindPage(x_key)->GetPanel()->IsVisible(); }
    std::vector<int> ShownPages(XTabControl* x_tabs)
    {
        std::vector<int> keys;
        for (int key = 1; key <= 9; ++key)
            if (XTabPage* page = x_tabs->FindPage(key); page && page->GetPanel()->IsVisible())
                keys.push_back(key);
        return keys;
    }
    void ClickTab(XTabControl* x_tabs, int x_key)
    {
        XListItem* tab = Tab(x_tabs, x_key);
        Click(x_tabs->GetAbsLeft() + tab->GetLeft() + tab->GetWidth() / 2, x_tabs->GetAbsTop() + 8);
    }
};

// The first tab is active: pushed with the control's bevels and a centred
// caption; the others raised, caption at the bottom centre; only the first
// page shows, below the strip and as wide as the control.
TEST_F(TabControlTest, TheFirstTabIsActiveAndOnlyItsPageShows)
{
    XTabControl* tabs = MakeTabs();
    EXPECT_EQ(tabs->GetType(), 25);
    EXPECT_FALSE(tabs->GetDrawBevels());
    XListItem* first = Tab(tabs, 1);
    XListItem* second = Tab(tabs, 2);
    EXPECT_TRUE(first->IsPushed());
    EXPECT_EQ(first->GetCaptionAlign(), 8);
    EXPECT_FALSE(second->IsPushed());
    EXPECT_EQ(second->GetCaptionAlign(), 7);
    EXPECT_EQ(first->GetHeight(), 17);
    EXPECT_EQ(second->GetLeft(), first->GetWidth());
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{1});
    XPanel* page = tabs->FindPage(1)->GetPanel();
    EXPECT_EQ(page->GetLeft(), 0);
    EXPECT_EQ(page->GetTop(), 17);
    EXPECT_EQ(page->GetWidth(), 400);
    EXPECT_EQ(page->GetHeight(), 183);
    EXPECT_EQ(page->GetFrameGapRight(), first->GetWidth() - 1);
    EXPECT_EQ(qmtest::ReadProperty(tabs, "ActivePage"), " First ");
    EXPECT_EQ(tabs->GetPageCount(), 3);
    Frame();
    ScreenSnapshot("tab_control_first");
}

// A press on the second tab swaps the looks and the pages; the new page's
// top frame line is open from the tab's left to its right edge less one.
TEST_F(TabControlTest, APressActivatesTheTabAndShowsItsPage)
{
    XTabControl* tabs = MakeTabs();
    ClickTab(tabs, 2);
    XListItem* first = Tab(tabs, 1);
    XListItem* second = Tab(tabs, 2);
    EXPECT_EQ(tabs->GetActiveTab(), second);
    EXPECT_TRUE(second->IsPushed());
    EXPECT_EQ(second->GetCaptionAlign(), 8);
    EXPECT_FALSE(first->IsPushed());
    EXPECT_EQ(first->GetCaptionAlign(), 7);
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{2});
    XPanel* page = tabs->FindPage(2)->GetPanel();
    EXPECT_EQ(page->GetTop(), 17);
    EXPECT_EQ(page->GetFrameGapLeft(), second->GetLeft());
    EXPECT_EQ(page->GetFrameGapRight(), second->GetLeft() + second->GetWidth() - 1);
    EXPECT_EQ(qmtest::ReadProperty(tabs, "ActivePage"), " Second ");
    ScreenSnapshot("tab_control_second");

    // The arrows move the selection over the tabs, not the active tab.
    XControl::SelectKeyboardControl(tabs);
    tabs->GetItems()->SetSelectedItem(second);
    KeyDown(0xCD);
    KeyUp(0xCD);
    EXPECT_EQ(tabs->GetItems()->GetSelectedItem(), Tab(tabs, 3));
    EXPECT_EQ(tabs->GetActiveTab(), second);
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{2});
}

// ActivePage by caption: one page at a time, whichever way round; a caption
// no tab has changes nothing.
TEST_F(TabControlTest, ActivePageNamesTheTabByCaption)
{
    XTabControl* tabs = MakeTabs();
    qmtest::AssignProperty(tabs, "ActivePage", " Third ");
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{3});
    EXPECT_TRUE(Tab(tabs, 3)->IsPushed());
    EXPECT_FALSE(Tab(tabs, 1)->IsPushed());
    qmtest::AssignProperty(tabs, "ActivePage", " First ");
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{1});
    qmtest::AssignProperty(tabs, "ActivePage", "Nowhere");
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{1});
    EXPECT_EQ(qmtest::ReadProperty(tabs, "ActivePage"), " First ");
    Frame();
    // The shown page covers the control below the strip.
    XPanel* page = tabs->FindPage(1)->GetPanel();
    EXPECT_EQ(Pixel(page->GetCanvas(), 100, 83), static_cast<std::uint32_t>(page->GetColor()));
    EXPECT_EQ(ScreenPixel(tabs->GetAbsLeft() + 100, tabs->GetAbsTop() + 100), page->GetColor());
    EXPECT_EQ(ScreenPixel(tabs->GetAbsLeft() + 300, tabs->GetAbsTop() + 150), page->GetColor());

    // On an empty control nothing happens; the first tab added is active.
    auto* empty = Own(new XTabControl(Desktop(), 11, 100, 400, 200, 100, false));
    qmtest::AssignProperty(empty, "ActivePage", " First ");
    EXPECT_EQ(qmtest::ReadProperty(empty, "ActivePage"), "");
    empty->AddItem(4, "Late");
    empty->MarkChanged(false);
    empty->Update();
    EXPECT_EQ(qmtest::ReadProperty(empty, "ActivePage"), "Late");
    EXPECT_TRUE(empty->FindPage(4)->GetPanel()->IsVisible());
}

// Removing the active tab activates the first remaining one; removing a
// background tab leaves the active one; with no tab left nothing shows and
// the next tab added is active again. A key in use is refused.
TEST_F(TabControlTest, RemovingTabsKeepsOnePageShown)
{
    XTabControl* tabs = MakeTabs();
    EXPECT_EQ(tabs->AddItem(2, "Again"), nullptr);
    EXPECT_FALSE(tabs->AddPage(2, 17));
    EXPECT_EQ(tabs->GetPageCount(), 3);

    ClickTab(tabs, 2);
    tabs->RemoveItem(2);
    EXPECT_EQ(tabs->FindPage(2), nullptr);
    EXPECT_EQ(qmtest::ReadProperty(tabs, "ActivePage"), " First ");
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{1});
    ClickTab(tabs, 3);
    tabs->RemoveItem(1);
    EXPECT_EQ(qmtest::ReadProperty(tabs, "ActivePage"), " Third ");
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{3});
    EXPECT_EQ(Tab(tabs, 3)->GetLeft(), 0);

    tabs->RemoveItem(3);
    EXPECT_EQ(tabs->GetActiveTab(), nullptr);
    EXPECT_EQ(tabs->GetShownPage(), nullptr);
    EXPECT_EQ(qmtest::ReadProperty(tabs, "ActivePage"), "");
    tabs->AddItem(7, " Fresh ");
    EXPECT_EQ(tabs->GetActiveTab(), Tab(tabs, 7));
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{7});
    ClickTab(tabs, 7);
    EXPECT_EQ(qmtest::ReadProperty(tabs, "ActivePage"), " Fresh ");

    // Emptied behind the control's back: no tab is active any more, and a
    // press or a new name finds nothing stale.
    tabs->ClearItems();
    EXPECT_EQ(tabs->GetActiveTab(), nullptr);
    tabs->AddItem(8, " Eight ");
    tabs->AddItem(9, " Nine ");
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{8});
    ClickTab(tabs, 9);
    qmtest::AssignProperty(tabs, "ActivePage", " Eight ");
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{8});
}

// Every page follows the control's size; a size the control keeps (AutoSize
// locks it) keeps the pages as they are.
TEST_F(TabControlTest, PagesFollowTheControlsSize)
{
    XTabControl* tabs = MakeTabs(false);
    tabs->SetWidth(360);
    tabs->SetHeight(150);
    for (int key = 1; key <= 3; ++key) {
        XPanel* page = tabs->FindPage(key)->GetPanel();
        EXPECT_EQ(page->GetWidth(), 360) << key;
        EXPECT_EQ(page->GetHeight(), 133) << key;
    }
    XTabControl* locked = MakeTabs(true);
    locked->SetWidth(300);
    EXPECT_EQ(locked->GetWidth(), 400);
    EXPECT_EQ(locked->FindPage(2)->GetPanel()->GetWidth(), 400);
}
