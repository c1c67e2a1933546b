#include "tools/authoring/LevelSolver.h"

#include <deque>
#include <unordered_set>

namespace {

constexpr int32_t kSettleFrames = 5000;

struct Node {
    RuleBoard board;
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
    StepInDirection(direction, x, y);
    if (x >= board.GetSizeX() || y >= board.GetSizeY())
        return false;
    const RuleCell* target = board.CellAt(x, y);
    return target != nullptr && (target->kind == Fly || target->kind == Bubble);
}

std::vector<LevelMove> MovesOf(const std::vector<MoveRecord>& records, int32_t record)
{
    std::vector<LevelMove> moves;
    for (; record >= 0; record = records[static_cast<size_t>(record)].parent)
        moves.insert(moves.begin(), records[static_cast<size_t>(record)].move);
    return moves;
}

} // namespace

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
                              const MoveFilter& filter)
{
    LevelExploration result;
    Node first{start, -1, 0};
    if (!first.board.RunUntilQuiet(kSettleFrames)) {
        result.restless = true;
        return result;
    }
    result.rest_states = 1;
    if (first.board.IsLevelComplete()) {
        result.shortest = std::vector<LevelMove>();
        return result;
    }
    std::unordered_set<std::string> seen{first.board.RestKey()};
    std::vector<MoveRecord> records;
    std::deque<Node> queue;
    queue.push_back(std::move(first));
    while (!queue.empty()) {
        Node node = std::move(queue.front());
        queue.pop_front();
        if (node.depth >= limits.max_moves) {
            result.capped = true;
            continue;
        }
        for (auto [x, y] : node.board.PlayerPieces())
            for (int32_t direction : {DirLeft, DirRight, DirDown}) {
                if (!MayStart(node.board, x, y, direction) ||
                    (filter && !filter(node.board, LevelMove{x, y, direction})))
                    continue;
                Node next{node.board, -1, node.depth + 1};
                if (!next.board.FrameWithMove(x, y, direction) || !next.board.RunUntilQuiet(kSettleFrames))
                    continue;
                if (!seen.insert(next.board.RestKey()).second)
                    continue;
                if (static_cast<int32_t>(seen.size()) > limits.max_states) {
                    result.capped = true;
                    return result;
                }
                ++result.rest_states;
                records.push_back(MoveRecord{node.record, LevelMove{x, y, direction}});
                next.record = static_cast<int32_t>(records.size()) - 1;
                if (next.board.IsLevelComplete()) {
                    if (!result.shortest)
                        result.shortest = MovesOf(records, next.record);
                    if (stop_at_first)
                        return result;
                    continue;
                }
                queue.push_back(std::move(next));
            }
    }
    return result;
}

std::optional<std::vector<LevelMove>> SolveLevel(const RuleBoard& start, const SolverLimits& limits)
{
    return ExploreLevel(start, limits, true).shortest;
}
