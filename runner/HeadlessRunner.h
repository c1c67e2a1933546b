// The headless runner's frame hooks: scripted input applied at the start
// of each frame, back-buffer snapshots after the present, the audio log,
// frame statistics, and the quit message after the last frame. It also
// installs the virtual frame clock and the scripted devices for a run.
// Besides the control events, the trace gets one line "FRAME screen KEY"
// whenever another screen has been built.
#pragma once

class XControl;

#include "app/MainLoop.h"
#include "host/FramePresenter.h"
#include "runner/FrameStats.h"
#include "runner/InputScript.h"
#include "runner/RunnerOptions.h"

#include <chrono>
#include <cstdio>

namespace host {
class ScriptedKeyboard;
class ScriptedPointer;
class Surface;
} // namespace host

class HeadlessRunner : public FrameHooks {
public:
    explicit HeadlessRunner(const RunnerOptions& x_options);
    ~HeadlessRunner() override;

    // Reads the script, opens the log files, installs the clock, input and
    // audio; false with a one-line reason.
    bool Prepare(std::string& error);
    // The whole run; the program's exit status.
    int Run();

    void FrameStarted(int frame) override;
    void FramePresented(int frame) override;
    void FrameEnded(int frame, double work_ms) override;

    // Writes the back buffer, or its part in the area (cut to it), as a
    // PNG; false (with a line on stderr) when there is none, the area
    // lies outside it or the file cannot be written.
    static bool SaveBackBuffer(const std::string& path, RunnerOptions::Area area = {});

private:
    void Apply(const ScriptEvent& event);
    void CheckRepaint(int frame);
    // Writes "FRAME carets L,T..." to the trace when the set of edits whose
    // caret the back buffer shows (each by its place) changes.
    void TraceCarets(int frame);
    void ReportMismatch(int frame, const char* what, const host::Surface& a, const host::Surface& b);

    RunnerOptions options;
    InputScript script;
    FrameStats stats;
    host::PresentTally presented_before; // at the first frame of the statistics
    std::FILE* audio_log = nullptr;
    std::FILE* trace = nullptr;
    std::FILE* frame_log = nullptr;
    std::chrono::steady_clock::time_point last_frame_end;
    host::ScriptedKeyboard* keyboard = nullptr; // owned by the host
    host::ScriptedPointer* pointer = nullptr;   // owned by the host
    int pointer_placed = 0;                     // start position, then the middle of the window
    std::string traced_screen;
    std::string traced_notice;
    std::string traced_carets;
    int current_frame = 0;
    int mismatches = 0;
    static void TraceEvent(XControl* control, int kind);
    // "FRAME shutdown" for every AppShutdown.
    static void TraceShutdown();
};
