// mklevel SRC_DIR OUT_DIR [--solve]
// Reads SRC_DIR/level_N.txt for N = 1, 2, ... up to the first missing one
// and writes OUT_DIR/level_N.xml through the level writer. Each level's
// move list is played first; a level whose moves do not complete it is
// reported and not written. --solve prints a shortest move list instead.
#include "game/LevelSolver.h"
#include "game/LevelText.h"
#include "game/RuleBoard.h"

#include "host/Paths.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mklevel SRC_DIR OUT_DIR [--solve]\n");
        return 2;
    }
    std::string source = argv[1];
    std::string out = argv[2];
    bool solve = argc > 3 && std::string(argv[3]) == "--solve";
    int failures = 0;
    int n = 1;
    for (;; ++n) {
        std::string name = "level_" + std::to_string(n);
        std::string text;
        if (!ReadText(source + "/" + name + ".txt", text))
            break;
        LevelData level;
        std::vector<LevelMove> moves;
        std::string error;
        if (!ParseLevelText(text, name, level, moves, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        RuleBoard board;
        BuildRuleBoard(level, board);
        if (solve) {
            auto found = SolveLevel(board, SolverLimits{14, 400000});
            std::printf("%s:", name.c_str());
            if (!found)
                std::printf(" no solution found");
            else
                for (const LevelMove& move : *found)
                    std::printf(" [%s]", MoveText(move).c_str());
            std::printf("\n");
            continue;
        }
        SolutionRun run = PlaySolution(board, moves);
        if (!run.completed) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), run.failure.c_str());
            ++failures;
            continue;
        }
        if (!SaveLevelFileAt(host::SystemPath(out + "/" + name + ".xml"), level, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        std::printf("%s: %zu moves, %lld frames, time %d s\n", name.c_str(), moves.size(),
                    static_cast<long long>(run.frames), level.time);
    }
    std::printf("%d levels read, %d failed\n", n - 1, failures);
    return failures == 0 ? 0 : 1;
}
