// Explorer cost: every resting state of a shipped level reached by the
// breadth-first search the level report runs, with the states it counts
// and the time each one takes.
#include "game/RuleBoard.h"
#include "tools/authoring/LevelSolver.h"
#include "tools/authoring/LevelText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The shipped level with the most resting states (some 1400): long
// enough to time, short enough for CI's single pass.
constexpr const char* kLevel = "level_45";

void BM_ExploreLevel(benchmark::State& state)
{
    const char* source = std::getenv("QM_SOURCE_DIR");
    std::ifstream in(std::string(source != nullptr ? source : ".") + "/data/Levels/src/" + kLevel + ".txt");
    std::ostringstream text;
    text << in.rdbuf();
    LevelData level;
    std::vector<LevelMove> moves;
    std::string error;
    if (!in || !ParseLevelText(text.str(), kLevel, level, moves, error)) {
        state.SkipWithError("the level text cannot be read");
        return;
    }
    RuleBoard board;
    BuildRuleBoard(level, board);
    int64_t states = 0;
    for (auto _ : state) {
        LevelExploration explored = ExploreLevel(board, SolverLimits{1000, 400000}, false);
        states += explored.rest_states;
        benchmark::DoNotOptimize(explored.shortest);
    }
    state.counters["states"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kAvgIterations);
    state.counters["per_state"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ExploreLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
