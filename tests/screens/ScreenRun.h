// The real program in this process, headless, on a data tree, with test
// steps at chosen frames: one runner for the screen tests.
#pragma once

#include "app/Install.h"
#include "host/Paths.h"
#include "runner/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace qmtest {

using FrameSteps = std::map<int, std::function<void()>>;

// Calls `ended` steps at the end of their frame (after its screen switch)
// and `mid` steps after the frame's present, where a handler would run.
class ScreenRun : public HeadlessRunner {
public:
    ScreenRun(int frames, FrameSteps x_ended, FrameSteps x_mid = {})
        : HeadlessRunner(Options(frames)), ended(std::move(x_ended)), mid(std::move(x_mid))
    {}
    void FramePresented(int frame) override
    {
        HeadlessRunner::FramePresented(frame);
        Call(this->mid, frame);
    }
    void FrameEnded(int frame, double work_ms) override
    {
        HeadlessRunner::FrameEnded(frame, work_ms);
        Call(this->ended, frame);
    }

private:
    static RunnerOptions Options(int frames)
    {
        RunnerOptions options;
        options.frames = frames;
        return options;
    }
    static void Call(FrameSteps& steps, int frame)
    {
        if (auto step = steps.find(frame); step != steps.end()) {
            step->second();
        }
    }
    FrameSteps ended;
    FrameSteps mid;
};

// Runs the program with the tree as its current directory; its exit status.
inline int RunInTree(const std::string& tree, HeadlessRunner& run)
{
    std::string before = host::CurrentDirectory();
    EXPECT_TRUE(host::SetCurrentDirectory(host::BackslashPath(tree)));
    std::string error;
    EXPECT_TRUE(run.Prepare(error)) << error;
    InstallQuellmark();
    int code = run.Run();
    host::SetCurrentDirectory(before);
    return code;
}

} // namespace qmtest
