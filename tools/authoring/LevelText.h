// The authoring form of a level: a small text with the time, a grid of
// two-character squares and the intended solution as a move list. The
// level tool turns it into the level file; the tests play the moves.
//
//   time 90
//   grid
//   #0#0#0#0
//   #0o1..o1      two characters per square:
//   moves         ..  empty        #v block (v 0-9, a-e for 10-14)
//   1,1 R         oc  sphere c     sv stone v    ff fire    bb bubble
//                 Tp  teleport source of pair p  tp its destination
//                 dc  diamond c    Uc collector c
// A move names the square of a sphere or diamond and L, R or D; lines
// starting with ';' are comments.
#pragma once

#include "game/LevelFile.h"

#include <cstdint>
#include <string>
#include <vector>

class RuleBoard;

struct LevelMove {
    int32_t x = 0;
    int32_t y = 0;
    int32_t direction = 0;
};

bool ParseLevelText(const std::string& text, const std::string& name, LevelData& level, std::vector<LevelMove>& moves,
                    std::string& error);
// "x,y R": a move as the move list writes it.
std::string MoveText(const LevelMove& move);

// A board with the level's pieces, teleports linked and the indicator filled.
void BuildRuleBoard(const LevelData& level, RuleBoard& board);

struct SolutionRun {
    bool completed = false;
    int64_t frames = 0;
    std::string failure;
};

// Lets the board settle, then makes each move once the board is at rest;
// completed when every diamond colour is delivered at the end.
SolutionRun PlaySolution(RuleBoard& board, const std::vector<LevelMove>& moves);
