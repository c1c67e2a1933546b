/*
 * Checks how a virtual clock turns reads, sleeps and advances into passing time, and how the
 * shared current clock is swapped for one and back.
 */
#include "host/Clock.h"

#include <gtest/gtest.h>

TEST(HostClock, VirtualClockAdvancesOnEveryReadAndSleep)
{
    host::VirtualClock clock(100);
    EXPECT_EQ(clock.Ticks(), 100u);
    EXPECT_EQ(clock.Ticks(), 101u);
    clock.Sleep(8);
    clock.Advance(5);
    // The two reads moved the clock from 100 to 102, and 8 + 5 makes 115. Peek adds nothing, so
    // the next read still returns 115.
    EXPECT_EQ(clock.Peek(), 115u);
    EXPECT_EQ(clock.Ticks(), 115u);
    ASSERT_EQ(clock.Sleeps().size(), 1u);
    EXPECT_EQ(clock.Sleeps()[0], 8u);
}

// A run of many frames keeps a bounded record of its sleeps.
TEST(HostClock, VirtualClockKeepsTheFirstSleepsOnly)
{
    host::VirtualClock clock(0);
    for (std::size_t i = 0; i < 3 * host::VirtualClock::kSleepLog; ++i)
        clock.Sleep(1);
    EXPECT_EQ(clock.Sleeps().size(), host::VirtualClock::kSleepLog);
    EXPECT_EQ(clock.Peek(), 3 * host::VirtualClock::kSleepLog) << "every sleep still passes its time";
}

TEST(HostClock, VirtualClockWrapsModulo32Bits)
{
    host::VirtualClock clock(0xFFFFFFFEu);
    std::uint32_t before = clock.Ticks();
    clock.Advance(10);
    std::uint32_t after = clock.Ticks();
    // The first read leaves 0xFFFFFFFF, and adding 10 wraps to 9. Unsigned subtraction still gives
    // the true distance: 9 - 0xFFFFFFFE = 11.
    EXPECT_EQ(after - before, 11u);
}

TEST(HostClock, CurrentClockCanBeReplaced)
{
    auto owned = std::make_unique<host::VirtualClock>(5000);
    // Taken before the move, which leaves owned null.
    host::VirtualClock* virtual_clock = owned.get();
    host::SetClock(std::move(owned));
    EXPECT_EQ(&host::CurrentClock(), virtual_clock);
    EXPECT_EQ(host::CurrentClock().Ticks(), 5000u);
    host::SetClock(nullptr);
    // The real clock moves forward and sleeps for real.
    std::uint32_t start = host::CurrentClock().Ticks();
    host::CurrentClock().Sleep(2);
    EXPECT_GE(host::CurrentClock().Ticks() - start, 2u);
}
