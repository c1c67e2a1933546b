/*
 * Drives the timers of one process-wide table from Tick, which adds the elapsed time to each
 * active timer and calls its target's OnTimer once the interval is reached. Killing single timers
 * only marks them; Tick removes marked ones after its walk, because callbacks may start and kill
 * timers while it runs. KillAll and making or destroying a manager drop the timers at once, and
 * stop_request tells a running tick to touch none of them again.
 */
#include "platform/XTimerManager.h"

#include "platform/XTimer.h"

#include <memory>
#include <new>

namespace {

constexpr uint32_t kStepPeriod = 20;

struct TimerState {
    std::unique_ptr<XTimerList> list;
    bool paused = false;
    // Set by KillAll (and by replacing the table): ends the tick in progress.
    bool stop_request = false;
    int32_t step_count = 1;
    uint32_t last_elapsed = 0;
};

TimerState& State()
{
    static TimerState state;
    return state;
}

XTimerList* List()
{
    return State().list.get();
}

XTimer* TimerById(int32_t id)
{
    return List() ? List()->FindById(id) : nullptr;
}

XTimer* TimerOf(const XObject* target)
{
    return List() ? List()->FindByTarget(target) : nullptr;
}

void Kill(XTimer* timer)
{
    if (timer != nullptr) {
        timer->active = false;
        timer->finished = true;
    }
}

// The next timer after `id` in id order; the walk refinds its place after
// every callback, which may have added timers.
XTimer* TimerAfter(int32_t id)
{
    const auto& timers = List()->GetTimers();
    auto next = timers.After(id);
    return next != timers.end() ? next->second.object : nullptr;
}

} // namespace

XTimerManager::XTimerManager()
{
    State().stop_request = true;
    State().list.reset();
    State().list = std::make_unique<XTimerList>();
}

XTimerManager::~XTimerManager()
{
    State().stop_request = true;
    State().list.reset();
}

int32_t XTimerManager::StartTimer(XObject* target, uint32_t interval, bool active, bool replace, bool waitable)
{
    TimerState& state = State();
    try {
        if (!state.list)
            state.list = std::make_unique<XTimerList>();
        if (target == nullptr)
            return -1;
        if (replace) {
            // A found timer is revived with its old interval and accumulator; the arguments
            // interval, active and waitable are not used. Clearing finished saves one that was
            // killed but not yet removed.
            if (XTimer* existing = TimerOf(target)) {
                existing->finished = false;
                existing->active = true;
                return existing->id;
            }
        }
        auto timer = std::make_unique<XTimer>(target, interval, active, waitable);
        int32_t id = state.list->NextId();
        if (!state.list->GetTimers().Add(id, timer.get()))
            return -1;
        // The table owns the timer once Add has accepted it, so the unique_ptr must let go.
        timer->id = id;
        return timer.release()->id;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void XTimerManager::KillById(int32_t id)
{
    Kill(TimerById(id));
}

void XTimerManager::KillByTarget(const XObject* target)
{
    // Reaches the target's first timer; a second call before that one is removed finds it again.
    Kill(TimerOf(target));
}

void XTimerManager::KillAllByTarget(const XObject* target)
{
    if (target == nullptr || !List())
        return;
    for (const auto& [id, entry] : List()->GetTimers()) {
        if (entry.object->target == target) {
            Kill(entry.object);
            // With the target cleared no callback can reach an object that is going away, and
            // searches by target pass the timer over.
            entry.object->target = nullptr;
        }
    }
}

void XTimerManager::SetActiveById(int32_t id, bool active)
{
    if (XTimer* timer = TimerById(id))
        timer->active = active;
}

void XTimerManager::SetActiveByTarget(const XObject* target, bool active)
{
    if (XTimer* timer = TimerOf(target))
        timer->active = active;
}

bool XTimerManager::RestartByTarget(const XObject* target)
{
    XTimer* timer = TimerOf(target);
    if (timer == nullptr)
        return false;
    timer->accumulator = 0;
    timer->active = true;
    return true;
}

void XTimerManager::KillAll()
{
    if (!List())
        return;
    State().stop_request = true;
    List()->GetTimers().Clear();
}

void XTimerManager::SetPaused(bool paused)
{
    State().paused = paused;
}

bool XTimerManager::IsPaused()
{
    return State().paused;
}

int32_t XTimerManager::GetStepCount()
{
    // An elapsed time of 65 gives 65 / 20 = 3 steps, answered as 4; 10 gives the minimum of 1,
    // answered as 2.
    return State().step_count + 1;
}

uint32_t XTimerManager::GetLastElapsed()
{
    return State().last_elapsed;
}

void XTimerManager::Tick(uint32_t elapsed)
{
    TimerState& state = State();
    // Paused time is lost: accumulators, step count and last elapsed stay as they are.
    if (state.paused)
        return;
    state.step_count = elapsed / kStepPeriod > 0 ? static_cast<int32_t>(elapsed / kStepPeriod) : 1;
    state.last_elapsed = elapsed;
    state.stop_request = false;
    if (elapsed == 0 || !state.list || state.list->GetTimers().IsEmpty())
        return;

    // A timer killed by the callback of one with a higher id has already been passed; it goes in
    // this tick if another finished timer is seen, else in a later one.
    bool finished_seen = false;
    XTimer* timer = TimerAfter(INT32_MIN);
    while (timer != nullptr) {
        if (state.list->GetTimers().IsEmpty())
            break;
        const int32_t id = timer->id;
        if (timer->finished)
            finished_seen = true;
        if (timer->active) {
            uint32_t sum = timer->accumulator + elapsed;
            if (sum < timer->interval) {
                timer->accumulator = sum;
            } else {
                if (timer->target != nullptr)
                    timer->target->OnTimer();
                // Tested before `timer` is used again, since a callback that emptied or replaced
                // the table has deleted it. Timers not yet reached get nothing from this tick.
                if (state.stop_request) {
                    state.stop_request = false;
                    return;
                }
                if (timer->finished)
                    finished_seen = true;
                // A timer fires once per tick at most and carries the rest over: interval 50,
                // accumulator 40 and elapsed 30 leave 20; from 0, elapsed 200 leaves 150.
                timer->accumulator = timer->accumulator + elapsed - timer->interval;
            }
        }
        // A timer started in a callback gets the largest id + 1, so this same walk still reaches
        // it.
        timer = TimerAfter(id);
    }
    if (finished_seen && !state.list->GetTimers().IsEmpty())
        RemoveFinished();
    state.stop_request = false;
}

void XTimerManager::RemoveFinished()
{
    auto& timers = List()->GetTimers();
    for (auto it = timers.begin(); it != timers.end();) {
        XTimer* timer = it->second.object;
        int32_t id = it->first;
        // Stepped on before Remove takes the entry out and invalidates its iterator; Remove hands
        // the timer back, so it is deleted here.
        ++it;
        if (timer->finished)
            delete timers.Remove(id);
    }
}

int32_t XTimerManager::GetTimerCount()
{
    // Killed timers that are not yet removed still count.
    return List() ? static_cast<int32_t>(List()->GetTimers().GetCount()) : 0;
}

bool XTimerManager::HasTimer(int32_t id)
{
    return TimerById(id) != nullptr;
}

bool XTimerManager::IsTimerActive(int32_t id)
{
    XTimer* timer = TimerById(id);
    return timer != nullptr && timer->active;
}

bool XTimerManager::IsTimerFinished(int32_t id)
{
    XTimer* timer = TimerById(id);
    return timer != nullptr && timer->finished;
}

uint32_t XTimerManager::GetAccumulator(int32_t id)
{
    XTimer* timer = TimerById(id);
    return timer != nullptr ? timer->accumulator : 0;
}

uint32_t XTimerManager::GetInterval(int32_t id)
{
    XTimer* timer = TimerById(id);
    return timer != nullptr ? timer->interval : 0;
}
