// The framework's timers: one process-wide table of periodic timers, each
// calling its target's OnTimer when its period has run out. The main loop
// steps the table once per frame with the elapsed milliseconds; a timer
// fires at most once per step and carries the remainder over.
//
// Killing only marks a timer; the next Tick removes it, so a killed timer
// still counts for the next id. An object that targets timers must call
// KillAllByTarget in its destructor: its timers then never call it again.
#pragma once

#include "core/XObject.h"

#include <cstdint>

class XTimerList;

class XTimerManager : public XObject {
public:
    // Replaces the current table (deleting its timers) by an empty one.
    XTimerManager();
    // Deletes the table with its timers.
    ~XTimerManager() override;

    // The id of the new timer, or -1 for a null target. With replace, a
    // target that has a timer gets that one back, unfinished and active,
    // with its interval and accumulator untouched.
    static int32_t StartTimer(XObject* target, uint32_t interval, bool active, bool replace, bool waitable = true);
    static void KillById(int32_t id);
    // The first timer of the target.
    static void KillByTarget(const XObject* target);
    // Every timer of the target is killed and forgets the target, so
    // nothing can reach the object through them any more. For destructors.
    static void KillAllByTarget(const XObject* target);
    static void SetActiveById(int32_t id, bool active);
    static void SetActiveByTarget(const XObject* target, bool active);
    // Accumulator 0 and active; the finished flag stays. False without a timer.
    static bool RestartByTarget(const XObject* target);
    // Deletes every timer at once; a tick in progress ends after the
    // callback that asked for it.
    static void KillAll();
    static void SetPaused(bool paused);
    static bool IsPaused();
    // Frame steps of the last tick plus one (at least 2).
    static int32_t GetStepCount();
    // The milliseconds of the last unpaused tick.
    static uint32_t GetLastElapsed();
    // The per-frame step; the main loop's only.
    static void Tick(uint32_t elapsed);

    // Reads of one timer by id, for tests; 0 or false without it.
    static int32_t GetTimerCount();
    static bool HasTimer(int32_t id);
    static bool IsTimerActive(int32_t id);
    static bool IsTimerFinished(int32_t id);
    static uint32_t GetAccumulator(int32_t id);
    static uint32_t GetInterval(int32_t id);

private:
    static void RemoveFinished();
};
