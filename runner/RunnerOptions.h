// The command line of the headless runner (quellmark-run): which data
// tree, how many frames, which device, real or headless drivers, which
// clock, and where its script, trace, audio log and statistics go.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct RunnerOptions {
    std::string root;                               // empty: the built tree
    int frames = 500;                               // the quit message is posted after this many frames
    int device = 2;                                 // graphic device kind 1, 2 or 3
    bool window = false;                            // real video and audio drivers
    bool real_time = false;                         // the wall clock instead of the virtual frame clock
    std::string input_file;                         // scripted input
    std::vector<std::pair<int, std::string>> shots; // --shot FRAME:PATH
    // --shot-area X,Y,W,H: each shot keeps only that part of the frame
    // (cut to the frame); width 0: the whole frame.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    } shot_area;
    std::string trace_file;
    std::string audio_log_file;
    // One line a frame: "FRAME WORK_MS INTERVAL_MS", the interval being the
    // wall time since the previous frame ended.
    std::string frame_log_file;
    bool stats = false;
    int stats_from = 1; // --stats-from FRAME: the statistics leave out the frames before it
    // After every frame: the screen shows the back buffer, and the back
    // buffer equals a repaint of every control (failures on stderr, exit 3).
    bool check_repaint = false;
    // --check-repaint-every N: the same checks on every Nth frame only.
    int check_repaint_every = 1;
    // With --trace: the edits whose caret each frame shows (--trace-carets).
    bool trace_carets = false;
};

// Fills `out` from the arguments after the program name; false with a
// one-line reason in `error` on an unknown option or a bad value.
bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out, std::string& error);

// The usage text printed with a command-line error.
std::string RunnerUsage();
