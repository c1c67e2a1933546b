// Form files create the controls by keyword and configure them by the
// published property names.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include "controls/FormFactory.h"
#include "controls/base/XControl.h"
#include "controls/base/XProperty.h"
#include "platform/UpwardCalls.h"

// Takes controls from keyword to live object and their properties from text and back. One test
// creates a control per table row through Upward().CreateControl, then checks its type number and
// looks up its properties by name. The other assigns text to a scroll box's properties and reads
// each one again. The cases live in tables, so a further keyword or property needs only a new row.
class KeywordTest : public ctest::ControlsTest {};

TEST_F(KeywordTest, EveryKeywordMakesItsControlWithItsProperties)
{
    struct Row {
        const char* keyword;
        int type;
        std::vector<const char*> names;
    };
    const Row rows[] = {
        {"xct_graphbutton",
         11,
         {"Caption", "CaptionAlign", "PictureAlign", "Picture", "SelectedPicture", "PushedPicture", "BevelOuter"}},
        {"xct_customlistview",
         15,
         {"Items", "CustomListViewStyle", "ListItemsStyle", "ListItemsAutoSize", "AutoSize", "IsCanListItemsPushed",
          "ListItemsTransparent", "HVisible", "VTrackPush"}},
        {"xct_toolbar", 24, {"Items", "CustomListViewStyle"}},
        {"xct_scrollbar",
         13,
         {"ScrollBarKind", "LargeChange", "Max", "Min", "PageSize", "Position", "SmallChange", "HMinActive",
          "VTrackPush"}},
        {"xct_scrollbox", 12, {"HVisible", "HTexture", "VBevelInner", "VInnerDownColor", "HTrackUnactive"}},
        {"xct_panel", 5, {"BevelOuter", "Color"}},
        {"xct_label", 1, {"Caption", "LabelStyle", "AutoSize", "CaptionAlign"}},
        {"xct_image", 21, {"Picture", "AutoSize", "ImageAlign"}},
        {"xct_edit", 4, {"Text", "BevelOuter"}},
        {"xct_listbox", 17, {"Items", "AutoSize"}},
        {"xct_combobox", 6, {"BevelOuter", "Color"}},
    };
    for (const Row& row : rows) {
        XControl* control = Upward().CreateControl(row.keyword, Desktop(), 10, 0, 0, 50, 30, true);
        // A null control ends the whole test here, since the lines below dereference it; later
        // rows are then not tried.
        ASSERT_NE(control, nullptr) << row.keyword;
        Own(control);
        control->MarkChanged(false);
        control->Update();
        EXPECT_EQ(control->GetType(), row.type) << row.keyword;
        for (const char* name : row.names) {
            XProperty* property = control->FindProperty(name);
            ASSERT_NE(property, nullptr) << row.keyword << " " << name;
            // A scroll box's HTexture sets the texture of its inner bar, yet the property must
            // still name the box as its owner.
            EXPECT_EQ(property->GetOwner(), control) << row.keyword << " " << name;
        }
    }
    // An unknown keyword gives nullptr, not some default control, so there is nothing to pass to
    // Own.
    EXPECT_EQ(form_factory::Create("xct_nothing", Desktop(), 1, 0, 0, 1, 1, true), nullptr);
}

// Reading every published property and writing the text back changes
// nothing of what reads back (the Items table aside, which goes to a file).
TEST_F(KeywordTest, PropertiesReadBackWhatTheyWereGiven)
{
    XControl* box = Own(Upward().CreateControl("xct_scrollbox", Desktop(), 10, 0, 0, 100, 80, true));
    struct Row {
        const char* name;
        const char* value;
    };
    // The rows mix booleans, an enumeration name, decimal numbers and a path. HTexture must read
    // back as given, without the data directory in front.
    const Row rows[] = {{"HVisible", "true"}, {"HBevelOuter", "xbcLowered"},     {"VBevelWidth", "2"},
                        {"HColor", "255"},    {"HTexture", "\\Fill\\black.bmp"}, {"VTransparent", "false"}};
    for (const Row& row : rows) {
        qmtest::AssignProperty(box, row.name, row.value);
        EXPECT_EQ(qmtest::ReadProperty(box, row.name), row.value) << row.name;
    }
}
