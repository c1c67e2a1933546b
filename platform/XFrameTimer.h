// Frame time in milliseconds from the host clock (host::CurrentClock, a
// virtual clock in tests), and the timing step that ends every frame of
// the main loop: it steps the framework timers and sleeps out the rest of
// the 20 ms frame budget. Tick differences are taken modulo 2^32.
#pragma once

#include "core/XObject.h"

#include <cstdint>

class XFrameTimer : public XObject {
public:
    XFrameTimer() = default;

    // False when already started; otherwise both marks are now.
    bool Start();
    // Milliseconds since the last WaitElapsed, at least 1 (waits out the
    // current tick); both marks move to the latest reading.
    uint32_t WaitElapsed();
    // Milliseconds since the second mark; 1 without moving it when none
    // passed, else the mark moves to a reading taken afterwards.
    int32_t Elapsed();
    // Performance readings that nothing reads; they do not affect pacing.
    void Mark();
    double Drift();
    void Snapshot();

    // The timing step of a frame. The first frame of this timer steps the
    // framework timers by 25 ms and does not sleep; every later one steps
    // them by the time since the previous measurement, then sleeps until
    // 20 ms have passed since it. Returns the milliseconds stepped.
    uint32_t FinishFrame();
    // FinishFrame in its two halves: the step returns the milliseconds
    // measured (25 on the first frame), the sleep takes them and sleeps
    // until 20 ms have passed since the measurement.
    uint32_t StepTimers();
    void SleepRest(uint32_t measured);

private:
    uint32_t first_mark = 0;
    uint32_t second_mark = 0;
    bool started = false;
    uint64_t counter_start = 0;
    uint64_t counter_drift = 0;
    uint64_t counter_snapshot = 0;
    uint32_t tick_snapshot = 0;
};
