// The help pages in the real program: the chain of pages, their pictures
// and samples at the centred page position, the hidden caption and upper
// panel, and the link buttons.

#include "screens/HelpScreen.h"

#include "controls/XGraphButton.h"
#include "controls/XHyperButton.h"
#include "controls/XImage.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"
#include "host/PictureFile.h"
#include "host/UrlOpener.h"
#include "platform/AnimationLibrary.h"
#include "platform/XCanvas.h"
#include "screens/ScreenManager.h"
#include "tests/screens/HookedRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace qmtest;

namespace {

using Steps = std::map<int, std::function<void()>>;

// Turns a table of frame numbers into the run's hook. The table is held by reference, so a test
// keeps it alive until the run has returned.
std::function<void(int)> Script(Steps& steps)
{
    return [&steps](int frame) {
        if (auto step = steps.find(frame); step != steps.end()) {
            step->second();
        }
    };
}

// A tree whose program starts at 1024 by 768, which makes the centring visible: at 800 the page's
// left is 0, at 1024 it is (1024 - 800) / 2 = 112.
std::string LargeTree(const std::string& tag)
{
    std::string tree = CopyTree(tag);
    EditTreeFile(tree + "/Options/options.xml", "Value=\"800 X 600\"", "Value=\"1024 X 768\"");
    return tree;
}

// Finds an image by the end of its picture path, so the folder of the tree does not matter. The
// leading backslash the callers pass makes the match cover a whole file or folder name.
XImage* ImageShowing(const std::string& file_end)
{
    for (XImage* image : DesktopChildren<XImage>()) {
        if (EndsWith(image->GetPicture(), file_end)) {
            return image;
        }
    }
    return nullptr;
}

void Click(const char* name)
{
    XControl* control = Named<XControl>(name);
    ASSERT_NE(control, nullptr) << name;
    control->OnClick();
}

// The defaults are values that the checks do not accept, so a page whose image is not found fails
// on its position instead of passing by chance.
struct PageSeen {
    std::string key;
    int page_left = -1;
    int page_top = -1;
    bool caption_shown = true;
    bool up_panel_shown = true;
};

// Where the bottom bar lies over a page at rest, in page coordinates.
struct BarOverPage {
    // Edges in pixels from the page's top left corner, right and bottom being the first ones past
    // the bar. They can be negative or larger than the page, since the bar is not cut to it here.
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Each help page at 800 by 600 once its panels are in place: the bar's
// rectangle over the page; with a folder, a snapshot of each.
std::vector<BarOverPage> WalkPages(const std::string& tree, const std::string& shots = "")
{
    std::vector<BarOverPage> bars;
    Steps steps;
    std::string script;
    const char* keys[] = {"HELP", "HELP2", "HELP3", "HELP4", "HELP5"};
    for (int page = 1; page <= 5; ++page) {
        // Pages are 80 frames apart: page 1 is opened at 5, looked at at 75 and photographed at
        // 77; page 2 starts at 85, after that shot.
        int frame = 5 + (page - 1) * 80;
        steps[frame] = [key = keys[page - 1]] { ScreenManager::SwitchTo(key); };
        steps[frame + 70] = [&bars, page] {
            // A page or bar that is not found adds no entry, so the bars would no longer line up
            // with the page numbers; the caller checks for five before it indexes.
            XImage* image = ImageShowing("\\help_" + std::to_string(page) + ".bmp");
            XPanel* bar = Named<XPanel>("DownPanel");
            if (image == nullptr || bar == nullptr)
                return;
            int left = image->GetAbsLeft(), top = image->GetAbsTop();
            bars.push_back({bar->GetAbsLeft() - left, bar->GetAbsTop() - top,
                            bar->GetAbsLeft() + bar->GetWidth() - left, bar->GetAbsTop() + bar->GetHeight() - top});
        };
        if (!shots.empty())
            script += std::to_string(frame + 72) + " shot " + shots + "/help_page_" + std::to_string(page) + ".png\n";
    }
    // The pointer is parked in the lower right corner before the first page opens, so that it
    // stays out of the pictures.
    if (!shots.empty())
        script = "2 move 795 595\n" + script;
    HookedRun run(5 + 5 * 80, script, Script(steps));
    // A function that returns a value cannot use the fatal ASSERT form, hence EXPECT.
    EXPECT_EQ(RunInTree(tree, run), 0);
    return bars;
}

} // namespace

// No page of the built tree draws its words where the bottom bar covers
// it at 800 by 600: under the bar, inside the page's frame, the page is
// only its dark ground.
TEST(HelpPages, NoPageDrawsTextUnderTheBottomBar)
{
    std::string tree = CopyTree("help_bar");
    std::vector<BarOverPage> bars = WalkPages(tree);
    ASSERT_EQ(bars.size(), 5u);
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        host::PixelImage picture;
        ASSERT_TRUE(
            host::ReadPictureFile(host::BackslashPath(tree + "/Help/help_" + std::to_string(page) + ".bmp"), picture));
        const BarOverPage& bar = bars[page - 1];
        // Without an overlap the loops below would visit no pixel, and the page would pass with
        // nothing checked.
        EXPECT_LT(bar.top, picture.height) << "the bar covers nothing of the page";
        // The frame and its rounded corners are gold; what lies inside is
        // dark, the words light.
        constexpr int frame = 20;
        int text = 0, first_row = -1;
        // The area is the overlap of bar and page, less the 20 pixel frame at the sides and the
        // bottom; the limits keep At inside the picture even where the bar reaches past it. A page
        // 500 high is read to row 479 at most.
        for (int y = std::max(bar.top, 0); y < std::min(bar.bottom, picture.height - frame); ++y) {
            for (int x = std::max(bar.left, frame); x < std::min(bar.right, picture.width - frame); ++x) {
                std::uint32_t p = picture.At(x, y);
                // The strongest of the three channels decides, so coloured words count as well as
                // white ones: 0xC81E14 gives 200, 30 and 20, and 200 is over the limit of 150.
                int brightest = std::max({int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
                if (brightest >= 150) {
                    ++text;
                    if (first_row < 0)
                        first_row = y;
                }
            }
        }
        EXPECT_EQ(text, 0) << "text pixels under the bar from page row " << first_row << " (the bar from " << bar.top
                           << ")";
    }
}

// Pictures for a person to judge: the five pages as the screen shows them
// at 800 by 600.
TEST(HelpPagePictures, AsTheScreenShowsThem)
{
    std::string dir = qmtest::BinaryDir() + "/snapshots/help";
    std::filesystem::create_directories(dir);
    WalkPages(CopyTree("help_pictures"), dir);
    for (int page = 1; page <= 5; ++page)
        EXPECT_TRUE(std::filesystem::exists(dir + "/help_page_" + std::to_string(page) + ".png")) << page;
}

TEST(HelpPages, NextWalksTheFivePagesCentredOnTheScreenAndLeadsBackToTheMainMenu)
{
    EXPECT_EQ(HelpPageLeft(800), 0);
    EXPECT_EQ(HelpPageLeft(1024), 112);
    std::string tree = LargeTree("help_chain");
    std::vector<PageSeen> seen;
    std::string after_last;
    Steps steps{{5, [] { ScreenManager::SwitchTo("HELP"); }}};
    // Each page is looked at once its panels are in place, then left by Next.
    for (int page = 1; page <= 5; ++page) {
        // Runs at frames 65, 125, 185, 245 and 305. The state is noted first and Next clicked
        // last, so the click at the end of one step brings up the page for the step after it.
        steps[5 + page * 60] = [&seen, page] {
            PageSeen s;
            s.key = ScreenManager::GetCurrentKey();
            if (XImage* image = ImageShowing("\\help_" + std::to_string(page) + ".bmp")) {
                s.page_left = image->GetLeft();
                s.page_top = image->GetTop();
            }
            s.caption_shown = Named<XLabel>("CaptionLabel")->IsVisible();
            s.up_panel_shown = Named<XPanel>("UpPanel")->IsVisible();
            seen.push_back(s);
            Click("NextButton");
        };
    }
    steps[5 + 6 * 60] = [&] { after_last = ScreenManager::GetCurrentKey(); };
    HookedRun run(5 + 6 * 60 + 2, "", Script(steps));
    ASSERT_EQ(RunInTree(tree, run), 0);
    const char* keys[] = {"HELP", "HELP2", "HELP3", "HELP4", "HELP5"};
    ASSERT_EQ(seen.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(seen[i].key, keys[i]);
        EXPECT_EQ(seen[i].page_left, 112);
        EXPECT_EQ(seen[i].page_top, 25);
        EXPECT_FALSE(seen[i].caption_shown);
        EXPECT_FALSE(seen[i].up_panel_shown);
    }
    EXPECT_EQ(after_last, "MAIN");
}

TEST(HelpPages, PrevAndCancelLeadBackAlongTheChain)
{
    std::string tree = CopyTree("help_back");
    struct Case {
        const char* page;
        const char* button;
        const char* expected;
    };
    // Each case opens its page by key, so it does not depend on where the one before it ended.
    // Prev goes one page back, while Cancel leaves from the middle of the chain.
    const Case cases[] = {
        {"HELP", "PrevButton", "MAIN"},   {"HELP2", "PrevButton", "HELP"},  {"HELP3", "PrevButton", "HELP2"},
        {"HELP4", "PrevButton", "HELP3"}, {"HELP5", "PrevButton", "HELP4"}, {"HELP3", "CancelButtton", "MAIN"},
        {"HELP5", "NextButton", "MAIN"},
    };
    std::vector<std::string> reached;
    Steps steps;
    int frame = 5;
    for (const Case& c : cases) {
        // The reference is to an element of the table, which lives until the test ends, not to a
        // copy that dies with the loop.
        steps[frame] = [&c] { ScreenManager::SwitchTo(c.page); };
        steps[frame + 50] = [&c] { Click(c.button); };
        steps[frame + 52] = [&reached] { reached.push_back(ScreenManager::GetCurrentKey()); };
        frame += 60;
    }
    HookedRun run(frame, "", Script(steps));
    ASSERT_EQ(RunInTree(tree, run), 0);
    ASSERT_EQ(reached.size(), std::size(cases));
    for (std::size_t i = 0; i < reached.size(); ++i) {
        EXPECT_EQ(reached[i], cases[i].expected) << cases[i].page << " " << cases[i].button;
    }
}

TEST(HelpPages, TheSecondPagePlaysFiveSamplesAtTheirPlaces)
{
    std::string tree = LargeTree("help_samples");
    struct Spot {
        const char* picture;
        int left;
        int top;
        int first_frame = -1;
        int later_frame = -1;
        bool attached = false;
    };
    Spot spots[] = {{"\\Diamond\\1\\default.bmp", 397, 190},
                    {"\\Diamond\\2\\default.bmp", 477, 190},
                    {"\\Diamond\\3\\default.bmp", 557, 190},
                    {"\\Fire\\default.bmp", 387, 450},
                    {"\\Bubble\\default.bmp", 612, 450}};
    // Called twice, with the flag choosing which frame index is filled in. The places are checked
    // both times, so a sample that drifts while it plays fails too.
    auto look = [&spots](bool first) {
        for (Spot& spot : spots) {
            XImage* image = ImageShowing(spot.picture);
            ASSERT_NE(image, nullptr) << spot.picture;
            EXPECT_EQ(image->GetLeft(), spot.left) << spot.picture;
            EXPECT_EQ(image->GetTop(), spot.top) << spot.picture;
            (first ? spot.first_frame : spot.later_frame) = image->GetCanvas()->GetFrameIndex();
            spot.attached = AnimationLibrary::IsAttached(image);
        }
    };
    // The two looks are seven frames apart; a sample passes when its frame index differs between
    // them, so its picture must have changed by then.
    Steps steps{{5, [] { ScreenManager::SwitchTo("HELP2"); }}, {40, [&] { look(true); }}, {47, [&] { look(false); }}};
    HookedRun run(50, "", Script(steps));
    ASSERT_EQ(RunInTree(tree, run), 0);
    for (const Spot& spot : spots) {
        EXPECT_TRUE(spot.attached) << spot.picture;
        EXPECT_NE(spot.first_frame, spot.later_frame) << spot.picture << " does not play";
    }
}

TEST(HelpPages, LinkButtonsOpenOnlyWebAddressesAndStayOnThePage)
{
    auto recording = std::make_unique<host::RecordingUrlOpener>();
    // The raw pointer is taken before ownership moves to the host, and is good until the opener is
    // replaced further down.
    host::RecordingUrlOpener* opener = recording.get();
    host::SetUrlOpener(std::move(recording));
    std::string tree = LargeTree("help_links");
    int info_left = -1;
    std::vector<int> aligned;
    std::vector<int> trial_lefts;
    std::string key_after_click;
    auto trial_left = [&trial_lefts] {
        trial_lefts.push_back(Named<XHyperButton>("OstrelTrialHyperButton")->GetLeft());
    };
    Steps steps{
        {5, [] { ScreenManager::SwitchTo("HELP4"); }},
        {50,
         [&] {
             info_left = Named<XHyperButton>("TarvineInfoHyperButton")->GetLeft();
             for (const char* name : {"TarvineGamesHyperButton", "TarvineSupportHyperButton"}) {
                 aligned.push_back(Named<XHyperButton>(name)->GetLeft());
             }
             Click("TarvineSupportHyperButton");
             // A target that is no web address is refused.
             Named<XHyperButton>("TarvineGamesHyperButton")->SetHyperLink("file:///etc/passwd");
             Click("TarvineGamesHyperButton");
         }},
        {55, [&] { key_after_click = ScreenManager::GetCurrentKey(); }},
        {60, [] { ScreenManager::SwitchTo("HELP5"); }},
        {70, trial_left},
        {80, [] { ScreenManager::SwitchTo("HELP5"); }},
        {90, trial_left},
    };
    HookedRun run(95, "", Script(steps));
    int code = RunInTree(tree, run);
    // The list is copied out first, the opener is then taken away, and the exit code is checked
    // last: a failed ASSERT returns at once and would leave the recorder in place for later tests.
    std::vector<std::string> opened = opener->Opened();
    host::SetUrlOpener(nullptr);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(aligned, (std::vector<int>{info_left, info_left}));
    // Two clicks, one address: the button whose target was changed to a file link recorded
    // nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/support/"}));
    EXPECT_EQ(key_after_click, "HELP4");
    // The trial link follows the page by 112 once per build, not twice.
    EXPECT_EQ(trial_lefts, (std::vector<int>{250 + 112, 250 + 112}));
}

TEST(HelpPages, WithoutTheInfoLinkTheOtherLinksLineUpAt350)
{
    std::string tree = CopyTree("help_no_info", {"Forms"});
    // Renaming the button keeps the form whole but makes the lookup by name miss it, which is how
    // the page is brought to its other layout.
    EditTreeFile(tree + "/Forms/form_Help4Form.xml", "Name=\"TarvineInfoHyperButton\"", "Name=\"SomeOtherButton\"");
    std::vector<int> lefts;
    int home_left = -1;
    Steps steps{{5, [] { ScreenManager::SwitchTo("HELP4"); }},
                {20, [&] {
                     for (const char* name : {"TarvineGamesHyperButton", "TarvineSupportHyperButton"}) {
                         lefts.push_back(Named<XHyperButton>(name)->GetLeft());
                     }
                     home_left = Named<XHyperButton>("TarvineHyperButton")->GetLeft();
                 }}};
    HookedRun run(25, "", Script(steps));
    ASSERT_EQ(RunInTree(tree, run), 0);
    // At 800 the page begins at 0, so 350 is the bare position, with no 112 added.
    EXPECT_EQ(lefts, (std::vector<int>{350, 350}));
    EXPECT_EQ(home_left, 250) << "the home link stays where the form puts it";
}
