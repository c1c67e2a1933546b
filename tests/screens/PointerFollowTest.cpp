// The drawn cursor and the system pointer in the real program, headless:
// the runner's scripted pointer moved at the start of chosen frames, also
// while a frame reads it (a slow frame, during which the pointer goes on).

#include "controls/base/XControl.h"
#include "host/Mouse.h"
#include "host/Window.h"
#include "platform/XEnvironment.h"
#include "runner/HeadlessRunner.h"
#include "support/TestSupport.h"

#include "ScreenRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <vector>

namespace host {
void PrintTo(const Point& p, std::ostream* out)
{
    *out << p.x << "," << p.y;
}
} // namespace host

namespace {

using host::Point;

// What the pointer does at the start of a frame: stand somewhere, and move
// on to the given points after the frame's next reads (none: it stays).
struct PointerStep {
    Point at;
    std::vector<Point> after_reads;
};

// Points are the window's; the runner's own placement of the pointer in
// its first two frames comes before the steps.
class PointerRun : public HeadlessRunner {
public:
    PointerRun(int frames, std::map<int, PointerStep> x_steps)
        : HeadlessRunner(Options(frames)), steps(std::move(x_steps)), last_frame(frames)
    {}
    void FrameStarted(int frame) override
    {
        HeadlessRunner::FrameStarted(frame);
        auto step = this->steps.find(frame);
        if (step == this->steps.end()) {
            return;
        }
        std::vector<Point> later;
        for (Point p : step->second.after_reads) {
            later.push_back(Screen(p));
        }
        Pointer().SetPosition(Screen(step->second.at));
        Pointer().MoveAfterReads(later);
    }
    void FrameEnded(int frame, double work_ms) override
    {
        HeadlessRunner::FrameEnded(frame, work_ms);
        if (frame == this->last_frame - 1) {
            host::Window& window = host::Window::Get();
            this->cursor = {XControl::GetCursorX(), XControl::GetCursorY()};
            if (XControl* shown = XEnvironment::GetMouseCursor()) {
                this->drawn = {shown->GetLeft(), shown->GetTop()};
            }
            Point screen = Pointer().Position();
            this->pointer = {screen.x - window.Left(), screen.y - window.Top()};
            this->warps = Pointer().Moves();
        }
    }

    Point cursor{-1, -1};
    Point drawn{-1, -1};
    Point pointer{-1, -1};
    std::vector<Point> warps;

private:
    static RunnerOptions Options(int frames)
    {
        RunnerOptions options;
        options.frames = frames;
        return options;
    }
    static host::ScriptedPointer& Pointer()
    {
        auto* pointer = dynamic_cast<host::ScriptedPointer*>(&host::CurrentPointer());
        EXPECT_NE(pointer, nullptr);
        return *pointer;
    }
    static Point Screen(Point in_window)
    {
        host::Window& window = host::Window::Get();
        return {window.Left() + in_window.x, window.Top() + in_window.y};
    }
    std::map<int, PointerStep> steps;
    int last_frame;
};

constexpr Point kStart{150, 450};
constexpr Point kLanding{690, 300};
// The screen's corner, off the window.
constexpr Point kCorner{-200, -150};

// A jump out to the corner and straight back in is counted once, whether
// a frame sees the corner or not and whichever of a frame's uses of the
// pointer the jump comes between: the drawn cursor and the system pointer
// end where the pointer landed.
TEST(PointerFollow, AJumpIntoTheWindowIsCountedOnceWhateverTheFrame)
{
    struct Case {
        const char* name;
        std::map<int, PointerStep> steps;
    };
    const Case cases[] = {
        {"within one frame: the corner is never read", {{10, {kStart, {}}}, {14, {kLanding, {}}}}},
        {"across frames: a frame reads the corner", {{10, {kStart, {}}}, {14, {kCorner, {}}}, {16, {kLanding, {}}}}},
        {"a slow frame: the pointer lands after the frame's first read",
         {{10, {kStart, {}}}, {14, {kCorner, {}}}, {16, {kCorner, {kLanding}}}}},
        {"a slow frame: the pointer lands after the frame's second read",
         {{10, {kStart, {}}}, {14, {kCorner, {}}}, {16, {kCorner, {kCorner, kLanding}}}}},
        {"a slow frame: the pointer leaves after the frame's first read",
         {{10, {kStart, {}}}, {14, {kStart, {kCorner}}}, {16, {kLanding, {}}}}},
    };
    for (const Case& c : cases) {
        std::string tree = qmtest::CopyTree("pointer_jump");
        PointerRun run(24, c.steps);
        EXPECT_EQ(qmtest::RunInTree(tree, run), 0) << c.name;
        EXPECT_EQ(run.pointer, kLanding) << c.name << ": the system pointer";
        EXPECT_EQ(run.cursor, kLanding) << c.name << ": the framework position";
        EXPECT_EQ(run.drawn, kLanding) << c.name << ": the drawn cursor";
    }
}

// A pointer moved an odd number of pixels, and on again while the frame
// runs (the user's next motion comes after the frame's read), is not taken
// back to where the frame saw it, nor put on the drawn cursor once it
// rests: the drawn cursor stands short of it by the odd pixel, up or left.
TEST(PointerFollow, APointerMovingOnDuringAFrameIsNotTakenBack)
{
    constexpr Point kOdd{kStart.x - 7, kStart.y};
    constexpr Point kOn{kOdd.x, kOdd.y + 16};
    std::string tree = qmtest::CopyTree("pointer_odd");
    PointerRun run(24, {{10, {kStart, {}}}, {14, {kOdd, {kOn}}}});
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    const Point short_of_pointer{kOn.x - 1, kOn.y};
    EXPECT_TRUE(run.warps.empty()) << "the pointer only the user moved is never warped";
    EXPECT_EQ(run.pointer, kOn) << "the system pointer";
    EXPECT_EQ(run.cursor, short_of_pointer) << "the framework position";
    EXPECT_EQ(run.drawn, short_of_pointer) << "the drawn cursor";
}

// A player's pointer resting over the window when the game starts stays
// where it is: nothing moves it, and the drawn cursor takes its place.
TEST(PointerFollow, APointerRestingOverTheWindowAtStartStaysPut)
{
    std::map<int, PointerStep> steps;
    for (int frame = 1; frame <= 3; ++frame) {
        steps[frame] = {kStart, {}};
    }
    std::string tree = qmtest::CopyTree("pointer_rest");
    PointerRun run(8, steps);
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    EXPECT_TRUE(run.warps.empty()) << "first warp to " << run.warps.front().x << "," << run.warps.front().y;
    EXPECT_EQ(run.pointer, kStart);
    EXPECT_EQ(run.cursor, kStart);
    EXPECT_EQ(run.drawn, kStart);
}

} // namespace
