// The play screen's decisions: level label, board placement, how a tick
// ends a level, what follows, and when a progress code is stored.
#include "game/GameScreenRules.h"

#include "game/GameRules.h"

#include <gtest/gtest.h>

namespace {

TEST(GameScreenRules, LevelNamesAndLabels)
{
    EXPECT_EQ(LevelFileBaseName(7), "level_7");
    EXPECT_EQ(LevelFileBaseName(50), "level_50");
    // One expected label for one level number; the doubled backslash in the source is a single one
    // in the label.
    struct Row {
        int level;
        const char* label;
    };
    // Levels go in groups of ten: the label shows (level - 1) / 10 + 1 and (level - 1) % 10 + 1,
    // so 20 gives 19 / 10 + 1 = 2 and 19 % 10 + 1 = 10. Zero and negative numbers must read like
    // level 1.
    for (Row row : {Row{1, "L: 1\\1"}, Row{10, "L: 1\\10"}, Row{11, "L: 2\\1"}, Row{20, "L: 2\\10"},
                    Row{50, "L: 5\\10"}, Row{0, "L: 1\\1"}, Row{-3, "L: 1\\1"}}) {
        EXPECT_EQ(LevelLabelText(row.level), row.label) << "level " << row.level;
    }
}

TEST(GameScreenRules, TheBoardIsCentredAndClampedToTheDisplay)
{
    struct Row {
        const char* name;
        int size_x, size_y, screen_width;
        const char* resolution;
        BoardRect rect;
    };
    // The expected widths are 41 per column plus 52 and the heights 41 per row plus 8, cut to 600
    // by 380 at 800 and to 800 by 580 at 1024. Five by four gives 257 by 172, with left (600 -
    // 257) / 2 = 171 and top 115 + (400 - 172) / 2 = 229. Without a resolution text the board is
    // not centred across and keeps left 0.
    const Row rows[] = {
        {"10 by 10 at 800", 10, 10, 800, "800 X 600", {69, 115, 462, 380}},
        {"25 by 25 at 800", 25, 25, 800, "800 X 600", {0, 115, 600, 380}},
        {"25 by 25 at 1024", 25, 25, 1024, "1024 X 768", {0, 115, 800, 580}},
        {"small at 800", 5, 4, 800, "800 X 600", {171, 115 + 114, 257, 172}},
        {"no resolution", 10, 10, 800, "", {0, 115, 462, 380}},
    };
    for (const Row& row : rows) {
        BoardRect rect = PlaceBoard(row.size_x, row.size_y, row.screen_width, row.resolution);
        EXPECT_EQ(rect.left, row.rect.left) << row.name;
        EXPECT_EQ(rect.top, row.rect.top) << row.name;
        EXPECT_EQ(rect.width, row.rect.width) << row.name;
        EXPECT_EQ(rect.height, row.rect.height) << row.name;
    }
}

TEST(GameScreenRules, HowATickEndsALevel)
{
    struct Row {
        const char* name;
        bool delivered, zero;
        int tries, level;
        LevelEnd end;
    };
    // Delivery counts before the clock, so a level finished on the zero second is Complete even
    // with one try. The tries are those held before this end costs one: 1 therefore means game
    // over, while 2 is still a plain time-out.
    const Row rows[] = {
        {"playing", false, false, 3, 1, LevelEnd::None},
        {"time out with 3 tries", false, true, 3, 1, LevelEnd::TimeOut},
        {"time out with 2 tries", false, true, 2, 1, LevelEnd::TimeOut},
        {"time out with 1 try", false, true, 1, 1, LevelEnd::GameOver},
        {"complete", true, false, 3, 5, LevelEnd::Complete},
        {"the last second counts as complete", true, true, 1, 5, LevelEnd::Complete},
        {"level 49 is not the last", true, false, 3, 49, LevelEnd::Complete},
        {"level 50 completes the game", true, false, 3, kLevelCount, LevelEnd::GameComplete},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(JudgeLevel(row.delivered, row.zero, row.tries, row.level), row.end) << row.name;
    }
    EXPECT_EQ(EndMessage(LevelEnd::TimeOut), "!!! TIME IS OUT !!!");
    EXPECT_EQ(EndMessage(LevelEnd::GameOver), "!!! GAME OVER !!!");
    EXPECT_EQ(EndMessage(LevelEnd::Complete), "!!! LEVEL COMPLETE !!!");
    EXPECT_EQ(EndMessage(LevelEnd::GameComplete), "!!! GAME COMPLETE !!!");
    EXPECT_EQ(EndMessage(LevelEnd::None), "");
}

TEST(GameScreenRules, WhatFollowsTheEndMessage)
{
    // tries after the end, current level after the end (raised when completed)
    EXPECT_EQ(DecideAfterEnd(2, 1), AfterEnd::LoadLevel) << "a time-out plays the level again";
    EXPECT_EQ(DecideAfterEnd(2, kLevelCount), AfterEnd::LoadLevel) << "also level 50 after a time-out";
    EXPECT_EQ(DecideAfterEnd(3, kLevelCount), AfterEnd::LoadLevel) << "level 49 completed: level 50 follows";
    // A completed level has already raised the number, so it is 51, not 50, that means the last
    // level was won.
    EXPECT_EQ(DecideAfterEnd(3, kLevelCount + 1), AfterEnd::LeaveGame) << "level 50 completed: the game is won";
    EXPECT_EQ(DecideAfterEnd(0, 7), AfterEnd::LeaveGame) << "game over";
}

TEST(GameScreenRules, ProgressCodesFollowTheAutoSaveRule)
{
    struct Row {
        bool auto_save;
        int reached, stored;
        bool store;
    };
    // With auto save a code is stored when the level reached is above the stored one. Without it
    // these rows also want a multiple of five: 5 and 10 are stored, 4 and 9 are not.
    const Row rows[] = {
        {true, 6, 5, true},   {true, 5, 5, false}, {true, 2, 0, true},   {false, 9, 5, false},
        {false, 10, 5, true}, {false, 5, 0, true}, {false, 4, 0, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ShouldStoreProgressCode(row.auto_save, row.reached, row.stored), row.store)
            << "auto save " << row.auto_save << ", reached " << row.reached << ", stored " << row.stored;
    }
}

} // namespace
