// The deadlines' timer: a deadline passes once its time has come, however
// the signals before it fell: one that came early, or one that another
// deadline took.
#include "host/Deadlines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/time.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stop_passed = 0;
volatile std::sig_atomic_t display_passed = 0;
// 1 + the deadlines passed before each one.
volatile std::sig_atomic_t passed_count = 0;

void StopPassed()
{
    passed_count = passed_count + 1;
    stop_passed = passed_count;
}

void DisplayPassed()
{
    passed_count = passed_count + 1;
    display_passed = passed_count;
}

// Waits up to a second for the flag.
bool PassesWithinASecond(const volatile std::sig_atomic_t& flag)
{
    const auto give_up = Clock::now() + std::chrono::seconds(1);
    while (flag == 0 && Clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return flag != 0;
}

class DeadlinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stop_passed = 0;
        display_passed = 0;
        passed_count = 0;
    }
    void TearDown() override
    {
        host::ClearDeadline(host::Deadline::StopLimit);
        host::ClearDeadline(host::Deadline::DisplayAnswer);
    }
};

} // namespace

// The timer set early by someone else: the signal finds nothing due yet
// and sets the timer again for the deadline.
TEST_F(DeadlinesTest, ASignalBeforeTheDeadlineSetsTheTimerAgain)
{
    const auto start = Clock::now();
    host::ArmDeadline(host::Deadline::StopLimit, 150, StopPassed);
    itimerval early{};
    early.it_value.tv_usec = 10000;
    setitimer(ITIMER_REAL, &early, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(stop_passed, 0) << "passed before its time";
    ASSERT_TRUE(PassesWithinASecond(stop_passed));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(150));
}

// Two armed: the earlier passes first, and its signal sets the timer for
// the later one.
TEST_F(DeadlinesTest, TheLaterDeadlinePassesAfterTheEarlier)
{
    host::ArmDeadline(host::Deadline::DisplayAnswer, 80, DisplayPassed);
    host::ArmDeadline(host::Deadline::StopLimit, 20, StopPassed);
    ASSERT_TRUE(PassesWithinASecond(display_passed));
    EXPECT_EQ(stop_passed, 1);
    EXPECT_EQ(display_passed, 2);
}

// A cleared deadline never passes; the other stays armed.
TEST_F(DeadlinesTest, ClearingOneLeavesTheOther)
{
    host::ArmDeadline(host::Deadline::StopLimit, 20, StopPassed);
    host::ArmDeadline(host::Deadline::DisplayAnswer, 40, DisplayPassed);
    host::ClearDeadline(host::Deadline::StopLimit);
    ASSERT_TRUE(PassesWithinASecond(display_passed));
    EXPECT_EQ(stop_passed, 0);
}
