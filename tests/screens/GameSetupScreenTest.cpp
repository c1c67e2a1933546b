// The background setup in the real program: the naming rule, the framed
// list and preview, preview-only clicks, Apply and OK storing the name and
// changing the desktop at once, the name kept over a restart, and names
// that would lead out of the desktop folder.

#include "screens/GameSetupScreen.h"

#include "app/Application.h"
#include "controls/XCustomListView.h"
#include "controls/XGraphButton.h"
#include "controls/XImage.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "core/XPathResolver.h"
#include "platform/OptionsStore.h"
#include "screens/ScreenManager.h"
#include "tests/screens/HookedRun.h"

#include <gtest/gtest.h>

#include <map>

using namespace qmtest;

namespace {

using Steps = std::map<int, std::function<void()>>;

const char* const kResolution = "Main\\Options\\Display\\Resolution";
const char* const kBackground = "Main\\Options\\Game\\Background";

// The returned hook keeps a reference to the map, so the steps must outlive the run. It looks the
// frame number up and calls what it finds; a frame without an entry passes with nothing done.
std::function<void(int)> Script(Steps& steps)
{
    return [&steps](int frame) {
        if (auto step = steps.find(frame); step != steps.end()) {
            step->second();
        }
    };
}

XCustomListView* List()
{
    return Named<XCustomListView>("MenuList");
}

// Pushes the item of the caption and clicks the list, as a press does.
void ClickItem(const std::string& caption)
{
    XListItems* items = List()->GetItems();
    // A fatal check leaves just this helper: the step that called it goes on, and the test is
    // still marked failed.
    ASSERT_NE(items, nullptr);
    for (items->First(); !items->AtEnd(); items->Next()) {
        if (items->Current()->GetCaption() == caption) {
            items->Current()->SetPushed(true);
            List()->OnClick();
            return;
        }
    }
    FAIL() << "no item " << caption;
}

void Click(const char* name)
{
    XControl* control = Named<XControl>(name);
    ASSERT_NE(control, nullptr) << name;
    control->OnClick();
}

// The preview is the frame beside the list; the list's frame is not
// hit-testable.
XImage* Frame(bool preview)
{
    for (XImage* image : DesktopChildren<XImage>()) {
        // Both frames carry the same border picture, so the file name finds the pair and the
        // hit-test flag tells them apart; the first match in child order is returned.
        if (EndsWith(image->GetTextureUp(), "\\border.bmp") && image->IsHitTestable() == preview) {
            return image;
        }
    }
    return nullptr;
}

std::string DesktopTexture()
{
    return XEnvironment::GetDesktop()->GetTexture();
}

} // namespace

TEST(BackgroundSetup, PictureNamesFollowTheStartUpRule)
{
    // Both values are half the room left over, less 125: (768 - 200) / 2 - 125 = 159 and (600 -
    // 200) / 2 - 125 = 75.
    EXPECT_EQ(BackgroundListTop(768, 200), 159);
    EXPECT_EQ(BackgroundListTop(600, 200), 75);
    std::string tree = CopyTree("background_names");
    struct Case {
        const char* name;
        const char* resolution;
        const char* file; // after the desktop folder; empty: refused
    };
    // DEFAULT and SKY give a .bmp with the resolution in its name, written without blanks and with
    // a small x; default and OCEAN give a plain .jpg, which shows that the match heeds letter
    // case. An empty name and names with dot-dot parts give an empty path, whichever slash they
    // use.
    const Case cases[] = {
        {"DEFAULT", "800 X 600", "\\DEFAULT_800x600.bmp"},
        {"SKY", "1024 X 768", "\\SKY_1024x768.bmp"},
        // Start-up runs any other resolution at 800 by 600, so its pictures.
        {"SKY", "640 X 480", "\\SKY_800x600.bmp"},
        {"default", "800 X 600", "\\default.jpg"},
        {"OCEAN", "1024 X 768", "\\OCEAN.jpg"},
        {"", "800 X 600", ""},
        {"..\\Options\\options", "800 X 600", ""},
        {"../x", "800 X 600", ""},
        {"..", "800 X 600", ""},
    };
    std::vector<std::string> got;
    std::string desktop_folder;
    // The path resolver and the options are used inside the running program, so the step just
    // collects results; the comparison waits until the run is over.
    Steps steps{{5, [&] {
                     desktop_folder = XPathResolver().ResolvePath("$CurrentDir\\$Desktop");
                     // The cases overwrite the resolution option one after another; the value
                     // found here is put back after the loop.
                     std::string stored = OptionsStore::GetOption(kResolution);
                     for (const Case& c : cases) {
                         OptionsStore::SetOption(kResolution, c.resolution);
                         got.push_back(BackgroundPicturePath(c.name));
                     }
                     OptionsStore::SetOption(kResolution, stored);
                 }}};
    HookedRun run(6, "", Script(steps));
    ASSERT_EQ(RunInTree(tree, run), 0);
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < got.size(); ++i) {
        std::string expected = *cases[i].file == '\0' ? "" : desktop_folder + cases[i].file;
        EXPECT_EQ(got[i], expected) << "\"" << cases[i].name << "\" at " << cases[i].resolution;
    }
}

TEST(BackgroundSetup, FramesTheListAndThePreviewAndPushesTheStoredName)
{
    std::string tree = CopyTree("background_layout");
    EditTreeFile(tree + "/Options/options.xml", "Value=\"800 X 600\"", "Value=\"1024 X 768\"");
    int ml = 0, mw = 0, mh = 0, list_top_seen = 0;
    int preview[4] = {};
    int frame[4] = {};
    std::string pushed, preview_texture;
    Steps steps{{5, [] { ScreenManager::SwitchTo("GAME SETUP"); }},
                {60, [&] {
                     XCustomListView* list = List();
                     ml = list->GetLeft();
                     mw = list->GetWidth();
                     mh = list->GetHeight();
                     list_top_seen = list->GetTop();
                     XImage* p = Frame(true);
                     XImage* f = Frame(false);
                     // The geometry is read while the screen is up, and a missing frame ends the
                     // step here, leaving the zeros that the checks after the run then reject.
                     ASSERT_NE(p, nullptr);
                     ASSERT_NE(f, nullptr);
                     int pv[4] = {p->GetLeft(), p->GetTop(), p->GetWidth(), p->GetHeight()};
                     int fv[4] = {f->GetLeft(), f->GetTop(), f->GetWidth(), f->GetHeight()};
                     std::copy(pv, pv + 4, preview);
                     std::copy(fv, fv + 4, frame);
                     pushed = list->GetItems()->GetPushedItem() ? list->GetItems()->GetPushedItem()->GetCaption() : "";
                     preview_texture = p->GetTexture();
                 }}};
    HookedRun run(62, "", Script(steps));
    ASSERT_EQ(RunInTree(tree, run), 0);
    int top = BackgroundListTop(768, mh);
    EXPECT_EQ(list_top_seen, top + 140);
    // The preview starts 25 to the right of the list's width and ends at the right edge: (mw + 25)
    // + (1024 - 25 - mw) = 1024.
    EXPECT_EQ(std::vector<int>(preview, preview + 4), (std::vector<int>{mw + 25, top + 125, 1024 - 25 - mw, mh}));
    // The list's frame starts level with the preview, which puts it 15 above the list itself (140
    // - 125), and it is 2 shorter than the list.
    EXPECT_EQ(std::vector<int>(frame, frame + 4), (std::vector<int>{ml, top + 125, mw, mh - 2}));
    EXPECT_EQ(pushed, "DEFAULT");
    EXPECT_TRUE(EndsWith(preview_texture, "\\DEFAULT_1024x768.bmp")) << preview_texture;
}

TEST(BackgroundSetup, AClickPreviewsApplyAndOkStoreAndChangeTheDesktopAndARestartKeepsIt)
{
    std::string tree = CopyTree("background_apply");
    std::string options_file = tree + "/Options/options.xml";
    std::string file_before = ReadTreeFile(options_file);
    struct Seen {
        std::string preview, desktop, option, file;
    };
    std::map<std::string, Seen> seen;
    auto note = [&](const std::string& when) {
        Seen s;
        if (XImage* p = Frame(true)) {
            s.preview = p->GetTexture();
        }
        s.desktop = DesktopTexture();
        s.option = OptionsStore::GetOption(kBackground);
        s.file = ReadTreeFile(options_file);
        seen[when] = s;
    };
    std::string key_after_ok, key_after_cancel, desktop_after_restart;
    // The order matters, as the moments build on one another. SKY is previewed, then applied,
    // OCEAN is stored by OK, and a second visit clicks DEFAULT and cancels. Keys are read two
    // frames after the button, once the switch has happened.
    Steps steps{
        {5, [] { ScreenManager::SwitchTo("GAME SETUP"); }},
        {50,
         [&] {
             ClickItem("SKY");
             note("click");
         }},
        {52,
         [&] {
             Click("ApplyButton");
             note("apply");
         }},
        {54,
         [&] {
             ClickItem("OCEAN");
             Click("OKButton");
             note("ok");
         }},
        {56, [&] { key_after_ok = ScreenManager::GetCurrentKey(); }},
        {60, [] { ScreenManager::SwitchTo("GAME SETUP"); }},
        {100,
         [&] {
             ClickItem("DEFAULT");
             // The three t's belong to the control's name, and the lookup goes by that exact
             // string.
             Click("CancelButtton");
         }},
        {102,
         [&] {
             key_after_cancel = ScreenManager::GetCurrentKey();
             note("cancel");
             SetStartScreenName("MAIN");
             SetRestartRequested(true);
         }},
        {130, [&] { desktop_after_restart = DesktopTexture(); }},
    };
    // The frame count runs on through the restart, so the step at 130 sees the desktop of the
    // restarted program, 28 frames after the request at 102.
    HookedRun run(132, "", Script(steps));
    ASSERT_EQ(RunInTree(tree, run), 0);
    EXPECT_TRUE(EndsWith(seen["click"].preview, "\\SKY_800x600.bmp")) << seen["click"].preview;
    EXPECT_TRUE(EndsWith(seen["click"].desktop, "\\DEFAULT_800x600.bmp")) << "a click only previews";
    EXPECT_EQ(seen["click"].option, "DEFAULT");
    EXPECT_EQ(seen["click"].file, file_before);

    EXPECT_TRUE(EndsWith(seen["apply"].desktop, "\\SKY_800x600.bmp")) << seen["apply"].desktop;
    EXPECT_EQ(seen["apply"].option, "SKY");
    // Name and value are searched as one string, so SKY stored under another option would not
    // pass.
    EXPECT_NE(seen["apply"].file.find("Name=\"Main\\Options\\Game\\Background\" Value=\"SKY\""), std::string::npos);

    EXPECT_TRUE(EndsWith(seen["ok"].desktop, "\\OCEAN.jpg")) << seen["ok"].desktop;
    EXPECT_NE(seen["ok"].file.find("Value=\"OCEAN\""), std::string::npos);
    EXPECT_EQ(key_after_ok, "OPTIONS");

    EXPECT_EQ(key_after_cancel, "OPTIONS");
    EXPECT_EQ(seen["cancel"].option, "OCEAN") << "Cancel stores nothing";
    EXPECT_TRUE(EndsWith(seen["cancel"].desktop, "\\OCEAN.jpg"));
    EXPECT_TRUE(EndsWith(desktop_after_restart, "\\OCEAN.jpg")) << desktop_after_restart;
}

TEST(BackgroundSetup, ANameThatLeadsOutOfTheDesktopFolderIsNeitherShownNorStored)
{
    std::string tree = CopyTree("background_unsafe");
    std::string options_file = tree + "/Options/options.xml";
    EditTreeFile(options_file, "Value=\"DEFAULT\"", "Value=\"..\\Options\\options\"");
    // Read after the edit, so the comparison at the end covers what the program does and not the
    // test's own change.
    std::string file_before = ReadTreeFile(options_file);
    std::string preview_texture, option_after, file_after, pushed;
    Steps steps{{5, [] { ScreenManager::SwitchTo("GAME SETUP"); }},
                {50, [&] {
                     preview_texture = Frame(true)->GetTexture();
                     XListItem* item = List()->GetItems()->GetPushedItem();
                     pushed = item != nullptr ? item->GetCaption() : "";
                     // Apply is pressed with nothing chosen in the list; option and file must both
                     // stay as they were.
                     Click("ApplyButton");
                     option_after = OptionsStore::GetOption(kBackground);
                     file_after = ReadTreeFile(options_file);
                 }}};
    HookedRun run(52, "", Script(steps));
    ASSERT_EQ(RunInTree(tree, run), 0);
    EXPECT_TRUE(EndsWith(preview_texture, "\\empty.bmp"))
        << "the preview shows its empty frame, not " << preview_texture;
    EXPECT_EQ(pushed, "");
    // The stored name is left as it stands: it is not replaced by DEFAULT or emptied.
    EXPECT_EQ(option_after, "..\\Options\\options");
    EXPECT_EQ(file_after, file_before) << "Apply saves nothing for such a name";
}
