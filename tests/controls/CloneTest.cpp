// Copying controls through their published properties: Clone builds a new
// control of the source's kind, Assign copies into an existing one; list
// items are copied whole, and a main menu's popups are cloned with it.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>
#include <set>

#include "controls/FormFactory.h"
#include "controls/XCustomListView.h"
#include "controls/XHint.h"
#include "controls/XLabel.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XMainMenu.h"
#include "controls/XPopupMenu.h"
#include "controls/XScrollBox.h"
#include "controls/XScrollingControl.h"
#include "controls/XWinTrack.h"
#include "controls/base/MouseCursor.h"
#include "controls/base/XProperty.h"
#include "platform/XCanvas.h"

// The tests build controls on the fixture's desktop, set them up, copy them with Clone or Assign
// and compare the result with the source. Clone returns a new control, or null for a kind it
// cannot build, while Assign writes into a control the test has already made. In both, a geometry
// argument of -1 means no replacement: Clone then takes the source's value and Assign leaves the
// target's. The tests go from single properties to list items and end with a menu whose cloned
// popup is opened by a click.
class CloneTest : public ctest::ControlsTest {
protected:
    XControl* Clone(XControl* x_source, int x_z, int x_left, int x_top, int x_width, int x_height,
                    bool x_shallow = false)
    {
        XControl* copy = x_source->Clone(Desktop(), x_z, x_left, x_top, x_width, x_height, x_shallow);
        // A null result is passed on without reaching Own, so callers must assert on the copy
        // before they use it.
        return copy ? Own(copy) : nullptr;
    }
};

// Every kind the loader builds clones into its own kind with what was set
// on the source; only the replaced geometry differs.
TEST_F(CloneTest, EveryLoadableKindClonesWhatWasSet)
{
    struct Row {
        const char* keyword;
        // Property names with their values as text. The names are used twice: to write the source
        // before cloning and to compare the two controls afterwards.
        std::vector<std::pair<const char*, const char*>> set;
    };
    const Row rows[] = {
        {"xct_label", {{"AutoSize", "false"}, {"Caption", "HELLO"}, {"CaptionAlign", "al_left_top"}}},
        {"xct_customlistview", {{"CustomListViewStyle", "xclvs_menu"}, {"ListItemsTransparent", "false"}}},
        {"xct_edit", {{"Text", "abc"}, {"BevelOuter", "xbcRaised"}}},
        {"xct_panel", {{"BevelOuter", "xbcLowered"}, {"BorderWidth", "2"}}},
        {"xct_combobox", {{"InnerUpColor", "255"}}},
        {"xct_groupbox", {{"Caption", "BOX"}, {"CaptionCenter", "true"}}},
        {"xct_radiobutton", {{"Checked", "true"}, {"Caption", "ONE"}}},
        {"xct_checkbox", {{"Checked", "true"}, {"UnCheckPicture", "\\XRadioButton\\unchecked_push.bmp"}}},
        {"xct_radiogroup", {{"Caption", "PICK"}}},
        {"xct_image", {{"ImageAlign", "al_left_top"}, {"Picture", "\\XWinTrack\\Default\\dot.bmp"}}},
        {"xct_graphbutton", {{"Caption", "GO"}, {"PictureAlign", "al_center"}}},
        {"xct_hyperbutton", {{"HyperLink", "https://example.org/"}}},
        {"xct_toolbar", {{"IsCanListItemsPushed", "false"}}},
        {"xct_tabcontrol", {{"BevelWidth", "2"}}},
        {"xct_listbox", {{"AutoSize", "false"}}},
        {"xct_popupmenu", {{"AutoSize", "false"}}},
        {"xct_mainmenu", {{"BorderWidth", "1"}}},
        {"xct_progressbar", {{"Max", "50"}, {"Progress", "20"}, {"BarColor", "255"}}},
        {"xct_scrollbar", {{"Max", "40"}, {"SmallChange", "4"}}},
    };
    // Left is absent because the clone is given a different one. Top, Width and Height belong here
    // because the clone call passes -1 for them.
    const char* const common[] = {"Top",  "Width", "Height",   "Color",     "Visible",    "Enabled",
                                  "Name", "Type",  "FontName", "FontColor", "Transparent"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyword);
        XControl* source = Own(form_factory::Create(row.keyword, Desktop(), 20, 30, 40, 120, 60, true));
        ASSERT_NE(source, nullptr);
        source->MarkChanged(false);
        // Name is among the compared properties, so the clone ends up with the same name as its
        // source on the same desktop.
        source->SetName(std::string("Source_") + row.keyword);
        qmtest::AssignProperty(source, "Color", "4210816");
        for (const auto& [name, value] : row.set)
            qmtest::AssignProperty(source, name, value);
        source->Update();
        // Only the left edge is replaced, 10 instead of the source's 30. The z order is passed as
        // -1 too, which is why 20, the source's own, is expected below.
        XControl* copy = Clone(source, -1, 10, -1, -1, -1);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetType(), source->GetType());
        EXPECT_EQ(copy->GetLeft(), 10);
        // The new left must show in the published property as well as in the getter; the source's
        // 30 would appear here if copying the properties overwrote the replacement.
        EXPECT_EQ(qmtest::ReadProperty(copy, "Left"), "10");
        EXPECT_EQ(copy->GetZOrder(), 20);
        for (const char* name : common)
            EXPECT_EQ(qmtest::ReadProperty(copy, name), qmtest::ReadProperty(source, name)) << name;
        // The copy is compared with what the source reads back, not with the strings in the table,
        // so a control may store or format a value in its own way.
        for (const auto& [name, value] : row.set)
            EXPECT_EQ(qmtest::ReadProperty(copy, name), qmtest::ReadProperty(source, name)) << name;
    }
}

// Forms, scroll boxes, scrolling controls, the cursor, the hint, the plain
// control, sizing frames and user controls have no keyword to build from.
TEST_F(CloneTest, KindsWithoutAKeywordCloneToNothing)
{
    struct Row {
        const char* what;
        // A function instead of a ready pointer, so that a control is built only when its row is
        // reached.
        std::function<XControl*()> make;
    };
    // The form row hands out the fixture's own desktop and so does not pass it to Own; the other
    // rows build a new control that needs an owner.
    const Row rows[] = {
        {"form", [this] { return Desktop(); }},
        {"scroll box", [this] { return Own(new XScrollBox(Desktop(), 10, 0, 0, 80, 80, false)); }},
        {"scrolling control", [this] { return Own(new XScrollingControl(Desktop(), 10, 0, 0, 80, 80)); }},
        {"cursor", [this] { return Own(new MouseCursor(Desktop(), 10, 0, 0, 8, 8)); }},
        {"hint", [this] { return Own(new XHint(Desktop(), 10, 0, 0, 8, 8, false)); }},
        {"plain control", [this] { return Own(new XControl(Desktop(), 10, 0, 0, 8, 8)); }},
        {"sizing frame", [this] { return Own(new XWinTrack(Desktop(), 10, 0, 0, 80, 80)); }},
        {"user control",
         [this] {
             XControl* control = Own(form_factory::Create("xct_graphbutton", Desktop(), 10, 0, 0, 8, 8, false));
             // The object is still a graph button, a kind that clones in the test above. Only its
             // type number changes, so the null result shows that the number decides and not the
             // C++ class.
             control->SetType(0x7FFFFFFF);
             return control;
         }},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.make()->Clone(Desktop(), -1, -1, -1, -1, -1, false), nullptr) << row.what;
}

// The calls build on each other's result. The target starts at 300, 300 with size 80 x 20; the
// first call moves only its top to 77, the second sets left 1 and width 150, and the last must
// leave it alone.
TEST_F(CloneTest, AssignKeepsWhatItIsToldToKeep)
{
    // Position, size and z order all differ between the two labels, so a value wrongly taken from
    // the source cannot pass for the target's own.
    auto* source = Own(new XLabel(Desktop(), 30, 10, 20, 200, 40, true));
    auto* target = Own(new XLabel(Desktop(), 5, 300, 300, 80, 20, true));
    for (XLabel* label : {source, target}) {
        // A label that sizes itself could change its width with the copied caption, and the width
        // checks would then say nothing about Assign.
        qmtest::AssignProperty(label, "AutoSize", "false");
        label->Update();
    }
    qmtest::AssignProperty(source, "Caption", "COPIED");
    qmtest::AssignProperty(source, "Texture", "\\Fill\\golden.bmp");

    // Without mark_changed nothing is held or updated, and nothing more
    // than the properties is copied.
    target->Assign(source, -1, 77, -1, -1, false, true);
    EXPECT_EQ(target->GetLeft(), 300) << "-1 keeps the target's own";
    EXPECT_EQ(target->GetTop(), 77);
    EXPECT_EQ(target->GetWidth(), 80) << "the source is wider, the target keeps its width";
    EXPECT_EQ(target->GetZOrder(), 5) << "ZOrder is never assigned";
    EXPECT_EQ(target->GetCaption(), "COPIED");
    // Written relative by the source, applied as the same absolute file.
    EXPECT_EQ(target->GetTexture(), CurrentDirPath() + "\\Fill\\golden.bmp");
    EXPECT_EQ(qmtest::ReadProperty(target, "Texture"), "\\Fill\\golden.bmp");

    target->Assign(source, 1, -1, 150, -1, true, false);
    EXPECT_EQ(target->GetLeft(), 1);
    EXPECT_EQ(target->GetWidth(), 150);
    EXPECT_TRUE(target->IsChanged()) << "copy_items off: marked, not updated";
    // Update clears the mark left by the previous call. Without that, the last check could not
    // tell whether the null source had set it again.
    target->Update();
    target->Assign(nullptr, 0, 0, 0, 0, true, true);
    EXPECT_FALSE(target->IsChanged()) << "a null source does nothing";
}

// The items of a list are copied whole: keys, captions and every item
// record; Assign with copy_items replaces the target's own items.
TEST_F(CloneTest, ListItemsAreCopiedWithAllTheirLooks)
{
    std::string picture = MakePicture("clone_item", 16, 16, 0x2060C0, 0x2060C0);
    auto* source = Own(new XCustomListView(Desktop(), 10, 50, 50, 200, 80, true));
    source->MarkChanged(false);
    // Key 7 goes in before key 3 on purpose: the copies must show 3 at the top, which insertion
    // order would not give.
    XListItem* first = source->AddItem(7, "SEVEN");
    XListItem* second = source->AddItem(3, "THREE");
    // The looks are divided between the two items, so records that were lost or swapped in copying
    // would show.
    first->SetPicture(picture);
    first->SetColor(0x112233);
    first->SetCaptionAlign(2);
    second->SetPushedColor(0x445566);
    second->SetPopup("Somewhere");
    source->Update();

    auto* list = dynamic_cast<XCustomListView*>(Clone(source, -1, 300, -1, -1, -1));
    ASSERT_NE(list, nullptr);
    auto* target = Own(new XCustomListView(Desktop(), 10, 50, 300, 200, 80, true));
    // Key 1 does not exist in the source. If Assign merged the lists, the target would hold 1, 3
    // and 7 and the count of 2 would fail.
    target->AddItem(1, "OLD");
    target->Update();
    target->Assign(source, -1, -1, -1, -1, true, true);

    for (XCustomListView* copy : {list, target}) {
        XListItems* items = copy->GetItems();
        ASSERT_EQ(items->GetCount(), 2);
        XListItem* seven = items->Find(7);
        XListItem* three = items->Find(3);
        ASSERT_TRUE(seven && three);
        EXPECT_EQ(items->Find(1), nullptr) << "the target's own items are gone";
        EXPECT_EQ(seven->GetCaption(), "SEVEN");
        EXPECT_EQ(seven->GetPicture(), picture);
        EXPECT_EQ(seven->GetColor(), 0x112233u);
        EXPECT_EQ(seven->GetCaptionAlign(), 2);
        EXPECT_EQ(three->GetPushedColor(), 0x445566u);
        EXPECT_EQ(three->GetPopup(), "Somewhere");
        EXPECT_EQ(three->GetTop(), 0) << "key order is display order";
    }
    // The source's records stay its own.
    for (XProperty* p = source->NextProperty(true); p; p = source->NextProperty(false))
        EXPECT_EQ(p->GetOwner(), source) << p->GetName();

    // Shallow: the kind and the properties, but no items.
    auto* bare = dynamic_cast<XCustomListView*>(Clone(source, -1, 300, 200, -1, -1, true));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetItems()->GetCount(), 0);
}

// Assigning a list to itself copies nothing away: its items and their
// looks stay as they were.
TEST_F(CloneTest, AListAssignedToItselfKeepsItsItems)
{
    auto* list = Own(new XCustomListView(Desktop(), 10, 50, 50, 200, 80, true));
    list->MarkChanged(false);
    list->AddItem(7, "SEVEN")->SetColor(0x112233);
    list->AddItem(3, "THREE");
    list->Update();
    // Source and target are the same object with copy_items on. Emptying the target before reading
    // the source would leave no items to copy.
    list->Assign(list, -1, 60, -1, -1, true, true);
    XListItems* items = list->GetItems();
    ASSERT_EQ(items->GetCount(), 2);
    ASSERT_NE(items->Find(7), nullptr);
    EXPECT_EQ(items->Find(7)->GetCaption(), "SEVEN");
    EXPECT_EQ(items->Find(7)->GetColor(), 0x112233u);
    EXPECT_EQ(items->Find(3)->GetCaption(), "THREE");
    EXPECT_EQ(list->GetTop(), 60) << "the geometry asked for still applies";
}

// A cloned bar gets clones of the popups its items name, found in the
// bar's form; an item naming nothing gets no submenu. The cloned popup
// opens under its item and shows the source popup's items.
TEST_F(CloneTest, MainMenuClonesThePopupsItsItemsName)
{
    auto* popup = Own(new XPopupMenu(Desktop(), 40, 400, 300, 120, 60, true));
    // The bar's items refer to the popup by this name, so it must be set before the bar is cloned.
    popup->SetName("GamePop");
    popup->AddItem(1, "START");
    popup->AddItem(2, "STOP");
    popup->Update();
    auto* bar = Own(new XMainMenu(Desktop(), 30, 20, 40, 300, 22, true));
    // The three items cover a name that is found, a name no control here has, and no name at all.
    bar->AddItem(1, "GAME")->SetPopup("GamePop");
    bar->AddItem(2, "VIEW")->SetPopup("Nowhere");
    bar->AddItem(3, "HELP");
    bar->Update();

    auto* copy = dynamic_cast<XMainMenu*>(Clone(bar, -1, -1, 200, -1, -1));
    ASSERT_NE(copy, nullptr);
    XPopupMenu* submenu = copy->FindSubmenu(1);
    ASSERT_NE(submenu, nullptr);
    EXPECT_NE(submenu, popup);
    EXPECT_EQ(submenu->GetZOrder(), 0x7FFC0003);
    EXPECT_EQ(submenu->GetOwnerMenu(), copy);
    EXPECT_FALSE(submenu->IsVisible()) << "attached closed";
    EXPECT_EQ(copy->FindSubmenu(2), nullptr);
    EXPECT_EQ(copy->FindSubmenu(3), nullptr);
    // The source's first item names the same popup, yet naming alone attaches nothing; the submenu
    // comes with cloning.
    EXPECT_EQ(bar->FindSubmenu(1), nullptr) << "the source bar is unchanged";
    ASSERT_EQ(submenu->GetItems()->GetCount(), 2);
    EXPECT_EQ(submenu->GetItems()->Find(2)->GetCaption(), "STOP");

    XListItem* game = copy->GetItems()->Find(1);
    // Item positions are relative to the bar, so the bar's absolute position is added; the 5
    // pixels put the click inside the item.
    Click(copy->GetAbsLeft() + game->GetLeft() + 5, copy->GetAbsTop() + 5);
    EXPECT_TRUE(submenu->IsVisible());
    // The popup overlaps the bar's last pixel row: for a bar at 200 and 22 high it opens at 200 +
    // 22 - 1 = 221.
    EXPECT_EQ(submenu->GetTop(), copy->GetAbsTop() + copy->GetHeight() - 1);
    Frame();
    // The popup shows its items: its first item's caption is not one flat fill.
    XCanvas* canvas = submenu->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    // One pixel row is read across the whole popup at half the first item's height. A flat fill
    // would leave a single colour in the set, so at least two are required.
    std::set<std::uint32_t> colours;
    for (int x = 0; x < canvas->GetWidth(); ++x)
        colours.insert(Pixel(canvas, x, submenu->GetItems()->Find(1)->GetHeight() / 2));
    EXPECT_GE(colours.size(), 2u);
    ScreenSnapshot("clone_main_menu_open");
}
