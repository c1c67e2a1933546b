// The level files on the board's side: the editor writes the level board
// and the level state with SaveLevelFile; the play screen and the editor
// build the level board from a file with LoadLevelFile, one square per
// call, so their 20 ms timers can show the loading progress.
//
// Level names become file names under "$Levels": only a plain name
// (1..32 of [A-Za-z0-9_-]) is written or read.
#pragma once

#include "game/LevelFile.h"

#include <cstdint>
#include <string>

// Writes the level file of the current level name from the level state
// (size, time, gravitation) and the level board's cells inside the level
// size, and stores the computed check value in the level state. Written
// for an empty name (nothing written) and after a good write; not, with
// the reason alone (the caller names the level and its file), for a
// refused name or size, no level board, or a failed write (the old file
// is left whole).
host::WriteResult SaveLevelFile();

// With first true: reads the controller keys from the options, opens the
// file of the current level name, deletes the board's cells and reads the
// header into the level state; then goes on as a call with false. With
// false: makes the cell of the next row on the level board and returns
// false; once the rows are done it sets the board's check-value flag and
// returns true (every further call again). False, reading nothing, while
// no level board exists or no level is open.
bool LoadLevelFile(bool first);

// Closes the open level (the board's destructor).
void CloseLevelFile();

enum class LevelLoadState {
    Closed,   // nothing opened yet
    Failed,   // the file is missing, damaged or its name refused
    Reading,  // rows remain
    Complete, // every row read
};
LevelLoadState GetLevelLoadState();
// Why the last open failed ("" when it did not).
const std::string& GetLevelFileError();
// Why the last load failed: Missing (no file by the level's name; one that
// is there and does not read is Damaged), Unreadable (what stands there
// cannot be read: a link to nothing, a loop of links, a folder, a file not
// for this process) or Damaged; Opened while it has not failed.
LevelOpenResult GetLevelOpenResult();
// The cells made from the open level's rows so far (for the loading bar,
// whose end is the level's width times height).
int32_t GetLoadedCellCount();
