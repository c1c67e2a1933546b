#include "host/Clock.h"
#include "platform/XFrameTimer.h"
#include "platform/XTimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Probe : public XObject {
public:
    void OnTimer() override { ++this->calls; }
    int calls = 0;
};

class FrameTimer : public ::testing::Test {
protected:
    // A clock that moves only by the work and sleeps the test gives it.
    void UseClock(uint32_t step_per_read)
    {
        auto owned = std::make_unique<host::VirtualClock>(1000, step_per_read);
        this->clock = owned.get();
        host::SetClock(std::move(owned));
    }
    void TearDown() override { host::SetClock(nullptr); }

    XTimerManager manager;
    host::VirtualClock* clock = nullptr;
};

TEST_F(FrameTimer, StartMarksOnce)
{
    UseClock(1);
    XFrameTimer timer;
    EXPECT_TRUE(timer.Start());
    EXPECT_FALSE(timer.Start());
    // No time passed beyond the reads: still at least 1.
    EXPECT_GE(timer.WaitElapsed(), 1u);
}

TEST_F(FrameTimer, FirstFrameCredits25ThenFramesSleepTo20)
{
    UseClock(0);
    Probe probe;
    XTimerManager::StartTimer(&probe, 25, true, false);
    XFrameTimer timer;
    EXPECT_EQ(timer.FinishFrame(), 25u);
    EXPECT_TRUE(this->clock->Sleeps().empty());
    EXPECT_EQ(probe.calls, 1);

    struct Frame {
        uint32_t work;
        uint32_t stepped;
        std::vector<uint32_t> sleeps;
    };
    const Frame frames[] = {
        {12, 12, {8}}, // sleeps out the budget
        {5, 13, {7}},  // the previous sleep counts in the next step
        {35, 42, {}},  // a long frame does not sleep
        {3, 3, {17}},
    };
    uint32_t start = this->clock->Peek();
    uint32_t sum = 0;
    for (const Frame& f : frames) {
        this->clock->ClearSleeps();
        this->clock->Advance(f.work);
        EXPECT_EQ(timer.FinishFrame(), f.stepped) << "work " << f.work;
        EXPECT_EQ(this->clock->Sleeps(), f.sleeps) << "work " << f.work;
        sum += f.stepped;
    }
    // The steps add up to the time between the first and last measurement.
    EXPECT_EQ(sum, this->clock->Peek() - start - 17);
}

TEST_F(FrameTimer, FramesWithoutWorkEndOnAClockThatAdvancesOnReads)
{
    UseClock(1);
    XFrameTimer timer;
    timer.FinishFrame();
    // A frame measured soon after the one before sleeps out the budget, so
    // every pair of frames spans at least 20 ms.
    uint32_t previous = timer.FinishFrame();
    for (int frame = 0; frame < 50; ++frame) {
        uint32_t stepped = timer.FinishFrame();
        EXPECT_GE(stepped, 1u);
        EXPECT_GE(previous + stepped, 20u);
        previous = stepped;
    }
}

} // namespace
