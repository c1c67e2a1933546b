// The real program in this process, headless, on a copy of the built tree.

#include "controls/base/XDesktop.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "platform/Application.h"
#include "platform/HeadlessRunner.h"
#include "platform/XEnvironment.h"
#include "screens/Install.h"
#include "screens/ScreenManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Steps = std::map<int, std::function<void()>>;

// Runs the program with callbacks at the end of chosen frames (after the
// frame's screen switch) and, optionally, in the middle of chosen frames
// (after the present, where a handler would run).
class ScriptedRun : public HeadlessRunner {
public:
    ScriptedRun(int frames, Steps x_steps, Steps x_midframe = {})
        : HeadlessRunner(Options(frames)), steps(std::move(x_steps)), midframe(std::move(x_midframe))
    {
    }
    void FramePresented(int frame) override
    {
        HeadlessRunner::FramePresented(frame);
        Call(this->midframe, frame);
    }
    void FrameEnded(int frame, double work_ms) override
    {
        HeadlessRunner::FrameEnded(frame, work_ms);
        Call(this->steps, frame);
    }

private:
    static RunnerOptions Options(int frames)
    {
        RunnerOptions options;
        options.frames = frames;
        return options;
    }
    static void Call(Steps& steps, int frame)
    {
        if (auto step = steps.find(frame); step != steps.end()) {
            step->second();
        }
    }
    Steps steps;
    Steps midframe;
};

int RunIn(const std::string& tree, ScriptedRun& run)
{
    std::string before = host::CurrentDirectory();
    EXPECT_TRUE(host::SetCurrentDirectory(host::SystemPath(tree)));
    std::string error;
    EXPECT_TRUE(run.Prepare(error)) << error;
    InstallQuellmark();
    int code = run.Run();
    host::SetCurrentDirectory(before);
    return code;
}

} // namespace

TEST(ShellRun, ARestartKeepsTheWindowAndOpensTheRememberedScreen)
{
    std::string tree = qmtest::CopyTree("shell_restart");
    std::uint32_t window_before = 0;
    std::uint32_t window_after = 0;
    std::string screen_after;
    ScriptedRun run(90, {
        {20, [&] { window_before = host::Window::Get().Id(); }},
        {30, [&] {
             SetStartScreenName("OPTIONS");
             SetRestartRequested(true);
         }},
        {60, [&] {
             window_after = host::Window::Get().Id();
             screen_after = ScreenManager::GetCurrentKey();
         }},
    });
    EXPECT_EQ(RunIn(tree, run), 0);
    EXPECT_NE(window_before, 0u);
    EXPECT_EQ(window_after, window_before);
    EXPECT_EQ(screen_after, "OPTIONS");
    EXPECT_FALSE(IsRestartRequested());
}

TEST(ShellRun, SwitchesAreDeferredAndAKeyWithoutAScreenShowsTheMainMenu)
{
    std::string tree = qmtest::CopyTree("shell_switch");
    // A later start in the same process opens the remembered screen.
    SetStartScreenName("MAIN");
    std::string during;
    std::string after_two;
    std::string after_unknown;
    bool desktop_visible = false;
    ScriptedRun run(
        60,
        {
            {20, [&] { after_two = ScreenManager::GetCurrentKey(); }},
            {30, [&] {
                 after_unknown = ScreenManager::GetCurrentKey();
                 desktop_visible =
                     XEnvironment::GetDesktop() != nullptr && XEnvironment::GetDesktop()->IsVisible();
             }},
        },
        {
            {20, [&] {
                 ScreenManager::SwitchTo("QUIT");
                 ScreenManager::SwitchTo("OPTIONS"); // the later request wins
                 during = ScreenManager::GetCurrentKey();
             }},
            {30, [&] { ScreenManager::SwitchTo("NO SUCH SCREEN"); }},
        });
    EXPECT_EQ(RunIn(tree, run), 0);
    EXPECT_EQ(during, "MAIN") << "a request is carried out after the frame's handlers";
    EXPECT_EQ(after_two, "OPTIONS");
    EXPECT_EQ(after_unknown, "MAIN");
    EXPECT_TRUE(desktop_visible) << "the main screen hides the desktop when it goes";
}

TEST(ShellRun, WindowPositionCentresInAWindowAndIsTheOriginInFullScreen)
{
    int left = -1;
    int top = -1;
    XEnvironment::WindowPosition(1280, 1024, 800, 600, true, &left, &top);
    EXPECT_EQ(left, 240);
    EXPECT_EQ(top, 212);
    XEnvironment::WindowPosition(1280, 1024, 800, 600, false, &left, &top);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
}
