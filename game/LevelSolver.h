// A breadth-first search over the board's resting states for the shortest
// move list that completes a level. It under-approximates a real-time
// player (every move waits until the board is at rest), which is what the
// authored solutions assume too.
#pragma once

#include "game/LevelText.h"
#include "game/RuleBoard.h"

#include <optional>
#include <vector>

struct SolverLimits {
    int32_t max_moves = 12;
    int32_t max_states = 50000;
};

// The moves from a board at rest (or one that will come to rest); none when
// no solution lies within the limits.
std::optional<std::vector<LevelMove>> SolveLevel(const RuleBoard& start, const SolverLimits& limits);
