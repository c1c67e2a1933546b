// What falling pieces cost: a 25 x 25 level whose upper half is packed
// with spheres and stones over an empty lower half (264 pieces fall as it
// starts) against a full 25 x 25 level at rest, each played headless from
// the main menu (NEW GAME clicked) to frame 1500 by quellmark-run, in a
// process of its own. The time of each is the CPU of the whole run (user
// and system); the last line gives falling / resting (goal: at most 1.2).
// Runs with a data tree as the current folder; the levels (tests/bench/
// levels) are written by mklevel into copies of that tree, and each copy is
// played once before it is measured, so both meet a warm query cache.
//
//   bench_falls [--runner PATH --tree DIR] [--device 1|2|3] [--instructions]
//               [benchmark flags]
//
// --runner and --tree measure another build's runner on its tree (for a
// before and after); --device plays both levels with that device kind. --instructions runs each level once under
// callgrind instead and prints the instructions of both runs and their ratio.
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string runner = QM_BENCH_RUNNER;
std::string tree_dir = ".";
std::string device; // the runner's own kind when empty
constexpr int kFrames = 1500;

struct Level {
    const char* name;
    std::string tree; // the copy of the tree that plays it
    std::string input;
};

Level packed{"packed_25", "", ""};
Level resting{"resting_25", "", ""};

// Runs the program with the arguments, its output to /dev/null; the CPU
// seconds it took, or a negative figure when it did not end well.
double RunSeconds(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::vector<std::string> RunArgs(const Level& level)
{
    std::vector<std::string> args = {runner,    "--root",   level.tree, "--frames", std::to_string(kFrames),
                                     "--input", level.input};
    if (!device.empty()) {
        args.push_back("--device");
        args.push_back(device);
    }
    return args;
}

// The level written into a copy of the tree, the input that starts it, and
// one run to warm the copy's cache; false with a line on stderr.
bool Prepare(Level& level)
{
    const std::string dir = qmtest::ProgramScratchDir("bench_falls") + "/" + level.name;
    std::error_code error;
    fs::create_directories(dir + "/src", error);
    fs::create_directories(dir + "/out", error);
    fs::copy_file(std::string(QM_BENCH_LEVELS) + "/" + level.name + ".txt", dir + "/src/level_1.txt",
                  fs::copy_options::overwrite_existing, error);
    if (error || RunSeconds({QM_BENCH_MKLEVEL, dir + "/src", dir + "/out"}) < 0) {
        std::fprintf(stderr, "bench_falls: mklevel could not write %s\n", level.name);
        return false;
    }
    level.tree = dir + "/tree";
    fs::copy(tree_dir, level.tree, fs::copy_options::recursive, error);
    fs::remove_all(level.tree + "/Cache", error);
    fs::create_directory(level.tree + "/Cache", error);
    fs::copy_file(dir + "/out/level_1.xml", level.tree + "/Levels/level_1.xml", fs::copy_options::overwrite_existing,
                  error);
    level.input = dir + "/input.txt";
    // NEW GAME on the main menu at 800 x 600.
    std::ofstream(level.input) << "60 move 400 130\n62 press left\n64 release left\n";
    if (error || RunSeconds(RunArgs(level)) < 0) {
        std::fprintf(stderr, "bench_falls: %s did not play %s in %s\n", runner.c_str(), level.name, level.tree.c_str());
        return false;
    }
    return true;
}

void Play(benchmark::State& state, const Level& level)
{
    for (auto _ : state) {
        double seconds = RunSeconds(RunArgs(level));
        if (seconds < 0) {
            state.SkipWithError("the runner failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_Resting25(benchmark::State& state)
{
    Play(state, resting);
}
void BM_Falling25(benchmark::State& state)
{
    Play(state, packed);
}

BENCHMARK(BM_Resting25)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Falling25)->UseManualTime()->Unit(benchmark::kMillisecond);

// The seconds of one run of each level: the mean of its repetitions (the
// "mean" row when there are aggregates, else the mean of the runs).
struct Seconds {
    double sum = 0;
    int count = 0;
    double mean = -1;
    double Value() const { return this->mean >= 0 ? this->mean : this->count > 0 ? this->sum / this->count : 0; }
};
Seconds resting_s;
Seconds falling_s;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            Seconds* into = nullptr;
            if (run.run_name.function_name.find("Resting25") != std::string::npos)
                into = &resting_s;
            else if (run.run_name.function_name.find("Falling25") != std::string::npos)
                into = &falling_s;
            if (into == nullptr || run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration) {
                into->sum += run.GetAdjustedRealTime();
                ++into->count;
            } else if (run.aggregate_name == "mean") {
                into->mean = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The instructions callgrind counts in one run of the level; 0 when it
// could not run.
double Instructions(const Level& level)
{
    const std::string out = qmtest::ProgramScratchDir("bench_falls") + "/" + level.name + ".callgrind";
    std::vector<std::string> args = {"/usr/bin/valgrind", "--tool=callgrind", "--callgrind-out-file=" + out};
    for (const std::string& arg : RunArgs(level))
        args.push_back(arg);
    if (RunSeconds(args) < 0)
        return 0;
    std::ifstream file(out);
    for (std::string line; std::getline(file, line);)
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
            return std::strtod(line.c_str() + line.find(':') + 1, nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool instructions = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runner" && i + 1 < argc)
            runner = argv[++i];
        else if (arg == "--tree" && i + 1 < argc)
            tree_dir = argv[++i];
        else if (arg == "--device" && i + 1 < argc)
            device = argv[++i];
        else if (arg == "--instructions")
            instructions = true;
        else
            rest.push_back(argv[i]);
    }
    if (!fs::exists(tree_dir + "/environment.xml")) {
        std::fprintf(stderr, "bench_falls: run it in a data tree (environment.xml not found)\n");
        return 1;
    }
    if (!Prepare(resting) || !Prepare(packed))
        return 1;
    if (instructions) {
        double rest_ir = Instructions(resting);
        double fall_ir = Instructions(packed);
        if (rest_ir <= 0 || fall_ir <= 0) {
            std::fprintf(stderr, "bench_falls: callgrind did not count the runs\n");
            return 1;
        }
        std::printf("instructions: resting %.0f, falling %.0f; falling / resting = %.2f (goal: at most 1.2)\n", rest_ir,
                    fall_ir, fall_ir / rest_ir);
        return 0;
    }
    int rest_count = static_cast<int>(rest.size());
    benchmark::Initialize(&rest_count, rest.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (resting_s.Value() > 0 && falling_s.Value() > 0)
        std::printf("falling / resting CPU = %.2f (goal: at most 1.2)\n", falling_s.Value() / resting_s.Value());
    benchmark::Shutdown();
    return 0;
}
