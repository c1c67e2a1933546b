// Group box, radio group and hyperlink button.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include "controls/XGroupBox.h"
#include "controls/XHyperButton.h"
#include "controls/XHyperLink.h"
#include "controls/XRadioButton.h"
#include "controls/XRadioGroup.h"
#include "controls/base/EventHandler.h"
#include "host/UrlOpener.h"
#include "platform/XCanvas.h"

namespace {

struct LinkLog {
    // Not owned: the opener belongs to the host once SetUrlOpener() has taken it.
    host::RecordingUrlOpener* opener = nullptr;
    // A count these tests never reach, so a click handler that did not run cannot pass for one
    // that saw 0 opened links.
    std::size_t opened_at_click = 99;
};

// Takes the number of opened links at the moment the click handler runs. With one link, 1 means it
// was opened before the handler and 0 means it was not.
void SeeOpened(void* x_log)
{
    auto* log = static_cast<LinkLog*>(x_log);
    log->opened_at_click = log->opener->Opened().size();
}

} // namespace

class GroupBoxTest : public ctest::ControlsTest {
protected:
    void TearDown() override
    {
        // Removes the opener a test may have installed, also when that test stopped early, so the
        // next one does not inherit it.
        host::SetUrlOpener(nullptr);
        ControlsTest::TearDown();
    }
};

TEST_F(GroupBoxTest, CaptionSitsInTheFrameGap)
{
    auto* group = Own(new XGroupBox(Desktop(), 10, 50, 50, 200, 100, true));
    group->Update();
    EXPECT_EQ(qmtest::ReadProperty(group, "Caption"), "XGroupBox");
    EXPECT_EQ(qmtest::ReadProperty(group, "CaptionPosition"), "9");
    EXPECT_EQ(qmtest::ReadProperty(group, "CaptionCenter"), "false");
    EXPECT_EQ(group->GetFrameGapLeft(), 9);
    int gap_right = group->GetFrameGapRight();
    // The gap starts at 9, so this asks for a caption more than 10 pixels wide without fixing the
    // font's exact measure.
    EXPECT_GT(gap_right, 9 + 10);
    qmtest::AssignProperty(group, "Caption", "Sound");
    EXPECT_EQ(group->GetCaptionText(), "Sound");
    // "Sound" is shorter than "XGroupBox", so the right end of the gap has to move left with the
    // text.
    EXPECT_LT(group->GetFrameGapRight(), gap_right);
    Snapshot(group->GetCanvas(), "group_box");
    // Centring stores the centred x minus 1; turning it off keeps that x.
    qmtest::AssignProperty(group, "CaptionCenter", "true");
    int centred = std::stoi(qmtest::ReadProperty(group, "CaptionPosition"));
    // For example, a caption 40 pixels wide in the 200 wide box would give (200 - 40) / 2 - 1 =
    // 79.
    EXPECT_GT(centred, 50);
    EXPECT_EQ(group->GetFrameGapLeft(), centred);
    Snapshot(group->GetCanvas(), "group_box_centred");
    qmtest::AssignProperty(group, "CaptionCenter", "TRUE"); // not exactly "true": false
    EXPECT_EQ(qmtest::ReadProperty(group, "CaptionCenter"), "false");
    EXPECT_EQ(qmtest::ReadProperty(group, "CaptionPosition"), std::to_string(centred));
    // A caption beyond the right edge is cut there, nothing breaks.
    qmtest::AssignProperty(group, "CaptionPosition", "190");
    EXPECT_EQ(group->GetFrameGapLeft(), 190);
}

TEST_F(GroupBoxTest, RadioGroupLeavesItsButtonsAlone)
{
    auto* group = Own(new XRadioGroup(Desktop(), 10, 50, 50, 200, 120, true));
    group->Update();
    EXPECT_EQ(group->GetType(), 10);
    EXPECT_EQ(qmtest::ReadProperty(group, "Caption"), "XRadioGroup");
    group->SetCaption("Level");
    EXPECT_EQ(group->GetCaptionText(), "Level");
    // Positions are relative to the group at (50, 50), so the second button covers x 60..83 and y
    // 110..133 on the screen.
    auto* first = Own(new XRadioButton(group, 20, 10, 20, 24, 24, false));
    auto* second = Own(new XRadioButton(group, 20, 10, 60, 24, 24, false));
    first->SetChecked(true);
    second->SetChecked(true);
    // Lands at (65, 120), on the second button. Both were checked by code, and even a real click
    // must not make the group uncheck the first.
    Click(50 + 15, 50 + 70);
    EXPECT_EQ(qmtest::ReadProperty(first, "Checked"), "true");
    EXPECT_EQ(qmtest::ReadProperty(second, "Checked"), "true");
    group->Paint();
    Frame();
    ScreenSnapshot("radio_group");
}

// The link opens before the click event's handlers; only http and https
// reach the opener; an empty link is not tried; the text reads back as is.
TEST_F(GroupBoxTest, HyperButtonOpensSafeLinksBeforeTheClickEvent)
{
    auto recording = std::make_unique<host::RecordingUrlOpener>();
    LinkLog log;
    // The raw pointer is taken before the move, since recording is empty afterwards. It stays
    // valid until TearDown() replaces the opener.
    log.opener = recording.get();
    host::SetUrlOpener(std::move(recording));
    auto* button = Own(new XHyperButton(Desktop(), 10, 100, 100, 80, 30, true));
    button->Update();
    // The type does not come from the constructor's second argument, which is 10 here.
    EXPECT_EQ(button->GetType(), 23);
    button->SetEventHandler(12, new EventHandler(&SeeOpened, &log), nullptr);
    Click(120, 110);
    EXPECT_EQ(log.opened_at_click, 0u); // empty link: nothing opened, click still fires
    qmtest::AssignProperty(button, "HyperLink", "https://example.org/help?a=1");
    EXPECT_EQ(qmtest::ReadProperty(button, "HyperLink"), "https://example.org/help?a=1");
    // Moves the pointer off the button, so the second click starts by entering it again.
    MoveTo(5, 5);
    Click(120, 110);
    EXPECT_EQ(log.opened_at_click, 1u);
    // Covers a relative path, a file link, a bare program name and an https address with a space
    // in its host; all four must be refused.
    const struct {
        const char* link;
        bool opens;
    } rows[] = {{"http://example.org", true},
                {"..\\Forms\\form_HELP4.xml", false},
                {"file:///etc/passwd", false},
                {"calc.exe", false},
                {"https://a b", false}};
    for (const auto& row : rows) {
        // Opens the link without a button; it still goes through the opener installed above.
        XHyperLink link(row.link);
        EXPECT_EQ(link.Open(), row.opens) << row.link;
    }
    EXPECT_EQ(log.opener->Opened().back(), "http://example.org");
    // The button's https link and the http row make two, so the refused rows have added nothing.
    EXPECT_EQ(log.opener->Opened().size(), 2u);
}

TEST_F(GroupBoxTest, HyperButtonBuiltChangedPaintsNothingUntilUpdate)
{
    auto* button = Own(new XHyperButton(Desktop(), 10, 100, 100, 80, 30, true));
    EXPECT_TRUE(button->IsChanged());
    // The qualified call asks the base class for its own answer, apart from the one XHyperButton
    // gives above.
    EXPECT_TRUE(button->XGraphButton::IsChanged());
    button->SetHyperLink("https://example.org");
    EXPECT_EQ(button->GetHyperLink(), "https://example.org");
    button->Update();
    EXPECT_FALSE(button->XGraphButton::IsChanged());
}

TEST_F(GroupBoxTest, FrameLinesAreDrawnAroundTheGap)
{
    XCanvas::SetLineDrawingEnabled(true); // the frame is lines; the game switches them off
    auto* group = Own(new XGroupBox(Desktop(), 10, 50, 50, 200, 100, true));
    group->Update();
    XCanvas* canvas = group->GetCanvas();
    // A point in the middle of the box serves as the background, so the frame's colours need not
    // be known.
    std::uint32_t inside = Pixel(canvas, 100, 50);
    EXPECT_NE(Pixel(canvas, 0, 50), inside);
    EXPECT_NE(Pixel(canvas, 100, 99), inside);
    // On the top edge at x 180, well to the right of the caption gap that starts at 9.
    EXPECT_NE(Pixel(canvas, 180, 0), inside);
}
