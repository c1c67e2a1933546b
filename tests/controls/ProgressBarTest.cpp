// The progress bar: bar geometry by type and orientation, the range rules,
// the indicator, and the percentage that never leaves 0 to 100.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include "controls/XProgressBar.h"
#include "platform/XCanvas.h"

namespace {

constexpr std::uint32_t bar = 0x0000FF; // red, as 0x00BBGGRR
constexpr std::uint32_t back = 0xC8D0D4;

} // namespace

class ProgressBarTest : public ctest::ControlsTest {
protected:
    // First and last x (or y) of bar-coloured pixels along a line.
    static std::pair<int, int> Span(XCanvas* x_canvas, bool x_vertical, int x_at, int x_length)
    {
        int first = -1;
        int last = -1;
        for (int i = 0; i < x_length; ++i) {
            std::uint32_t pixel = x_vertical ? Pixel(x_canvas, x_at, i) : Pixel(x_canvas, i, x_at);
            if (pixel == bar) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        return {first, last};
    }
    XProgressBar* Make(int x_width, int x_height)
    {
        auto* progress = Own(new XProgressBar(Desktop(), 10, 50, 50, x_width, x_height, true));
        progress->SetBarColor(0x0000FF);
        progress->Update();
        return progress;
    }
};

TEST_F(ProgressBarTest, HorizontalBarFollowsProgressAndOrientation)
{
    XProgressBar* progress = Make(100, 20);
    EXPECT_EQ(Pixel(progress->GetCanvas(), 10, 10), back);
    // An empty bar is one pixel in the inner top-left corner.
    EXPECT_EQ(Pixel(progress->GetCanvas(), 1, 1), bar);
    EXPECT_EQ(Pixel(progress->GetCanvas(), 2, 1), back);
    progress->SetProgress(50);
    EXPECT_EQ(Span(progress->GetCanvas(), false, 10, 100), std::make_pair(1, 48));
    EXPECT_EQ(Span(progress->GetCanvas(), true, 10, 20), std::make_pair(1, 18));
    Snapshot(progress->GetCanvas(), "progress_half");
    progress->SetProgress(100);
    EXPECT_EQ(Span(progress->GetCanvas(), false, 10, 100), std::make_pair(1, 98));
    progress->SetProgress(101); // outside the range: ignored
    EXPECT_EQ(progress->GetProgress(), 100u);
    progress->SetProgress(50);
    qmtest::AssignProperty(progress, "ProgressBarOrientation", "xpbo_end_to_begin");
    EXPECT_EQ(Span(progress->GetCanvas(), false, 10, 100), std::make_pair(51, 98));
    qmtest::AssignProperty(progress, "ProgressBarOrientation", "sideways"); // unknown: kept
    EXPECT_EQ(qmtest::ReadProperty(progress, "ProgressBarOrientation"), "xpbo_end_to_begin");
}

TEST_F(ProgressBarTest, VerticalBarGrowsFromEitherEnd)
{
    XProgressBar* progress = Make(20, 50);
    qmtest::AssignProperty(progress, "ProgressBarType", "xpbt_vertical");
    progress->SetProgress(100);
    EXPECT_EQ(Span(progress->GetCanvas(), true, 10, 50), std::make_pair(1, 48));
    EXPECT_EQ(Span(progress->GetCanvas(), false, 10, 20), std::make_pair(1, 18));
    progress->SetProgress(50);
    qmtest::AssignProperty(progress, "ProgressBarOrientation", "xpbo_end_to_begin");
    EXPECT_EQ(Span(progress->GetCanvas(), true, 10, 50), std::make_pair(26, 48));
    Snapshot(progress->GetCanvas(), "progress_vertical_end");
}

TEST_F(ProgressBarTest, RangeRulesAndIndicator)
{
    XProgressBar* progress = Make(200, 30);
    progress->SetMin(150);
    EXPECT_EQ(progress->GetMin(), 100u);
    progress->SetMin(10);
    progress->SetMax(5);
    EXPECT_EQ(progress->GetMax(), 10u);
    EXPECT_EQ(progress->GetBarLength(), 0); // Min = Max
    progress->SetMax(20);
    progress->SetProgress(15);
    EXPECT_EQ(progress->GetPercent(), 50u);
    qmtest::AssignProperty(progress, "ShowIndicator", "true");
    EXPECT_EQ(qmtest::ReadProperty(progress, "ShowIndicator"), "true");
    Snapshot(progress->GetCanvas(), "progress_indicator");
    // "-1" is stored unsigned and reads back as written.
    qmtest::AssignProperty(progress, "Max", "-1");
    EXPECT_EQ(progress->GetMax(), 4294967295u);
    EXPECT_EQ(qmtest::ReadProperty(progress, "Max"), "-1");
    EXPECT_EQ(qmtest::ReadProperty(progress, "Progress"), "15");
}

// The indicator's digits, not its caption's whole canvas with the room
// above and below them, sit in the middle up and down: as many rows above
// them as below, give or take one.
TEST_F(ProgressBarTest, TheIndicatorCentresItsDigitsUpAndDown)
{
    for (int height : {24, 30, 41}) {
        XProgressBar* progress = Make(200, height);
        qmtest::AssignProperty(progress, "ShowIndicator", "true");
        // An empty bar: one pixel in the inner top-left corner, left out.
        const auto [first, last] = InkRows(progress->GetCanvas(), 3, 1, 199, height - 1, back);
        ASSERT_GE(first, 0) << height;
        EXPECT_LE(std::abs(first - (height - 1 - last)), 1)
            << "digits on rows " << first << " to " << last << " of " << height;
    }
}

// A Min set above the progress (a form applying Min 10 without Progress)
// moves the progress into the range, and a range wider than 42949672 does
// not wrap the percentage: the bar stays inside the control.
TEST_F(ProgressBarTest, ProgressStaysInRangeAndThePercentNeverWraps)
{
    XProgressBar* progress = Make(100, 20);
    qmtest::AssignProperty(progress, "Min", "10");
    EXPECT_EQ(progress->GetProgress(), 10u);
    EXPECT_EQ(progress->GetPercent(), 0u);
    EXPECT_LE(progress->GetBarLength(), 100);
    progress->SetMin(0);
    progress->SetMax(4000000000u);
    progress->SetProgress(3000000000u);
    EXPECT_EQ(progress->GetPercent(), 75u);
    EXPECT_EQ(progress->GetBarLength(), 75);
    progress->SetMax(50);
    EXPECT_EQ(progress->GetProgress(), 50u);
    EXPECT_EQ(progress->GetPercent(), 100u);
    EXPECT_EQ(Span(progress->GetCanvas(), false, 10, 100), std::make_pair(1, 98));
}

TEST_F(ProgressBarTest, HeldUntilUpdateAndBlackBarIsInvisible)
{
    auto* progress = Own(new XProgressBar(Desktop(), 10, 50, 50, 100, 20, true));
    progress->SetProgress(100);
    EXPECT_TRUE(progress->IsChanged());
    progress->SetBarColor(0);
    progress->Update();
    EXPECT_EQ(Pixel(progress->GetCanvas(), 50, 10), back);
    EXPECT_EQ(qmtest::ReadProperty(progress, "BarColor"), "0");
    EXPECT_TRUE(progress->FindProperty("BarColor")->IsColor());
}

// A bar whose look did not change since its last paint is not painted
// again (a progress step within the same percent, a loading tick); every
// other change is painted, and the pixels equal a bar made afresh with the
// same settings.
TEST_F(ProgressBarTest, APaintSkipsOnlyWhileTheLookStays)
{
    struct Step {
        const char* what;
        bool paints;
        void (*apply)(XProgressBar*);
    };
    const Step steps[] = {
        {"a step within the percent", false, [](XProgressBar* x) { x->SetProgress(101); }},
        {"a step to the next percent", true, [](XProgressBar* x) { x->SetProgress(110); }},
        {"the bar colour", true, [](XProgressBar* x) { x->SetBarColor(0x00FF00); }},
        {"the colour", true, [](XProgressBar* x) { x->SetColor(0x404040); }},
        {"the orientation", true, [](XProgressBar* x) { x->SetBarOrientation(XProgressBar::xpbo_end_to_begin); }},
        {"the width", true, [](XProgressBar* x) { x->SetWidth(120); }},
        {"a write from outside", true,
         [](XProgressBar* x) {
             x->GetCanvas()->Fill(0xFFFFFF);
             x->SetProgress(x->GetProgress());
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        auto settle = [](XProgressBar* x) {
            x->SetMax(1000);
            x->SetProgress(100);
        };
        XProgressBar* kept = Make(100, 20);
        settle(kept);
        const std::uint64_t before = kept->GetCanvas()->GetVersion();
        step.apply(kept);
        EXPECT_EQ(kept->GetCanvas()->GetVersion() != before, step.paints);
        XProgressBar* fresh = Make(100, 20);
        settle(fresh);
        if (std::string(step.what) != "a write from outside")
            step.apply(fresh);
        ASSERT_EQ(kept->GetWidth(), fresh->GetWidth());
        for (int y = 0; y < kept->GetHeight(); ++y)
            for (int x = 0; x < kept->GetWidth(); ++x)
                ASSERT_EQ(Pixel(kept->GetCanvas(), x, y), Pixel(fresh->GetCanvas(), x, y)) << x << "," << y;
    }
}
