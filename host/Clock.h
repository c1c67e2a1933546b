// The one clock of the process: millisecond ticks, sleeping and the
// performance counter. The real clock reads SDL; the virtual clock is for
// tests and headless runs and moves only when it is read or slept on.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace host {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps modulo 2^32, so callers
    // take differences in unsigned 32-bit arithmetic.
    virtual std::uint32_t Ticks() = 0;
    virtual void Sleep(std::uint32_t ms) = 0;
    virtual std::uint64_t PerformanceCounter() = 0;
    // The first tick reading that differs from `tick`, read again and again.
    virtual std::uint32_t NextTick(std::uint32_t tick);
};

class RealClock final : public Clock {
public:
    RealClock();
    // Milliseconds of the monotonic clock since this clock was made.
    std::uint32_t Ticks() override;
    void Sleep(std::uint32_t ms) override;
    std::uint64_t PerformanceCounter() override;
    // Sleeps once, through the rest of the millisecond, instead of spinning.
    std::uint32_t NextTick(std::uint32_t tick) override;

private:
    std::chrono::steady_clock::time_point start;
};

// Advances by `step_per_read` ms on every tick read (so a loop that waits
// for the tick to change always ends) and by the full amount on Sleep.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::uint32_t start = 0, std::uint32_t step_per_read = 1);
    std::uint32_t Ticks() override;
    void Sleep(std::uint32_t ms) override;
    std::uint64_t PerformanceCounter() override;

    // Time passing outside any read (a frame's work in a test).
    void Advance(std::uint32_t ms) { this->now += ms; }
    // The current time without advancing it.
    std::uint32_t Peek() const { return this->now; }
    // The sleeps since the last ClearSleeps, at most kSleepLog of them (the
    // first ones): a long run must not grow by every frame.
    static constexpr std::size_t kSleepLog = 1024;
    const std::vector<std::uint32_t>& Sleeps() const { return this->sleeps; }
    void ClearSleeps() { this->sleeps.clear(); }

private:
    std::uint32_t now;
    std::uint32_t step_per_read;
    std::vector<std::uint32_t> sleeps;
};

// The clock every framework piece reads; a real clock unless one was set.
Clock& CurrentClock();
// Replaces the current clock (null goes back to a real clock). The clock
// is owned by the host until it is replaced.
void SetClock(std::unique_ptr<Clock> clock);

} // namespace host
