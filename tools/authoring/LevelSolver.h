// A breadth-first search over the board's resting states for the shortest
// move list that completes a level. It under-approximates a real-time
// player (every move waits until the board is at rest), which is what the
// authored solutions assume too.
#pragma once

#include "game/RuleBoard.h"
#include "tools/authoring/LevelText.h"

#include <functional>
#include <optional>
#include <vector>

struct SolverLimits {
    int32_t max_moves = 12;
    int32_t max_states = 50000;
};

// The moves from a board at rest (or one that will come to rest); none when
// no solution lies within the limits.
std::optional<std::vector<LevelMove>> SolveLevel(const RuleBoard& start, const SolverLimits& limits);

struct LevelExploration {
    // A shortest completing move list; none when none lies within the limits.
    std::optional<std::vector<LevelMove>> shortest;
    // Distinct resting states reached, the start included; a completed
    // board ends its line of play and counts as one state.
    int32_t rest_states = 0;
    // The limits cut the search short (so rest_states is a lower bound).
    bool capped = false;
    // The board never came to rest at the start.
    bool restless = false;
};

// Which moves a player would try on a board at rest; empty: every move.
using MoveFilter = std::function<bool(const RuleBoard&, const LevelMove&)>;

// The same search; with stop_at_first false it goes on past the first
// solution to count every resting state within the limits.
LevelExploration ExploreLevel(const RuleBoard& start, const SolverLimits& limits, bool stop_at_first,
                              const MoveFilter& filter = {});

// The greedy player's move: a diamond dragged toward a collector of its
// colour (sideways toward its column, or down in it), nothing else.
bool IsGreedyMove(const RuleBoard& board, const LevelMove& move);
