/*
 * Plays out moves on copies of a rule board, breadth first, and measures what it finds.
 * ExploreLevel settles the start, tries the moves of each resting board and tells boards apart by
 * RestingKey, so a position reached twice is expanded once. It keeps the way back to the start as
 * parent links and can also fill a graph of states. SolveLevel is that search stopped at the first
 * solution, while MeasureGraph works on a finished graph alone and needs no board. IsGreedyMove
 * fits the shape of a move filter but is not called by the search itself.
 */
#include "tools/authoring/LevelSolver.h"

#include <algorithm>
#include <deque>
#include <random>
#include <unordered_map>

namespace {

// Bounds the wait for rest, so a board that moves forever is given up on instead of hanging the
// search.
constexpr int32_t kSettleFrames = 5000;

struct Node {
    RuleBoard board;
    // Also gives the node's graph number: record 0 is state 1, and -1 makes the start state 0.
    int32_t record; // index into the move records, -1 for the start
    int32_t depth;
};

struct MoveRecord {
    int32_t parent;
    LevelMove move;
};

// A move can start only into an empty square or against a bubble (which
// it pushes or snaps on a fire); the rest is refused without a frame.
bool MayStart(const RuleBoard& board, int32_t x, int32_t y, int32_t direction)
{
    // Steps x and y in place, so the checks below look at the target square and not at the piece's
    // own.
    StepInDirection(direction, x, y);
    if (x >= board.GetSizeX() || y >= board.GetSizeY())
        return false;
    const RuleCell* target = board.CellAt(x, y);
    return target != nullptr && (target->kind == Fly || target->kind == Bubble);
}

// Follows the parent links from the last move back to the start and inserts each move at the
// front, which turns them into playing order. If record 4 has parent 1 and record 1 has parent -1,
// the list is move 1, then move 4. A record of -1 gives an empty list.
std::vector<LevelMove> MovesOf(const std::vector<MoveRecord>& records, int32_t record)
{
    std::vector<LevelMove> moves;
    for (; record >= 0; record = records[static_cast<size_t>(record)].parent)
        moves.insert(moves.begin(), records[static_cast<size_t>(record)].move);
    return moves;
}

} // namespace

// Two boards with equal keys are one state to the search, so whatever can change later play has to
// show up here. Squares go row by row: one character for an empty or absent square, three for a
// piece.
std::string RestingKey(const RuleBoard& board)
{
    std::string key;
    for (int32_t y = 0; y < board.GetSizeY(); ++y)
        for (int32_t x = 0; x < board.GetSizeX(); ++x) {
            const RuleCell* cell = board.CellAt(x, y);
            if (cell == nullptr || cell->kind == Fly) {
                key += cell == nullptr ? '_' : '.';
                continue;
            }
            key += static_cast<char>('A' + cell->kind);
            // Folds param into one character: 3 gives '3' and 12 gives '<'. Values 40 apart share
            // a character.
            key += static_cast<char>('0' + cell->param % 40);
            key += cell->movable ? 'm' : '-';
        }
    // Delivered colours are part of the state, as two boards with the same squares can differ in
    // what is still to be delivered.
    for (int32_t colour = 1; colour <= kColourCount; ++colour)
        key += board.IsDelivered(colour) ? '+' : '.';
    return key;
}

// Only sideways moves ignore the row. With a diamond at 5,2 and its collector at 2,7, left is
// greedy, while right leads away and down fails because the columns differ. One fitting collector
// is enough.
bool IsGreedyMove(const RuleBoard& board, const LevelMove& move)
{
    const RuleCell* piece = board.CellAt(move.x, move.y);
    if (piece == nullptr || piece->kind != Diamond)
        return false;
    for (int32_t y = 0; y < board.GetSizeY(); ++y)
        for (int32_t x = 0; x < board.GetSizeX(); ++x) {
            const RuleCell* c = board.CellAt(x, y);
            if (c == nullptr || c->kind != Collector || c->param != piece->param)
                continue;
            if ((move.direction == DirLeft && x < move.x) || (move.direction == DirRight && x > move.x) ||
                (move.direction == DirDown && x == move.x && y > move.y))
                return true;
        }
    return false;
}

LevelExploration ExploreLevel(const RuleBoard& start, const SolverLimits& limits, bool stop_at_first,
                              const MoveFilter& filter, LevelGraph* graph, PlayWatcher* watcher)
{
    LevelExploration result;
    // Works on a copy, so the caller's board stays as it was.
    Node first{start, -1, 0};
    if (!first.board.RunUntilQuiet(kSettleFrames)) {
        result.restless = true;
        return result;
    }
    result.rest_states = 1;
    LevelGraph unused;
    // A stand-by graph lets the set-up run without null checks; the later growth is skipped when
    // the caller gave none.
    LevelGraph& g = graph != nullptr ? *graph : unused;
    g = LevelGraph{};
    g.next.emplace_back();
    g.depth.push_back(0);
    g.complete.push_back(first.board.IsLevelComplete());
    // Already solved by settling: shortest becomes an empty list, which differs from no value,
    // meaning no solution found.
    if (first.board.IsLevelComplete()) {
        result.shortest = std::vector<LevelMove>();
        g.whole = true;
        return result;
    }
    // Each state's number in the graph; a node's own is its record's + 1.
    std::unordered_map<std::string, int32_t> seen{{RestingKey(first.board), 0}};
    std::vector<MoveRecord> records;
    std::deque<Node> queue;
    queue.push_back(std::move(first));
    // First in, first out keeps the depths in order: all boards one move deep are expanded before
    // those two moves deep. The first completed board is therefore reached by a shortest list.
    while (!queue.empty()) {
        Node node = std::move(queue.front());
        queue.pop_front();
        // The state stays counted and in the graph, but without its moves, so the result is marked
        // as capped.
        if (node.depth >= limits.max_moves) {
            result.capped = true;
            continue;
        }
        for (auto [x, y] : node.board.PlayerPieces())
            for (int32_t direction : {DirLeft, DirRight, DirDown}) {
                if (!MayStart(node.board, x, y, direction) ||
                    (filter && !filter(node.board, LevelMove{x, y, direction})))
                    continue;
                // Each move gets its own copy, so every try starts from the same resting board.
                Node next{node.board, -1, node.depth + 1};
                if (watcher != nullptr) {
                    // Points at a local board, so the pointer holds only while this move plays.
                    watcher->board = &next.board;
                    next.board.SetObserver(watcher);
                }
                bool rests = next.board.FrameWithMove(x, y, direction) && next.board.RunUntilQuiet(kSettleFrames);
                // Cleared before the board can be queued, or later copies of it would start out
                // with the watcher attached.
                next.board.SetObserver(nullptr);
                // A move that is refused or never settles leaves neither a state nor an edge.
                if (!rests)
                    continue;
                // The size is read before the insertion, so a new state gets the next free number:
                // the start is 0, the first one found is 1.
                auto [found, fresh] = seen.try_emplace(RestingKey(next.board), static_cast<int32_t>(seen.size()));
                // A new state beyond the limit gets no entry in the graph, so an edge to it would
                // point past the end.
                if (graph != nullptr && (!fresh || static_cast<int32_t>(seen.size()) <= limits.max_states))
                    g.next[static_cast<size_t>(node.record + 1)].push_back(found->second);
                if (!fresh)
                    continue;
                if (static_cast<int32_t>(seen.size()) > limits.max_states) {
                    result.capped = true;
                    return result;
                }
                if (graph != nullptr) {
                    g.next.emplace_back();
                    g.depth.push_back(next.depth);
                    g.complete.push_back(next.board.IsLevelComplete());
                }
                ++result.rest_states;
                records.push_back(MoveRecord{node.record, LevelMove{x, y, direction}});
                next.record = static_cast<int32_t>(records.size()) - 1;
                if (next.board.IsLevelComplete()) {
                    if (!result.shortest)
                        result.shortest = MovesOf(records, next.record);
                    if (stop_at_first)
                        return result;
                    // Not queued: a completed board has no further moves in the graph, as
                    // MeasureGraph expects.
                    continue;
                }
                queue.push_back(std::move(next));
            }
    }
    g.whole = !result.capped;
    return result;
}

// Expects a graph searched to its end. In a capped one, states whose moves were not tried have no
// way on and can be counted as dead.
GraphMeasures MeasureGraph(const LevelGraph& graph, int32_t runs, int32_t max_moves, uint32_t seed)
{
    GraphMeasures m;
    size_t count = graph.next.size();
    // Backwards from the completed states: the states that lead to one.
    std::vector<std::vector<int32_t>> from(count);
    for (size_t s = 0; s < count; ++s)
        for (int32_t t : graph.next[s])
            from[static_cast<size_t>(t)].push_back(static_cast<int32_t>(s));
    std::vector<bool> lives(count, false);
    std::deque<int32_t> queue;
    for (size_t s = 0; s < count; ++s)
        if (graph.complete[s]) {
            lives[s] = true;
            queue.push_back(static_cast<int32_t>(s));
        }
    while (!queue.empty()) {
        int32_t s = queue.front();
        queue.pop_front();
        // Each state enters the queue once, when first marked, so cycles in the graph do not loop
        // here.
        for (int32_t p : from[static_cast<size_t>(s)])
            if (!lives[static_cast<size_t>(p)]) {
                lives[static_cast<size_t>(p)] = true;
                queue.push_back(p);
            }
    }
    // Stays -1 when nothing completes; shortest_orders is then 0.
    int32_t best = -1;
    for (size_t s = 0; s < count; ++s) {
        if (graph.complete[s]) {
            best = best < 0 ? graph.depth[s] : std::min(best, graph.depth[s]);
            continue;
        }
        ++m.states;
        m.dead += lives[s] ? 0 : 1;
    }
    // States are numbered by depth, so one pass in order counts the ways.
    std::vector<double> ways(count, 0.0);
    if (count > 0)
        ways[0] = 1.0;
    // Only edges one level deeper can belong to a shortest list. Two moves from the start to the
    // same state are two entries in next, so that state gets 2 ways; if it has one move to a
    // completed state, that one gets 2 as well.
    for (size_t s = 0; s < count; ++s)
        for (int32_t t : graph.next[s])
            if (graph.depth[static_cast<size_t>(t)] == graph.depth[s] + 1)
                ways[static_cast<size_t>(t)] += ways[s];
    for (size_t s = 0; s < count; ++s)
        if (graph.complete[s] && graph.depth[s] == best)
            m.shortest_orders += ways[s];
    // One generator serves all runs, so the same seed and graph repeat the same counts.
    std::mt19937 random(seed);
    m.aimless_runs = runs;
    for (int32_t run = 0; run < runs && count > 0; ++run) {
        size_t s = 0;
        // A state that two moves lead to is listed twice and so is drawn twice as often.
        for (int32_t move = 0; move < max_moves && !graph.complete[s] && !graph.next[s].empty(); ++move)
            s = static_cast<size_t>(graph.next[s][random() % graph.next[s].size()]);
        m.aimless_wins += graph.complete[s] ? 1 : 0;
    }
    return m;
}

std::optional<std::vector<LevelMove>> SolveLevel(const RuleBoard& start, const SolverLimits& limits)
{
    return ExploreLevel(start, limits, true).shortest;
}
