// The play screen's decisions, apart from its controls: the level label,
// where the board goes, how a level ends, what follows the end, and when a
// progress code is stored. The screen (GameScreen) calls them; tests call
// them without a desktop.
#pragma once

#include <cstdint>
#include <string>

// "level_" + the level in decimal: the base name of its file.
std::string LevelFileBaseName(int32_t level);
// "L: " + group + "\" + index, ten levels to a group; levels below 1
// count as 1 (11 gives "L: 2\1").
std::string LevelLabelText(int32_t level);

struct BoardRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
// The board of a level of the size: centred in the display less 200 each
// way (the resolution option, "800 X 600"), 115 below the top, no larger
// than 600 by 380 at a width of 800 and 800 by 580 otherwise.
BoardRect PlaceBoard(int32_t size_x, int32_t size_y, int screen_width, const std::string& resolution);

// How a one-second tick ends a level. A level whose last colour arrives in
// the second its time runs out counts as complete, with no try spent.
enum class LevelEnd { None, TimeOut, GameOver, Complete, GameComplete };
// level: the level played; tries: before this tick.
LevelEnd JudgeLevel(bool all_delivered, bool time_is_zero, int32_t tries, int32_t level);
// The end message of each end; "" for None.
std::string EndMessage(LevelEnd end);

// What follows the end message: the next (or the same) level, or leaving
// the game, for the name entry when the score qualifies. A game is
// complete once the last level has been completed; a time-out with tries
// left always plays the same level again.
enum class AfterEnd { LoadLevel, LeaveGame };
AfterEnd DecideAfterEnd(int32_t tries, int32_t current_level);

// With AutoSave every newly reached level is stored; without it only one
// at least five above the stored one. Levels are those of the codes (0 for
// no stored code).
bool ShouldStoreProgressCode(bool auto_save, int32_t reached_level, int32_t stored_level);
