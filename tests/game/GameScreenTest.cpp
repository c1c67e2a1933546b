// The play screen in the real program, headless, on a copy of the built
// tree whose level files the test writes: loading, the countdown and the
// tries, the end of a level and what follows, the question and pause
// boxes, and levels that cannot be played.
#include "game/GameScreen.h"

#include "app/Install.h"
#include "controls/ConfirmationDialog.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XImage.h"
#include "controls/XLabel.h"
#include "controls/XProgressBar.h"
#include "core/PathAliases.h"
#include "game/CellPosition.h"
#include "game/DiamondIndicator.h"
#include "game/GameBoard.h"
#include "game/GameRules.h"
#include "game/HighScoreTable.h"
#include "game/LevelCodeTable.h"
#include "game/LevelFile.h"
#include "host/Paths.h"
#include "platform/GlyphSet.h"
#include "platform/OptionsStore.h"
#include "platform/XCountdown.h"
#include "platform/XEnvironment.h"
#include "platform/XTimerManager.h"
#include "runner/HeadlessRunner.h"
#include "screens/ScreenManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Calls `step` at the end of every frame (after that frame's screen switch).
class PlayRun : public HeadlessRunner {
public:
    // Options is static because it runs while the base is being built, before the member step
    // exists.
    PlayRun(int frames, std::function<void(int)> x_step) : HeadlessRunner(Options(frames)), step(std::move(x_step)) {}
    void FrameEnded(int frame, double work_ms) override
    {
        // The base call comes first, so the callback looks at the frame after the runner has dealt
        // with it. Tests that count frames from an event depend on this order.
        HeadlessRunner::FrameEnded(frame, work_ms);
        this->step(frame);
    }

private:
    static RunnerOptions Options(int frames)
    {
        RunnerOptions options;
        options.frames = frames;
        return options;
    }
    std::function<void(int)> step;
};

// Levels written into a copy of the tree, then the program run on it.
class GameScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests write levels and the program saves its options, so both work on a copy of the
        // tree. The working directory and the draw-order base belong to the whole process and are
        // noted here for TearDown.
        this->tree = qmtest::CopyTree("game_screen");
        this->before = host::CurrentDirectory();
        this->draw_order_base = GetDrawOrderBase();
    }
    // The play screen sets the board's draw-order base for the program.
    void TearDown() override
    {
        SetDrawOrderBase(this->draw_order_base);
        // This also covers a failed assertion in SaveLevel, which returns before the directory is
        // put back there.
        host::SetCurrentDirectory(this->before);
    }

    // A 1 by 2 level: a diamond of colour 3 above a collector of its colour
    // (complete at once), or above a block (never complete).
    void WriteLevel(int number, int seconds, bool winnable)
    {
        LevelData level;
        level.name = "level_" + std::to_string(number);
        level.size_x = 1;
        level.size_y = 2;
        level.time = seconds;
        // With the value 3 pieces fall towards larger y, so the diamond at y 0 bears on the square
        // at y 1.
        level.gravitation = 3;
        // A row is x, y, piece type, then the piece's colour or variant. Type 7 is a diamond, 3 a
        // collector and 1 a block, so a winnable level has {0, 1, 3, 3} below the diamond and the
        // other has {0, 1, 1, 0}.
        level.rows = {{0, 0, 7, 3}, {0, 1, winnable ? 3 : 1, winnable ? 3 : 0}};
        SaveLevel(number, level);
    }
    void SaveLevel(int number, LevelData& level)
    {
        // environment.xml is opened by a relative name, so the tree must be the working directory
        // before the path aliases are loaded. A failed ASSERT leaves only this helper; the calling
        // test goes on.
        ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(this->tree)));
        ASSERT_TRUE(LoadPathInfos("environment.xml"));
        std::string error;
        // The writer accepts values outside a piece's range, which the cases of unplayable levels
        // rely on.
        EXPECT_TRUE(WriteLevelDataAt(host::BackslashPath(LevelPath(number).string()), level, error)) << error;
        // The aliases loaded for this write are given back before the program runs and sets itself
        // up in Play.
        ReleasePathInfos();
        host::SetCurrentDirectory(this->before);
    }
    fs::path LevelPath(int number) const
    {
        // A path for the standard file functions; SaveLevel turns it into the backslash form the
        // program's own writer takes.
        return fs::path(this->tree) / "Levels" / ("level_" + std::to_string(number) + ".xml");
    }
    std::string ReadOptions() const { return qmtest::ReadWholeFile(fs::path(this->tree) / "Options" / "options.xml"); }

    // Starts a new game at the level on frame 5 and calls `step` with the
    // play screen (null while none is up) at the end of every frame.
    int Play(int level, int frames, const std::function<void(int, GameScreen*)>& step)
    {
        PlayRun run(frames, [&](int frame) {
            // The level number is set before the switch, so it is in place by the time the play
            // screen loads.
            if (frame == 5) {
                SetCurrentLevel(level);
                ScreenManager::SwitchTo("NEW GAME");
            }
            // The shared screen pointer is handed on only while the current key is the play
            // screen's. Before the switch and after leaving, the callback gets null, so every
            // callback has to test for it.
            bool playing = ScreenManager::GetCurrentKey() == "NEW GAME";
            step(frame, playing ? TheLevel().game_screen : nullptr);
        });
        // The order matters: enter the tree, prepare the runner, install the program, then run.
        // The frame callback holds level and step by reference, which works because run does not
        // outlive this call. The exit code goes back to the test, which expects 0.
        EXPECT_TRUE(host::SetCurrentDirectory(host::BackslashPath(this->tree)));
        std::string error;
        EXPECT_TRUE(run.Prepare(error)) << error;
        InstallQuellmark();
        int code = run.Run();
        host::SetCurrentDirectory(this->before);
        return code;
    }

    // Root of the copied tree: LevelPath and ReadOptions build on it, and it is the working
    // directory during a run.
    std::string tree;
    // Working directory from before the test, which SaveLevel, Play and TearDown go back to.
    std::string before;
    int32_t draw_order_base = 0;
};

bool Visible(XControl* control)
{
    // Null counts as not visible, so a test can ask about a control that does not exist.
    return control != nullptr && control->IsVisible();
}

TEST_F(GameScreenTest, NewGameLoadsLevelOneUnderItsBarAndStartsTheCountdown)
{
    // No level is written here, so the run plays level 1 as it stands in the copied tree. The
    // starting values are ones the checks below reject, except the first flag, which must stay
    // false.
    bool loading_before_slide_ended = false;
    uint32_t bar_max = 0;
    int play_frame = 0;
    std::string time_at_start;
    int seconds_later = -1;
    BoardRect rect;
    std::string level_label;
    bool buttons_enabled = false;
    EXPECT_EQ(Play(1, 400,
                   [&](int frame, GameScreen* screen) {
                       if (screen == nullptr) {
                           return;
                       }
                       // Frame 20 is fifteen frames after the switch, while the panels are still
                       // on their way, so neither a load nor a board may exist.
                       if (frame == 20 && (screen->IsLoading() || screen->GetBoard() != nullptr)) {
                           loading_before_slide_ended = true;
                       }
                       if (screen->IsLoading()) {
                           // Overwritten on each loading frame, so the last value remains. The 24
                           // expected below is one less than the 25 squares of the level.
                           bar_max = screen->GetLoadingBar()->GetMax();
                       }
                       // Taken once, on the first frame on which the round runs, before a tick can
                       // lower the clock from its starting 0:27.
                       if (play_frame == 0 && IsRoundRunning()) {
                           play_frame = frame;
                           time_at_start = screen->GetTimeLabel()->GetCaption();
                           GameBoard* board = screen->GetBoard();
                           rect = {board->GetLeft(), board->GetTop(), board->GetWidth(), board->GetHeight()};
                           level_label = screen->GetLevelLabel()->GetCaption();
                           buttons_enabled = screen->RetryButton->IsEnabled() && screen->MainButton->IsEnabled();
                       }
                       // The second look comes 200 frames after the first, when 27 seconds have
                       // become 25. The run's 400 frames must leave room for loading and for this
                       // wait.
                       if (play_frame != 0 && frame == play_frame + 200) {
                           seconds_later = screen->GetCountdown()->GetSeconds();
                       }
                   }),
              0);
    EXPECT_FALSE(loading_before_slide_ended) << "the load starts once both panels are in place";
    EXPECT_EQ(bar_max, 24u) << "a 5 by 5 level";
    ASSERT_NE(play_frame, 0) << "play never started";
    EXPECT_EQ(time_at_start, "0:27");
    EXPECT_EQ(seconds_later, 25) << "two ticks after the start";
    // The same sums as in the placement rules: five columns give 5 * 41 + 52 = 257 and left (600 -
    // 257) / 2 = 171; five rows give 5 * 41 + 8 = 213 and top 115 + (400 - 213) / 2 = 208.
    EXPECT_EQ(rect.left, 171);
    EXPECT_EQ(rect.top, 208);
    EXPECT_EQ(rect.width, 257);
    EXPECT_EQ(rect.height, 213);
    EXPECT_EQ(level_label, "L: 1\\1");
    EXPECT_TRUE(buttons_enabled);
    // These checks run after Play has returned, so they look at the shared state that the ended
    // program leaves behind.
    EXPECT_FALSE(IsRoundRunning()) << "leaving stops the game step";
    EXPECT_EQ(TheLevel().game_screen, nullptr) << "no shared value names the deleted screen";
    EXPECT_EQ(TheLevel().diamond_indicator, nullptr);
}

// The widest score a game reaches (five digits) ends before the gravity
// arrow and starts after the SCORE caption's box, which stays clear of the
// time.
TEST_F(GameScreenTest, TheWidestScoreFitsBetweenItsCaptionAndTheArrow)
{
    // Horizontal edges of the four neighbours, read together for one score text. From left to
    // right they stand as time, caption, score, arrow.
    struct Look {
        int label_left = 0;
        int label_right = 0;
        int caption_left = 0;
        int caption_right = 0;
        int time_right = 0;
        int arrow_left = 0;
    };
    std::vector<Look> looks;
    EXPECT_EQ(Play(1, 60,
                   [&](int frame, GameScreen* screen) {
                       // All texts are measured within one frame, so no other step of the program
                       // can move a label between two looks.
                       if (screen == nullptr || frame != 40) {
                           return;
                       }
                       XLabel* score = screen->GetScoreLabel();
                       ASSERT_NE(score, nullptr);
                       ASSERT_NE(screen->CaptionScore, nullptr);
                       ASSERT_NE(screen->GetGravityImage(), nullptr);
                       // Which digit is widest depends on the font, so several five-digit texts
                       // are tried, not just the highest number.
                       for (const char* text : {"99999", "88888", "40000", "11111"}) {
                           score->SetCaption(text);
                           // The label is updated before its edges are read, so that they belong
                           // to the new text and not to the one before.
                           score->Update();
                           XLabel* caption = screen->CaptionScore;
                           looks.push_back({score->GetLeft(), score->GetLeft() + score->GetWidth(), caption->GetLeft(),
                                            caption->GetLeft() + caption->GetWidth(),
                                            screen->GetTimeLabel()->GetLeft() + screen->GetTimeLabel()->GetWidth(),
                                            screen->GetGravityImage()->GetLeft()});
                       }
                   }),
              0);
    // Without this count an empty list would let the loop below pass with nothing checked.
    ASSERT_EQ(looks.size(), 4u);
    for (const Look& look : looks) {
        EXPECT_LE(look.label_right, look.arrow_left) << "the score runs under the arrow";
        EXPECT_GE(look.label_left, look.caption_right) << "the score runs into its caption";
        EXPECT_GE(look.caption_left, look.time_right) << "the caption's box runs into the time";
    }
}

// The clock at its widest for its count of digits ends a gap before the
// letters of SCORE, an hour and more included; a clock that fits stays where it
// was laid out.
TEST_F(GameScreenTest, TheClockEndsBeforeScore)
{
    // Only the start of the clock's text is given, because ticks may have changed its end by the
    // frame of the look.
    struct Case {
        int seconds;
        const char* shown;
    };
    // 27 seconds read 0:2x until seven have gone. 9800 is 2 hours, 43 minutes and 20 seconds;
    // 99999 is 27 hours, 46 minutes and 39 seconds. The four cases cover three, four, five and six
    // digits.
    const Case cases[] = {{27, "0:2"}, {3599, "59:5"}, {9800, "2:43:"}, {99999, "27:46:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        WriteLevel(1, c.seconds, false);
        std::string shown;
        int clock_left = 0, widest_right = 0, letters_left = 0;
        EXPECT_EQ(Play(1, 120,
                       [&](int frame, GameScreen* screen) {
                           if (screen == nullptr || frame != 110) {
                               return;
                           }
                           XLabel* clock = screen->GetTimeLabel();
                           XLabel* caption = screen->CaptionScore;
                           ASSERT_NE(clock, nullptr);
                           ASSERT_NE(caption, nullptr);
                           shown = clock->GetCaption();
                           int digit = 0;
                           for (char d = '0'; d <= '9'; ++d) {
                               // The digits shown at frame 110 need not be the widest, so the
                               // check assumes that each place holds the widest digit of the
                               // clock's font.
                               digit = std::max(digit, GlyphSet::MeasureWidthOf(clock->GetFont(), std::string(1, d)));
                           }
                           int colons = static_cast<int>(std::count(shown.begin(), shown.end(), ':'));
                           clock_left = clock->GetLeft();
                           // The right edge is rebuilt from the text: 2:43:20 has seven
                           // characters, two of them colons, so it counts as five widest digits
                           // plus two colons.
                           widest_right = clock_left + digit * static_cast<int>(shown.size() - colons) +
                                          colons * GlyphSet::MeasureWidthOf(clock->GetFont(), ":");
                           // Where the label put SCORE's letters.
                           letters_left = caption->GetLeft() + caption->GetCaptionLeft();
                       }),
                  0);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. It also fails if the callback never filled the text.
        EXPECT_EQ(shown.rfind(c.shown, 0), 0u) << shown;
        EXPECT_LE(widest_right + GameScreen::kArrowGap, letters_left) << shown << " from " << clock_left;
        // Only the 27-second case is below ten minutes. Its clock must keep the laid-out left edge
        // of 320, while the longer ones may move left to make room.
        if (c.seconds < 600) {
            EXPECT_EQ(clock_left, 320);
        }
    }
}

// The Pause box covers every column of a board as wide as the widest
// levels, and stays in the middle over a narrow one.
TEST_F(GameScreenTest, ThePauseBoxCoversTheBoardsColumns)
{
    // One column is the narrow case, where the box stays centred; at 8 and 10 columns the board
    // starts to the left of a centred box.
    for (int columns : {1, 8, 10}) {
        SCOPED_TRACE(columns);
        LevelData level;
        level.name = "level_1";
        level.size_x = columns;
        level.size_y = 2;
        level.time = 100;
        level.gravitation = 3;
        // Only the first column gets pieces. The block under the diamond keeps the level from
        // completing before the look at frame 100.
        level.rows = {{0, 0, 7, 3}, {0, 1, 1, 0}};
        SaveLevel(1, level);
        // The -1 stands for no look taken; the ASSERT after the run tests it before the edges are
        // compared.
        int box_left = -1, box_right = -1, board_left = 0, cells_right = 0;
        EXPECT_EQ(Play(1, 120,
                       [&](int frame, GameScreen* screen) {
                           if (screen == nullptr || frame != 100 || screen->GetBoard() == nullptr) {
                               return;
                           }
                           // Pause is called as a button would call it, and the form is measured
                           // in the same frame.
                           GameScreen::Pause(screen);
                           XForm* form = screen->GetPauseBox()->GetForm();
                           ASSERT_NE(form, nullptr);
                           box_left = form->GetLeft();
                           box_right = form->GetLeft() + form->GetWidth();
                           board_left = screen->GetBoard()->GetLeft();
                           // Right edge of the last column, not of the whole board: for ten
                           // columns it is 421 past the left edge, while the placement rules make
                           // such a board 462 wide.
                           cells_right = board_left + columns * 41 + 11;
                       }),
                  0);
        ASSERT_NE(box_left, -1) << "no board at frame 100";
        // A centred box starts at 175. Ten columns put the board's left at (600 - 462) / 2 = 69,
        // so the box has to start further left to pass.
        EXPECT_LE(box_left, board_left);
        EXPECT_GE(box_right, cells_right);
        if (columns == 1) {
            EXPECT_EQ(box_left, (800 - 450) / 2);
        }
    }
}

TEST_F(GameScreenTest, TimeOutsSpendTriesUntilTheGameIsOver)
{
    // Two seconds and no way to win: each round can end only by the clock, so one run goes through
    // all three tries.
    WriteLevel(1, 2, false);
    // One entry for each end of a level. The tries and the message date from the frame the end
    // appears; the button's state is replaced once the decision has been made.
    struct Seen {
        int tries;
        bool retry_visible;
        std::string message;
    };
    std::vector<Seen> ends;
    bool finished = false;
    std::string key_after;
    int game_over_frame = 0;
    EXPECT_EQ(Play(1, 1600,
                   [&](int frame, GameScreen* screen) {
                       if (screen == nullptr) {
                           // The screen is also null before the game starts, so the key is noted
                           // only after a game over, and only the first time.
                           if (game_over_frame != 0 && key_after.empty()) {
                               key_after = ScreenManager::GetCurrentKey();
                           }
                           return;
                       }
                       // The finished flag stays up for many frames while the message shows.
                       // Comparing it with the frame before catches each end once.
                       if (screen->IsLevelFinished() && !finished) {
                           ends.push_back(
                               {screen->GetTries(), Visible(screen->RetryButton), screen->GetEndLabel()->GetCaption()});
                           if (screen->GetTries() == 0) {
                               game_over_frame = frame;
                           }
                       }
                       // The flag has dropped again, so the next round is being set up. After the
                       // game over the screen is left instead, and the last entry keeps its first
                       // reading.
                       if (!screen->IsLevelFinished() && finished && !ends.empty()) {
                           // The decision: the retry button as it is now.
                           ends.back().retry_visible = Visible(screen->RetryButton);
                       }
                       // Stored last, as both comparisons above need the value of the previous
                       // frame.
                       finished = screen->IsLevelFinished();
                   }),
              0);
    // Three tries give three ends, with 2, 1 and 0 left. The ASSERT also guards the indexing
    // below.
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[0].tries, 2);
    EXPECT_EQ(ends[0].message, "!!! TIME IS OUT !!!");
    EXPECT_TRUE(ends[0].retry_visible) << "2 tries left: Retry stays";
    EXPECT_EQ(ends[1].tries, 1);
    EXPECT_EQ(ends[1].message, "!!! TIME IS OUT !!!");
    EXPECT_FALSE(ends[1].retry_visible) << "Retry is never offered with one try left";
    EXPECT_EQ(ends[2].tries, 0);
    EXPECT_EQ(ends[2].message, "!!! GAME OVER !!!");
    // The score is 0 because no diamond can be delivered here, so the game goes to the main menu
    // without the name entry.
    EXPECT_EQ(key_after, "MAIN") << "a score of 0 earns no place";
}

TEST_F(GameScreenTest, ACompletedLevelAddsTheSecondsLeftStoresTheCodeAndLoadsTheNext)
{
    WriteLevel(5, 38, true);
    // The next level cannot be won, so the run stays in it and its name can be read after the
    // switch.
    WriteLevel(6, 38, false);
    int score_before = -1;
    int seconds_before = -1;
    int score_after = -1;
    int level_after = 0;
    std::string message;
    std::string next_level_name;
    bool finished = false;
    EXPECT_EQ(Play(5, 600,
                   [&](int, GameScreen* screen) {
                       if (screen == nullptr) {
                           return;
                       }
                       // Overwritten on every running frame until the end, so the values left are
                       // those of the last frame before the closing tick. level_after becomes 6 at
                       // the end and stops the recording.
                       if (!screen->IsLevelFinished() && !finished && IsRoundRunning() && level_after == 0) {
                           score_before = GetCurrentScore();
                           seconds_before = screen->GetCountdown()->GetSeconds();
                       }
                       // On the first finished frame the bonus has been added and the level number
                       // raised already, so both are read here.
                       if (screen->IsLevelFinished() && !finished) {
                           score_after = GetCurrentScore();
                           level_after = TheLevel().current_level;
                           message = screen->GetEndLabel()->GetCaption();
                       }
                       if (finished && !screen->IsLevelFinished()) {
                           // Once the flag drops, the shared level data describe the level that
                           // follows.
                           next_level_name = TheLevel().name;
                       }
                       finished = screen->IsLevelFinished();
                       DiamondIndicator* indicator = screen->GetDiamondIndicator();
                       // The name test confines this to level 5. The indicator is asked for anew
                       // each frame because it may not exist yet.
                       if (indicator != nullptr && TheLevel().name == "level_5") {
                           // Whatever the board did, the colour is delivered now.
                           indicator->SetDelivered(3, true);
                       }
                   }),
              0);
    // The closing tick takes one second before the rest is added: with 250 points and 37 seconds
    // last seen, the result is 250 + 36 = 286.
    EXPECT_EQ(score_after, score_before + seconds_before - 1) << "the seconds left after the tick are added";
    EXPECT_GE(score_before, 250) << "the diamond's points";
    EXPECT_EQ(level_after, 6);
    EXPECT_EQ(message, "!!! LEVEL COMPLETE !!!");
    EXPECT_EQ(next_level_name, "level_6");
    LevelCodeTable codes;
    // The options are read from the copied tree after the run. The code looked for is that of
    // level 6, the one reached, not of level 5, the one completed.
    EXPECT_NE(ReadOptions().find("Value=\"" + codes.CodeOf(6) + "\""), std::string::npos)
        << "AutoSave stores the code of the level reached";
}

// The rules keep their own record of the delivered colours beside the
// indicator's check boxes, which decide the level's end: the two agree.
TEST_F(GameScreenTest, TheRulesAndTheIndicatorAgreeOnTheDeliveredColours)
{
    // Colour 1 falls onto its collector; colour 2 rests on a block.
    LevelData level;
    level.name = "level_1";
    level.size_x = 2;
    level.size_y = 3;
    level.time = 40;
    level.gravitation = 3;
    // Column 0 holds diamond, empty square and collector in colour 1; column 1 holds diamond,
    // block and collector in colour 2. As colour 2 never arrives, the level does not complete and
    // the comparison can go on.
    level.rows = {{0, 0, 7, 1}, {0, 1, 0, 0}, {0, 2, 3, 1}, {1, 0, 7, 2}, {1, 1, 1, 0}, {1, 2, 3, 2}};
    SaveLevel(1, level);

    int played = 0;
    int delivered_frames = 0;
    EXPECT_EQ(Play(1, 400,
                   [&](int frame, GameScreen* screen) {
                       // The indicator is null while no play screen is up, so the test below also
                       // shields the use of screen.
                       DiamondIndicator* indicator = screen != nullptr ? screen->GetDiamondIndicator() : nullptr;
                       if (indicator == nullptr || screen->GetBoard() == nullptr || !IsRoundRunning()) {
                           return;
                       }
                       const RuleBoard& rules = screen->GetBoard()->GetRules();
                       // Colours 3 and 4 have no piece on this board, yet both records must give
                       // the same answer for them too.
                       for (int32_t colour = 1; colour <= 4; ++colour) {
                           EXPECT_EQ(rules.IsDelivered(colour), indicator->IsDelivered(colour))
                               << "colour " << colour << " at frame " << frame;
                       }
                       // The summary answers are compared separately, since it is AllDelivered
                       // that settles whether the level is complete.
                       EXPECT_EQ(rules.AllDelivered(), indicator->AllDelivered()) << "at frame " << frame;
                       ++played;
                       // The flag adds 0 or 1, so the sum is the number of frames with colour 1
                       // delivered.
                       delivered_frames += indicator->IsDelivered(1);
                   }),
              0);
    // These two counts prove that the comparisons ran, and that they ran both before and after a
    // delivery could be seen.
    EXPECT_GT(played, 0) << "play never started";
    EXPECT_GT(delivered_frames, 0) << "colour 1 was never delivered";
}

TEST_F(GameScreenTest, Level49LeadsToLevel50AndCompletingItEndsTheGame)
{
    // Both levels can be won, so one run covers the step from 49 to 50 and the end of the game.
    WriteLevel(49, 38, true);
    WriteLevel(50, 38, true);
    std::vector<std::string> messages;
    std::vector<std::string> levels_played;
    bool finished = false;
    bool qualifies = false;
    std::string key_after;
    EXPECT_EQ(Play(49, 1100,
                   [&](int, GameScreen* screen) {
                       if (screen == nullptr) {
                           // Null before the first end only means that the game has not started,
                           // so the key waits for a message.
                           if (!messages.empty() && key_after.empty()) {
                               key_after = ScreenManager::GetCurrentKey();
                           }
                           return;
                       }
                       // A name is added only when it differs from the last one, so a level played
                       // over many frames appears once.
                       if (IsRoundRunning() && (levels_played.empty() || levels_played.back() != TheLevel().name)) {
                           levels_played.push_back(TheLevel().name);
                       }
                       if (screen->IsLevelFinished() && !finished) {
                           messages.push_back(screen->GetEndLabel()->GetCaption());
                           // Worked out at each end while the score still stands, so the final
                           // value belongs to the won game. Asking after the run could count an
                           // entry made in the meantime.
                           qualifies = HighScoreTable::Qualifies(GetCurrentScore());
                           // The message and the level's number stand inside the screen.
                           for (XLabel* label : {screen->GetEndLabel(), screen->GetLevelLabel()}) {
                               // Both labels must keep 10 pixels clear on the left and on the
                               // right. Absolute positions are used because the limits are those
                               // of the screen, not of a parent control.
                               EXPECT_GE(label->GetAbsLeft(), 10) << label->GetCaption();
                               EXPECT_LE(label->GetAbsLeft() + label->GetWidth(), XEnvironment::GetScreenWidth() - 10)
                                   << label->GetCaption();
                           }
                       }
                       finished = screen->IsLevelFinished();
                       // Unlike the test with levels 5 and 6, this has no name check: every level
                       // of this run is meant to be completed.
                       if (DiamondIndicator* indicator = screen->GetDiamondIndicator()) {
                           indicator->SetDelivered(3, true);
                       }
                   }),
              0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "!!! LEVEL COMPLETE !!!") << "level 49 is not the last";
    EXPECT_EQ(messages[1], "!!! GAME COMPLETE !!!");
    ASSERT_EQ(levels_played.size(), 2u);
    EXPECT_EQ(levels_played[1], "level_50");
    // Completing level 50 raises the number to 51, one past the last level, which is what
    // DecideAfterEnd takes as a won game.
    EXPECT_EQ(TheLevel().current_level, 51);
    // Whether the score earns a place depends on the table in the copied tree, so the expected
    // screen is worked out and not fixed.
    EXPECT_EQ(key_after, qualifies ? "NAME FORM" : "MAIN") << "a won game goes to the name entry when it qualifies";
}

TEST_F(GameScreenTest, QuestionsAndThePauseBox)
{
    // A clock of 300 seconds keeps time-outs away, so only the answers given below can change the
    // tries.
    WriteLevel(1, 300, false);
    int start = 0;
    // What the player could see at one moment. The -1 values can never match, so a step of the
    // script that did not run shows up in the checks.
    struct Check {
        int tries = -1;
        bool paused = false;
        bool box_shown = false;
        bool pause_shown = false;
        bool retry_visible = false;
        int score = -1;
    };
    Check after_no, after_pause_in_question, after_yes, after_second_yes, after_pause, after_ok;
    std::string key_after;
    bool qualifies = false;
    auto look = [](GameScreen* screen) {
        return Check{screen->GetTries(),
                     XTimerManager::IsPaused(),
                     screen->GetConfirmationBox()->IsShown(),
                     screen->GetPauseBox()->IsShown(),
                     Visible(screen->RetryButton),
                     GetCurrentScore()};
    };
    EXPECT_EQ(Play(1, 900,
                   [&](int frame, GameScreen* screen) {
                       if (screen == nullptr) {
                           // The wait of 60 frames past the start keeps out the null frames before
                           // play; the main menu question at 410 is what ends the screen.
                           if (start != 0 && key_after.empty() && frame > start + 60) {
                               key_after = ScreenManager::GetCurrentKey();
                           }
                           return;
                       }
                       if (start == 0 && IsRoundRunning()) {
                           start = frame;
                           // A known score lets the checks tell whether a retry keeps it, and
                           // fixes the value asked about for the high-score table.
                           SetCurrentScore(120);
                           qualifies = HighScoreTable::Qualifies(120);
                       }
                       if (start == 0) {
                           return;
                       }
                       ConfirmationDialog* box = screen->GetConfirmationBox();
                       // The script counts from the first running frame, so the time spent on
                       // sliding and loading does not shift its steps.
                       int at = frame - start;
                       if (at == 10) {
                           GameScreen::AskRetry(screen);
                       } else if (at == 12) {
                           // The handlers are called directly with the box, as a click would, and
                           // the look follows at once in the same frame.
                           ConfirmationDialog::OnNo(box);
                           after_no = look(screen);
                       } else if (at == 14) {
                           GameScreen::AskLoadOther(screen);
                           // Pause is called while the question is still open. The look must show
                           // the question alone; answering No then clears the way for the next
                           // step.
                           GameScreen::Pause(screen);
                           after_pause_in_question = look(screen);
                           ConfirmationDialog::OnNo(box);
                       } else if (at == 20) {
                           GameScreen::AskRetry(screen);
                           ConfirmationDialog::OnYesOk(box);
                           after_yes = look(screen);
                       } else if (at == 200) {
                           // The 180 frames since the first Yes leave time for the level to load
                           // again before the second try is spent.
                           GameScreen::AskRetry(screen);
                           ConfirmationDialog::OnYesOk(box);
                           after_second_yes = look(screen);
                       } else if (at == 400) {
                           GameScreen::Pause(screen);
                           after_pause = look(screen);
                       } else if (at == 402) {
                           // The Pause box is closed through the same handler that answers Yes to
                           // a question.
                           ConfirmationDialog::OnYesOk(screen->GetPauseBox());
                           after_ok = look(screen);
                       } else if (at == 410) {
                           GameScreen::AskMainMenu(screen);
                           ConfirmationDialog::OnYesOk(box);
                       }
                   }),
              0);
    ASSERT_NE(start, 0);
    EXPECT_EQ(after_no.tries, 3);
    EXPECT_FALSE(after_no.paused) << "No lets the timers run again";
    EXPECT_FALSE(after_no.box_shown);
    EXPECT_TRUE(after_pause_in_question.box_shown);
    EXPECT_FALSE(after_pause_in_question.pause_shown) << "Pause does nothing while a question is up";
    // A Yes to Retry costs a try at once, from 3 to 2. The second one leaves 1, where the button
    // goes away just as after a time-out.
    EXPECT_EQ(after_yes.tries, 2);
    EXPECT_TRUE(after_yes.retry_visible);
    EXPECT_FALSE(after_yes.box_shown);
    EXPECT_EQ(after_yes.score, 120) << "a retry keeps the score";
    EXPECT_EQ(after_second_yes.tries, 1);
    EXPECT_FALSE(after_second_yes.retry_visible);
    EXPECT_TRUE(after_pause.pause_shown);
    EXPECT_TRUE(after_pause.paused);
    EXPECT_FALSE(after_ok.pause_shown);
    EXPECT_FALSE(after_ok.paused);
    EXPECT_EQ(key_after, qualifies ? "NAME FORM" : "MAIN") << "the main menu question leaves for the name entry first";
}

// A handler that asks for the level anew (Retry's Yes) leaves the board in
// place: the load begins at the frame's end, once no handler, timer or
// step of the board runs.
TEST_F(GameScreenTest, ARetryLoadsTheLevelAtTheFramesEnd)
{
    WriteLevel(1, 300, false);
    // Frame on which the retry was asked for; 0 means not yet, which also keeps the question from
    // being asked twice.
    int asked = 0;
    // Kept for comparison only. Once the load replaces the board this pointer must not be
    // followed.
    GameBoard* board_before = nullptr;
    bool same_board_after_yes = false;
    // Starts as true, the wrong answer, as do the flags beside it with false, so a branch that is
    // never reached fails the test.
    bool loading_after_yes = true;
    bool loading_next_frame = false;
    EXPECT_EQ(Play(1, 300,
                   [&](int frame, GameScreen* screen) {
                       if (screen == nullptr) {
                           return;
                       }
                       if (asked == 0 && IsRoundRunning() && screen->GetBoard() != nullptr) {
                           asked = frame;
                           board_before = screen->GetBoard();
                           GameScreen::AskRetry(screen);
                           ConfirmationDialog::OnYesOk(screen->GetConfirmationBox());
                           // Both reads follow the Yes within the same callback, before the frame
                           // loop goes on, so they show what the handler itself did.
                           same_board_after_yes = screen->GetBoard() == board_before;
                           loading_after_yes = screen->IsLoading();
                       } else if (asked != 0 && frame == asked + 1) {
                           // One frame later the load must be under way and the old board gone,
                           // whether replaced or not yet rebuilt.
                           loading_next_frame = screen->IsLoading() && screen->GetBoard() != board_before;
                       }
                   }),
              0);
    ASSERT_NE(asked, 0) << "play never started";
    EXPECT_TRUE(same_board_after_yes) << "the board was replaced inside the handler";
    EXPECT_FALSE(loading_after_yes) << "the load began inside the handler";
    EXPECT_TRUE(loading_next_frame) << "the load did not begin at the frame's end";
}

TEST_F(GameScreenTest, ALevelThatCannotBePlayedSaysSoAndKeepsTheButtons)
{
    // One way to spoil the level. The last two fields default to a diamond and a collector of
    // colour 3, which is a valid level, so those cases are spoiled in the file after saving.
    struct Case {
        const char* name;
        const char* caption;
        const char* said;              // part of the stderr line
        int32_t diamond = 3;           // the colour of the diamond at (0,0)
        LevelRow below = {0, 1, 3, 3}; // the square under it
    };
    // Values outside a piece's range come with a correct check value: a
    // piece without pictures for its ID would be invisible and still act.
    const Case cases[] = {
        {"damaged", "LEVEL 1 IS DAMAGED", "check value"},
        {"missing", "LEVEL 1 IS MISSING", "is missing"},
        {"a folder in its place", "LEVEL 1 CANNOT BE READ", "is not a regular file"},
        {"a loop of links", "LEVEL 1 CANNOT BE READ", "loop of symbolic links"},
        {"a link to nothing", "LEVEL 1 CANNOT BE READ", "symbolic link to nothing"},
        {"cut short", "LEVEL 1 IS DAMAGED", "does not read"},
        {"time 0", "LEVEL 1 IS DAMAGED", "Time"},
        {"largest diamond colour", "LEVEL 1 IS DAMAGED", "has the colour 2147483647", INT32_MAX},
        {"largest collector colour", "LEVEL 1 IS DAMAGED", "has the colour 2147483647", 3, {0, 1, 3, INT32_MAX}},
        {"diamond colour 0", "LEVEL 1 IS DAMAGED", "diamond at 0,0 has the colour 0", 0},
        {"diamond colour 5", "LEVEL 1 IS DAMAGED", "has the colour 5", 5, {0, 1, 3, 5}},
        {"smallest collector colour", "LEVEL 1 IS DAMAGED", "has the colour -2147483648", 3, {0, 1, 3, INT32_MIN}},
        {"sphere colour 9", "LEVEL 1 IS DAMAGED", "sphere at 0,1 has the colour 9, not one of 1..6", 3, {0, 1, 4, 9}},
        {"sphere colour -1", "LEVEL 1 IS DAMAGED", "sphere at 0,1 has the colour -1", 3, {0, 1, 4, -1}},
        {"stone variant 0", "LEVEL 1 IS DAMAGED", "stone at 0,1 has the variant 0, not one of 1..3", 3, {0, 1, 2, 0}},
        {"stone variant 77", "LEVEL 1 IS DAMAGED", "stone at 0,1 has the variant 77", 3, {0, 1, 2, 77}},
        {"block variant 99",
         "LEVEL 1 IS DAMAGED",
         "block at 0,1 has the variant 99, not one of 0..14",
         3,
         {0, 1, 1, 99}},
        {"block variant -5", "LEVEL 1 IS DAMAGED", "block at 0,1 has the variant -5", 3, {0, 1, 1, -5}},
        {"teleport pair 4", "LEVEL 1 IS DAMAGED", "teleport source at 0,1 has the pair number 4", 3, {0, 1, 8, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData level;
        level.name = "level_1";
        level.size_x = 1;
        level.size_y = 2;
        level.time = 30;
        level.rows = {{0, 0, 7, c.diamond}, c.below};
        // remove_all copes with whatever stands there: a file, a folder or a link, which goes
        // without being followed. Otherwise SaveLevel would meet the leftovers.
        fs::remove_all(LevelPath(1)); // what the case before left there
        SaveLevel(1, level);
        const std::string name = c.name;
        // Changes the first match in the saved file without going through the writer, so the
        // stored check value stays as it was. The EXPECT reports a text that is not found.
        auto edited = [&](const std::string& from, const std::string& to) {
            std::string bytes = qmtest::ReadWholeFile(LevelPath(1));
            size_t at = bytes.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) {
                bytes.replace(at, from.size(), to);
            }
            // The temporary stream closes at the end of this statement, so the bytes are on disk
            // before the program reads them.
            std::ofstream(LevelPath(1), std::ios::binary | std::ios::trunc) << bytes;
        };
        if (name == "missing") {
            fs::remove(LevelPath(1));
        } else if (name == "a folder in its place") {
            fs::remove(LevelPath(1));
            fs::create_directory(LevelPath(1));
        } else if (name == "a loop of links") {
            fs::remove(LevelPath(1));
            // The link names its own file name, relative to its folder, so following it leads back
            // to itself.
            fs::create_symlink(fs::path(LevelPath(1)).filename(), LevelPath(1));
        } else if (name == "a link to nothing") {
            fs::remove(LevelPath(1));
            fs::create_symlink("gone.xml", LevelPath(1));
        } else if (name == "damaged") {
            // The collector becomes a block with variant 3, which is within 0..14. Each value is
            // allowed on its own, so only the check value can show the change.
            edited("TypeID=\"3\"", "TypeID=\"1\"");
        } else if (name == "time 0") {
            edited("Time=\"30\"", "Time=\"0\"");
        } else if (name == "cut short") {
            // Half the file leaves elements unclosed, so the failure comes from reading and not
            // from a value.
            fs::resize_file(LevelPath(1), fs::file_size(LevelPath(1)) / 2);
        }
        // Each value starts as the opposite of what is expected, so a run without a look at frame
        // 290 fails.
        bool loading = true;
        bool running = true;
        bool buttons = false;
        std::string caption;
        bool bar_shown = true;
        // Created before the run so that it holds everything the program writes to stderr, and new
        // for each case so that messages do not mix.
        qmtest::StderrCapture captured;
        EXPECT_EQ(Play(1, 300,
                       [&](int frame, GameScreen* screen) {
                           // One look ten frames before the end, long after loading has given up,
                           // shows the state the player is left with.
                           if (screen == nullptr || frame != 290) {
                               return;
                           }
                           loading = screen->IsLoading();
                           running = IsRoundRunning();
                           buttons = screen->RetryButton->IsEnabled() && screen->LoadButton->IsEnabled() &&
                                     screen->MainButton->IsEnabled();
                           // A hidden label gives an empty text, so the comparison proves both the
                           // wording and that it can be seen.
                           caption = Visible(screen->GetLoadingLabel()) ? screen->GetLoadingLabel()->GetCaption() : "";
                           bar_shown = Visible(screen->GetLoadingBar());
                       }),
                  0);
        std::string messages = captured.Take();
        EXPECT_NE(messages.find("level_1 cannot be played"), std::string::npos) << messages;
        // The general line above is the same for all cases; this part ties the refusal to the
        // reason meant by the case.
        EXPECT_NE(messages.find(c.said), std::string::npos) << messages;
        EXPECT_FALSE(loading) << "the loading stops";
        EXPECT_FALSE(running);
        EXPECT_TRUE(buttons) << "the player can retry, load another level or leave";
        EXPECT_EQ(caption, c.caption);
        EXPECT_FALSE(bar_shown);
    }
}

} // namespace
