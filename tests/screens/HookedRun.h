// The real program in this process, headless, on a data tree, with an
// input script and a hook called at the end of every frame (after the
// frame's screen switch), for the screen tests that look at controls.
#pragma once

#include "controls/XDesktop.h"
#include "controls/base/XControl.h"
#include "host/Paths.h"
#include "platform/XEnvironment.h"
#include "runner/HeadlessRunner.h"
#include "support/TestSupport.h"

#include "ScreenRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace qmtest {

class HookedRun : public HeadlessRunner {
public:
    HookedRun(int frames, const std::string& input, std::function<void(int frame)> x_hook)
        : HeadlessRunner(Options(frames, input)), hook(std::move(x_hook))
    {}
    void FrameEnded(int frame, double work_ms) override
    {
        HeadlessRunner::FrameEnded(frame, work_ms);
        this->hook(frame);
    }

private:
    static RunnerOptions Options(int frames, const std::string& input)
    {
        RunnerOptions options;
        options.frames = frames;
        if (!input.empty()) {
            options.input_file = MakeScratchDir("hooked_input") + "/input.txt";
            std::ofstream(options.input_file) << input;
        }
        return options;
    }
    std::function<void(int)> hook;
};

// The desktop's direct children of one class.
template <class T>
std::vector<T*> DesktopChildren()
{
    std::vector<T*> found;
    for (XControl* child : XControl::Children(XEnvironment::GetDesktop())) {
        if (T* typed = dynamic_cast<T*>(child)) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T>
T* Named(const char* name)
{
    XControl::FindObject(nullptr, name);
    return dynamic_cast<T*>(XControl::GetFound());
}

inline bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Replaces every "from" in a file of the tree (the option and form edits of
// a test).
inline void EditTreeFile(const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = qmtest::ReadWholeFile(path);
    std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << path;
    for (; at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    std::ofstream(path, std::ios::trunc) << text;
}

inline std::string ReadTreeFile(const std::string& path)
{
    return qmtest::ReadWholeFile(path);
}

} // namespace qmtest
