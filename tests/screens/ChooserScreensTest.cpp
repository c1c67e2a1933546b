// The level chooser, the high scores and the name entry in the real
// program, headless, on copies of the built tree.

#include "app/Install.h"
#include "controls/XCheckBox.h"
#include "controls/XComboBox.h"
#include "controls/XCustomListView.h"
#include "controls/XDesktop.h"
#include "controls/XEdit.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/base/XControl.h"
#include "core/XRankedItem.h"
#include "game/GameRules.h"
#include "game/HighScoreTable.h"
#include "game/LevelCodeTable.h"
#include "host/Paths.h"
#include "platform/OptionsStore.h"
#include "platform/XEnvironment.h"
#include "runner/HeadlessRunner.h"
#include "screens/HighScoresScreen.h"
#include "screens/LoadGameScreen.h"
#include "screens/NameFormScreen.h"
#include "screens/ScreenManager.h"
#include "support/TestSupport.h"

#include "ScreenRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

using Steps = std::map<int, std::function<void()>>;

// Calls each step in the middle of its frame, after the present, where a
// handler would run.
class StepRun : public HeadlessRunner {
public:
    // The map is keyed by frame number, so a frame has at most one step; work for the same frame
    // has to share one function.
    StepRun(const RunnerOptions& x_options, Steps x_steps) : HeadlessRunner(x_options), steps(std::move(x_steps)) {}
    void FramePresented(int frame) override
    {
        // The base class handles the frame first, so a step sees the program after the runner's
        // own work for that frame.
        HeadlessRunner::FramePresented(frame);
        if (auto step = this->steps.find(frame); step != this->steps.end()) {
            step->second();
        }
    }

private:
    Steps steps;
};

// Runs the program in the tree; `script` is quellmark-run input.
int RunIn(const std::string& tree, int frames, Steps steps, const std::string& script = "")
{
    // Without a script, input_file stays unset and the run gets no scripted input. The steps and
    // the script share the same frame numbers, so a test can place key presses between its checks.
    RunnerOptions options;
    options.frames = frames;
    if (!script.empty()) {
        options.input_file = tree + "/input.txt";
        // The unnamed stream is closed at the end of this statement, so the whole script is on
        // disk before the runner is built.
        std::ofstream(options.input_file) << script;
    }
    StepRun run(options, std::move(steps));
    return qmtest::RunInTree(tree, run);
}

// FindObject leaves its result in a shared place that GetFound reads, so the two calls belong
// together. The cast gives null when the control is of another class, and callers that may meet
// that case check for it.
template <class T>
T* Named(const char* name)
{
    XControl::FindObject(nullptr, name);
    return dynamic_cast<T*>(XControl::GetFound());
}

// The first control of the class below the container, depth first.
template <class T>
T* FirstOf(XControl* container)
{
    // A child is tested before its own children, and the container itself is never tested. Null
    // means that nothing below it matched.
    for (XControl* child : XControl::Children(container)) {
        if (T* found = dynamic_cast<T*>(child)) {
            return found;
        }
        if (T* found = FirstOf<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

// Gives 0 when there is no list, no items or nothing pushed. The chooser numbers its levels from
// 1, so 0 cannot be mistaken for a choice.
int PushedKey(XCustomListView* list)
{
    XListItem* pushed = list != nullptr && list->GetItems() != nullptr ? list->GetItems()->GetPushedItem() : nullptr;
    return pushed == nullptr ? 0 : pushed->GetKey();
}

// The old choice is cleared first, so exactly one number is pushed afterwards. The list must hold
// the key, since the result of Find is used unchecked.
void Push(XCustomListView* list, int key)
{
    list->GetItems()->UnpushAll();
    list->GetItems()->Find(key)->SetPushed(true);
}

// Reads the group from the first combo box on the desktop. The marker text makes a missing combo
// fail the comparison in the test instead of ending the run.
std::string GroupText()
{
    XComboBox* combo = FirstOf<XComboBox>(XEnvironment::GetDesktop());
    return combo != nullptr && combo->GetEdit() != nullptr ? combo->GetEdit()->GetText() : "<no combo>";
}

// Writes the group straight into the combo's edit without opening its list. The name must carry
// its leading and trailing spaces, as they are part of the group names.
void ChooseGroup(const std::string& name)
{
    FirstOf<XComboBox>(XEnvironment::GetDesktop())->GetEdit()->SetText(name);
}

// A notice is taken to be up when the active form is something other than the desktop, so this
// holds only while no other form is open.
bool NoticeShown()
{
    return XForm::GetActiveForm() != static_cast<XForm*>(XEnvironment::GetDesktop());
}

// Clicks the notice's Ok button (the one picture button of its client).
void AnswerNotice()
{
    // A failed ASSERT leaves only this helper, and the calling step would go on. When the box has
    // no client area, the search for the button starts at the box itself.
    XForm* box = XForm::GetActiveForm();
    ASSERT_NE(box, nullptr);
    XControl* client = box->GetClientArea();
    XGraphButton* ok = FirstOf<XGraphButton>(client != nullptr ? client : box);
    ASSERT_NE(ok, nullptr);
    ok->OnClick();
}

} // namespace

// A level is the group's index times ten plus the number, so the number 1 of the group with index
// 1 is 10 + 1 = 11.
TEST(LoadGame, GroupsNumbersAndLevels)
{
    struct Case {
        const char* group;
        const char* number;
        int level;
    };
    // Number 0 of the second group gives 10 + 0 = 10, and number 10 of the fifth gives 40 + 10 =
    // 50. A name without its spaces matches no group and adds nothing, so 3 stays 3.
    for (const Case& c : std::initializer_list<Case>{{" Introdution ", "1", 1},
                                                     {" Introdution ", "10", 10},
                                                     {" Novice ", "1", 11},
                                                     {" Novice ", "0", 10},
                                                     {" Advanced ", "10", 50},
                                                     {"Novice", "3", 3},
                                                     {"", "7", 7}}) {
        EXPECT_EQ(LoadGameScreen::LevelGroupIndex(c.group, c.number), c.level) << c.group << c.number;
    }
    // Valid group indexes run from 0 to 4; outside them the name is empty, on both sides of the
    // range.
    EXPECT_EQ(LoadGameScreen::LevelGroupName(0), " Introdution ");
    EXPECT_EQ(LoadGameScreen::LevelGroupName(4), " Advanced ");
    EXPECT_EQ(LoadGameScreen::LevelGroupName(5), "");
    EXPECT_EQ(LoadGameScreen::LevelGroupName(-1), "");
}

// Level 11 falls in group (11 - 1) / 10 = 1 with number (11 - 1) % 10 + 1 = 1. Levels above 50
// keep their value as the highest level, but the preselection stops at the last group and its
// number 10.
TEST(LoadGame, ThePreselectionIsTheHighestLevelAndTheFirstLevelIsAlwaysOpen)
{
    struct Case {
        int code_level;
        int highest;
        int group;
        int number;
    };
    // 0: no stored code, or one the table does not hold.
    for (const Case& c : std::initializer_list<Case>{{0, 1, 0, 1},
                                                     {1, 1, 0, 1},
                                                     {10, 10, 0, 10},
                                                     {11, 11, 1, 1},
                                                     {50, 50, 4, 10},
                                                     {51, 51, 4, 10},
                                                     {100, 100, 4, 10}}) {
        int highest = LoadGameScreen::HighestLevelOf(c.code_level);
        // Both start at a value no case expects, so the call has to write each of them.
        int group = -1;
        int number = -1;
        LoadGameScreen::PreselectionOf(highest, group, number);
        EXPECT_EQ(highest, c.highest) << c.code_level;
        EXPECT_EQ(group, c.group) << c.code_level;
        EXPECT_EQ(number, c.number) << c.code_level;
    }
}

TEST(LoadGame, OpensAtTheStoredLevelStartsItAndRefusesHigherOnes)
{
    std::string tree = qmtest::CopyTree("load_game");
    // Level 12 is number 2 of the second group, 10 + 2, which is what the screen must offer when
    // it opens.
    std::string code_of_12 = LevelCodeTable().CodeOf(12);
    std::string group_at_open;
    int number_at_open = -1;
    bool autosave_at_open = false;
    bool shown_after_refusal = false;
    bool shown_after_ok = true;
    int level_before = 0;
    std::string key_after_start;
    // Level 7 is neither the refused level 13 nor the started level 12, so the later checks can
    // tell whether the current level was touched.
    SetCurrentLevel(7);
    RunIn(tree, 90,
          {{5,
            [&] {
                // The options are stored before the switch, so the screen finds them when it is
                // built.
                OptionsStore::SetOption("Main\\Load\\Code", code_of_12);
                OptionsStore::SetOption("Main\\Load\\AutoSave", "true");
                ScreenManager::SwitchTo("LOAD GAME");
            }},
           {20,
            [&] {
                // Fifteen frames after the switch the screen is up. Values are copied into locals
                // here and compared after the run, when the controls can no longer be asked.
                group_at_open = GroupText();
                number_at_open = PushedKey(Named<XCustomListView>("MenuList"));
                XCheckBox* check = FirstOf<XCheckBox>(XEnvironment::GetDesktop());
                autosave_at_open = check != nullptr && check->IsChecked();
                // Level 13 is locked; the refusal still stores AutoSave.
                check->SetChecked(false);
                // Number 3 in the group the screen opened with is 10 + 3 = 13, one above the
                // stored level.
                Push(Named<XCustomListView>("MenuList"), 3);
                Named<XGraphButton>("OKButton")->OnClick();
                shown_after_refusal = NoticeShown();
                // Read while the notice is still up, to show that the refusal itself left the
                // level alone.
                level_before = TheLevel().current_level;
            }},
           {30, [&] { AnswerNotice(); }},
           {31,
            [&] {
                shown_after_ok = NoticeShown();
                // The highest level itself may be started.
                Push(Named<XCustomListView>("MenuList"), 2);
                // Number 2 is level 12, equal to the highest level reached; the limit includes
                // that level.
                Named<XGraphButton>("OKButton")->OnClick();
            }},
           {40, [&] { key_after_start = ScreenManager::GetCurrentKey(); }}});
    EXPECT_EQ(group_at_open, " Novice ");
    EXPECT_EQ(number_at_open, 2);
    EXPECT_TRUE(autosave_at_open);
    EXPECT_TRUE(shown_after_refusal) << "level 13 is above the highest reached level";
    EXPECT_EQ(level_before, 7) << "a refused level is not set";
    EXPECT_FALSE(shown_after_ok) << "Ok closes the notice";
    EXPECT_EQ(TheLevel().current_level, 12);
    EXPECT_NE(key_after_start, "LOAD GAME");
    EXPECT_EQ(key_after_start, "NEW GAME");
    // Name and value stand side by side in one record, so the search text ties the false to
    // AutoSave and not to some other option.
    std::string options = qmtest::ReadWholeFile(tree + "/Options/options.xml");
    EXPECT_NE(options.find("Name=\"Main\\Load\\AutoSave\" Value=\"false\""), std::string::npos) << options;
}

// With no stored code the highest level is 1, so the screen opens at the first group and number 1.
// The run tries number 2, then no number, then number 1, and only the last may start.
TEST(LoadGame, WithoutAStoredCodeOnlyTheFirstLevelIsOpen)
{
    std::string tree = qmtest::CopyTree("load_game_fresh");
    std::string group_at_open;
    int number_at_open = -1;
    bool second_refused = false;
    bool nothing_chosen_refused = false;
    // Starting from 9 means that the final level of 1 can only come from the last click on Ok.
    SetCurrentLevel(9);
    RunIn(tree, 80,
          {{5, [&] { ScreenManager::SwitchTo("LOAD GAME"); }},
           {20,
            [&] {
                group_at_open = GroupText();
                number_at_open = PushedKey(Named<XCustomListView>("MenuList"));
                // In the first group the number is the level itself, so this asks for level 2
                // while only level 1 is open.
                Push(Named<XCustomListView>("MenuList"), 2);
                Named<XGraphButton>("OKButton")->OnClick();
                second_refused = NoticeShown();
            }},
           {30, [&] { AnswerNotice(); }},
           {31,
            [&] {
                // No number pushed: level 0 names no level.
                Named<XCustomListView>("MenuList")->GetItems()->UnpushAll();
                // This click comes a frame after the first notice was answered, so the active form
                // was the desktop again and the notice seen next is a new one.
                Named<XGraphButton>("OKButton")->OnClick();
                nothing_chosen_refused = NoticeShown();
            }},
           {40, [&] { AnswerNotice(); }},
           {41, [&] {
                // The second notice was answered at frame 40; it has to be gone before this click
                // can start the level.
                Push(Named<XCustomListView>("MenuList"), 1);
                Named<XGraphButton>("OKButton")->OnClick();
            }}});
    EXPECT_EQ(group_at_open, " Introdution ");
    EXPECT_EQ(number_at_open, 1);
    EXPECT_TRUE(second_refused);
    EXPECT_TRUE(nothing_chosen_refused);
    EXPECT_EQ(TheLevel().current_level, 1);
}

namespace {

// Builds a score file in the layout of the options table, one record for each row in the order
// given. Names go in unescaped, so a caller may pass a character reference such as &#9; and must
// not pass a bare quote.
std::string ScoreFile(std::initializer_list<std::pair<const char*, int>> rows)
{
    std::string text =
        "<?xml version=\"1.0\" ?><Root>\n<Database Name=\"Options\">\n<Table Name=\"Options\" ID=\"0\">\n"
        "<Structure Name=\"OptionsStructure\">\n<Field Name=\"Name\" Type=\"xdtString\"/>\n"
        "<Field Name=\"Value\" Type=\"xdtString\"/>\n</Structure>\n";
    for (const auto& row : rows) {
        text += "<Record Name=\"" + std::string(row.first) + "\" Value=\"" + std::to_string(row.second) + "\" />\n";
    }
    return text + "</Table>\n</Database>\n</Root>\n";
}

// Walks the list with its own cursor, which is left at the end. A missing list gives no captions,
// so a comparison with expected rows fails cleanly.
std::vector<std::string> Captions(XCustomListView* list)
{
    std::vector<std::string> captions;
    if (list != nullptr && list->GetItems() != nullptr) {
        XListItems* items = list->GetItems();
        for (items->First(); !items->AtEnd(); items->Next()) {
            captions.push_back(items->Current()->GetCaption());
        }
    }
    return captions;
}

// Passing true starts from the top of the table, so this is the best record. It is formatted by
// HighScoreRow, so a test can compare it with the text of a row on the screen.
std::string FirstRecord()
{
    XRankedItem* best = HighScoreTable::NextRecord(true);
    return best == nullptr ? "<none>" : HighScoreRow(best->GetName(), best->GetScore());
}

} // namespace

// A name with a byte outside the font's range (the store reads the file
// into 8-bit text) is shown with that character replaced.
TEST(HighScores, TheTableShowsTheSevenRecordsBestFirstAndTakesNoClicks)
{
    // The scores are written out of order, so the expected order shows that the table sorts them.
    // The file must be in place before the run starts.
    std::string tree = qmtest::CopyTree("high_scores_screen");
    std::ofstream(tree + "/HighScore/high_score.xml")
        << ScoreFile({{"Cleo", 300}, {"Ann", 900}, {"Bo b", 450}, {"Zo\xC3\xAB", 100}});
    std::vector<std::string> captions;
    // Starts as true, so a step that never ran fails the check at the end.
    bool list_enabled = true;
    RunIn(tree, 40, {{5, [] { ScreenManager::SwitchTo("HIGH SCORES"); }}, {20, [&] {
                                                                               auto* list =
                                                                                   Named<XCustomListView>("MenuList");
                                                                               captions = Captions(list);
                                                                               list_enabled =
                                                                                   list != nullptr && list->IsEnabled();
                                                                           }}});
    // Four records are stored and the table shows seven rows, so the last three are an empty name
    // with a score of 0. The two bytes after Zo are one character and become one question mark.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Ann : 900", "Bo b : 450", "Cleo : 300", "Zo? : 100", " : 0", " : 0", " : 0"}));
    EXPECT_FALSE(list_enabled);
}

// Characters the fonts cannot draw are replaced, one "?" each, so every
// row is drawn and the rows keep their places: none is left out and none
// closes up on the one above.
TEST(HighScores, RowsWithCharactersTheFontCannotDrawAreShownWithThemReplaced)
{
    // The names cover characters of two, three and four bytes and two control characters written
    // as references. The first name is six bytes long but only two characters, so it must show as
    // two question marks.
    std::string tree = qmtest::CopyTree("high_scores_undrawable");
    std::string shot = qmtest::BinaryDir() + "/snapshots/screens/high_scores_undrawable.png";
    std::filesystem::create_directories(std::filesystem::path(shot).parent_path());
    std::ofstream(tree + "/HighScore/high_score.xml") << ScoreFile({{"\xE6\x97\xA5\xE6\x9C\xAC", 900},
                                                                    {"Tab&#9;Name", 800},
                                                                    {"Zo\xC3\xAB", 700},
                                                                    {"Line&#10;Feed", 600},
                                                                    {"\xF0\x9F\x98\x80 Smile", 500},
                                                                    {"Ann", 400}});
    std::vector<std::string> captions;
    std::vector<int> tops, heights;
    // The positions are read at frame 30 and the picture is taken at frame 35, with the same
    // screen still up.
    RunIn(tree, 40,
          {{5, [] { ScreenManager::SwitchTo("HIGH SCORES"); }},
           {30,
            [&] {
                auto* list = Named<XCustomListView>("MenuList");
                captions = Captions(list);
                // Without a list both vectors stay empty, and the size check after the run reports
                // it.
                if (XListItems* items = list != nullptr ? list->GetItems() : nullptr) {
                    for (items->First(); !items->AtEnd(); items->Next()) {
                        tops.push_back(items->Current()->GetTop());
                        heights.push_back(items->Current()->GetHeight());
                    }
                }
            }}},
          "35 shot " + shot + "\n");
    EXPECT_EQ(captions, (std::vector<std::string>{"?? : 900", "Tab?Name : 800", "Zo? : 700", "Line?Feed : 600",
                                                  "? Smile : 500", "Ann : 400", " : 0"}));
    // This must stop the test when rows are missing, because the loop below indexes tops[1] and
    // reads heights by the same index.
    ASSERT_EQ(tops.size(), 7u);
    for (size_t i = 0; i < tops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(heights[i], 0) << "every row is drawn";
        if (i > 0) {
            // Each distance is compared with the one between the first two rows, so no row height
            // has to be written down here.
            EXPECT_EQ(tops[i] - tops[i - 1], tops[1] - tops[0]) << "the rows are evenly spaced";
        }
    }
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// The score is set, the form opened and the name typed through scripted keys. The checks then
// cover the edit, the stored record, the screen that follows and the score that is reset.
TEST(NameForm, TypedKeysReplaceThePromptAndEnterStoresTheNameAndGoesToTheMainMenu)
{
    std::string tree = qmtest::CopyTree("name_form_keys");
    std::string score_caption;
    bool score_shown = false;
    bool edit_focused = false;
    std::string typed;
    std::string best;
    std::string key_after;
    int score_after = -1;
    // Shift+A, N, N, then Enter.
    std::string keys = "30 keydown 42\n31 keydown 30\n33 keyup 30\n34 keyup 42\n36 keydown 49\n38 keyup 49\n"
                       "40 keydown 49\n42 keyup 49\n46 keydown 28\n48 keyup 28\n";
    // The first key goes down at frame 30, after the focus was checked at 25. The text is read at
    // 44, between the release of the last letter at 42 and Enter at 46, because Enter leaves the
    // form.
    RunIn(tree, 70,
          {{5,
            [] {
                // Set before the switch, so the form has the score when it opens and can show it
                // in its label.
                SetCurrentScore(640);
                ScreenManager::SwitchTo("NAME FORM");
            }},
           {25,
            [&] {
                auto* label = Named<XLabel>("WarningLabel");
                score_caption = label != nullptr ? label->GetCaption() : "<no label>";
                score_shown = label != nullptr && label->IsVisible();
                edit_focused = XControl::GetKeyboardControl() == Named<XControl>("RegisterEdit");
            }},
           {44, [&] { typed = Named<XEdit>("RegisterEdit")->GetText(); }},
           {60,
            [&] {
                // Enter was pressed at 46, which leaves fourteen frames for the name to be stored
                // and the next screen to open.
                best = FirstRecord();
                key_after = ScreenManager::GetCurrentKey();
                score_after = GetCurrentScore();
            }}},
          keys);
    EXPECT_EQ(score_caption, "640");
    EXPECT_TRUE(score_shown);
    EXPECT_TRUE(edit_focused) << "the name edit takes the keys without a click";
    // The exact match also shows that the prompt text is gone: the first key replaced it, and
    // Shift affected only the first letter.
    EXPECT_EQ(typed, "Ann");
    EXPECT_EQ(best, "Ann : 640");
    EXPECT_EQ(key_after, "MAIN");
    EXPECT_EQ(score_after, 0);
    // The record must be in the file as well, not just in the table in memory.
    EXPECT_NE(qmtest::ReadWholeFile(tree + "/HighScore/high_score.xml").find("Name=\"Ann\" Value=\"640\""),
              std::string::npos);
}

// Three visits to the form in one run: Ok with a typed name, Ok with the prompt untouched, and
// Cancel. Each one sets its own score first, so the results can be told apart.
TEST(NameForm, OkStoresTheCleanedNameAndShowsTheTableCancelStoresNothing)
{
    std::string tree = qmtest::CopyTree("name_form_buttons");
    std::string key_after_ok;
    std::vector<std::string> table;
    int score_after_ok = -1;
    std::string best_after_prompt;
    std::string key_after_cancel;
    int score_after_cancel = -1;
    std::string best_after_cancel;
    RunIn(tree, 80,
          {{5,
            [] {
                SetCurrentScore(300);
                ScreenManager::SwitchTo("NAME FORM");
            }},
           {15,
            [] {
                // The dot and the dash are dropped and the apostrophe stays, so the stored name is
                // abc' and its row reads abc' : 300.
                Named<XEdit>("RegisterEdit")->SetText("a.b-c'");
                Named<XGraphButton>("OKButton")->OnClick();
            }},
           {25,
            [&] {
                key_after_ok = ScreenManager::GetCurrentKey();
                table = Captions(Named<XCustomListView>("MenuList"));
                score_after_ok = GetCurrentScore();
                // The score was read on the line above, before it is set anew. 900 beats the
                // stored 300, so the record of the untouched prompt must come out on top.
                SetCurrentScore(900);
                ScreenManager::SwitchTo("NAME FORM");
            }},
           // The prompt left as it is stores its text without the brackets.
           {35, [] { Named<XGraphButton>("OKButton")->OnClick(); }},
           {45,
            [&] {
                best_after_prompt = FirstRecord();
                // 50 is below both stored scores, so the best record could not show whether Zed
                // was stored; the search for Zed in the file after the run does that.
                SetCurrentScore(50);
                ScreenManager::SwitchTo("NAME FORM");
            }},
           {55,
            [] {
                Named<XEdit>("RegisterEdit")->SetText("Zed");
                Named<XGraphButton>("CancelButton")->OnClick();
            }},
           {65, [&] {
                key_after_cancel = ScreenManager::GetCurrentKey();
                score_after_cancel = GetCurrentScore();
                best_after_cancel = FirstRecord();
            }}});
    EXPECT_EQ(key_after_ok, "HIGH SCORES");
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0], "abc' : 300");
    EXPECT_EQ(score_after_ok, 0);
    EXPECT_EQ(best_after_prompt, "Enter name : 900");
    EXPECT_EQ(key_after_cancel, "MAIN");
    // Cancel leaves the score as it was, while Ok sets it to 0.
    EXPECT_EQ(score_after_cancel, 50);
    EXPECT_EQ(best_after_cancel, "Enter name : 900");
    EXPECT_EQ(qmtest::ReadWholeFile(tree + "/HighScore/high_score.xml").find("Zed"), std::string::npos);
}

namespace {

// A copy of the built tree at the resolution ("800 X 600", "1024 X 768").
std::string TreeAt(const std::string& tag, const std::string& resolution)
{
    // Rewrites the first value that reads 800 X 600. If the text is not there, the file is written
    // back unchanged, and for the 800 size the replacement equals the original.
    std::string tree = qmtest::CopyTree(tag);
    std::string path = tree + "/Options/options.xml";
    std::string text = qmtest::ReadWholeFile(path);
    std::string from = "Value=\"800 X 600\"";
    if (auto at = text.find(from); at != std::string::npos) {
        text.replace(at, from.size(), "Value=\"" + resolution + "\"");
    }
    // The stream closes with this statement, so the tree is ready to run when the function
    // returns.
    std::ofstream(path) << text;
    return tree;
}

} // namespace

// Pictures for a person to judge: the name entry with a typed name, the
// high scores and the chooser's notice, at both display sizes.
TEST(ChooserScreenPictures, Snapshots)
{
    std::string dir = qmtest::BinaryDir() + "/snapshots/screens";
    std::filesystem::create_directories(dir);
    for (const char* resolution : {"800 X 600", "1024 X 768"}) {
        // The first character is enough to tell the two sizes apart, and the short form goes into
        // file names, where the spaces of the resolution would be awkward.
        std::string size = resolution[0] == '8' ? "800" : "1024";
        std::string tree = TreeAt("chooser_shots_" + size, resolution);
        std::ofstream(tree + "/HighScore/high_score.xml") << ScoreFile({{"Ann", 900}, {"Bob", 450}});
        std::string script =
            "120 keydown 42\n121 keydown 20\n123 keyup 20\n124 keyup 42\n126 keydown 18\n128 keyup 18\n"
            "130 keydown 19\n132 keyup 19\n134 keydown 19\n136 keyup 19\n140 shot " +
            dir + "/name_form_" + size + ".png\n" + "300 shot " + dir + "/high_scores_" + size + ".png\n" +
            "460 shot " + dir + "/load_game_denied_" + size + ".png\n";
        // Each picture is taken before the next switch: the name form at 140 before 150, the
        // scores at 300 before 310, and the chooser at 460, ten frames after its click and before
        // the run ends at 470.
        RunIn(tree, 470,
              {{5,
                [] {
                    SetCurrentScore(1250);
                    ScreenManager::SwitchTo("NAME FORM");
                }},
               {150, [] { ScreenManager::SwitchTo("HIGH SCORES"); }},
               {310, [] { ScreenManager::SwitchTo("LOAD GAME"); }},
               {450,
                [] {
                    // The copied tree has no stored level code, so only level 1 is open; Ok with
                    // another group chosen is refused and brings up the notice for the picture.
                    ChooseGroup(" Expert ");
                    Named<XGraphButton>("OKButton")->OnClick();
                }}},
              script);
        // Only the presence of the pictures is checked here.
        for (const char* shot : {"name_form_", "high_scores_", "load_game_denied_"}) {
            EXPECT_TRUE(std::filesystem::exists(dir + "/" + shot + size + ".png")) << shot << size;
        }
    }
}
