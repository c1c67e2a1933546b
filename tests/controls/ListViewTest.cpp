// The list view on a desktop: pointer and keys through the router, the
// Items table of a data file, removal, and the tool bar built on it.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include <algorithm>
#include <functional>

#include "controls/ControlSupport.h"
#include "controls/XCheckBox.h"
#include "controls/DefaultFont.h"
#include "controls/XCustomListView.h"
#include "controls/XGraphButton.h"
#include "controls/XImage.h"
#include "controls/XListBox.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XScrollBar.h"
#include "controls/XScrollBox.h"
#include "controls/XToolBar.h"
#include "controls/base/EventHandler.h"
#include "controls/base/XProperty.h"
#include "core/XDatabase.h"
#include "core/XPathResolver.h"
#include "host/Paths.h"
#include "platform/UpwardCalls.h"
#include "platform/XCanvas.h"
#include "platform/XFont.h"
#include "support/TestSupport.h"

namespace {

struct ClickLog {
    XCustomListView* list = nullptr;
    std::vector<std::string> captions;
    int changes = 0;
};

void OnClick(void* x_log)
{
    auto* log = static_cast<ClickLog*>(x_log);
    XListItem* pushed = log->list->GetItems()->GetPushedItem();
    log->captions.push_back(pushed ? pushed->GetCaption() + "#" + std::to_string(pushed->GetKey()) : "<none>");
}

void OnChange(void* x_log)
{
    ++static_cast<ClickLog*>(x_log)->changes;
}

// Its items picture paints it at every arrangement.
class CountingListBox : public XListBox {
public:
    using XListBox::XListBox;
    void Paint() override
    {
        ++this->paints;
        XListBox::Paint();
    }
    int paints = 0;
};

} // namespace

class ListViewTest : public ctest::ControlsTest {
protected:
    // A menu of four items at (200, 100), 14-pixel font items stacked (or
    // in the font file given).
    XCustomListView* MakeMenu(ClickLog& x_log, const std::string& x_font_name = "")
    {
        auto* list = Own(new XCustomListView(Desktop(), 10, 200, 100, 160, 20, true));
        list->SetName("MenuList");
        // A list view takes its font from the form; the menus set it.
        controls::SetDefaultFont(list->GetFont(), 0xFFFFFF, "");
        list->GetFont()->SetFontName(x_font_name);
        list->SetColor(0x604020);
        list->MarkChanged(false);
        const char* captions[] = {"NEW GAME", "OPTIONS", "HELP", "QUIT"};
        for (int i = 0; i < 4; ++i)
            list->AddItem(i + 1, captions[i]);
        list->SetListItemsTransparent(false);
        list->SyncFonts(); // every state takes the normal font
        list->Update();
        x_log.list = list;
        list->SetEventHandler(12, new EventHandler(&OnClick, &x_log), nullptr);
        list->SetEventHandler(9, new EventHandler(&OnChange, &x_log), nullptr);
        return list;
    }
    int ItemCentreY(XCustomListView* x_list, int x_key)
    {
        XListItem* item = x_list->GetItems()->Find(x_key);
        return x_list->GetAbsTop() + item->GetTop() + item->GetHeight() / 2;
    }
};

TEST_F(ListViewTest, HoverPressAndClickReadThePushedItem)
{
    ClickLog log;
    XCustomListView* list = MakeMenu(log);
    EXPECT_EQ(list->GetWidth(), 160);
    EXPECT_GE(list->GetHeight(), list->GetItems()->GetCanvas()->GetHeight());
    MoveTo(260, ItemCentreY(list, 2));
    EXPECT_EQ(list->GetItems()->GetSelectedItem(), list->GetItems()->Find(2));
    ScreenSnapshot("list_view_hover");
    Press();
    EXPECT_EQ(log.changes, 1);
    EXPECT_EQ(list->GetItems()->GetPushedItem(), list->GetItems()->Find(2));
    ScreenSnapshot("list_view_pressed");
    // The pushed item shows its caption too (fonts synced before items).
    XCanvas* pushed = list->GetItems()->Find(2)->GetCanvas();
    int ink = 0;
    for (int y = 0; y < pushed->GetHeight(); ++y)
        for (int x = 0; x < pushed->GetWidth(); ++x)
            ink += pushed->GetPixel(x, y) != 0x7DDCFFu;
    EXPECT_GT(ink, 20);
    Release();
    ASSERT_EQ(log.captions.size(), 1u);
    EXPECT_EQ(log.captions[0], "OPTIONS#2");
    // Pushed stays (IsCanListItemsPushed); leaving clears the selection.
    EXPECT_TRUE(list->GetItems()->Find(2)->IsPushed());
    // Onto another selectable control: the list loses the pointer.
    auto* other = Own(new XGraphButton(Desktop(), 10, 0, 0, 20, 20, false));
    MoveTo(5, 5);
    EXPECT_EQ(XControl::GetHoverControl(), other);
    EXPECT_EQ(list->GetItems()->GetSelectedItem(), nullptr);
    list->SetIsCanListItemsPushed(false);
    Click(260, ItemCentreY(list, 4));
    EXPECT_EQ(log.captions.back(), "QUIT#4");
    EXPECT_EQ(list->GetItems()->GetPushedItem(), nullptr);
}

// The pointer leaves the list for the plain desktop or a disabled button
// (no hover change): the highlight stays with the list, but the item the
// pointer lit goes dark; the keys then take up the remembered item. An
// item the keys chose stays lit under a pointer that never was on it.
TEST_F(ListViewTest, AnItemThePointerLitGoesDarkWhenThePointerLeaves)
{
    ClickLog log;
    XCustomListView* list = MakeMenu(log);
    XListItems* items = list->GetItems();
    auto* disabled = Own(new XGraphButton(Desktop(), 10, 0, 0, 20, 20, false));
    disabled->SetEnabled(false);
    const struct {
        const char* away;
        int x, y;
    } rows[] = {{"desktop", 600, 400}, {"disabled button", 5, 5}};
    for (const auto& row : rows) {
        MoveTo(260, ItemCentreY(list, 3));
        ASSERT_EQ(items->GetSelectedItem(), items->Find(3)) << row.away;
        MoveTo(row.x, row.y);
        EXPECT_EQ(XControl::GetHighlightedControl(), list) << row.away;
        EXPECT_EQ(items->GetSelectedItem(), nullptr) << row.away;
        EXPECT_FALSE(items->Find(3)->IsSelected()) << row.away;
    }
    XControl::SelectKeyboardControl(list);
    KeyDown(0xD0);
    KeyUp(0xD0);
    EXPECT_EQ(items->GetSelectedItem(), items->Find(3));
    KeyDown(0xD0);
    KeyUp(0xD0);
    EXPECT_EQ(items->GetSelectedItem(), items->Find(4));
    MoveTo(610, 410);
    EXPECT_EQ(items->GetSelectedItem(), items->Find(4));
}

// Up and Down move without wrapping, keypad arrows only with NumLock,
// Enter chooses once.
TEST_F(ListViewTest, KeysMoveTheSelectionAndEnterChooses)
{
    ClickLog log;
    XCustomListView* list = MakeMenu(log);
    XListItems* items = list->GetItems();
    XControl::SelectKeyboardControl(list);
    ASSERT_EQ(XControl::GetKeyboardControl(), list);
    items->SetSelectedItem(items->Find(1));
    struct Row {
        int code;
        bool num_lock;
        int expect_key;
    };
    const Row rows[] = {
        {0xD0, false, 2}, {0xD0, false, 3}, {0xD0, false, 4}, {0xD0, false, 4}, // no wrap at the end
        {0xC8, false, 3}, {0xCB, false, 3},                                     // Left: not a vertical key
        {0x48, false, 3}, {0x48, true, 2},                                      // keypad 8 only with NumLock
        {0x48, true, 1},  {0x48, true, 1},                                      // no wrap at the start
    };
    int index = 0;
    for (const Row& row : rows) {
        ++index;
        SetNumLock(row.num_lock);
        KeyDown(row.code);
        KeyUp(row.code);
        ASSERT_NE(items->GetSelectedItem(), nullptr);
        EXPECT_EQ(items->GetSelectedItem()->GetKey(), row.expect_key) << "row " << index;
    }
    SetNumLock(false);
    EXPECT_EQ(list->GetLastDirection(), 1);
    int changes = log.changes;
    KeyDown(0x1C);
    EXPECT_EQ(items->GetPushedItem(), items->Find(1));
    KeyUp(0x1C);
    // Held Enter already pushed it: the release fires no second change.
    EXPECT_EQ(log.changes, changes);
    ASSERT_FALSE(log.captions.empty());
    EXPECT_EQ(log.captions.back(), "NEW GAME#1");
}

// Every field of the Items table survives a write to a data file, a read
// into another list and a second write: the files are the same.
TEST_F(ListViewTest, ItemsTableRoundTripsThroughADataFile)
{
    std::string texture = MakePicture("item_texture", 8, 8, 0x00A0A0, 0x00A0A0);
    std::string picture = MakePicture("item_picture", 12, 12, 0xA000A0, 0xA000A0);
    auto* source = Own(new XCustomListView(Desktop(), 10, 0, 0, 100, 20, false));
    XListItem* a = source->AddItem(5, "Alpha");
    a->SetBorderWidth(2);
    a->SetCaptionAlign(8);
    a->SetPicture(picture);
    a->SetSelectedPicture(picture);
    a->SetTexture(texture);
    a->SetPushedTexture(texture);
    a->SetColor(0x112233);
    a->SetSelectedColor(0x445566);
    a->SetPushedColor(0x778899);
    a->SetEnabled(false);
    XListItem* b = source->AddItem(9, "Beta");
    b->SetSelected(true);
    b->SetCaptionAlign(6);

    std::string first = CurrentDirPath() + "\\items_first.xml";
    std::string second = CurrentDirPath() + "\\items_second.xml";
    {
        XDatabase database;
        database.Create("Items", first);
        source->WriteItemsTable(&database, "Items_MenuList");
        ASSERT_TRUE(database.Update());
    }
    auto* target = Own(new XCustomListView(Desktop(), 11, 0, 100, 100, 20, false));
    {
        XDatabase database;
        ASSERT_TRUE(database.Open(first));
        target->ReadItemsTable(&database, "Items_MenuList");
    }
    XListItems* items = target->GetItems();
    ASSERT_EQ(items->GetCount(), 2);
    XListItem* copy = items->Find(5);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCaption(), "Alpha");
    EXPECT_EQ(copy->GetBorderWidth(), 2);
    EXPECT_EQ(copy->GetCaptionAlign(), 8);
    EXPECT_EQ(copy->GetPicture(), picture);
    EXPECT_EQ(copy->GetPushedPicture(), "");
    EXPECT_EQ(copy->GetTexture(), texture);
    EXPECT_EQ(copy->GetColor(), 0x112233);
    EXPECT_EQ(copy->GetSelectedColor(), 0x445566);
    EXPECT_EQ(copy->GetPushedColor(), 0x778899);
    EXPECT_FALSE(copy->IsEnabled());
    EXPECT_TRUE(items->Find(9)->IsSelected());
    {
        XDatabase database;
        database.Create("Items", second);
        target->WriteItemsTable(&database, "Items_MenuList");
        ASSERT_TRUE(database.Update());
    }
    EXPECT_EQ(qmtest::ReadWholeFile(host::NativePath(first)), qmtest::ReadWholeFile(host::NativePath(second)));
    EXPECT_NE(qmtest::ReadWholeFile(host::NativePath(first)).find("ListItemPushedTexture"), std::string::npos);
}

// Every picture and texture name a file gives follows one tree rule: a
// name inside the tree stays, a relative one goes under it, and so does
// an absolute one elsewhere. None loads from outside the data tree.
TEST_F(ListViewTest, PictureNamesFromFilesAllStayInsideTheTree)
{
    const std::string cur = CurrentDirPath();
    auto item_record = [](XListItem* x_item, const char* x_name, const std::string& x_value) {
        XProperty record(nullptr, "xdtString", x_name, x_value, "");
        record.SetAssigned(true);
        x_item->ExchangeProperty(&record);
    };
    // The Items table of a data file, written from a list that holds the
    // name as it stands.
    auto items_table = [&](const std::string& x_value, bool x_texture) {
        auto* source = Own(new XCustomListView(Desktop(), 10, 0, 0, 100, 20, false));
        XListItem* item = source->AddItem(1, "One");
        x_texture ? item->SetTexture(x_value) : item->SetPicture(x_value);
        std::string path = cur + "\\items_tree_rule.xml";
        {
            XDatabase database;
            database.Create("Items", path);
            source->WriteItemsTable(&database, "T");
            EXPECT_TRUE(database.Update());
        }
        auto* target = Own(new XCustomListView(Desktop(), 11, 0, 100, 100, 20, false));
        XDatabase database;
        EXPECT_TRUE(database.Open(path));
        target->ReadItemsTable(&database, "T");
        XListItem* read = target->GetItems()->Find(1);
        return read == nullptr ? std::string("<no item>") : x_texture ? read->GetTexture() : read->GetPicture();
    };
    struct Source {
        const char* name;
        std::function<std::string(const std::string&)> apply; // the path the control keeps
        const char* told;                                     // the name a climbing value is told by
    };
    const Source sources[] = {
        {"scroll bar",
         [&](const std::string& x) {
             auto* bar = Own(new XScrollBar(Desktop(), 10, 10, 10, 217, 18, false));
             qmtest::AssignProperty(bar, "HMinActive", x);
             return bar->GetPictureName(XScrollBar::pn_HMinActive);
         },
         "HMinActive of "},
        {"scroll box's bar",
         [&](const std::string& x) {
             auto* box = Own(new XScrollBox(Desktop(), 10, 100, 100, 200, 150, false));
             qmtest::AssignProperty(box, "VMaxPush", x);
             return box->GetVertScrollBar()->GetPictureName(XScrollBar::pn_VMaxPush);
         },
         "VMaxPush of "},
        {"item record picture",
         [&](const std::string& x) {
             auto* list = Own(new XCustomListView(Desktop(), 10, 0, 0, 100, 20, false));
             XListItem* item = list->AddItem(1, "One");
             item_record(item, "XLI_SelectedPicture", x);
             return item->GetSelectedPicture();
         },
         "XLI_SelectedPicture of "},
        {"item record texture",
         [&](const std::string& x) {
             auto* list = Own(new XCustomListView(Desktop(), 10, 0, 0, 100, 20, false));
             XListItem* item = list->AddItem(1, "One");
             item_record(item, "XLI_Texture", x);
             return item->GetTexture();
         },
         "XLI_Texture of "},
        {"Items table picture", [&](const std::string& x) { return items_table(x, false); }, "ListItemPicture of "},
        {"Items table texture", [&](const std::string& x) { return items_table(x, true); }, "ListItemTexture of "},
        {"picture button",
         [&](const std::string& x) {
             auto* button = Own(new XGraphButton(Desktop(), 10, 0, 0, 40, 20, false));
             qmtest::AssignProperty(button, "Picture", x);
             return button->GetPicture();
         },
         "Picture of "},
        {"scroll box's bar texture",
         [&](const std::string& x) {
             auto* box = Own(new XScrollBox(Desktop(), 10, 100, 100, 200, 150, false));
             qmtest::AssignProperty(box, "HTexture", x);
             return box->GetHorzScrollBar()->GetTexture();
         },
         "HTexture of "},
        {"image",
         [&](const std::string& x) {
             auto* image = Own(new XImage(Desktop(), 10, 0, 0, 40, 20, false));
             qmtest::AssignProperty(image, "Picture", x);
             return image->GetPicture();
         },
         "Picture of "},
        {"check box",
         [&](const std::string& x) {
             auto* box = Own(new XCheckBox(Desktop(), 10, 0, 0, 40, 20, false));
             qmtest::AssignProperty(box, "UnCheckPicture", x);
             return box->GetUnCheckPicture();
         },
         "UnCheckPicture of "},
    };
    struct Name {
        std::string given;
        std::string kept;
    };
    const Name names[] = {
        {"\\XScrollBar\\a.bmp", cur + "\\XScrollBar\\a.bmp"},
        {"XScrollBar\\a.bmp", cur + "\\XScrollBar\\a.bmp"},
        {cur + "\\XScrollBar\\a.bmp", cur + "\\XScrollBar\\a.bmp"},
        {"/elsewhere/a.bmp", cur + "/elsewhere/a.bmp"},
    };
    for (const Source& source : sources) {
        for (const Name& name : names) {
            SCOPED_TRACE(std::string(source.name) + ": " + name.given);
            EXPECT_EQ(source.apply(name.given), name.kept);
        }
    }
    // A name that climbs out is left out, and said so in one line.
    const std::string told = " points outside the data tree (\\..\\..\\etc\\passwd); it is left out\n";
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        qmtest::StderrCapture captured;
        EXPECT_EQ(source.apply("\\..\\..\\etc\\passwd").find("passwd"), std::string::npos);
        // The Items table's source list already says it reads no picture.
        const std::string text = captured.Take();
        const std::string line = text.size() < 2 ? text : text.substr(text.rfind('\n', text.size() - 2) + 1);
        EXPECT_EQ(line.rfind("quellmark: ", 0), 0u) << text;
        EXPECT_NE(line.find(std::string("the ") + source.told), std::string::npos) << text;
        EXPECT_EQ(line.size() >= told.size() ? line.substr(line.size() - told.size()) : line, told);
    }
}

TEST_F(ListViewTest, RecordsWithoutKeysKeepTheirFirstItem)
{
    std::string path = CurrentDirPath() + "\\items_nokey.xml";
    {
        XDatabase database;
        database.Create("Items", path);
        auto* source = Own(new XCustomListView(Desktop(), 10, 0, 0, 100, 20, false));
        source->AddItem(0, "only");
        source->WriteItemsTable(&database, "T");
        ASSERT_TRUE(database.Update());
    }
    auto* target = Own(new XCustomListView(Desktop(), 11, 0, 0, 100, 20, false));
    XDatabase database;
    ASSERT_TRUE(database.Open(path));
    target->ReadItemsTable(&database, "T");
    target->ReadItemsTable(&database, "T"); // the same keys again: refused, not leaked
    EXPECT_EQ(target->GetItems()->GetCount(), 1);
    target->ReadItemsTable(&database, "NoSuchTable");
    target->ReadItemsTable(nullptr, "T");
    EXPECT_EQ(target->GetItems()->GetCount(), 1);
}

// A removed item leaves no image behind.
TEST_F(ListViewTest, RemoveItemRendersTheRestAtOnce)
{
    ClickLog log;
    XCustomListView* list = MakeMenu(log);
    int before = list->GetItems()->GetCanvas()->GetHeight();
    int first_height = list->GetItems()->Find(1)->GetHeight();
    list->RemoveItem(1);
    EXPECT_EQ(list->GetItems()->GetCanvas()->GetHeight(), before - first_height);
    EXPECT_EQ(list->GetItems()->Find(2)->GetTop(), 0);
}

// A font sync renders each item and arranges the list once, however many
// items it has, into the picture a full arrangement draws.
TEST_F(ListViewTest, AFontSyncArrangesAListBoxOnce)
{
    auto* box = Own(new CountingListBox(Desktop(), 10, 20, 20, 150, 120, false));
    box->BeginItems();
    for (int i = 1; i <= 60; ++i)
        box->AddItem(i, "row " + std::to_string(i));
    box->EndItems();
    box->GetFont()->SetColor(0x00FF00);
    box->paints = 0;
    box->SyncFonts();
    EXPECT_LE(box->paints, 2);
    XCanvas* picture = box->GetItems()->GetCanvas();
    ASSERT_NE(picture, nullptr);
    auto pixels = [&] {
        std::vector<std::uint32_t> all;
        for (int y = 0; y < picture->GetHeight(); ++y)
            for (int x = 0; x < picture->GetWidth(); ++x)
                all.push_back(Pixel(picture, x, y));
        return all;
    };
    const std::vector<std::uint32_t> synced = pixels();
    EXPECT_EQ(picture->GetHeight(), 60 * box->GetItems()->Find(1)->GetHeight());
    box->GetItems()->RenderByOrientation();
    EXPECT_TRUE(synced == pixels()) << "the synced picture is not the one a full arrangement draws";
}

// A list whose font cannot be had (the file gone, a picture that is no
// strip) draws its captions in the default face: its items have the
// height they have in that face and take clicks. The font stays as named.
TEST_F(ListViewTest, AListWhoseFontCannotBeHadDrawsInTheDefaultFace)
{
    ClickLog reference_log;
    const int height = MakeMenu(reference_log)->GetItems()->Find(1)->GetHeight();
    ASSERT_GT(height, 0);
    const std::string not_a_strip = MakePicture("not_a_strip_24", 64, 64, 0xFFFFFF, 0xFFFFFF);
    for (const std::string& name : {ResolvedResource("$CurrentDir\\$Fonts", "\\gone_24.eng"), not_a_strip}) {
        ClickLog log;
        XCustomListView* list = MakeMenu(log, name);
        list->SetTop(300);
        EXPECT_EQ(list->GetItems()->Find(1)->GetHeight(), height) << name;
        EXPECT_EQ(list->GetFont()->GetFontName(), name);
        Click(list->GetAbsLeft() + 20, ItemCentreY(list, 2));
        EXPECT_EQ(log.captions, (std::vector<std::string>{"OPTIONS#2"})) << name;
        list->SetVisible(false);
    }
}

// The batch guard ends its batch however its scope is left; one made
// inside an open batch leaves that batch open.
TEST_F(ListViewTest, AnItemsBatchGuardEndsOnlyTheBatchItOpened)
{
    auto* box = Own(new XListBox(Desktop(), 10, 20, 20, 150, 60, false));
    {
        XCustomListView::ItemsBatch outer(*box);
        box->AddItem(1, "one");
        {
            XCustomListView::ItemsBatch inner(*box);
            box->AddItem(2, "two");
        }
        EXPECT_TRUE(box->IsAddingBatch());
        EXPECT_EQ(box->GetItems()->Find(2)->GetTop(), 0) << "drawn before the batch ended";
    }
    EXPECT_FALSE(box->IsAddingBatch());
    EXPECT_EQ(box->GetItems()->Find(2)->GetTop(), box->GetItems()->Find(1)->GetHeight());
    try {
        XCustomListView::ItemsBatch left_by_throw(*box);
        box->AddItem(3, "three");
        throw 3;
    } catch (int) {
    }
    EXPECT_FALSE(box->IsAddingBatch());
    EXPECT_GT(box->GetItems()->Find(3)->GetTop(), box->GetItems()->Find(2)->GetTop());
}

// A list view answers as one, so its items picture is its content; a
// scroll box, reached through itself, has no items picture.
TEST_F(ListViewTest, ListViewsGiveTheirItemsPictureAsContent)
{
    ClickLog log;
    XCustomListView* list = MakeMenu(log);
    EXPECT_TRUE(list->IsListView());
    ASSERT_NE(list->GetItems()->GetCanvas(), nullptr);
    EXPECT_EQ(Upward().ListItemsCanvas(list), list->GetItems()->GetCanvas());
    auto* box = Own(new XScrollBox(Desktop(), 10, 0, 0, 50, 50, false));
    EXPECT_EQ(box->GetSelf(), box);
    EXPECT_EQ(Upward().ListItemsCanvas(box->GetSelf()), nullptr);
}

TEST_F(ListViewTest, ToolBarButtonsTakeTheirArgumentsInOrderAndClick)
{
    std::string normal = MakePicture("tool_normal", 20, 20, 0x0000C0, 0x101010);
    std::string selected = MakePicture("tool_selected", 20, 20, 0x00C000, 0x101010);
    std::string pushed = MakePicture("tool_pushed", 20, 20, 0xC00000, 0x101010);
    auto* bar = Own(new XToolBar(Desktop(), 10, 100, 300, 10, 24, true));
    bar->SetListItemsTransparent(false);
    XListItem* open = bar->AddButton(1, normal, selected, "Open", pushed);
    bar->AddButton(3, normal, selected, "Close", pushed);
    EXPECT_EQ(bar->AddButton(1, normal, selected, "Twice", pushed), nullptr);
    bar->Update();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetCaption(), "Open");
    EXPECT_EQ(open->GetPicture(), normal);
    EXPECT_EQ(open->GetSelectedPicture(), selected);
    EXPECT_EQ(open->GetPushedPicture(), pushed);
    EXPECT_EQ(open->GetColor(), 0xC8D0D4);
    XListItem* close = bar->GetItems()->Find(3);
    EXPECT_EQ(close->GetLeft(), open->GetWidth());
    EXPECT_GE(bar->GetWidth(), open->GetWidth() + close->GetWidth());
    ClickLog log;
    log.list = bar;
    bar->SetEventHandler(12, new EventHandler(&OnClick, &log), nullptr);
    Click(bar->GetAbsLeft() + close->GetLeft() + 5, bar->GetAbsTop() + 5);
    Click(bar->GetAbsLeft() + 5, bar->GetAbsTop() + 5);
    EXPECT_EQ(log.captions, (std::vector<std::string>{"Close#3", "Open#1"}));
    MoveTo(bar->GetAbsLeft() + 5, bar->GetAbsTop() + 5);
    ScreenSnapshot("tool_bar_hover");
}
