// A breadth-first search over the board's resting states for the shortest
// move list that completes a level. It under-approximates a real-time
// player (every move waits until the board is at rest), which is what the
// authored solutions assume too.
#pragma once

#include "game/RuleBoard.h"
#include "tools/authoring/LevelText.h"

#include <functional>
#include <cstdint>
#include <optional>
#include <vector>

struct SolverLimits {
    int32_t max_moves = 12;
    int32_t max_states = 50000;
};

// What a player sees of a board at rest and what plays on from it: each
// square's piece with its colour, pair or picture and whether it can still
// be moved (a delivered diamond cannot), and the delivered colours. An
// empty square is empty, whatever piece vanished there or passed through.
std::string RestingKey(const RuleBoard& board);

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

// The resting states a search reached, as a graph: state 0 is the start,
// states are numbered in the order found (so by depth), and each state
// lists the states its moves lead to, one entry a move that starts. A
// completed state ends its line of play and has no moves.
struct LevelGraph {
    std::vector<std::vector<int32_t>> next;
    std::vector<int32_t> depth;
    std::vector<bool> complete;
    // Searched to its end: every state's moves are listed.
    bool whole = false;
};

// Watches the rules through a search: board is the board each move is
// played on, set before the move.
class PlayWatcher : public RuleObserver {
public:
    const RuleBoard* board = nullptr;
};

// The same search; with stop_at_first false it goes on past the first
// solution to count every resting state within the limits, and fills the
// graph when one is given. A watcher sees every move the search plays.
LevelExploration ExploreLevel(const RuleBoard& start, const SolverLimits& limits, bool stop_at_first,
                              const MoveFilter& filter = {}, LevelGraph* graph = nullptr,
                              PlayWatcher* watcher = nullptr);

// What a whole graph tells of a level's play.
struct GraphMeasures {
    int32_t states = 0;         // not completed ones
    int32_t dead = 0;           // of those, the ones no line of play completes from
    double shortest_orders = 0; // move lists of the shortest length that complete it
    int32_t aimless_runs = 0;
    int32_t aimless_wins = 0;
};

// The aimless player makes random moves (each move that starts, alike
// likely) until the level is completed, no move starts, or it has made
// max_moves; runs plays from a generator seeded with seed.
GraphMeasures MeasureGraph(const LevelGraph& graph, int32_t runs, int32_t max_moves, uint32_t seed);

// The greedy player's move: a diamond dragged toward a collector of its
// colour (sideways toward its column, or down in it), nothing else.
bool IsGreedyMove(const RuleBoard& board, const LevelMove& move);
