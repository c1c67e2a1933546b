// The game's shared values: one board played or edited at a time, its
// published size, the board mode, the level-running flag, the play
// screen's diamond indicator, the held cell, the cursor square, the score
// and the level to play. They live in the level state (LevelState.h);
// these are its named setters and getters, and other reads go to
// TheLevel() directly.
#pragma once

#include "game/LevelState.h"

#include <cstdint>

class DiamondIndicator;
class GameBoard;
class GameCell;

// Board modes.
constexpr int32_t kBoardModeEditorLoad = 0; // the loader binds the editor's click handler
constexpr int32_t kBoardModePlay = 1;       // mouse input on cells acts
constexpr int32_t kBoardModeLevelOver = 1000;

// The number of levels; never changed.
constexpr int32_t kLevelCount = 50;

void SetCurrentBoard(GameBoard* board);
// The level's size as the gravity sweep uses it.
void SetBoardSizeX(int32_t x);
void SetBoardSizeY(int32_t y);
void SetBoardMode(int32_t mode);
int32_t GetBoardMode();
// The main loop runs the game step only while this is set.
void SetRoundRunning(bool running);
bool IsRoundRunning();
void SetDiamondIndicator(DiamondIndicator* indicator);
// The cell the player holds for a key carry or a mouse drag.
void SetSelectedObject(GameCell* cell);
void SetRefreshFlag(bool on);
// The square of the highlight.
uint32_t GetCursorSquareX();
uint32_t GetCursorSquareY();
void SetCurrentScore(int32_t score);
int32_t GetCurrentScore();
// The level the play screen loads (1 at start); no range check.
void SetCurrentLevel(int32_t level);
