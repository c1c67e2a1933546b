/*
 * Measures the time between frames, steps the framework timers by it and sleeps out what remains
 * of the frame budget. The frame step takes its length from the first mark, while the sleep loop
 * advances only the second, so time slept is still counted in the next frame's step.
 */
#include "platform/XFrameTimer.h"

#include "host/Clock.h"
#include "platform/XTimerManager.h"

namespace {

constexpr uint32_t kFirstFrameStep = 25;
constexpr uint32_t kFrameBudget = 20;

} // namespace

bool XFrameTimer::Start()
{
    if (this->started)
        return false;
    uint32_t now = host::CurrentClock().Ticks();
    this->first_mark = now;
    this->second_mark = now;
    this->started = true;
    return true;
}

uint32_t XFrameTimer::WaitElapsed()
{
    host::Clock& clock = host::CurrentClock();
    uint32_t now = clock.Ticks();
    // A reading equal to the mark would give a step of 0, so the next tick is awaited.
    if (now == this->first_mark)
        now = clock.NextTick(this->first_mark);
    uint32_t elapsed = now - this->first_mark;
    this->first_mark = now;
    this->second_mark = now;
    return elapsed;
}

int32_t XFrameTimer::Elapsed()
{
    host::Clock& clock = host::CurrentClock();
    uint32_t elapsed = clock.Ticks() - this->second_mark;
    if (elapsed == 0)
        return 1;
    this->second_mark = clock.Ticks();
    return static_cast<int32_t>(elapsed);
}

void XFrameTimer::Mark()
{
    this->counter_start = host::CurrentClock().PerformanceCounter();
}

double XFrameTimer::Drift()
{
    this->counter_drift = host::CurrentClock().PerformanceCounter();
    return static_cast<double>(this->counter_drift - this->counter_start);
}

void XFrameTimer::Snapshot()
{
    this->counter_snapshot = host::CurrentClock().PerformanceCounter();
    this->tick_snapshot = host::CurrentClock().Ticks();
}

uint32_t XFrameTimer::FinishFrame()
{
    uint32_t e = this->StepTimers();
    this->SleepRest(e);
    return e;
}

uint32_t XFrameTimer::StepTimers()
{
    if (this->Start()) {
        XTimerManager::Tick(kFirstFrameStep);
        return kFirstFrameStep;
    }
    uint32_t e = this->WaitElapsed();
    XTimerManager::Tick(e);
    return e;
}

void XFrameTimer::SleepRest(uint32_t measured)
{
    uint32_t e = measured;
    // With 12 measured, it asks for 8 ms; waking after 5 gives 17 and another sleep of 3. Elapsed
    // returns at least 1, so the loop ends.
    while (e < kFrameBudget) {
        host::CurrentClock().Sleep(kFrameBudget - e);
        e += static_cast<uint32_t>(this->Elapsed());
    }
}
