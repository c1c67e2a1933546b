// The level editor in the real program, headless, on a copy of the built
// tree: its controls, the palettes, Create, Save and Load, and the names
// it refuses.

#include "controls/ConfirmationDialog.h"
#include "controls/XEdit.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XPanel.h"
#include "controls/XToolBar.h"
#include "game/GameBoard.h"
#include "game/GameCell.h"
#include "game/GameRules.h"
#include "game/LevelFile.h"
#include "platform/PlayerNotices.h"
#include "platform/XCanvas.h"
#include "platform/XCaption.h"
#include "screens/EditorScreen.h"
#include "screens/ScreenManager.h"
#include "ScreenRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Null when no editor is on the screen. Steps ask again each time, because leaving the screen
// destroys the editor and a pointer kept from an earlier step would dangle.
EditorScreen* Editor()
{
    return EditorScreen::GetShown();
}

// Presses the palette item of the key and fires the bar's click, as a
// press on the item does.
void ClickPalette(XToolBar* bar, int key)
{
    // A failed ASSERT returns from this helper only; the calling step goes on, though the test is
    // already marked as failed.
    ASSERT_NE(bar, nullptr);
    XListItem* item = bar->GetItems()->Find(key);
    ASSERT_NE(item, nullptr) << "no item " << key;
    // The click carries no key, so the item has to be pushed before OnClick for the bar to know
    // which one was chosen.
    item->SetPushed(true);
    bar->OnClick();
}

// The cell exists only after Create or Load and only inside the level's size, so a null here means
// that the step clicked too early or off the board.
void ClickCell(int x, int y)
{
    GameCell* cell = GetCellAt(x, y);
    ASSERT_NE(cell, nullptr) << "no cell at " << x << "," << y;
    cell->OnClick();
}

// The shown editor's Load of the level of that name.
void LoadLevelNamed(const std::string& name)
{
    EditorScreen* e = Editor();
    ASSERT_NE(e, nullptr);
    e->level_name_edit->SetText(name);
    // This only starts the load, which runs on over the following frames. A caller has to wait
    // until IsLoading is false before it relies on the board or the edits.
    EditorLoadLevel(e);
}

// Binary mode writes the text byte for byte, and the stream is closed when the statement ends, so
// the file can be read at once.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The path follows the copied tree, so levels written by a test never land in the built one.
std::string LevelFile(const std::string& tree, const std::string& name)
{
    return tree + "/Levels/" + name + ".xml";
}

} // namespace

// Checks the editor's plain rules without running the program.
TEST(EditorRules, GravitationWordsAreExactAndTheOffsetFollowsTheWidth)
{
    // A word must match exactly, including case and spaces; anything else gives -1. The word none
    // has a code of its own, 4, so it differs from an unknown word.
    const struct {
        const char* word;
        int32_t code;
    } cases[] = {{"up", 2},    {"down", 3},   {"left", 0}, {"right", 1}, {"none", 4},
                 {"Down", -1}, {"down ", -1}, {"", -1},    {"stop", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(EditorGravitationCode(c.word), c.code) << '"' << c.word << '"';
    }
    // At 1024 the lower part of the editor moves down by 100 and the board grows by the same
    // amount, which the screen tests below check on the controls.
    EXPECT_EQ(EditorYOffset(800), 0);
    EXPECT_EQ(EditorYOffset(1024), 100);
    // Tool 4 has several variants, so its name carries the number. Tool 5 has a single one, and
    // its name goes without.
    EXPECT_EQ(EditorToolName(4, 2), "Sphere 2");
    EXPECT_EQ(EditorToolName(5, 1), "Bubble");
}

// Walks the freshly built screen at the smaller size. The expected positions are literal pixels,
// so a change to the layout has to be carried over here.
TEST(EditorScreen, BuildsItsControlsAndPalettesAt800)
{
    std::string tree = qmtest::CopyTree("editor_build");
    // The checks live in a step, and a step that never ran would pass silently; the flag catches
    // that after the run.
    bool built = false;
    // The switch is asked for at frame 10 and the checks wait until 12, so that the new screen has
    // been built.
    qmtest::ScreenRun run(
        40, {
                {10, [] { ScreenManager::SwitchTo("EDITOR"); }},
                {12,
                 [&] {
                     EditorScreen* e = Editor();
                     ASSERT_NE(e, nullptr);
                     built = true;
                     EXPECT_EQ(ScreenManager::GetCurrentKey(), "EDITOR");
                     EXPECT_EQ(e->y_offset, 0);
                     ASSERT_NE(e->level_name_edit, nullptr);
                     EXPECT_EQ(e->level_name_edit->GetTextOrEmpty(), "Test");
                     EXPECT_EQ(e->time_edit->GetTextOrEmpty(), "180");
                     EXPECT_EQ(e->gravitation_edit->GetTextOrEmpty(), "down");
                     EXPECT_EQ(e->size_y_edit->GetTop(), 575);
                     // Create takes the row below Save and Load down to the edge.
                     EXPECT_EQ(e->create_button->GetTop(), 575);
                     // 575 + 25 = 600, so the button ends exactly at the lower edge of the screen.
                     EXPECT_EQ(e->create_button->GetHeight(), 25);
                     ASSERT_NE(e->board, nullptr);
                     EXPECT_EQ(e->board->GetTop(), 135);
                     // 135 + 385 = 520, so the board ends above the rows of edits and buttons.
                     EXPECT_EQ(e->board->GetHeight(), 385);
                     // Every control lies on the screen, below the title bar.
                     XControl* placed[] = {e->level_name_edit, e->time_edit,    e->gravitation_edit, e->checksum_edit,
                                           e->size_x_edit,     e->size_y_edit,  e->save_button,      e->load_button,
                                           e->create_button,   e->board,        e->block_panel,      e->stone_panel,
                                           e->collector_panel, e->sphere_panel, e->bubble_panel,     e->fire_panel,
                                           e->diamond_panel,   e->source_panel, e->destination_panel};
                     // Null is tested first because the bounds below use the control. The top
                     // limit is 25 and not 0, which keeps the controls clear of the title bar.
                     for (XControl* c : placed) {
                         ASSERT_NE(c, nullptr);
                         EXPECT_GE(c->GetTop(), 25) << c->GetName();
                         EXPECT_GE(c->GetLeft(), 0) << c->GetName();
                         EXPECT_LE(c->GetLeft() + c->GetWidth(), 800) << c->GetName();
                         EXPECT_LE(c->GetTop() + c->GetHeight(), 600) << c->GetName();
                     }
                     // The bars sit inside panels, so their absolute left edge is what can be
                     // compared with the screen width. The loop above checks the panels but not
                     // the bars in them.
                     for (XToolBar* bar : {e->diamond_bar, e->source_bar, e->destination_bar})
                         EXPECT_LE(bar->GetAbsLeft() + bar->GetWidth(), 800) << "every item shows";
                     // The expected number of items in each palette; a palette whose pictures were
                     // not found would come out short.
                     const struct {
                         const char* name;
                         XToolBar* bar;
                         int count;
                     } bars[] = {{"block", e->block_bar, 15},           {"stone", e->stone_bar, 3},
                                 {"collector", e->collector_bar, 4},    {"sphere", e->sphere_bar, 6},
                                 {"bubble", e->bubble_bar, 1},          {"fire", e->fire_bar, 1},
                                 {"diamond", e->diamond_bar, 4},        {"source", e->source_bar, 3},
                                 {"destination", e->destination_bar, 3}};
                     for (const auto& b : bars) {
                         ASSERT_NE(b.bar, nullptr) << b.name;
                         int count = 0;
                         XListItems* items = b.bar->GetItems();
                         // The items are counted by walking the list's own cursor, which is left
                         // at the end.
                         for (items->First(); !items->AtEnd(); items->Next()) {
                             ++count;
                         }
                         EXPECT_EQ(count, b.count) << b.name;
                     }
                     // Key 0 is a real block, so code that handles the block palette cannot use 0
                     // to mean that nothing is chosen.
                     EXPECT_NE(e->block_bar->GetItems()->Find(0), nullptr) << "block 0 comes from folder 15";
                     // The caption label may be missing or hidden, either is accepted, but the
                     // cancel button has to exist.
                     EXPECT_FALSE(e->CaptionLabel != nullptr && e->CaptionLabel->IsVisible());
                     EXPECT_NE(e->CancelButton, nullptr);
                 }},
            });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    EXPECT_TRUE(built);
    // The run has ended here, so no pointer to the editor may be used after it.
    EXPECT_EQ(Editor(), nullptr) << "the screen is gone after the run";
}

// The same screen at the larger size. Only the lower edits, the buttons and the board follow the
// offset; the palettes keep their places.
TEST(EditorScreen, At1024TheEditsAndButtonsSitLowerAndTheBoardIsTaller)
{
    std::string tree = qmtest::CopyTree("editor_1024");
    std::string options = tree + "/Options/options.xml";
    std::string text = qmtest::ReadWholeFile(options);
    // The key ends with the opening quote of the value, so the value starts right after it and
    // runs to the next quote. That way the replacement works whatever resolution the file holds.
    std::string key = "Name=\"Main\\Options\\Display\\Resolution\" Value=\"";
    std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    std::size_t end = text.find('"', at + key.size());
    text.replace(at + key.size(), end - at - key.size(), "1024 X 768");
    // Written before the run, because the screen size is settled from the options when the program
    // starts.
    WriteText(options, text);
    bool seen = false;
    qmtest::ScreenRun run(30, {
                                  {10, [] { ScreenManager::SwitchTo("EDITOR"); }},
                                  {12,
                                   [&] {
                                       EditorScreen* e = Editor();
                                       ASSERT_NE(e, nullptr);
                                       seen = true;
                                       EXPECT_EQ(e->y_offset, 100);
                                       EXPECT_EQ(e->level_name_edit->GetTop(), 625);
                                       EXPECT_EQ(e->size_x_edit->GetTop(), 675);
                                       EXPECT_EQ(e->save_button->GetTop(), 625);
                                       // The button does not simply move by the offset: 575 + 100
                                       // would be 675. At 1024 it sits 5 lower and is 5 taller
                                       // than that, since there is room below it.
                                       EXPECT_EQ(e->create_button->GetTop(), 680);
                                       EXPECT_EQ(e->create_button->GetHeight(), 30);
                                       // 385 + 100 = 485: the board takes up the whole offset.
                                       EXPECT_EQ(e->board->GetHeight(), 485);
                                       EXPECT_EQ(e->diamond_panel->GetTop(), 215) << "the palettes do not move";
                                       EXPECT_EQ(e->diamond_panel->GetLeft(), 625);
                                       EXPECT_EQ(e->diamond_panel->GetWidth(), 212);
                                       EXPECT_EQ(e->source_panel->GetWidth(), 312);
                                   }},
                              });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    EXPECT_TRUE(seen);
}

// Draws a small level, saves it, leaves the editor, comes back and loads it. The saved file is
// read apart from the editor, so a fault in Save and a fault in Load show up separately.
TEST(EditorScreen, CreatePlaceSaveAndLoadBack)
{
    std::string tree = qmtest::CopyTree("editor_round_trip");
    std::string file = LevelFile(tree, "t_editor");
    LevelData saved;
    std::string error;
    bool saved_ok = false;
    // The value -1 stays when no cell is found after the load, and the comparison at the end then
    // fails.
    int kind_after_load = -1;
    int param_after_load = -1;
    bool loading_refuses_save = false;
    qmtest::ScreenRun run(
        260, {
                 {10, [] { ScreenManager::SwitchTo("EDITOR"); }},
                 {12,
                  [&] {
                      EditorScreen* e = Editor();
                      ASSERT_NE(e, nullptr);
                      EXPECT_EQ(GetCellAt(0, 0), nullptr) << "the board starts without cells";
                      EXPECT_FALSE(e->grid_panel->IsVisible()) << "no grid before the level has a size";
                      // Uses the default fields, which give a board of 10 by 10: cell (9,9) exists
                      // and (10,0) does not.
                      EditorCreateLevel(e);
                      ASSERT_NE(GetCellAt(9, 9), nullptr);
                      EXPECT_TRUE(e->grid_panel->IsVisible());
                      // Ten squares of 41 pixels and one more pixel for the closing line make 411.
                      EXPECT_EQ(e->grid_panel->GetWidth(), 10 * 41 + 1);
                      EXPECT_EQ(GetCellAt(10, 0), nullptr);
                      ClickCell(1, 1);
                      EXPECT_EQ(GetCellAt(1, 1)->GetKind(), Fly) << "before any palette click a cell becomes empty";
                      // Item 2 of the sphere palette, placed at (3,4); the file and the reloaded
                      // board are both checked for this sphere.
                      ClickPalette(e->sphere_bar, 2);
                      ClickCell(3, 4);
                      ClickPalette(e->block_bar, 0);
                      // Picking an item sets two things, the tool for the kind and the variant for
                      // the item's key. Here they are 1 for blocks and 0 for the first block.
                      EXPECT_EQ(TheLevel().editor_tool, 1);
                      EXPECT_EQ(TheLevel().editor_variant, 0) << "the first block item is block 0";
                      ClickCell(0, 0);
                      EXPECT_FALSE(e->sphere_bar->GetItems()->Find(2)->IsPushed())
                          << "only the palette last picked keeps its item";
                      // The source is looked for again after the load; the destination goes into
                      // the file as one more kind.
                      ClickPalette(e->source_bar, 1);
                      ClickCell(5, 5);
                      ClickPalette(e->destination_bar, 1);
                      ClickCell(6, 6);
                      e->level_name_edit->SetText("t_editor");
                      e->gravitation_edit->SetText("none");
                      // The copied tree has no level of this name, so Save writes at once and the
                      // file can be read on the next line.
                      EditorSaveLevel(e);
                      saved_ok = ReadLevelData(file, saved, error);
                  }},
                 {14, [] { ScreenManager::SwitchTo("MAIN"); }},
                 {16, [] { ScreenManager::SwitchTo("EDITOR"); }},
                 {18,
                  [&] {
                      // A new editor object after the trip to MAIN, so the pointer from the first
                      // visit must not be reused.
                      EditorScreen* e = Editor();
                      ASSERT_NE(e, nullptr);
                      EXPECT_EQ(GetCellAt(3, 4), nullptr) << "a new visit starts with an empty board";
                      e->level_name_edit->SetText("t_editor");
                      EditorLoadLevel(e);
                      // Load has only begun when the call returns. The Save that follows must be
                      // turned away and must not end the load, which is why IsLoading is read
                      // again after it.
                      EXPECT_TRUE(e->IsLoading());
                      EditorSaveLevel(e);
                      loading_refuses_save = e->IsLoading();
                  }},
                 {250,
                  [&] {
                      EditorScreen* e = Editor();
                      ASSERT_NE(e, nullptr);
                      // The load began at frame 18, so 250 leaves more than twice the time that
                      // 100 rows need.
                      EXPECT_FALSE(e->IsLoading()) << "100 rows load in about 100 ticks";
                      EXPECT_EQ(TheLevel().current_board, e->board);
                      EXPECT_EQ(GetBoardMode(), kBoardModeEditorLoad) << "play input stays off in the editor";
                      if (GameCell* cell = GetCellAt(3, 4)) {
                          kind_after_load = cell->GetKind();
                          param_after_load = cell->GetParam();
                      }
                      if (GameCell* cell = GetCellAt(5, 5)) {
                          EXPECT_EQ(cell->GetKind(), TeleportSource);
                      }
                      if (GameCell* cell = GetCellAt(0, 0)) {
                          EXPECT_EQ(cell->GetKind(), Block);
                      }
                  }},
             });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    // The whole-level reader also refuses a check value that does not
    // match, as the play screen does.
    ASSERT_TRUE(saved_ok) << error;
    // The time of 180 is the default of the edit, and gravitation 4 is the code for the word none
    // that was typed before the save.
    EXPECT_EQ(saved.size_x, 10);
    EXPECT_EQ(saved.size_y, 10);
    EXPECT_EQ(saved.time, 180);
    EXPECT_EQ(saved.gravitation, 4);
    // 10 by 10 squares give 100 rows, so untouched squares are written as well.
    EXPECT_EQ(saved.rows.size(), 100u);
    bool sphere = false;
    // The rows are searched, so the test does not depend on their order. The type 4 is the tool
    // number of a sphere and the id 2 is its colour.
    for (const LevelRow& row : saved.rows) {
        sphere = sphere || (row.x == 3 && row.y == 4 && row.type_id == 4 && row.id == 2);
    }
    EXPECT_TRUE(sphere) << "the sphere of colour 2 at (3,4)";
    EXPECT_TRUE(loading_refuses_save) << "Save waits for the load";
    EXPECT_EQ(kind_after_load, Sphere);
    EXPECT_EQ(param_after_load, 2);
}

// The edits show the loaded level's time, gravitation, check value and
// size, so Save right after Load writes the file as it was.
TEST(EditorScreen, LoadThenSaveWritesTheLevelAsItWas)
{
    // Both levels are handled in one run, one after the other, in the same editor.
    std::string tree = qmtest::CopyTree("editor_load_save");
    const char* const names[] = {"level_1", "level_10"};
    // Read before the run, so it holds the files as they were before the editor touched anything.
    std::string before[2];
    for (int i = 0; i < 2; ++i)
        before[i] = qmtest::ReadWholeFile(LevelFile(tree, names[i]));
    std::string shown_time[2];
    qmtest::FrameSteps steps = {{10, [] { ScreenManager::SwitchTo("EDITOR"); }}};
    for (int i = 0; i < 2; ++i) {
        // The load goes square by square: room for level 10 to finish.
        int start = 12 + 150 * i;
        // The index is captured by copy, because the steps run long after this loop has ended.
        // Level_1 loads at frame 12 and level_10 at 162.
        steps.emplace(start, [&, i] {
            EditorScreen* e = Editor();
            ASSERT_NE(e, nullptr);
            e->level_name_edit->SetText(names[i]);
            EditorLoadLevel(e);
        });
        // 140 frames after its load begins, so at 152 and 302; the second load starts only after
        // the first level was dealt with, and the run of 330 frames covers both.
        steps.emplace(start + 140, [&, i] {
            EditorScreen* e = Editor();
            ASSERT_NE(e, nullptr);
            EXPECT_FALSE(e->IsLoading()) << names[i];
            shown_time[i] = e->time_edit->GetTextOrEmpty();
            EditorSaveLevel(e);
        });
    }
    qmtest::ScreenRun run(330, steps);
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    // The edit shows the Time the file holds.
    for (int i = 0; i < 2; ++i) {
        // The search text is 6 characters long, so the value starts at at + 6 and ends before the
        // next quote: Time="27" gives 27.
        size_t at = before[i].find("Time=\"");
        ASSERT_NE(at, std::string::npos) << names[i];
        EXPECT_EQ(shown_time[i], before[i].substr(at + 6, before[i].find('"', at + 6) - at - 6)) << names[i];
    }
    // The files are compared byte for byte, so a change in spacing or in the order of rows would
    // fail too.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(qmtest::ReadWholeFile(LevelFile(tree, names[i])), before[i]) << names[i];
}

// A time the level reader would refuse is refused with a word after a
// Load, and the file stays as it was; a time it takes is saved.
TEST(EditorScreen, SaveRefusesATimeTheReaderRefuses)
{
    std::string tree = qmtest::CopyTree("editor_time");
    const std::string before = qmtest::ReadWholeFile(LevelFile(tree, "level_10"));
    // Zero and 100000 lie just outside the range on either side. The others are an empty field, a
    // negative number, a number with a letter behind it and one too large for a 32-bit integer.
    const char* const refused[] = {"0", "", "-5", "100000", "12x", "99999999999"};
    std::vector<std::string> statuses;
    qmtest::FrameSteps steps = {
        {10, [] { ScreenManager::SwitchTo("EDITOR"); }},
        {12, [] { LoadLevelNamed("level_10"); }},
        {150,
         [&] {
             EditorScreen* e = Editor();
             ASSERT_NE(e, nullptr);
             ASSERT_FALSE(e->IsLoading());
             for (const char* text : refused) {
                 e->time_edit->SetText(text);
                 EditorSaveLevel(e);
                 // One status is kept for each refused text, in the same order, so they can be
                 // matched up after the run.
                 statuses.push_back(e->status_label != nullptr ? e->status_label->GetCaption() : "");
             }
             // Compared after all the refused saves and before the valid one, which is going to
             // change the file.
             EXPECT_EQ(qmtest::ReadWholeFile(LevelFile(tree, "level_10")), before);
             // The largest time allowed, with spaces around it that must be ignored.
             e->time_edit->SetText(" 99999 ");
             EditorSaveLevel(e);
             ASSERT_NE(e->replace_box, nullptr) << "a Save over level_10 asks first";
             // The question alone must not write; the file changes only after the answer.
             EXPECT_EQ(qmtest::ReadWholeFile(LevelFile(tree, "level_10")), before);
             // Answers yes by calling the handler directly, with no click on the box.
             ConfirmationDialog::OnYesOk(e->replace_box);
         }},
    };
    qmtest::ScreenRun run(160, steps);
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(statuses.size(), std::size(refused));
    for (size_t i = 0; i < statuses.size(); ++i)
        EXPECT_EQ(statuses[i], "Time: 1 to 99999 seconds") << "\"" << refused[i] << "\"";
    // The stored value has lost the spaces that were typed around it.
    EXPECT_NE(qmtest::ReadWholeFile(LevelFile(tree, "level_10")).find("Time=\"99999\""), std::string::npos);
}

// Save writes only a level the board shows whole: after play the level
// size of the last level is still set while the editor's board is empty,
// and a fresh editor has no level at all; neither Save touches a file.
TEST(EditorScreen, SaveRefusesALevelItsBoardDoesNotShow)
{
    // One tree serves both cases, so the checks on the two files come after both runs.
    std::string tree = qmtest::CopyTree("editor_save_unshown");
    std::string before = qmtest::ReadWholeFile(LevelFile(tree, "level_1"));
    struct Case {
        const char* name;
        bool play_first;
        const char* level;
    };
    const Case cases[] = {
        {"after play", true, "level_1"},
        {"a fresh editor", false, "t_fresh"},
    };
    for (const Case& c : cases) {
        std::string status;
        std::string notice;
        // After play the editor is opened at 380 and used at 382; a fresh editor is opened at 10
        // and used at 12. Both get two frames to be built.
        int edit_at = c.play_first ? 382 : 12;
        qmtest::FrameSteps steps = {
            {10, [&] { ScreenManager::SwitchTo(c.play_first ? "NEW GAME" : "EDITOR"); }},
            {edit_at,
             [&] {
                 EditorScreen* e = Editor();
                 ASSERT_NE(e, nullptr) << c.name;
                 e->level_name_edit->SetText(c.level);
                 // Earlier notices are dropped, so whatever TakeNotice returns below comes from
                 // this Save.
                 ClearNotices();
                 EditorSaveLevel(e);
                 status = e->status_label != nullptr ? e->status_label->GetCaption() : "";
                 notice = TakeNotice();
             }},
        };
        // Only the play case needs the second switch. The long stretch from 10 to 380 lets the
        // level get going, so that its size is set when the editor opens.
        if (c.play_first)
            steps.emplace(380, [] { ScreenManager::SwitchTo("EDITOR"); });
        qmtest::ScreenRun run(edit_at + 10, steps);
        EXPECT_EQ(qmtest::RunInTree(tree, run), 0) << c.name;
        // The refusal shows on the status line only; the notice has to stay empty.
        EXPECT_EQ(status, "Create or Load a level first") << c.name;
        EXPECT_EQ(notice, "") << c.name;
    }
    EXPECT_EQ(qmtest::ReadWholeFile(LevelFile(tree, "level_1")), before) << "the level played is as it was";
    EXPECT_FALSE(std::filesystem::exists(LevelFile(tree, "t_fresh")));
}

// A level that cannot be written is told to the player on the screen,
// and nothing takes its place.
TEST(EditorScreen, ASaveThatFailsIsToldToThePlayer)
{
    // The failure is forced with a directory that has the name of the level file. No rights are
    // involved, so it fails for any user who runs the test.
    std::string tree = qmtest::CopyTree("editor_save_fails");
    std::filesystem::create_directory(LevelFile(tree, "t_blocked"));
    std::string notice;
    std::string said;
    std::string status;
    qmtest::ScreenRun run(20, {
                                  {10, [] { ScreenManager::SwitchTo("EDITOR"); }},
                                  {12,
                                   [&] {
                                       EditorScreen* e = Editor();
                                       ASSERT_NE(e, nullptr);
                                       // Without a created level, Save would stop earlier and ask
                                       // for one, and the write would not be tried.
                                       EditorCreateLevel(e);
                                       e->level_name_edit->SetText("t_blocked");
                                       ClearNotices();
                                       // The capture surrounds Save alone, so the text compared
                                       // below holds nothing that was printed before it.
                                       qmtest::StderrCapture captured;
                                       EditorSaveLevel(e);
                                       said = captured.Take();
                                       notice = TakeNotice();
                                       status = e->status_label != nullptr ? e->status_label->GetCaption() : "";
                                   }},
                              });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    // The same failure is told in three ways: a short notice for the player, a full sentence with
    // the path on stderr, and the reason on the status line.
    EXPECT_EQ(notice, "LEVEL NOT SAVED");
    // One sentence, naming the level and its file once.
    const std::string file = LevelFile(tree, "t_blocked");
    EXPECT_EQ(said, "quellmark: the level t_blocked could not be saved to " + file + ": it is not a regular file\n");
    EXPECT_EQ(status, "Not saved: it is not a regular file");
    // The directory still being there shows that Save did not replace it with a file.
    EXPECT_TRUE(std::filesystem::is_directory(LevelFile(tree, "t_blocked")));
}

// Goes through the refusals in one step and compares the list of files before and after, so a
// stray file anywhere in the tree is noticed.
TEST(EditorScreen, RefusesUnplainNamesOversizedBoardsAndMissingLevels)
{
    std::string tree = qmtest::CopyTree("editor_refusals");
    // The order in which a directory is walked is not fixed, so the paths are sorted before two
    // lists can be compared. Only names are collected, not contents.
    auto files_now = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
            names.push_back(entry.path().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<std::string> before;
    std::vector<std::string> after;
    qmtest::ScreenRun run(40, {
                                  {10, [] { ScreenManager::SwitchTo("EDITOR"); }},
                                  {12,
                                   [&] {
                                       EditorScreen* e = Editor();
                                       ASSERT_NE(e, nullptr);
                                       // A valid board has to exist first, so that Save is refused
                                       // for the name and not for a missing level.
                                       EditorCreateLevel(e);
                                       // Taken inside the run, so files that the program makes at
                                       // its start are already in the list.
                                       before = files_now();
                                       struct Refused {
                                           std::string name;
                                           const char* status;
                                       };
                                       const std::string plain = "Use only letters, digits, _ and -";
                                       const std::string longer = "At most 32 characters in a name";
                                       // Path separators of both kinds, an absolute path, an empty
                                       // name, a space and a dot all get the same answer. The long
                                       // names get another one: 33 letters is one more than
                                       // allowed.
                                       const Refused refused[] = {
                                           {"../evil", plain.c_str()},
                                           {"..\\evil", plain.c_str()},
                                           {"a/b", plain.c_str()},
                                           {"/tmp/evil", plain.c_str()},
                                           {"", plain.c_str()},
                                           {"a b", plain.c_str()},
                                           {"a.b", plain.c_str()},
                                           // Typed whole, never cut to a name that may be another level's.
                                           {std::string(33, 'a'), longer.c_str()},
                                           {"level_1" + std::string(40, 'x'), longer.c_str()},
                                       };
                                       for (const Refused& r : refused) {
                                           SCOPED_TRACE(r.name);
                                           e->level_name_edit->SetText(r.name);
                                           // The field must hold the whole text. If it were cut, a
                                           // long name could pass as a shorter one that belongs to
                                           // another level.
                                           EXPECT_EQ(e->level_name_edit->GetTextOrEmpty(), r.name);
                                           EditorSaveLevel(e);
                                           EXPECT_EQ(e->status_label->GetCaption(), r.status);
                                           // Load has to apply the same rule as Save and give the
                                           // same words, and it must not start.
                                           EditorLoadLevel(e);
                                           EXPECT_EQ(e->status_label->GetCaption(), r.status);
                                           EXPECT_FALSE(e->IsLoading());
                                       }
                                       EXPECT_NE(GetCellAt(9, 9), nullptr) << "a refused load keeps the board";
                                       // A plain name that passes the name check, so this load can
                                       // only fail because the file is missing.
                                       e->level_name_edit->SetText("no_such_level");
                                       EditorLoadLevel(e);
                                       EXPECT_FALSE(e->IsLoading());
                                       EXPECT_NE(GetCellAt(9, 9), nullptr) << "a missing level keeps the board";
                                       // Too large, zero, negative and not a number: after each
                                       // the width is still 10, the size from the first Create.
                                       for (const char* size : {"26", "0", "-3", "x"}) {
                                           e->size_x_edit->SetText(size);
                                           EditorCreateLevel(e);
                                           EXPECT_EQ(GetLevelSizeX(), 10) << size;
                                       }
                                       // Valid indexes are now 0 to 4. The square (7,7) was on the
                                       // earlier board of 10 by 10 and must be gone.
                                       e->size_x_edit->SetText("5");
                                       e->size_y_edit->SetText("5");
                                       EditorCreateLevel(e);
                                       EXPECT_EQ(GetCellAt(7, 7), nullptr)
                                           << "a smaller board leaves no cells beyond it";
                                       EXPECT_NE(GetCellAt(4, 4), nullptr);
                                       after = files_now();
                                   }},
                              });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before) << "a refused name writes nothing anywhere";
    // The absolute name points outside the copied tree, where the comparison of file lists could
    // not see it.
    EXPECT_FALSE(std::filesystem::exists("/tmp/evil.xml"));
}

// The cells of the editor are of the same class as those of play, so the board mode has to keep
// play input away from them after a round was on.
TEST(EditorScreen, AfterPlayTheEditorsCellsTakeNoPlayInput)
{
    std::string tree = qmtest::CopyTree("editor_after_play");
    bool played = false;
    bool checked = false;
    qmtest::ScreenRun run(420, {
                                   {10, [] { ScreenManager::SwitchTo("NEW GAME"); }},
                                   {380,
                                    [&] {
                                        // Records that a board was really published before the
                                        // switch. Without it, the null check in the editor would
                                        // prove nothing.
                                        played = ScreenManager::GetCurrentKey() == "NEW GAME" &&
                                                 TheLevel().current_board != nullptr;
                                        ScreenManager::SwitchTo("EDITOR");
                                    }},
                                   {382,
                                    [&] {
                                        EditorScreen* e = Editor();
                                        ASSERT_NE(e, nullptr);
                                        // The play screen's board goes away with its screen, so a
                                        // pointer left here would dangle.
                                        EXPECT_EQ(TheLevel().current_board, nullptr)
                                            << "the play screen's board is not published any more";
                                        EXPECT_EQ(GetBoardMode(), kBoardModeEditorLoad);
                                        EXPECT_FALSE(IsRoundRunning());
                                        EditorCreateLevel(e);
                                        ClickPalette(e->sphere_bar, 1);
                                        ClickCell(3, 3);
                                        // A press and release on the sphere, as a drag of play would be.
                                        GameCell* cell = GetCellAt(3, 3);
                                        ASSERT_NE(cell, nullptr);
                                        // The three handlers are called in the order a real click
                                        // would cause. The sphere tool is still chosen, so the
                                        // last one can only place the same sphere again.
                                        cell->OnMouseDown();
                                        cell->OnMouseUp();
                                        cell->OnClick();
                                        checked = true;
                                    }},
                                   {400,
                                    [&] {
                                        // Eighteen frames later any move that the press had
                                        // started would show, either as a sphere gone from (3,3)
                                        // or as something in the empty square beside it.
                                        GameCell* cell = GetCellAt(3, 3);
                                        ASSERT_NE(cell, nullptr);
                                        EXPECT_EQ(cell->GetKind(), Sphere) << "the sphere stays where it was placed";
                                        GameCell* right = GetCellAt(4, 3);
                                        ASSERT_NE(right, nullptr);
                                        EXPECT_EQ(right->GetKind(), Fly);
                                    }},
                               });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    EXPECT_TRUE(played) << "the play screen had a board before the switch";
    EXPECT_TRUE(checked);
}

// What the editor shows: one palette item framed, the one last picked;
// a selection in a field that leaves its lettering readable (not the flat
// default green); a check value of any size inside its field.
TEST(EditorScreen, OnePaletteItemFramedReadableSelectionAndCheckValueInsideItsField)
{
    std::string tree = qmtest::CopyTree("editor_looks");
    bool checked = false;
    qmtest::ScreenRun run(40, {
                                  {10, [] { ScreenManager::SwitchTo("EDITOR"); }},
                                  {12,
                                   [&] {
                                       EditorScreen* e = Editor();
                                       ASSERT_NE(e, nullptr);
                                       checked = true;
                                       // Three palettes are picked one after another; each pick
                                       // has to release the item of the one before, so only the
                                       // source bar may hold an item at the end.
                                       ClickPalette(e->sphere_bar, 2);
                                       ClickPalette(e->diamond_bar, 1);
                                       ClickPalette(e->source_bar, 1);
                                       EXPECT_EQ(e->sphere_bar->GetItems()->GetPushedItem(), nullptr);
                                       EXPECT_EQ(e->diamond_bar->GetItems()->GetPushedItem(), nullptr);
                                       EXPECT_NE(e->source_bar->GetItems()->GetPushedItem(), nullptr);
                                       EXPECT_FALSE(e->sphere_bar->GetItems()->Find(2)->IsPushed());

                                       // The selection must be made before the canvas is read, as
                                       // the pixel is checked for the colour beneath it.
                                       e->level_name_edit->SelectAll(true);
                                       XCanvas* canvas = e->level_name_edit->GetCanvas();
                                       ASSERT_NE(canvas, nullptr);
                                       // Under the selection, between the letters' strokes.
                                       EXPECT_NE(canvas->GetPixel(4, 6), 0x00FF00u);

                                       // The smallest 32-bit value has eleven characters with its
                                       // sign, the longest a check value can be. It is measured in
                                       // the field's own font, and 4 more pixels have to fit
                                       // beside it.
                                       XCaption widest(e->checksum_edit->GetFont(), 0, 0, 0, "-2147483648");
                                       widest.Update();
                                       EXPECT_LE(widest.GetWidth() + 4, e->checksum_edit->GetWidth());
                                   }},
                              });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    EXPECT_TRUE(checked);
}

// A header the reader refuses is named on the status line and on stderr
// as the play screen names it; every status keeps to the status's width,
// on two lines and in a smaller letter when it must.
TEST(EditorScreen, ARefusedHeaderIsNamedAndTheStatusKeepsToItsWidth)
{
    std::string tree = qmtest::CopyTree("editor_header");
    // This level holds a time of 27 and a size of 5 by 5, which the replacements below look for.
    const std::string level = qmtest::ReadWholeFile(LevelFile(tree, "level_1"));
    struct Case {
        const char* field;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"Time", "Time=\"27\"", "Time=\"0\""},
        {"SizeX", "SizeX=\"5\"", "SizeX=\"0\""},
        {"SizeX", "SizeX=\"5\"", "SizeX=\"26\""},
        {"SizeY", "SizeY=\"5\"", "SizeY=\"-3\""},
    };
    // The same name is used for the file, for the edit and in the expected messages.
    auto name = [](size_t i) { return "bad_" + std::to_string(i); };
    // Each file is the good level with a single header field changed, so the message can only be
    // about that field. The ASSERT comes before the replacement, which cannot work on text that
    // was not found.
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string text = level;
        size_t at = text.find(cases[i].from);
        ASSERT_NE(at, std::string::npos) << cases[i].from;
        WriteText(LevelFile(tree, name(i)), text.replace(at, std::string(cases[i].from).size(), cases[i].to));
    }
    std::vector<std::string> statuses;
    std::vector<int> widest;
    // Keeps the status text and the wider of its two labels, so that one width check covers both
    // lines.
    auto note = [&](EditorScreen* e) {
        statuses.push_back(e->GetStatus());
        widest.push_back(std::max(e->status_label->GetWidth(), e->status_more_label->GetWidth()));
    };
    // Capturing starts before the run and must be ended by the matching call after it; the
    // messages of the four loads arrive together in one string.
    testing::internal::CaptureStderr();
    qmtest::ScreenRun run(30, {
                                  {10, [] { ScreenManager::SwitchTo("EDITOR"); }},
                                  {12,
                                   [&] {
                                       EditorScreen* e = Editor();
                                       ASSERT_NE(e, nullptr);
                                       // The header is refused within the call itself, so the
                                       // status can be read straight after each load, and the four
                                       // loads fit in one frame.
                                       for (size_t i = 0; i < std::size(cases); ++i) {
                                           e->level_name_edit->SetText(name(i));
                                           EditorLoadLevel(e);
                                           note(e);
                                       }
                                       // A single long word of wide letters gives no space to
                                       // break at, the hardest text to fit into the width.
                                       e->ShowStatus(std::string(300, 'w'));
                                       note(e);
                                       // A short status after the long one must also clear the
                                       // second line, or its old text would stay on the screen.
                                       e->ShowStatus("Short");
                                       note(e);
                                       EXPECT_EQ(e->status_more_label->GetCaption(), "");
                                   }},
                              });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    std::string err = testing::internal::GetCapturedStderr();
    // Four refused headers and the two texts shown directly make six entries. The loop below reads
    // the first four by index.
    ASSERT_EQ(statuses.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].to);
        // A search limited to position 0 tests that the status begins with this text. On stderr
        // the same words start with a small letter and may stand anywhere in the output.
        EXPECT_EQ(statuses[i].rfind("Cannot read " + name(i) + ": ", 0), 0u) << statuses[i];
        EXPECT_NE(statuses[i].find(cases[i].field), std::string::npos) << statuses[i];
        EXPECT_NE(statuses[i].find("outside"), std::string::npos) << statuses[i];
        EXPECT_NE(err.find("cannot read " + name(i) + ": "), std::string::npos) << err;
    }
    // Covers the four refusals as well as the very long and the short text.
    for (int width : widest)
        EXPECT_LE(width, 270);
}

// A Time typed while a load runs stays when the load ends, and the status
// says so with the file's Time.
TEST(EditorScreen, ATimeTypedDuringALoadIsKept)
{
    std::string tree = qmtest::CopyTree("editor_typed_time");
    std::string time_after;
    std::string status;
    qmtest::ScreenRun run(200, {
                                   {10, [] { ScreenManager::SwitchTo("EDITOR"); }},
                                   {12,
                                    [] {
                                        LoadLevelNamed("level_10");
                                        // The load must still be running here, or the time typed
                                        // at frame 20 would not be typed during it.
                                        ASSERT_TRUE(Editor()->IsLoading());
                                    }},
                                   {20, [] { Editor()->time_edit->SetText("45"); }},
                                   {190,
                                    [&] {
                                        // By frame 190 the load has ended, and with it the moment
                                        // at which the file's time would have been put into the
                                        // edit.
                                        EditorScreen* e = Editor();
                                        ASSERT_FALSE(e->IsLoading());
                                        time_after = e->time_edit->GetTextOrEmpty();
                                        status = e->GetStatus();
                                    }},
                               });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    // The typed 45 must have survived the end of the load, and the status must tell the player
    // that it was kept.
    EXPECT_EQ(time_after, "45");
    EXPECT_NE(status.find("Time kept as typed"), std::string::npos) << status;
}
