/*
 * Each setter writes one field of the single state that TheLevel() returns and each getter reads
 * one back, so code reading TheLevel() directly sees a change at once. Values are stored
 * unchecked: a null pointer simply clears its field, and nothing here deletes the board, indicator
 * or cell that a new pointer replaces.
 */
#include "game/GameRules.h"

void SetCurrentBoard(GameBoard* board)
{
    TheLevel().current_board = board;
}
void SetBoardSizeX(int32_t x)
{
    TheLevel().board_size_x = x;
}
void SetBoardSizeY(int32_t y)
{
    TheLevel().board_size_y = y;
}
void SetBoardMode(int32_t mode)
{
    TheLevel().board_mode = mode;
}
int32_t GetBoardMode()
{
    return TheLevel().board_mode;
}
void SetRoundRunning(bool running)
{
    TheLevel().round_running = running;
}
bool IsRoundRunning()
{
    return TheLevel().round_running;
}
void SetDiamondIndicator(DiamondIndicator* indicator)
{
    TheLevel().diamond_indicator = indicator;
}
void SetSelectedObject(GameCell* cell)
{
    TheLevel().selected_object = cell;
}
void SetRefreshFlag(bool on)
{
    TheLevel().refresh_flag = on;
}
uint32_t GetCursorSquareX()
{
    return TheLevel().cursor_square.GetX();
}
uint32_t GetCursorSquareY()
{
    return TheLevel().cursor_square.GetY();
}
void SetCurrentScore(int32_t score)
{
    TheLevel().score = score;
}
int32_t GetCurrentScore()
{
    return TheLevel().score;
}
void SetCurrentLevel(int32_t level)
{
    TheLevel().current_level = level;
}
