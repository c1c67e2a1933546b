// The entry function of both programs: it creates the frame timer, starts
// the application and runs one frame per turn (restart check, input polls,
// the drawn cursor following the mouse, the game step, routing, painting
// and presenting, at most one window message, the timing step, and then
// the screen switch that a handler asked for) until the quit message.
#pragma once

// What a caller (the headless runner) may add around each frame. Frames
// count from 1 and go on counting across a restart.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    // Before the frame's input polls.
    virtual void FrameStarted(int frame) {}
    // After the frame's present, before its window message.
    virtual void FramePresented(int frame) {}
    // After the frame's timing step; work_ms excludes its sleep.
    virtual void FrameEnded(int frame, double work_ms) {}
};

// The program's exit status: the quit message's code after a normal end,
// 1 after a failed start (its reason on stderr, and in a message box when
// boxes are on), -1 when the frame timer cannot be made or an exception
// ends the loop, 128 + the signal when SIGINT or SIGTERM (caught with
// host::CatchStopSignals) ended it: after the frame it came in, or at
// once during start-up and its boxes.
int RunProgram(FrameHooks* hooks);

// Whether a failed start also shows a message box (on by default; the
// headless runner turns it off unless it runs in a window). Without a
// display there is no box, only the line on stderr.
void SetFailureBoxes(bool shown);

// The frame being run (0 before the first).
int CurrentFrame();
