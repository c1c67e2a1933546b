// The main menu, the popup menu and the tab control from a form file: their
// keywords, their Items tables, and the tab control's ActivePage.
#include "ControlsHarness.h"

#include <filesystem>
#include <fstream>

#include "controls/FormFactory.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XMainMenu.h"
#include "controls/XPanel.h"
#include "controls/XPopupMenu.h"
#include "controls/XTabControl.h"
#include "controls/XTabPage.h"
#include "controls/base/XProperty.h"
#include "host/Paths.h"
#include "platform/UpwardCalls.h"
#include "support/PropertyAccess.h"

namespace {

// One control table and three Items tables outside the loader's ID chain.
const char* const form_text = R"(<?xml version="1.0" ?><Root>
<Database Name="MenuForm">
<Table Name="A_Menus" ID="1">
<Structure Name="A_MenusStructure">
<Field Name="Type" Type="xdtEnum"/>
<Field Name="Name" Type="xdtString"/>
<Field Name="Owner" Type="xdtString"/>
<Field Name="Left" Type="xdtInteger"/>
<Field Name="Top" Type="xdtInteger"/>
<Field Name="Width" Type="xdtInteger"/>
<Field Name="Height" Type="xdtInteger"/>
<Field Name="ZOrder" Type="xdtInteger"/>
<Field Name="Items" Type="xdtTable"/>
<Field Name="ActivePage" Type="xdtString"/>
<Field Name="Visible" Type="xdtBoolean"/>
</Structure>
<Record Type="xct_mainmenu" Name="Bar" Owner="XDesktop" Left="10" Top="10" Width="300" Height="20" ZOrder="5" Items="Items_Bar" ActivePage="" Visible="true" />
<Record Type="xct_popupmenu" Name="Pop" Owner="XDesktop" Left="10" Top="60" Width="120" Height="40" ZOrder="6" Items="Items_Pop" ActivePage="" Visible="true" />
<Record Type="xct_popupmenu" Name="HiddenPop" Owner="XDesktop" Left="200" Top="60" Width="120" Height="40" ZOrder="7" Items="Items_Pop" ActivePage="" Visible="false" />
<Record Type="xct_tabcontrol" Name="Tabs" Owner="XDesktop" Left="10" Top="150" Width="400" Height="200" ZOrder="8" Items="Items_Tabs" ActivePage="Second" Visible="true" />
</Table>
<Table Name="Items_Bar" ID="-1">
<Structure Name="Items_BarStructure">
<Field Name="Key" Type="xdtInteger"/>
<Field Name="Caption" Type="xdtString"/>
</Structure>
<Record Key="1" Caption="Game" />
<Record Key="2" Caption="View" />
</Table>
<Table Name="Items_Pop" ID="-2">
<Structure Name="Items_PopStructure">
<Field Name="Key" Type="xdtInteger"/>
<Field Name="Caption" Type="xdtString"/>
</Structure>
<Record Key="1" Caption="Start" />
<Record Key="2" Caption="Stop" />
</Table>
<Table Name="Items_Tabs" ID="-3">
<Structure Name="Items_TabsStructure">
<Field Name="Key" Type="xdtInteger"/>
<Field Name="Caption" Type="xdtString"/>
</Structure>
<Record Key="1" Caption="First" />
<Record Key="2" Caption="Second" />
<Record Key="3" Caption="Third" />
</Table>
</Database>
</Root>
)";

template <class T>
T* Named(XControl* x_root, const std::string& x_name)
{
    XControl::FindObject(x_root, x_name);
    return dynamic_cast<T*>(XControl::GetFound());
}

} // namespace

class MenuFormTest : public ctest::ControlsTest {};

TEST_F(MenuFormTest, KeywordsMakeTheControlsInBothTables)
{
    struct Row {
        const char* keyword;
        int type;
        std::vector<const char*> names;
    };
    const Row rows[] = {
        {"xct_popupmenu", 18, {"Items", "CustomListViewStyle", "AutoSize", "BevelOuter"}},
        {"xct_mainmenu", 19, {"Items", "CustomListViewStyle", "ListItemsTransparent"}},
        {"xct_tabcontrol", 25, {"ActivePage", "Items", "BevelWidth"}},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(form_factory::Knows(row.keyword)) << row.keyword;
        XControl* from_table = Own(form_factory::Create(row.keyword, Desktop(), 10, 0, 0, 80, 40, true));
        XControl* linked = Own(Upward().CreateControl(row.keyword, Desktop(), 11, 0, 0, 80, 40, true));
        for (XControl* control : {from_table, linked}) {
            ASSERT_NE(control, nullptr) << row.keyword;
            control->MarkChanged(false);
            control->Update();
            EXPECT_EQ(control->GetType(), row.type) << row.keyword;
            for (const char* name : row.names) {
                XProperty* property = control->FindProperty(name);
                ASSERT_NE(property, nullptr) << row.keyword << " " << name;
                EXPECT_EQ(property->GetOwner(), control) << row.keyword << " " << name;
            }
        }
    }
}

// Loaded like every control: items from their tables, the popup visible
// unless its record says otherwise, the tab named by ActivePage active.
TEST_F(MenuFormTest, AFormFileBuildsMenusAndTabs)
{
    std::string path = CurrentDirPath() + "\\Forms\\form_MenuForm.xml";
    std::filesystem::create_directories(std::filesystem::path(host::NativePath(path)).parent_path());
    std::ofstream(host::NativePath(path)) << form_text;
    ASSERT_TRUE(XControl::LoadFormFile("MenuForm", Desktop(), 1, false));

    auto* bar = Named<XMainMenu>(Desktop(), "Bar");
    auto* pop = Named<XPopupMenu>(Desktop(), "Pop");
    auto* hidden = Named<XPopupMenu>(Desktop(), "HiddenPop");
    auto* tabs = Named<XTabControl>(Desktop(), "Tabs");
    ASSERT_TRUE(bar && pop && hidden && tabs);
    Own(bar);
    Own(pop);
    Own(hidden);
    Own(tabs);
    EXPECT_EQ(bar->GetItems()->GetCount(), 2);
    EXPECT_EQ(bar->GetItems()->Find(2)->GetCaption(), "View");
    EXPECT_EQ(pop->GetItems()->GetCount(), 2);
    EXPECT_TRUE(pop->IsVisible());
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_EQ(tabs->GetItems()->GetCount(), 3);
    EXPECT_EQ(tabs->GetActivePage(), "Second");
    ASSERT_NE(tabs->FindPage(2), nullptr);
    EXPECT_TRUE(tabs->FindPage(2)->GetPanel()->IsVisible());
    EXPECT_FALSE(tabs->FindPage(1)->GetPanel()->IsVisible());
    // Read back as written.
    EXPECT_EQ(qmtest::ReadProperty(tabs, "ActivePage"), "Second");
    // The screen's part: the active tab's caption in the pushed font.
    tabs->SyncFonts();
    Frame();
    ScreenSnapshot("menu_form");

    // A popup from the form attached to the bar from the form: the bar owns
    // it now, and deleting the bar first leaves nothing behind. A press on
    // the bar item opens it below the item, showing its items.
    ASSERT_TRUE(bar->AddSubmenu(1, pop));
    EXPECT_FALSE(pop->IsVisible());
    XListItem* game = bar->GetItems()->Find(1);
    Click(bar->GetAbsLeft() + game->GetLeft() + 4, bar->GetAbsTop() + 4);
    Frame();
    ASSERT_TRUE(pop->IsVisible());
    EXPECT_EQ(pop->GetLeft(), bar->GetAbsLeft() + game->GetLeft());
    EXPECT_EQ(pop->GetTop(), bar->GetAbsTop() + bar->GetHeight() - 1);
    // Drawn over whatever lies below: the captions' letters differ from the
    // popup's white along the first item's middle row.
    XListItem* start = pop->GetItems()->Find(1);
    int row = pop->GetAbsTop() + start->GetTop() + start->GetHeight() / 2;
    int letters = 0;
    for (int x = pop->GetAbsLeft(); x < pop->GetAbsLeft() + pop->GetWidth(); ++x)
        letters += ScreenPixel(x, row) != 0xFFFFFF ? 1 : 0;
    EXPECT_GT(letters, 4);
    ScreenSnapshot("menu_form_popup_open");

    // A popup the form loaded hidden shows its items too once it opens.
    ASSERT_TRUE(bar->AddSubmenu(2, hidden));
    Click(bar->GetAbsLeft() + game->GetLeft() + 4, bar->GetAbsTop() + 4); // closes the bar
    XListItem* view = bar->GetItems()->Find(2);
    Click(bar->GetAbsLeft() + view->GetLeft() + 4, bar->GetAbsTop() + 4);
    Frame();
    ASSERT_TRUE(hidden->IsVisible());
    EXPECT_FALSE(pop->IsVisible());
    row = hidden->GetAbsTop() + start->GetTop() + start->GetHeight() / 2;
    letters = 0;
    for (int x = hidden->GetAbsLeft(); x < hidden->GetAbsLeft() + hidden->GetWidth(); ++x)
        letters += ScreenPixel(x, row) != 0xFFFFFF ? 1 : 0;
    EXPECT_GT(letters, 4);
    ScreenSnapshot("menu_form_hidden_popup_open");
}
