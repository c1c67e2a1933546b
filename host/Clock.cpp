/*
 * Supplies time through one replaceable clock, kept in a slot that CurrentClock fills on demand.
 * The real clock measures steady time from its construction and waits through XSleepUntil; the
 * virtual one moves a plain counter, so its waits return at once.
 */
#include "host/Clock.h"

#include "host/XConnection.h"

#include <SDL.h>

#include <chrono>

namespace host {

RealClock::RealClock() : start(std::chrono::steady_clock::now()) {}

std::uint32_t RealClock::Ticks()
{
    const auto since = std::chrono::steady_clock::now() - this->start;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void RealClock::Sleep(std::uint32_t ms)
{
    XSleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

std::uint32_t Clock::NextTick(std::uint32_t tick)
{
    std::uint32_t now = Ticks();
    while (now == tick)
        now = Ticks();
    return now;
}

std::uint32_t RealClock::NextTick(std::uint32_t tick)
{
    std::uint32_t now = Ticks();
    while (now == tick) {
        // One sleep to the start of the next millisecond of this clock.
        const auto since = std::chrono::steady_clock::now() - this->start;
        // The cast drops the fraction: 5.3 ms since the start gives 5, so the sleep aims at 6.
        const auto next = std::chrono::duration_cast<std::chrono::milliseconds>(since) + std::chrono::milliseconds(1);
        XSleepUntil(this->start + next);
        // Read again, since a sleep that ended early must be repeated.
        now = Ticks();
    }
    return now;
}

std::uint64_t RealClock::PerformanceCounter()
{
    return SDL_GetPerformanceCounter();
}

VirtualClock::VirtualClock(std::uint32_t start, std::uint32_t step_per_read_)
    : now(start), step_per_read(step_per_read_)
{}

std::uint32_t VirtualClock::Ticks()
{
    // The reading is taken before the step: from 0 with step 1, reads give 0, then 1.
    std::uint32_t t = this->now;
    this->now += this->step_per_read;
    return t;
}

void VirtualClock::Sleep(std::uint32_t ms)
{
    if (this->sleeps.size() < kSleepLog)
        this->sleeps.push_back(ms);
    // Time moves on even when the log is full.
    this->now += ms;
}

std::uint64_t VirtualClock::PerformanceCounter()
{
    return this->now;
}

namespace {

std::unique_ptr<Clock>& ClockSlot()
{
    static std::unique_ptr<Clock> clock;
    return clock;
}

} // namespace

Clock& CurrentClock()
{
    auto& slot = ClockSlot();
    if (!slot)
        slot = std::make_unique<RealClock>();
    return *slot;
}

void SetClock(std::unique_ptr<Clock> clock)
{
    // Destroys the previous clock, so references obtained from CurrentClock before this call
    // dangle.
    ClockSlot() = std::move(clock);
}

} // namespace host
