// The game headless, for tests and demos: the same start-up, main loop and
// shutdown with a virtual 20 ms frame clock, scripted input, snapshots, an
// audio log and frame statistics. It runs in the tree given by --root,
// else in the current folder when that is a data tree, else in the built
// tree. Its exit status is the program's, 1 when the data tree cannot be
// entered, 2 on a bad command line, 128 + the signal when SIGINT or
// SIGTERM ended it.
#include "app/Install.h"
#include "host/Paths.h"
#include "host/StopSignals.h"
#include "runner/HeadlessRunner.h"
#include "runner/RunnerOptions.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The tree the build assembled beside this program.
std::string BuiltTree()
{
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return "tree";
    }
    std::string exe(buffer, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/')) + "/tree";
}

} // namespace

int main(int argc, char** argv)
{
    host::CatchStopSignals();
    RunnerOptions options;
    std::string error;
    if (!ParseRunnerOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "quellmark-run: %s\n%s", error.c_str(), RunnerUsage().c_str());
        return 2;
    }
    // Paths on the command line are taken from where the runner was started.
    auto absolute = [](std::string& path) {
        if (!path.empty() && path[0] != '/') {
            path = host::NativeCurrentDirectory() + "/" + path;
        }
    };
    absolute(options.root);
    absolute(options.input_file);
    absolute(options.trace_file);
    absolute(options.audio_log_file);
    absolute(options.frame_log_file);
    for (auto& shot : options.shots) {
        absolute(shot.second);
    }
    if (!options.window) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::string root = host::ChooseDataTree(options.root, BuiltTree());
    if (options.root.empty() && root != host::NativeCurrentDirectory()) {
        std::fprintf(stderr, "quellmark-run: using the data tree %s\n", root.c_str());
    }
    if (!host::EnterFolder(root)) {
        std::fprintf(stderr, "quellmark-run: cannot enter the data tree %s\n", root.c_str());
        return 1;
    }
    HeadlessRunner runner(options);
    if (!runner.Prepare(error)) {
        std::fprintf(stderr, "quellmark-run: %s\n", error.c_str());
        return 2;
    }
    InstallQuellmark();
    return runner.Run();
}
