// Check box and radio button: the picture triple follows Checked, a click
// (or Enter) toggles only the check box, held updates, property exchange.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include "controls/ControlSupport.h"
#include "controls/XCheckBox.h"
#include "controls/XRadioButton.h"
#include "controls/base/EventHandler.h"
#include "controls/base/XProperty.h"
#include "platform/UpwardCalls.h"
#include "platform/XCanvas.h"

namespace {

// Four distinct colours, one per picture, so that a single pixel read at (12, 12), the middle of a
// 24 x 24 control, tells which picture is on show.
constexpr std::uint32_t red = 0x0000E0; // 0x00BBGGRR
constexpr std::uint32_t green = 0x00E000;
constexpr std::uint32_t blue = 0xE00000;
constexpr std::uint32_t grey = 0x808080;

// The checked state as each click handler call found it, in order; box must be set before the
// first event arrives.
struct ClickLog {
    XCheckBox* box = nullptr;
    std::vector<bool> seen;
};

// Reads the state from inside the event, since a look after the click could not tell whether the
// toggle came before or after the handler.
void RecordChecked(void* x_log)
{
    auto* log = static_cast<ClickLog*>(x_log);
    log->seen.push_back(log->box->IsChecked());
}

void Count(void* x_counter)
{
    ++*static_cast<int*>(x_counter);
}

} // namespace

class CheckBoxTest : public ctest::ControlsTest {
protected:
    // Checked red (hover green), unchecked blue (hover grey), 24 x 24.
    template <class T>
    T* Make(int x_left, int x_top)
    {
        // The pushed pictures are left at their defaults; the tests that read pixels look only at
        // the normal and hover pictures set here.
        auto* box = Own(new T(Desktop(), 10, x_left, x_top, 24, 24, false));
        box->SetCheckPicture(MakePicture("check_normal", 24, 24, red, red));
        box->SetCheckSelectedPicture(MakePicture("check_selected", 24, 24, green, green));
        box->SetUnCheckPicture(MakePicture("uncheck_normal", 24, 24, blue, blue));
        box->SetUnCheckSelectedPicture(MakePicture("uncheck_selected", 24, 24, grey, grey));
        return box;
    }
};

TEST_F(CheckBoxTest, DefaultsComeFromTheAliasFolders)
{
    auto* box = Own(new XCheckBox(Desktop(), 10, 0, 0, 10, 10, false));
    // Placed at x = 40 so that the two stay apart even after growing from 10 to 32 pixels wide.
    auto* radio = Own(new XRadioButton(Desktop(), 10, 40, 0, 10, 10, false));
    EXPECT_EQ(box->GetType(), 9);
    EXPECT_EQ(radio->GetType(), 8);
    EXPECT_FALSE(box->IsChecked());
    // The property gives the state as text, in the same spelling the enum list below offers.
    EXPECT_EQ(qmtest::ReadProperty(box, "Checked"), "false");
    // Default names read back relative to the current folder, with a leading backslash, and each
    // class has a folder of its own.
    EXPECT_EQ(qmtest::ReadProperty(box, "CheckPicture"), "\\XCheckBox\\checked_unactive.bmp");
    EXPECT_EQ(qmtest::ReadProperty(box, "UnCheckPushedPicture"), "\\XCheckBox\\unchecked_push.bmp");
    EXPECT_EQ(qmtest::ReadProperty(radio, "CheckSelectedPicture"), "\\XRadioButton\\checked_active.bmp");
    EXPECT_EQ(box->FindProperty("Checked")->GetEnumList(), "true;false");
    // The generated 32 x 32 pictures grow the control.
    EXPECT_EQ(box->GetWidth(), 32);
    EXPECT_EQ(box->GetHeight(), 32);
    box->SetChecked(true);
    Frame();
    Snapshot(box->GetCanvas(), "check_box_default_checked");
    Snapshot(radio->GetCanvas(), "radio_button_default");
}

// The click handlers already see the new state; Enter on the focused box
// toggles it the same way.
TEST_F(CheckBoxTest, ClickAndEnterToggleTheCheckBoxBeforeTheClickEvent)
{
    XCheckBox* box = Make<XCheckBox>(100, 100);
    ClickLog log;
    log.box = box;
    box->SetEventHandler(12, new EventHandler(&RecordChecked, &log), nullptr);
    // Parks the pointer outside the box, which covers 100 to 123 both ways, so that the normal
    // picture shows and not the hover one.
    MoveTo(5, 5);
    EXPECT_EQ(Pixel(box->GetCanvas(), 12, 12), blue);
    Click(110, 110);
    // ASSERT, not EXPECT, because the next line indexes the log and must not run on an empty one.
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_TRUE(log.seen[0]);
    EXPECT_EQ(Pixel(box->GetCanvas(), 12, 12), green); // checked, pointer over it
    ScreenSnapshot("check_box_checked_hover");
    // Moving onto the desktop (not selectable) leaves the selection.
    box->SetSelected(false);
    EXPECT_EQ(Pixel(box->GetCanvas(), 12, 12), red);
    // Key presses go to the focused control, so the box has to take the focus before Enter can
    // reach it.
    XControl::SelectKeyboardControl(box);
    KeyDown(controls::key_enter);
    KeyUp(controls::key_enter);
    // The key going down and up again adds one entry, not two: a second toggle would put the box
    // back to checked.
    ASSERT_EQ(log.seen.size(), 2u);
    EXPECT_FALSE(log.seen[1]);
    EXPECT_FALSE(box->IsChecked());
    // The focused box counts as selected: the unchecked hover picture.
    EXPECT_EQ(Pixel(box->GetCanvas(), 12, 12), box->IsSelected() ? grey : blue);
}

TEST_F(CheckBoxTest, RadioClickFiresButChangesNothing)
{
    XRadioButton* first = Make<XRadioButton>(100, 100);
    XRadioButton* second = Make<XRadioButton>(200, 100);
    // Checked beforehand, so that a click on the other button would show up here if it cleared its
    // neighbour.
    first->SetChecked(true);
    int clicks = 0;
    second->SetEventHandler(12, new EventHandler(&Count, &clicks), nullptr);
    Click(210, 110);
    EXPECT_EQ(clicks, 1);
    // The event fired, yet neither button changed: a radio button leaves the choice to whoever
    // handles the click.
    EXPECT_EQ(qmtest::ReadProperty(second, "Checked"), "false");
    EXPECT_EQ(qmtest::ReadProperty(first, "Checked"), "true");
    // The click left the pointer over the second button; dropping the selection brings back its
    // normal picture for the pixel check below.
    second->SetSelected(false);
    EXPECT_EQ(Pixel(first->GetCanvas(), 12, 12), red);
    EXPECT_EQ(Pixel(second->GetCanvas(), 12, 12), blue);
}

// A changed name reloads the triple of the current state only; the
// picture button's own Picture lasts until the next SetChecked.
TEST_F(CheckBoxTest, PictureNamesApplyToTheirStateOnly)
{
    XCheckBox* box = Make<XCheckBox>(100, 100);
    box->SetChecked(true);
    Frame();
    std::string other = MakePicture("uncheck_other", 24, 24, 0x00E0E0, 0x00E0E0);
    box->SetUnCheckPicture(other);
    // Still red: the new name belongs to the unchecked state and only waits there until the box is
    // unchecked.
    EXPECT_EQ(Pixel(box->GetCanvas(), 12, 12), red);
    box->SetPicture(MakePicture("plain", 24, 24, 0xE000E0, 0xE000E0));
    EXPECT_EQ(Pixel(box->GetCanvas(), 12, 12), 0xE000E0u);
    // The box is checked already, yet the call must load the triple again. An early return for an
    // unchanged value in SetChecked would leave the plain picture up and fail the next line.
    box->SetChecked(true);
    EXPECT_EQ(Pixel(box->GetCanvas(), 12, 12), red);
    box->SetChecked(false);
    // The name stored while the box was checked takes effect now.
    EXPECT_EQ(Pixel(box->GetCanvas(), 12, 12), 0x00E0E0u);
    EXPECT_EQ(box->GetUnCheckPicture(), other);
}

TEST_F(CheckBoxTest, CheckedExchangeIsExactAndPathsAreRelative)
{
    XCheckBox* box = Make<XCheckBox>(100, 100);
    const struct {
        const char* text;
        // "true" comes before both "True" and "1", so the false expected after them proves that
        // the text was taken as false and not just ignored with the old state kept.
        bool checked;
    } rows[] = {{"true", true}, {"True", false}, {"true", true}, {"1", false}, {"false", false}};
    for (const auto& row : rows) {
        qmtest::AssignProperty(box, "Checked", row.text);
        EXPECT_EQ(box->IsChecked(), row.checked) << row.text;
    }
    qmtest::AssignProperty(box, "CheckPicture", "\\XRadioButton\\checked_unactive.bmp");
    // Assigning a relative name puts the current folder in front of it, and reading the property
    // takes it off again, so the getter and the property differ on purpose.
    EXPECT_EQ(box->GetCheckPicture(), ctest::ControlsTest::CurrentDirPath() + "\\XRadioButton\\checked_unactive.bmp");
    EXPECT_EQ(qmtest::ReadProperty(box, "CheckPicture"), "\\XRadioButton\\checked_unactive.bmp");
    qmtest::AssignProperty(box, "CheckPicture", "");
    // An empty name stays empty in both directions and does not turn into the bare folder.
    EXPECT_EQ(qmtest::ReadProperty(box, "CheckPicture"), "");
    // An absolute path elsewhere is kept whole, not cut by the base's length.
    qmtest::AssignProperty(box, "CheckPicture", "/elsewhere/pic.bmp");
    EXPECT_EQ(qmtest::ReadProperty(box, "CheckPicture"), "/elsewhere/pic.bmp");
}

// The check box is held only through MarkChanged; the radio button built
// changed skips its own Paint until Update.
TEST_F(CheckBoxTest, HeldUpdatesDifferBetweenTheTwins)
{
    auto* box = Own(new XCheckBox(Desktop(), 10, 0, 0, 24, 24, true));
    EXPECT_TRUE(box->IsChanged());
    // The qualified call skips the override and asks the base button itself, which lets the test
    // see the two levels apart.
    EXPECT_FALSE(box->XGraphButton::IsChanged());
    box->MarkChanged(false);
    // Releasing the box hands the pending change down to the base button, and Update then clears
    // both levels.
    EXPECT_TRUE(box->XGraphButton::IsChanged());
    box->Update();
    EXPECT_FALSE(box->XGraphButton::IsChanged());
    EXPECT_FALSE(box->IsChanged());

    auto* radio = Own(new XRadioButton(Desktop(), 10, 50, 0, 24, 24, true));
    radio->MarkChanged(false);
    // The other way round from the check box: the radio button itself still reports a change after
    // MarkChanged(false), while its base button has none.
    EXPECT_TRUE(radio->IsChanged());
    EXPECT_FALSE(radio->XGraphButton::IsChanged());
    radio->Update();
    EXPECT_FALSE(radio->IsChanged());
}

TEST_F(CheckBoxTest, KeywordsMakeTheNewControls)
{
    // Each row pairs a keyword with the type number its control must report and one property that
    // the control must offer.
    const struct {
        const char* keyword;
        int type;
        const char* property;
    } rows[] = {{"xct_checkbox", 9, "Checked"},           {"xct_radiobutton", 8, "UnCheckPicture"},
                {"xct_groupbox", 7, "CaptionCenter"},     {"xct_radiogroup", 10, "CaptionPosition"},
                {"xct_progressbar", 20, "ShowIndicator"}, {"xct_hyperbutton", 23, "HyperLink"}};
    for (const auto& row : rows) {
        XControl* control = Upward().CreateControl(row.keyword, Desktop(), 10, 0, 0, 50, 30, true);
        // Checked before Own and the calls below, which need a real control; the keyword in the
        // message tells which row failed.
        ASSERT_NE(control, nullptr) << row.keyword;
        Own(control);
        // The controls are built with true as the last argument, so the hold is lifted and Update
        // run before they are examined.
        control->MarkChanged(false);
        control->Update();
        EXPECT_EQ(control->GetType(), row.type) << row.keyword;
        XProperty* property = control->FindProperty(row.property);
        ASSERT_NE(property, nullptr) << row.keyword;
        // The property must belong to this very control, not merely exist under the right name.
        EXPECT_EQ(property->GetOwner(), control) << row.keyword;
    }
    // Sizing frames come from the form loader's design mode only.
    EXPECT_EQ(Upward().CreateControl("xct_wintrack", Desktop(), 10, 0, 0, 50, 30, true), nullptr);
}

// Each of the six names on both twins: the getter gives back what its
// setter stored, and the name reaches its picture of the button in its own
// state only.
template <class T>
void CheckSixNames(T* x_box, const std::string& x_path)
{
    using Set = void (T::*)(const std::string&);
    using Get = std::string (T::*)() const;
    using Shown = std::string (XGraphButton::*)() const;
    // The checked column is the state in which the name must show, and the last column is the
    // getter of the base button that must then return it.
    const struct {
        const char* name;
        Set set;
        Get get;
        bool checked;
        Shown shown;
    } rows[] = {
        {"CheckPicture", &T::SetCheckPicture, &T::GetCheckPicture, true, &XGraphButton::GetPicture},
        {"CheckSelectedPicture", &T::SetCheckSelectedPicture, &T::GetCheckSelectedPicture, true,
         &XGraphButton::GetSelectedPicture},
        {"CheckPushedPicture", &T::SetCheckPushedPicture, &T::GetCheckPushedPicture, true,
         &XGraphButton::GetPushedPicture},
        {"UnCheckPicture", &T::SetUnCheckPicture, &T::GetUnCheckPicture, false, &XGraphButton::GetPicture},
        {"UnCheckSelectedPicture", &T::SetUnCheckSelectedPicture, &T::GetUnCheckSelectedPicture, false,
         &XGraphButton::GetSelectedPicture},
        {"UnCheckPushedPicture", &T::SetUnCheckPushedPicture, &T::GetUnCheckPushedPicture, false,
         &XGraphButton::GetPushedPicture},
    };
    for (const auto& row : rows) {
        // Starts in the opposite state, where setting the name must store it without touching what
        // the button shows.
        x_box->SetChecked(!row.checked);
        // This has to differ from x_path or the comparison with it proves nothing. That is why
        // each row ends by emptying its name: the UnCheckPicture row starts checked and would
        // otherwise find the path left by the CheckPicture row.
        const std::string before = (x_box->*row.shown)();
        (x_box->*row.set)(x_path);
        EXPECT_EQ((x_box->*row.get)(), x_path) << row.name;
        EXPECT_EQ((x_box->*row.shown)(), before) << row.name << " shows in the other state";
        // Only the change of state carries the stored name into the button.
        x_box->SetChecked(row.checked);
        EXPECT_EQ((x_box->*row.shown)(), x_path) << row.name;
        (x_box->*row.set)(std::string());
    }
}

TEST_F(CheckBoxTest, EachNameRoundTripsAndShowsInItsState)
{
    // A file name that Make does not use, so the path cannot match a picture the controls already
    // have.
    const std::string path = MakePicture("six_names", 24, 24, red, red);
    CheckSixNames(Make<XCheckBox>(100, 100), path);
    CheckSixNames(Make<XRadioButton>(200, 100), path);
}
