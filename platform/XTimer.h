// One framework timer (a period bound to a target object) and the owning
// table of all timers by id. The timer manager is their only user.
#pragma once

#include "core/ObjectMap.h"
#include "core/XObject.h"

#include <cstdint>

class XTimer : public XObject {
public:
    XTimer(XObject* x_target, uint32_t x_interval, bool x_active, bool x_waitable);

    XObject* target;          // not owned; null once the target has gone
    uint32_t interval;        // ms
    bool active;              // only active timers accumulate time and fire
    bool finished;            // removed at the end of the next tick
    bool waitable;            // read only by the wait hooks, which do nothing
    uint32_t accumulator = 0; // ms since the last firing, modulo 2^32
    int32_t id = -1;          // -1 until entered in the table
};

// The table of every timer by id; deleting the list deletes its timers.
class XTimerList : public XObject {
public:
    XTimerList() = default;

    ObjectMap<int32_t, XTimer>& GetTimers() { return this->timers; }
    // The largest id + 1; 1 for an empty table.
    int32_t NextId() const;
    // The first timer of the target in id order; null when none.
    XTimer* FindByTarget(const XObject* target) const;
    XTimer* FindById(int32_t id) const { return this->timers.Peek(id); }

private:
    ObjectMap<int32_t, XTimer> timers{true};
};
