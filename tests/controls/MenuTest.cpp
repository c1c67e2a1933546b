// The main menu and its popups on a desktop: opening and switching with the
// pointer and the keys, the order of a popup click's events, the looks of
// the items, and who deletes the popups.
#include "ControlsHarness.h"

#include "controls/MenuSupport.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XMainMenu.h"
#include "controls/XPopupMenu.h"
#include "controls/base/EventHandler.h"
#include "controls/base/XProperty.h"
#include "core/NumberText.h"
#include "platform/XCanvas.h"

#include <functional>
#include <map>

namespace {

struct EventLog {
    XPopupMenu* popup = nullptr;
    std::vector<std::string> lines;
};

std::string PushedCaption(XCustomListView* x_list)
{
    XListItem* item = x_list->GetItems()->GetPushedItem();
    return item && item->IsPushed() ? item->GetCaption() : "-";
}

template <int Event>
void Record(void* x_log)
{
    auto* log = static_cast<EventLog*>(x_log);
    log->lines.push_back(std::to_string(Event) + " " + PushedCaption(log->popup) + " " +
                         (log->popup->IsVisible() ? "shown" : "hidden"));
}

void Watch(EventLog& x_log, XPopupMenu* x_popup)
{
    x_log.popup = x_popup;
    x_popup->SetEventHandler(9, new EventHandler(&Record<9>, &x_log), nullptr);
    x_popup->SetEventHandler(3, new EventHandler(&Record<3>, &x_log), nullptr);
    x_popup->SetEventHandler(12, new EventHandler(&Record<12>, &x_log), nullptr);
}

} // namespace

class MenuTest : public ctest::ControlsTest {
protected:
    // The selected and pushed fonts as a form file sets them (Selected...
    // and Pushed... font properties): the normal one's.
    static void StateFonts(XControl* x_menu)
    {
        controls::SetMenuFont(x_menu->GetSelectedFont());
        controls::SetMenuFont(x_menu->GetPushedFont());
    }
    // A popup owned by the desktop, sized to its items.
    XPopupMenu* MakePopup(const std::vector<std::string>& x_captions, int x_z_order = 20)
    {
        auto* popup = new XPopupMenu(Desktop(), x_z_order, 0, 0, 120, 20, false);
        StateFonts(popup);
        for (size_t i = 0; i < x_captions.size(); ++i)
            popup->AddItem(static_cast<int>(i) + 1, x_captions[i]);
        int inset = popup->GetBorderWidth() + popup->GetBevelWidth();
        popup->SetHeight(popup->GetItems()->GetCanvas()->GetHeight() + 2 * inset);
        return popup;
    }
    // File and Edit open popups; Help has none.
    XMainMenu* MakeBar()
    {
        auto* bar = new XMainMenu(Desktop(), 10, 100, 50, 300, 20, false);
        StateFonts(bar);
        // Items are as wide as their captions: the blanks space them.
        bar->AddItem(1, "  File  ");
        bar->AddItem(2, "  Edit  ");
        bar->AddItem(3, "  Help  ");
        this->file = MakePopup({"Open", "Save", "-", "Quit"});
        this->edit = MakePopup({"Copy", "Paste"});
        EXPECT_TRUE(bar->AddSubmenu(1, this->file));
        EXPECT_TRUE(bar->AddSubmenu(2, this->edit));
        return bar;
    }
    int ItemX(XMainMenu* x_bar, int x_key)
    {
        XListItem* item = x_bar->GetItems()->Find(x_key);
        return x_bar->GetAbsLeft() + item->GetLeft() + item->GetWidth() / 2;
    }
    int ItemY(XMainMenu* x_bar) { return x_bar->GetAbsTop() + x_bar->GetHeight() / 2; }
    int PopupItemY(XPopupMenu* x_popup, int x_key)
    {
        XListItem* item = x_popup->GetItems()->Find(x_key);
        int inset = x_popup->GetBorderWidth() + x_popup->GetBevelWidth();
        return x_popup->GetAbsTop() + inset + item->GetTop() + item->GetHeight() / 2;
    }
    int SelectedKey(XCustomListView* x_list)
    {
        XListItem* item = x_list->GetItems()->GetSelectedItem();
        return item && item->IsSelected() ? item->GetKey() : 0;
    }

    XPopupMenu* file = nullptr;
    XPopupMenu* edit = nullptr;
};

// A press opens the item's popup one pixel up into the bar's bottom line,
// with its top frame line open under the item; moving switches popups; an
// item without popup leaves the shown one; a second press closes it.
TEST_F(MenuTest, PressOpensThePopupBelowTheItemAndASecondPressClosesIt)
{
    XMainMenu* bar = Own(MakeBar());
    EXPECT_EQ(bar->GetType(), 19);
    EXPECT_FALSE(file->IsVisible());
    EXPECT_FALSE(file->IsSelectable());
    XListItem* file_item = bar->GetItems()->Find(1);
    XListItem* edit_item = bar->GetItems()->Find(2);
    EXPECT_EQ(edit_item->GetLeft(), file_item->GetWidth());

    Click(ItemX(bar, 1), ItemY(bar));
    EXPECT_TRUE(bar->IsOpen());
    EXPECT_TRUE(file->IsVisible());
    EXPECT_EQ(bar->GetCurrentSubmenu(), file);
    EXPECT_EQ(file->GetLeft(), bar->GetAbsLeft() + file_item->GetLeft());
    EXPECT_EQ(file->GetTop(), bar->GetAbsTop() + bar->GetHeight() - 1);
    EXPECT_EQ(file->GetFrameGapLeft(), 0);
    EXPECT_EQ(file->GetFrameGapRight(), file_item->GetWidth() - 1);
    EXPECT_EQ(SelectedKey(bar), 1);
    MoveTo(file->GetAbsLeft() + 30, PopupItemY(file, 2));
    EXPECT_EQ(SelectedKey(file), 2);
    EXPECT_EQ(file->GetItems()->Find(2)->GetCanvas()->GetPixel(30, 5), 0xD2BDB6u);
    ScreenSnapshot("main_menu_file_open");

    MoveTo(ItemX(bar, 2), ItemY(bar));
    EXPECT_FALSE(file->IsVisible());
    EXPECT_TRUE(edit->IsVisible());
    EXPECT_EQ(edit->GetLeft(), bar->GetAbsLeft() + edit_item->GetLeft());
    ScreenSnapshot("main_menu_edit_open");
    MoveTo(ItemX(bar, 3), ItemY(bar));
    EXPECT_TRUE(edit->IsVisible()) << "an item without popup leaves the shown one";

    // The second press is on Help, which has no popup: the shown one closes.
    Press();
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(bar->GetCurrentSubmenu(), nullptr);
    Release();
    XListItem* help = bar->GetItems()->Find(3);
    EXPECT_TRUE(help->IsSelected());
    EXPECT_FALSE(help->IsPushed());
    ScreenSnapshot("main_menu_closed");

    // Closed, a press on an item without popup opens the bar but shows
    // nothing; moving onto File then shows File's popup.
    Press();
    Release();
    EXPECT_TRUE(bar->IsOpen());
    EXPECT_EQ(bar->GetCurrentSubmenu(), nullptr);
    MoveTo(ItemX(bar, 1), ItemY(bar));
    EXPECT_TRUE(file->IsVisible());
}

// The press pushes the item and fires 9, the release fires 3, then the
// popup hides and forgets its items, and only then the click (12) fires;
// the bar's own click handler closes the bar beside the screen's.
TEST_F(MenuTest, APopupClickFiresChangeAndUpBeforeItClosesAndTheClickAfter)
{
    XMainMenu* bar = Own(MakeBar());
    EventLog log;
    Watch(log, file);
    Click(ItemX(bar, 1), ItemY(bar));
    ASSERT_TRUE(file->IsVisible());
    MoveTo(file->GetAbsLeft() + 30, PopupItemY(file, 2));
    Press();
    Release();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"9 Save shown", "3 Save shown", "12 - hidden"}));
    EXPECT_FALSE(file->IsVisible());
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_EQ(bar->GetItems()->GetPushedItem(), nullptr);
}

// Down moves the keys into the shown popup; the arrows move there and Enter
// chooses: the click sees the chosen item, then the popup closes and the
// keys go back to the bar. Escape closes too.
TEST_F(MenuTest, KeysOpenTheBarWalkThePopupAndChoose)
{
    XMainMenu* bar = Own(MakeBar());
    EventLog log;
    Watch(log, file);
    XControl::SelectKeyboardControl(bar);
    KeyDown(0xD0);
    KeyUp(0xD0);
    EXPECT_EQ(XControl::GetKeyboardControl(), bar) << "no popup shown: Down does nothing";

    bar->GetItems()->SetSelectedItem(bar->GetItems()->Find(1));
    KeyDown(0x1C);
    KeyUp(0x1C);
    ASSERT_TRUE(bar->IsOpen());
    ASSERT_TRUE(file->IsVisible());
    KeyDown(0xCD); // Right: Edit's popup in File's place
    KeyUp(0xCD);
    EXPECT_TRUE(edit->IsVisible());
    EXPECT_FALSE(file->IsVisible());
    KeyDown(0xCB);
    KeyUp(0xCB);
    ASSERT_TRUE(file->IsVisible());

    KeyDown(0xD0);
    KeyUp(0xD0);
    ASSERT_EQ(XControl::GetKeyboardControl(), file);
    EXPECT_EQ(SelectedKey(file), 1);
    KeyDown(0xD0);
    KeyUp(0xD0);
    EXPECT_TRUE(file->IsVisible()) << "arrows do not close a focused popup";
    EXPECT_EQ(SelectedKey(file), 2);
    // Still opaque: the white shows beside the items' captions.
    EXPECT_EQ(ScreenPixel(file->GetAbsLeft() + 3, PopupItemY(file, 1)), 0xFFFFFF);
    ScreenSnapshot("main_menu_keys");
    log.lines.clear();
    KeyDown(0x1C);
    KeyUp(0x1C);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "12 Save shown");
    EXPECT_FALSE(file->IsVisible());
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_EQ(XControl::GetKeyboardControl(), bar);

    bar->GetItems()->SetSelectedItem(bar->GetItems()->Find(2));
    KeyDown(0x1C);
    KeyUp(0x1C);
    KeyDown(0xD0);
    KeyUp(0xD0);
    ASSERT_EQ(XControl::GetKeyboardControl(), edit);
    KeyDown(0x01);
    KeyUp(0x01);
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(XControl::GetKeyboardControl(), bar);
}

// Removing an item closes and deletes its popup, makes the first item's
// popup current and closes the bar; a popup handed back is unbound from
// the bar; attaching is refused where ownership would be unclear.
TEST_F(MenuTest, PopupsBelongToTheBarUntilRemoved)
{
    XMainMenu* bar = MakeBar();
    Click(ItemX(bar, 1), ItemY(bar));
    ASSERT_TRUE(file->IsVisible());
    XPopupMenu* gone = file;
    bar->RemoveItem(1);
    EXPECT_FALSE(XControl::IsLive(gone));
    EXPECT_EQ(bar->FindSubmenu(1), nullptr);
    EXPECT_EQ(bar->GetCurrentSubmenu(), edit);
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_EQ(bar->GetItems()->Find(2)->GetLeft(), 0);

    XPopupMenu* stray = MakePopup({"One"});
    EXPECT_FALSE(bar->AddSubmenu(2, stray)) << "key already has a popup";
    EXPECT_FALSE(bar->AddSubmenu(5, nullptr));
    ASSERT_TRUE(bar->AddSubmenu(3, stray));
    EXPECT_FALSE(bar->AddSubmenu(4, stray)) << "attached already";

    // Handed back: a click on it no longer reaches the bar.
    EXPECT_EQ(bar->RemoveSubmenu(2), edit);
    EXPECT_EQ(bar->GetCurrentSubmenu(), nullptr) << "the first item has no popup now";
    EXPECT_EQ(edit->GetOwnerMenu(), nullptr);
    Click(ItemX(bar, 3), ItemY(bar));
    ASSERT_TRUE(bar->IsOpen());
    edit->Popup(600, 300);
    Click(650, PopupItemY(edit, 1));
    EXPECT_TRUE(bar->IsOpen());
    delete edit;

    // A popup deleted by someone else leaves the bar.
    ASSERT_EQ(bar->GetCurrentSubmenu(), stray);
    delete stray;
    EXPECT_EQ(bar->FindSubmenu(3), nullptr);
    EXPECT_EQ(bar->GetCurrentSubmenu(), nullptr);

    XPopupMenu* kept = MakePopup({"Two"});
    ASSERT_TRUE(bar->AddSubmenu(2, kept));
    delete bar;
    EXPECT_FALSE(XControl::IsLive(kept));
}

// A popup alone: -1 keeps a coordinate; a key other than Enter or Escape
// leaves it open; the bar's loss of focus closes the shown popup.
TEST_F(MenuTest, PopupPlacesAndTheBarClosesOnExit)
{
    XPopupMenu* popup = Own(MakePopup({"Alpha", "Beta"}, 30));
    EXPECT_EQ(popup->GetType(), 18);
    EXPECT_TRUE(popup->IsVisible());
    popup->Popup(200, 150);
    popup->Popup(-1, 170);
    EXPECT_EQ(popup->GetLeft(), 200);
    EXPECT_EQ(popup->GetTop(), 170);
    popup->Popup(220, -1);
    EXPECT_EQ(popup->GetLeft(), 220);
    EXPECT_EQ(popup->GetTop(), 170);
    XControl::SelectKeyboardControl(popup);
    KeyDown(0x1E); // A
    KeyUp(0x1E);
    EXPECT_TRUE(popup->IsVisible());
    // The items stand inside the frame on the popup's white; the frame is
    // lines, which the game draws not at all.
    XCanvas* canvas = popup->GetCanvas();
    EXPECT_EQ(ctest::ControlsTest::Pixel(canvas, 0, 5), 0xFFFFFFu);
    XCanvas::SetLineDrawingEnabled(true);
    popup->Paint();
    EXPECT_EQ(ctest::ControlsTest::Pixel(canvas, 0, 5), 0x666666u);
    EXPECT_EQ(ctest::ControlsTest::Pixel(canvas, 2, 3), 0xFFFFFFu);
    XCanvas::SetLineDrawingEnabled(false);
    Snapshot(canvas, "popup_menu");
    popup->Close();
    EXPECT_FALSE(popup->IsVisible());

    XMainMenu* bar = Own(MakeBar());
    Click(ItemX(bar, 2), ItemY(bar));
    ASSERT_TRUE(edit->IsVisible());
    bar->OnExit();
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_EQ(bar->GetCurrentSubmenu(), nullptr);
    EXPECT_EQ(bar->GetItems()->GetPushedItem(), nullptr);
}

// The six item looks, each given by its menu's named style to an item whose
// settings were all spoilt first: the look sets what its row names and
// leaves the rest (the popup's plain look keeps the bottom line); a plain
// look also lets go of the item's pushed state. The item is a plain list's,
// whose drawing adds no look of its own.
TEST_F(MenuTest, EachStyleGivesTheItemItsLook)
{
    XMainMenu* bar = Own(MakeBar());
    XPopupMenu* popup = Own(MakePopup({"Alpha"}, 30));
    auto* list = Own(new XCustomListView(Desktop(), 10, 0, 0, 100, 20, false));
    XListItem* item = list->AddItem(1, "One");
    const std::string spoilt = IntToStr(0x010101);
    const std::string bar_outer_up = IntToStr(bar->GetOuterUpColor());
    const std::string bar_outer_down = IntToStr(bar->GetOuterDownColor());
    using Style = std::function<void(XListItem*)>;
    using Records = std::map<std::string, std::string>;
    const struct {
        const char* name;
        Style style;
        bool bottom_spoilt; // the bottom frame line before the look
        Records expected;
    } rows[] = {
        {"XMainMenu::StyleNormalItem",
         [&](XListItem* x) { bar->StyleNormalItem(x); },
         true,
         {{"XLI_BevelOuter", "xbcNone"},
          {"XLI_BevelInner", "xbcNone"},
          {"XLI_BevelWidth", "0"},
          {"XLI_BorderWidth", "0"},
          {"XLI_InnerUpColor", bar_outer_up},
          {"XLI_InnerDownColor", bar_outer_down},
          {"XLI_OuterUpColor", spoilt},
          {"XLI_SelectedColor", spoilt},
          {"XLI_IsDrawBorderBottom", "false"},
          {"XLI_CaptionAlign", "al_center"},
          {"XLI_Pushed", "false"}}},
        {"XMainMenu::StyleSelectedItem",
         [&](XListItem* x) { bar->StyleSelectedItem(x); },
         false,
         {{"XLI_BevelOuter", "xbcRaised"},
          {"XLI_BevelInner", "xbcNone"},
          {"XLI_BevelWidth", "1"},
          {"XLI_BorderWidth", "0"},
          {"XLI_SelectedColor", IntToStr(0xD2BDB6)},
          {"XLI_OuterUpColor", IntToStr(0x6A240A)},
          {"XLI_OuterDownColor", IntToStr(0x6A240A)},
          {"XLI_InnerUpColor", spoilt},
          {"XLI_PushedColor", spoilt},
          {"XLI_IsDrawBorderBottom", "true"},
          {"XLI_CaptionAlign", "al_center"},
          {"XLI_Pushed", "true"}}},
        {"XMainMenu::StylePushedItem",
         [&](XListItem* x) { bar->StylePushedItem(x); },
         true,
         {{"XLI_BevelOuter", "xbcRaised"},
          {"XLI_BevelInner", "xbcNone"},
          {"XLI_BevelWidth", "1"},
          {"XLI_BorderWidth", "0"},
          {"XLI_PushedColor", IntToStr(0xD1D8DB)},
          {"XLI_OuterUpColor", IntToStr(0x666666)},
          {"XLI_OuterDownColor", IntToStr(0x666666)},
          {"XLI_SelectedColor", spoilt},
          {"XLI_IsDrawBorderBottom", "false"},
          {"XLI_CaptionAlign", "al_center"}}},
        {"XPopupMenu::StyleNormalItem",
         [&](XListItem* x) { popup->StyleNormalItem(x); },
         true,
         {{"XLI_BevelOuter", "xbcNone"},
          {"XLI_BevelInner", "xbcNone"},
          {"XLI_BevelWidth", "1"},
          {"XLI_BorderWidth", "0"},
          {"XLI_InnerUpColor", spoilt},
          {"XLI_OuterUpColor", spoilt},
          {"XLI_IsDrawBorderBottom", "true"},
          {"XLI_CaptionAlign", "al_center"},
          {"XLI_Pushed", "false"}}},
        {"XPopupMenu::StyleSelectedItem",
         [&](XListItem* x) { popup->StyleSelectedItem(x); },
         false,
         {{"XLI_BevelOuter", "xbcNone"},
          {"XLI_BevelInner", "xbcRaised"},
          {"XLI_BevelWidth", "1"},
          {"XLI_BorderWidth", "0"},
          {"XLI_SelectedColor", IntToStr(0xD2BDB6)},
          {"XLI_InnerUpColor", IntToStr(0x6A240A)},
          {"XLI_InnerDownColor", IntToStr(0x6A240A)},
          {"XLI_OuterUpColor", spoilt},
          {"XLI_IsDrawBorderBottom", "true"},
          {"XLI_CaptionAlign", "al_center"},
          {"XLI_Pushed", "true"}}},
        {"XPopupMenu::StylePushedItem",
         [&](XListItem* x) { popup->StylePushedItem(x); },
         false,
         {{"XLI_BevelOuter", "xbcRaised"},
          {"XLI_BevelInner", "xbcNone"},
          {"XLI_BevelWidth", "1"},
          {"XLI_BorderWidth", "0"},
          {"XLI_PushedColor", IntToStr(0xD1D8DB)},
          {"XLI_OuterUpColor", IntToStr(0x666666)},
          {"XLI_OuterDownColor", IntToStr(0x666666)},
          {"XLI_InnerUpColor", spoilt},
          {"XLI_IsDrawBorderBottom", "true"},
          {"XLI_CaptionAlign", "al_center"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Spoilt: a look must set, not inherit, what it names.
        item->MarkChanged(false);
        item->SetBevelOuter(1);
        item->SetBevelInner(1);
        item->SetBevelWidth(3);
        item->SetBorderWidth(2);
        for (auto set : {&XListItem::SetOuterUpColor, &XListItem::SetOuterDownColor, &XListItem::SetInnerUpColor,
                         &XListItem::SetInnerDownColor, &XListItem::SetSelectedColor, &XListItem::SetPushedColor})
            (item->*set)(0x010101);
        item->SetDrawBorderBottom(row.bottom_spoilt);
        item->SetCaptionAlign(0);
        item->SetPushed(true);
        item->Update();
        row.style(item);
        Records shown;
        for (XProperty* p = list->NextProperty(true); p; p = list->NextProperty(false)) {
            if (p->GetTable() != item)
                continue;
            p->SetAssigned(false);
            item->ExchangeProperty(p);
            shown[p->GetName()] = p->GetValue();
        }
        for (const auto& [record, value] : row.expected)
            EXPECT_EQ(shown[record], value) << record;
    }
}
