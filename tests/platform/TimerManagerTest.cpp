/*
 * Drives the timer manager by hand: the tests start timers on probe objects, pass elapsed
 * milliseconds to Tick and check which callbacks ran and what the table still holds. A probe
 * counts its calls and can run a function from inside OnTimer, which lets a test change the table
 * while Tick is walking it. The fixture keeps a manager alive around each of these tests, and ids
 * start at 1 in a fresh one. The last two tests cover the countdown's text and its stop at zero
 * and need no manager.
 */
#include "platform/XCountdown.h"
#include "platform/XTimerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class Probe : public XObject {
public:
    void OnTimer() override
    {
        // Counted before the callback runs, so the count holds even if the callback kills the
        // timer or empties the table.
        ++this->calls;
        if (this->on_timer)
            this->on_timer();
    }
    int calls = 0;
    std::function<void()> on_timer;
};

// A timer owner that, as every owner must, kills its timers when it goes.
class Owner : public Probe {
public:
    ~Owner() override { XTimerManager::KillAllByTarget(this); }
};

class TimerManager : public ::testing::Test {
protected:
    void SetUp() override { this->manager = std::make_unique<XTimerManager>(); }
    void TearDown() override
    {
        // Probes local to the test are already destroyed by now, so timers may still point at
        // them: let the manager go without another Tick.
        XTimerManager::SetPaused(false);
        this->manager.reset();
    }
    std::unique_ptr<XTimerManager> manager;
};

TEST_F(TimerManager, FiresOncePerTickAndCarriesTheRemainder)
{
    Probe a;
    int32_t id = XTimerManager::StartTimer(&a, 25, true, false);
    ASSERT_EQ(id, 1);
    XTimerManager::Tick(25); // the first frame's step
    EXPECT_EQ(a.calls, 1);
    XTimerManager::Tick(20);
    EXPECT_EQ(a.calls, 1);
    // 20 ms is short of 25 and is kept. The next 20 make 40, which gives one call and carries 40 -
    // 25 = 15.
    EXPECT_EQ(XTimerManager::GetAccumulator(id), 20u);
    XTimerManager::Tick(20);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(XTimerManager::GetAccumulator(id), 15u);
    // However long the frame, one call.
    XTimerManager::Tick(500);
    EXPECT_EQ(a.calls, 3);

    Probe slow;
    XTimerManager::StartTimer(&slow, 1000, true, false);
    for (int frame = 0; frame < 200; ++frame)
        XTimerManager::Tick(frame % 2 ? 20 : 5); // 2500 ms in all
    // 2500 ms hold the interval of 1000 twice, with 500 left over.
    EXPECT_EQ(slow.calls, 2);
}

TEST_F(TimerManager, ReplaceReturnsTheTargetsTimerUntouched)
{
    Probe a;
    int32_t id = XTimerManager::StartTimer(&a, 100, false, false);
    XTimerManager::KillById(id);
    // With the last argument true, a target that already has a timer gets that one back: the 50 is
    // ignored, the interval stays 100, and the killed timer is active again.
    EXPECT_EQ(XTimerManager::StartTimer(&a, 50, false, true), id);
    EXPECT_EQ(XTimerManager::GetTimerCount(), 1);
    EXPECT_EQ(XTimerManager::GetInterval(id), 100u);
    EXPECT_TRUE(XTimerManager::IsTimerActive(id));
    EXPECT_FALSE(XTimerManager::IsTimerFinished(id));
    // Without a target no timer is made, and the id is -1 whether or not a replacement is asked
    // for.
    EXPECT_EQ(XTimerManager::StartTimer(nullptr, 50, true, true), -1);
    EXPECT_EQ(XTimerManager::StartTimer(nullptr, 50, true, false), -1);
}

TEST_F(TimerManager, KilledTimersKeepTheirIdUntilTheNextTick)
{
    Probe a, b, c, d;
    XTimerManager::StartTimer(&a, 100, true, false);
    int32_t killed = XTimerManager::StartTimer(&b, 100, true, false);
    XTimerManager::KillById(killed);
    // Timer 2 is killed but holds its place until a Tick removes it, so the new timer gets 3.
    EXPECT_EQ(XTimerManager::StartTimer(&c, 100, true, false), 3);
    XTimerManager::Tick(20);
    EXPECT_FALSE(XTimerManager::HasTimer(killed));
    EXPECT_EQ(XTimerManager::GetTimerCount(), 2);
    // The id 2 is free by now but is not given out again; the next one follows the highest, 3.
    EXPECT_EQ(XTimerManager::StartTimer(&d, 100, true, false), 4);

    // Restarting a killed timer activates it, but it is still removed.
    XTimerManager::KillByTarget(&d);
    EXPECT_TRUE(XTimerManager::RestartByTarget(&d));
    EXPECT_TRUE(XTimerManager::IsTimerActive(4));
    XTimerManager::Tick(20);
    EXPECT_FALSE(XTimerManager::HasTimer(4));
    // Once the Tick has removed the timer there is nothing left to restart, and the call says so.
    EXPECT_FALSE(XTimerManager::RestartByTarget(&d));
}

TEST_F(TimerManager, CallbacksChangeTheTableButNotTheWalk)
{
    Probe a, b, late;
    XTimerManager::StartTimer(&a, 20, true, false);
    XTimerManager::StartTimer(&b, 20, true, false);
    // A timer started in a callback is visited in the same walk.
    a.on_timer = [&] {
        XTimerManager::StartTimer(&late, 10, true, false);
        a.on_timer = nullptr;
    };
    XTimerManager::Tick(20);
    EXPECT_EQ(b.calls, 1);
    // The walk reaches this timer after b and credits it with time from the same tick. 20 ms is
    // twice its interval, yet it gets one call.
    EXPECT_EQ(late.calls, 1);

    // KillAll inside a callback: nothing after it fires, the table is empty.
    a.on_timer = [] { XTimerManager::KillAll(); };
    XTimerManager::Tick(20);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(XTimerManager::GetTimerCount(), 0);
    // The next tick runs normally.
    a.on_timer = nullptr;
    XTimerManager::StartTimer(&b, 20, true, false);
    XTimerManager::Tick(20);
    EXPECT_EQ(b.calls, 2);
}

// The walk goes on from the id it stands at: over the holes killed timers
// leave, to timers a callback starts, past one a callback kills.
TEST_F(TimerManager, TheWalkVisitsTimersInIdOrderAcrossHolesAndChanges)
{
    std::string order;
    Probe probes[6];
    for (int i = 0; i < 6; ++i)
        probes[i].on_timer = [&order, i] { order += static_cast<char>('a' + i); };
    for (int i = 0; i < 4; ++i)
        XTimerManager::StartTimer(&probes[i], 20, true, false);
    XTimerManager::KillById(2);
    XTimerManager::Tick(20);
    // Timers 1 to 4 belong to the probes a to d, so killing timer 2 leaves out the b.
    EXPECT_EQ(order, "acd");
    EXPECT_FALSE(XTimerManager::HasTimer(2));

    struct Case {
        const char* name;
        std::function<void()> in_c; // what the callback of timer 3 does
        const char* order;
    };
    // The timer started in the callback gets id 5 and is due within the same Tick(10), which adds
    // the e. Killing timer 4 drops the d, while timer 3 killing itself must not end the walk
    // before d.
    const Case cases[] = {
        {"quiet", [] {}, "acd"},
        {"starts one", [&] { XTimerManager::StartTimer(&probes[4], 10, true, false); }, "acde"},
        {"kills the next", [] { XTimerManager::KillById(4); }, "ac"},
        {"kills itself", [] { XTimerManager::KillById(3); }, "acd"},
    };
    for (const Case& c : cases) {
        // A fresh manager brings the ids back to 1 to 4, which the kills by number rely on.
        this->manager = std::make_unique<XTimerManager>();
        for (int i = 0; i < 4; ++i)
            XTimerManager::StartTimer(&probes[i], 20, true, false);
        XTimerManager::KillById(2);
        // Half the interval sweeps out timer 2 without firing the others, so the callback left by
        // the previous case does not run. The second Tick(10) makes them due.
        XTimerManager::Tick(10); // removes timer 2
        ASSERT_FALSE(XTimerManager::HasTimer(2)) << c.name;
        order.clear();
        probes[2].on_timer = [&order, &c] {
            order += 'c';
            c.in_c();
        };
        XTimerManager::Tick(10);
        EXPECT_EQ(order, c.order) << c.name;
    }
}

TEST_F(TimerManager, PauseAndStepCounts)
{
    Probe a;
    int32_t id = XTimerManager::StartTimer(&a, 30, true, false);
    XTimerManager::Tick(40);
    EXPECT_EQ(XTimerManager::GetStepCount(), 3);
    XTimerManager::SetPaused(true);
    XTimerManager::Tick(20);
    XTimerManager::Tick(100);
    EXPECT_EQ(XTimerManager::GetStepCount(), 3);
    // 40 - 30 = 10 is left from before the pause; the 120 ms ticked while paused are dropped, not
    // saved up.
    EXPECT_EQ(XTimerManager::GetAccumulator(id), 10u);
    EXPECT_EQ(a.calls, 1);
    XTimerManager::SetPaused(false);

    struct Row {
        uint32_t elapsed;
        int32_t steps;
    };
    // The count is elapsed / 20 rounded down, plus one, but at least 2: 39 gives 2, 40 gives 3, 60
    // gives 4, and 0 is raised from 1 to 2.
    const Row rows[] = {{0, 2}, {5, 2}, {19, 2}, {20, 2}, {25, 2}, {39, 2}, {40, 3}, {59, 3}, {60, 4}};
    for (const Row& row : rows) {
        XTimerManager::Tick(row.elapsed);
        EXPECT_EQ(XTimerManager::GetStepCount(), row.steps) << row.elapsed;
    }
}

TEST_F(TimerManager, ADestroyedTargetIsNeverCalled)
{
    Probe first;
    auto doomed = std::make_unique<Owner>();
    XTimerManager::StartTimer(&first, 20, true, false);
    int32_t late_id = XTimerManager::StartTimer(doomed.get(), 20, true, false);
    XTimerManager::StartTimer(doomed.get(), 40, true, false);
    // Destroyed during the walk, before its own timers come up.
    first.on_timer = [&] { doomed.reset(); };
    // 40 ms would make both timers of the destroyed owner due, so a walk that still held either
    // would call a deleted object.
    XTimerManager::Tick(40);
    EXPECT_EQ(first.calls, 1);
    // Both of its timers are gone; only the first one's is left.
    EXPECT_FALSE(XTimerManager::HasTimer(late_id));
    EXPECT_EQ(XTimerManager::GetTimerCount(), 1);
}

TEST(Countdown, TextsAreMinutesAndTwoDigitSecondsHoursFromAnHour)
{
    struct Row {
        int32_t seconds;
        const char* text;
    };
    // Minutes are padded to two digits only when hours are shown: 5 gives 0:05, 3661 gives
    // 1:01:01. Hours do not wrap at a day: 99999 is 97200 + 2760 + 39, or 27:46:39.
    const Row rows[] = {{239, "3:59"},     {60, "1:00"},        {5, "0:05"},        {0, "0:00"},
                        {10, "0:10"},      {3599, "59:59"},     {3600, "1:00:00"},  {3661, "1:01:01"},
                        {3700, "1:01:40"}, {36000, "10:00:00"}, {99999, "27:46:39"}};
    for (const Row& row : rows) {
        XCountdown countdown(row.seconds);
        EXPECT_EQ(countdown.GetText(), row.text) << row.seconds;
    }
}

TEST(Countdown, SubtractStopsAtZero)
{
    XCountdown countdown(0);
    countdown.Subtract(1);
    EXPECT_TRUE(countdown.IsZero());
    countdown.SetSeconds(1);
    // Taking 2 from 1 lands on 0, not on -1.
    countdown.Subtract(2);
    EXPECT_EQ(countdown.GetSeconds(), 0);
    EXPECT_TRUE(countdown.IsZero());
    EXPECT_EQ(countdown.GetText(), "0:00");
    countdown.SetSeconds(90);
    countdown.Subtract(30);
    EXPECT_EQ(countdown.GetText(), "1:00");
}

} // namespace
