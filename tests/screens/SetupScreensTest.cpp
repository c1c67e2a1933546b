// The setup screens' rules, built without a desktop (every control field
// null), over an options file in a copy of the built tree.

#include "HookedRun.h"

#include "app/Application.h"
#include "controls/XHint.h"
#include "controls/XProgressBar.h"
#include "core/PathAliases.h"
#include "host/Paths.h"
#include "platform/IKeyboardDevice.h"
#include "platform/OptionsStore.h"
#include "screens/AudioSetupScreen.h"
#include "screens/ControllerSetupScreen.h"
#include "screens/DisplaySetupScreen.h"
#include "screens/ScreenManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks the rules of the setup screens mostly by calling their methods directly: a screen is
// built with no desktop, its public choice or key fields are set, and its apply or save method is
// called. The results are read back from OptionsStore, the saved file and the restart request. The
// fixture gives such a test its own tree copy and options holder, and OptionsStore::Load has to
// come before options are set or a screen is built. The volume bar's hint needs real frames and
// pointer input, so that test runs the whole program.
const char* const kResolution = "Main\\Options\\Display\\Resolution";

// The options holder of one test over a file of the tree copy (or one
// that cannot be written), with the restart request cleared around it.
class SetupOptions : public ::testing::Test {
protected:
    // The old directory is noted before it changes, and environment.xml is a relative name, so it
    // is found only once the tree is current. A failed ASSERT here skips the test body, but
    // TearDown still runs.
    void SetUp() override
    {
        this->previous = host::CurrentDirectory();
        this->native_tree = qmtest::CopyTree("setup_screens");
        this->tree = host::BackslashPath(this->native_tree);
        ASSERT_TRUE(host::SetCurrentDirectory(this->tree));
        ASSERT_TRUE(LoadPathInfos("environment.xml"));
        SetRestartRequested(false);
    }
    void TearDown() override
    {
        SetRestartRequested(false);
        ReleasePathInfos();
        host::SetCurrentDirectory(this->previous);
    }
    std::string OptionsFile() const { return this->tree + "/Options/options.xml"; }
    std::string NativeOptionsFile() const { return this->native_tree + "/Options/options.xml"; }
    std::string previous;
    // The same folder twice: this spelling is for the standard library and the test helpers' file
    // reading, the backslash one in tree for the program's own file calls.
    std::string native_tree;
    std::string tree;
    // GoogleTest makes a new fixture object for each test, so no options holder is carried from
    // one test to the next; it is destroyed after TearDown.
    OptionsStore holder;
};

} // namespace

// The code map has to be filled before names are asked for. Several codes may share a name, as 12
// and 74 do for the minus, and a code without a usable name gives an empty string.
TEST(ControllerSetup, KeyNamesFollowTheKeyCodeMap)
{
    IKeyboardDevice::InitCodeMap();
    struct Row {
        int code;
        const char* name;
    };
    const Row rows[] = {
        {0, ""},
        {203, "ARROW LEFT"},
        {205, "ARROW RIGHT"},
        {200, "ARROW UP"},
        {208, "ARROW DOWN"},
        {30, "a"},
        {50, "m"},
        {57, "SPACE"},
        {2, "1"},
        {11, "0"},
        {12, "-"},
        {74, "-"},
        {43, "\\"},
        {86, "\\"},
        {41, "`"},
        {53, "/"},
        {181, "/"},
        {55, "*"},
        {78, "+"},
        {115, "?"},
        {1, ""},
        {28, ""},
        {156, ""},
        {75, ""},
        {15, ""},
        // Only the low 16 bits count (stored codes are taken as they are).
        {0x100 + 29, "A"},
        {0x10000 + 30, "a"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ControllerSetupScreen::ControllerKeyName(row.code), row.name) << "code " << row.code;
    }
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        named += ControllerSetupScreen::ControllerKeyName(code).empty() ? 0 : 1;
    }
    // The table above names 19 codes below 256; the total also catches a name gained or lost among
    // the others. The capital A at 0x100 + 29 = 285 lies outside this count.
    EXPECT_EQ(named, 58);
}

TEST(AudioSetup, VolumeStepsStopAtTheEnds)
{
    EXPECT_EQ(VolumeStepUp(95, 10, 100), 100u);
    EXPECT_EQ(VolumeStepUp(100, 10, 100), 100u);
    EXPECT_EQ(VolumeStepUp(50, 10, 100), 60u);
    // The results are compared as unsigned numbers, where a plain 5 - 10 would wrap to a huge
    // volume; the step has to stop at 0 instead.
    EXPECT_EQ(VolumeStepDown(5, 10), 0u);
    EXPECT_EQ(VolumeStepDown(10, 10), 0u);
    EXPECT_EQ(VolumeStepDown(0, 10), 0u);
    EXPECT_EQ(VolumeStepDown(60, 10), 50u);
}

// The volume bars take the pointer-over state, so the hint of the bar under
// the resting pointer comes up and stays while the pointer rests there.
TEST(AudioSetup, AVolumeBarsHintShowsWhileThePointerRestsOnIt)
{
    std::string tree = qmtest::CopyTree("audio_hint");
    bool selectable = false;
    int first_shown = -1;
    int last_shown = -1;
    std::string caption;
    // The sound bar's middle at 800 by 600, once the panels are in: the
    // pointer arrives, moves a mouse count, and rests.
    std::string input = "100 move 400 195\n102 move 402 195\n";
    qmtest::HookedRun run(300, input, [&](int frame) {
        if (frame == 5)
            ScreenManager::SwitchTo("AUDIO SETUP");
        if (frame == 90) {
            // FindObject leaves its result for GetFound to fetch. If the bar is missing or of
            // another type, the cast gives null and selectable stays false, so the test fails
            // without a crash.
            XControl::FindObject(XEnvironment::GetDesktop(), "SoundProgress");
            auto* bar = dynamic_cast<XProgressBar*>(XControl::GetFound());
            selectable = bar != nullptr && bar->IsSelectable();
        }
        std::vector<XHint*> hints = qmtest::DesktopChildren<XHint>();
        if (frame > 102 && !hints.empty() && hints.front()->IsVisible()) {
            // Only the first sighting sets first_shown and the caption, while last_shown moves on
            // with later ones. A hint first seen at frame 150 must still be seen at 250 or later,
            // within the 300 frames of the run.
            if (first_shown < 0) {
                first_shown = frame;
                caption = hints.front()->GetCaption();
            }
            last_shown = frame;
        }
    });
    ASSERT_EQ(qmtest::RunInTree(tree, run), 0);
    EXPECT_TRUE(selectable);
    EXPECT_GE(first_shown, 140) << "after the pointer has rested a second";
    EXPECT_LE(first_shown, 200);
    EXPECT_NE(caption.find("Sound volume"), std::string::npos) << caption;
    EXPECT_GE(last_shown, first_shown + 100) << "it stays while the pointer rests";
}

// The refused choices come first because the restart request, once set, would stay set and spoil
// the later checks that it is clear.
TEST_F(SetupOptions, DisplayRestartsOnlyForANewUsableSizeThatWasSaved)
{
    ASSERT_TRUE(OptionsStore::Load(OptionsFile()));
    OptionsStore::SetOption(kResolution, "800 X 600");
    DisplaySetupScreen screen(nullptr);

    screen.DisplayApply();
    EXPECT_FALSE(IsRestartRequested()) << "no row chosen";
    screen.resolution_choice = "800 X 600";
    screen.DisplayApply();
    EXPECT_FALSE(IsRestartRequested()) << "the stored row";

    // The first is well formed but not a size the screen accepts; the other two differ from the
    // accepted "1024 X 768" only by a small x or a second space, so the text has to match exactly.
    for (const char* bogus : {"1280 X 1024", "1024 x 768", "1024  X 768"}) {
        screen.resolution_choice = bogus;
        screen.DisplayApply();
        EXPECT_FALSE(IsRestartRequested()) << bogus;
        EXPECT_EQ(OptionsStore::GetOption(kResolution), "800 X 600") << bogus;
    }

    screen.resolution_choice = "1024 X 768";
    screen.DisplayApply();
    EXPECT_TRUE(IsRestartRequested());
    // Read from the file, since GetOption would show the new value even if it had never been
    // saved.
    std::string saved = qmtest::ReadWholeFile(NativeOptionsFile());
    EXPECT_NE(saved.find("Value=\"1024 X 768\""), std::string::npos) << "saved before the restart";
    EXPECT_NE(saved.find("Name=\"Main\\Options\\Display\\Screen\" Value=\"false\""), std::string::npos)
        << "the window mode stays";
}

TEST_F(SetupOptions, DisplayRequestsNoRestartWhenTheOptionsCannotBeSaved)
{
    // Load succeeds although the folder does not exist; it is the later save that fails, there
    // being no folder to write the file into.
    ASSERT_TRUE(OptionsStore::Load(this->tree + "/no_such_folder/options.xml"));
    OptionsStore::SetOption(kResolution, "800 X 600");
    DisplaySetupScreen screen(nullptr);
    screen.resolution_choice = "1024 X 768";
    screen.DisplayApply();
    EXPECT_FALSE(IsRestartRequested());
    EXPECT_EQ(OptionsStore::GetOption(kResolution), "800 X 600") << "the running size stays the stored one";
}

// A key field of 0 means no key: it blocks no other key and is not written. The constructor reads
// the stored texts, so they have to be set before the screen is built.
TEST_F(SetupOptions, ControllerWritesOnlyTheKeysItHas)
{
    // A fresh file whose keys are all empty (a missing key reads so).
    std::filesystem::remove(this->native_tree + "/Options/defaults.xml");
    ASSERT_TRUE(OptionsStore::Load(this->tree + "/fresh_options.xml"));
    for (const char* key : {"Right", "Up", "Down", "Select"})
        OptionsStore::SetOption(std::string("Main\\Options\\Controller\\") + key, "");
    OptionsStore::SetOption("Main\\Options\\Controller\\Left", "abc");
    ControllerSetupScreen screen(nullptr);
    EXPECT_EQ(screen.left_key, 0) << "not a number";
    EXPECT_TRUE(screen.ControllerKeyIsFree(30));
    screen.ControllerSave();
    EXPECT_FALSE(host::FileExists(this->tree + "/fresh_options.xml")) << "nothing written, nothing saved";

    // One key that is not 0 is enough for the file to be written, yet Left keeps its "abc",
    // because left_key is still 0.
    screen.up_key = 17;
    EXPECT_FALSE(screen.ControllerKeyIsFree(17));
    screen.ControllerSave();
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Controller\\Up"), "17");
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Controller\\Left"), "abc") << "a key of 0 stays as stored";
    EXPECT_TRUE(host::FileExists(this->tree + "/fresh_options.xml"));
}

TEST_F(SetupOptions, AudioWithoutItsControlsSwitchesBothOnAndKeepsTheVolumes)
{
    ASSERT_TRUE(OptionsStore::Load(OptionsFile()));
    OptionsStore::SetOption("Main\\Options\\Audio\\Music", "TRUE");
    // The leading space is a marker: a volume read as a number and written back would come out as
    // "40". In the same way "TRUE" turning into "true" proves that Music was written.
    OptionsStore::SetOption("Main\\Options\\Audio\\SoundVolume", " 40");
    AudioSetupScreen screen(nullptr);
    EXPECT_EQ(screen.volume_step, 10);
    screen.AudioApply();
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Audio\\Sound"), "true");
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Audio\\Music"), "true");
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Audio\\SoundVolume"), " 40");
}
