/*
 * Expands settled boards from a queue, one whole board copy and its move list per node, and
 * records each settled state's RestKey so that it is queued once.
 */
#include "game/LevelSolver.h"

#include <deque>
#include <unordered_set>

namespace {

constexpr int32_t kSettleFrames = 5000;

struct Node {
    RuleBoard board;
    std::vector<LevelMove> moves;
};

} // namespace

std::optional<std::vector<LevelMove>> SolveLevel(const RuleBoard& start, const SolverLimits& limits)
{
    Node first{start, {}};
    if (!first.board.RunUntilQuiet(kSettleFrames))
        return std::nullopt;
    if (first.board.IsLevelComplete())
        return first.moves;
    std::unordered_set<std::string> seen{first.board.RestKey()};
    std::deque<Node> queue;
    queue.push_back(std::move(first));
    while (!queue.empty() && static_cast<int32_t>(seen.size()) < limits.max_states) {
        Node node = std::move(queue.front());
        queue.pop_front();
        // A list at the limit is dropped, not expanded, so no result is longer than max_moves.
        if (static_cast<int32_t>(node.moves.size()) >= limits.max_moves)
            continue;
        for (auto [x, y] : node.board.PlayerPieces())
            for (int32_t direction : {DirLeft, DirRight, DirDown}) {
                Node next{node.board, node.moves};
                // FrameWithMove is false for a move that does nothing; a board still busy after
                // kSettleFrames frames is dropped too, as its key would not describe a rest.
                if (!next.board.FrameWithMove(x, y, direction) || !next.board.RunUntilQuiet(kSettleFrames))
                    continue;
                next.moves.push_back(LevelMove{x, y, direction});
                if (next.board.IsLevelComplete())
                    return next.moves;
                if (seen.insert(next.board.RestKey()).second)
                    queue.push_back(std::move(next));
            }
    }
    return std::nullopt;
}
