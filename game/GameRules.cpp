#include "game/GameRules.h"

namespace {

GameBoard* current_board = nullptr;
int32_t board_size_x = 25;
int32_t board_size_y = 25;
int32_t board_mode = 0;
bool round_running = false;
DiamondIndicator* diamond_indicator = nullptr;
GameCell* selected_object = nullptr;
bool refresh_flag = false;
CellPosition cursor_square;
int32_t current_score = 0;
int32_t current_level = 1;

} // namespace

void SetCurrentBoard(GameBoard* board) { current_board = board; }
GameBoard* GetCurrentBoard() { return current_board; }
void SetBoardSizeX(int32_t x) { board_size_x = x; }
void SetBoardSizeY(int32_t y) { board_size_y = y; }
int32_t GetBoardSizeX() { return board_size_x; }
int32_t GetBoardSizeY() { return board_size_y; }
void SetBoardMode(int32_t mode) { board_mode = mode; }
int32_t GetBoardMode() { return board_mode; }
void SetRoundRunning(bool running) { round_running = running; }
bool IsRoundRunning() { return round_running; }
void SetDiamondIndicator(DiamondIndicator* indicator) { diamond_indicator = indicator; }
DiamondIndicator* GetDiamondIndicator() { return diamond_indicator; }
void SetSelectedObject(GameCell* cell) { selected_object = cell; }
GameCell* GetSelectedObject() { return selected_object; }
void SetRefreshFlag(bool on) { refresh_flag = on; }
bool GetRefreshFlag() { return refresh_flag; }
CellPosition& CursorSquare() { return cursor_square; }
uint32_t GetCursorSquareX() { return cursor_square.GetX(); }
uint32_t GetCursorSquareY() { return cursor_square.GetY(); }
void SetCurrentScore(int32_t score) { current_score = score; }
int32_t GetCurrentScore() { return current_score; }
void SetCurrentLevel(int32_t level) { current_level = level; }
int32_t GetCurrentLevel() { return current_level; }
