/*
 * Finds timers and hands out ids by relying on the table's ascending id order.
 */
#include "platform/XTimer.h"

XTimer::XTimer(XObject* x_target, uint32_t x_interval, bool x_active, bool x_waitable)
    : target(x_target), interval(x_interval), active(x_active), finished(false), waitable(x_waitable)
{}

int32_t XTimerList::NextId() const
{
    if (this->timers.IsEmpty())
        return 1;
    // Ids 1, 2 and 5 give 6.
    return std::prev(this->timers.end())->first + 1;
}

XTimer* XTimerList::FindByTarget(const XObject* target) const
{
    // Timers whose target has gone hold null, so a null search would match one of them.
    if (target == nullptr)
        return nullptr;
    for (const auto& [id, entry] : this->timers)
        if (entry.object->target == target)
            return entry.object;
    return nullptr;
}
