// The real program in this process, headless, on a copy of the built tree.

#include "app/Application.h"
#include "app/Install.h"
#include "app/QuellmarkCalls.h"
#include "controls/XDesktop.h"
#include "core/XPathResolver.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "platform/StartupOptions.h"
#include "platform/XEnvironment.h"
#include "screens/ScreenManager.h"
#include "support/TestSupport.h"

#include "ScreenRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

// Runs the real program for a few dozen frames at a time and checks its start, restart, screen
// switches and intro. Steps tied to frame numbers act on the running program and store what they
// see in local variables, which are checked once the run has returned. The last test does
// RunInTree's work by hand, because it has to replace the installed calls between installing and
// running. The start screen name and the installed calls outlive a run, so tests set or restore
// them for the next one.
TEST(ShellRun, ARestartKeepsTheWindowAndOpensTheRememberedScreen)
{
    std::string tree = qmtest::CopyTree("shell_restart");
    std::uint32_t window_before = 0;
    std::uint32_t window_after = 0;
    std::string screen_after;
    // Starts as a text the slot never gives, so the empty string expected later proves that the
    // step at frame 60 ran.
    std::string info = "unread";
    qmtest::ScreenRun run(90, {
                                  {20, [&] { window_before = host::Window::Get().Id(); }},
                                  {30,
                                   [&] {
                                       SetStartScreenName("OPTIONS");
                                       SetRestartRequested(true);
                                   }},
                                  {60,
                                   [&] {
                                       window_after = host::Window::Get().Id();
                                       screen_after = ScreenManager::GetCurrentKey();
                                       // The environment's info slot keeps nothing.
                                       App().environment->SetInfo("kept?");
                                       info = App().environment->GetInfo();
                                   }},
                              });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    EXPECT_EQ(info, "");
    // Without this, two ids left at 0 because no step ran would pass as the same window.
    EXPECT_NE(window_before, 0u);
    EXPECT_EQ(window_after, window_before);
    EXPECT_EQ(screen_after, "OPTIONS");
    // Nothing in the test clears the request, so the run itself must have taken it back when it
    // restarted.
    EXPECT_FALSE(IsRestartRequested());
}

// Within frame 20 the mid step runs first and still sees MAIN; the ended step, after the frame's
// switch, sees OPTIONS. The unknown key is asked for from OPTIONS, so landing on MAIN is a real
// change of screen.
TEST(ShellRun, SwitchesAreDeferredAndAKeyWithoutAScreenShowsTheMainMenu)
{
    std::string tree = qmtest::CopyTree("shell_switch");
    // A later start in the same process opens the remembered screen.
    SetStartScreenName("MAIN");
    std::string during;
    std::string after_two;
    std::string after_unknown;
    bool desktop_visible = false;
    qmtest::ScreenRun run(60,
                          {
                              {20, [&] { after_two = ScreenManager::GetCurrentKey(); }},
                              {30,
                               [&] {
                                   after_unknown = ScreenManager::GetCurrentKey();
                                   desktop_visible =
                                       XEnvironment::GetDesktop() != nullptr && XEnvironment::GetDesktop()->IsVisible();
                               }},
                          },
                          {
                              {20,
                               [&] {
                                   ScreenManager::SwitchTo("QUIT");
                                   ScreenManager::SwitchTo("OPTIONS"); // the later request wins
                                   during = ScreenManager::GetCurrentKey();
                               }},
                              {30, [&] { ScreenManager::SwitchTo("NO SUCH SCREEN"); }},
                          });
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    EXPECT_EQ(during, "MAIN") << "a request is carried out after the frame's handlers";
    EXPECT_EQ(after_two, "OPTIONS");
    EXPECT_EQ(after_unknown, "MAIN");
    EXPECT_TRUE(desktop_visible) << "the main screen hides the desktop when it goes";
}

TEST(ShellRun, WindowPositionCentresInAWindowAndIsTheOriginInFullScreen)
{
    int left = -1;
    int top = -1;
    // Half of the room left over: (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
    XEnvironment::WindowPosition(1280, 1024, 800, 600, true, &left, &top);
    EXPECT_EQ(left, 240);
    EXPECT_EQ(top, 212);
    // left and top still hold 240 and 212 here, so the zeros show that the full-screen case writes
    // both.
    XEnvironment::WindowPosition(1280, 1024, 800, 600, false, &left, &top);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
}

// The intro's two steps and the window's raise, on the running program's
// environment: only a picture that reads is kept, and the window is shown
// with or without one.
TEST(ShellRun, TheIntroKeepsOnlyAPictureThatReadsAndShowsTheWindowEitherWay)
{
    std::string tree = qmtest::CopyTree("shell_intro");
    struct Row {
        const char* name;
        std::function<bool(XEnvironment*)> act;
        bool expected;
    };
    std::string intro; // in the tree, once the program runs there
    // The rows act in this order on one environment, so a row starts from what the ones above left
    // behind; moving one can change its result. The lambdas take intro by reference because it is
    // still empty here and is filled at frame 20, just before they run.
    const Row rows[] = {
        {"LoadSplash of the intro", [&](XEnvironment* env) { return env->LoadSplash(intro); }, true},
        {"DrawSplash with it", [](XEnvironment* env) { return env->DrawSplash(); }, true},
        {"LoadSplash of a missing file", [&](XEnvironment* env) { return env->LoadSplash(intro + ".missing"); }, false},
        {"LoadSplash of no path", [](XEnvironment* env) { return env->LoadSplash(""); }, false},
        {"DrawSplash without a picture", [](XEnvironment* env) { return env->DrawSplash(); }, true},
        {"ForceForeground",
         [](XEnvironment*) {
             XEnvironment::ForceForeground(host::Window::Get());
             return host::Window::Get().IsOnScreen() && !host::Window::Get().IsMinimized();
         },
         true},
    };
    std::vector<bool> results;
    qmtest::ScreenRun run(30, {{20, [&] {
                                    intro = IntroPicturePath(ResolveAliases("$CurrentDir\\$Intro"), {800, 600});
                                    for (const Row& row : rows)
                                        results.push_back(row.act(App().environment));
                                }}});
    EXPECT_EQ(qmtest::RunInTree(tree, run), 0);
    // Has to stop the test on a mismatch: if the step never ran, results is empty and the loop
    // would pass without checking a row.
    ASSERT_EQ(results.size(), std::size(rows));
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], rows[i].expected) << rows[i].name;
}

// When no desktop can be made the environment has none to give:
// start-up fails and says why instead of running with nothing to show.
TEST(ShellRun, WithoutADesktopStartUpFailsAndSaysWhy)
{
    std::string tree = qmtest::CopyTree("shell_no_desktop");
    std::string before = host::CurrentDirectory();
    ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(tree)));
    qmtest::ScreenRun run(10, {});
    std::string error;
    ASSERT_TRUE(run.Prepare(error)) << error;
    InstallQuellmark();
    // Only the making of the desktop is replaced; the other calls are inherited, so start-up goes
    // on as usual until it asks for one.
    struct NoDesktop : QuellmarkCalls {
        XDesktop* CreateDesktop(int, int, const std::string&) override { return nullptr; }
    };
    // Installed by address, so it is static and stays valid after the test body ends.
    static NoDesktop no_desktop;
    // Has to follow InstallQuellmark, which would otherwise put the usual calls back over this
    // one.
    InstallUpwardCalls(&no_desktop);
    int code = run.Run();
    host::SetCurrentDirectory(before);
    EXPECT_EQ(code, 1);
    EXPECT_NE(GetStartFailure().find("the display could not be set up: the desktop could not be made"),
              std::string::npos)
        << GetStartFailure();
    EXPECT_EQ(XEnvironment::GetDesktop(), nullptr);
    // Puts the usual calls back for later tests in this process. The checks after the run are
    // EXPECTs, so a failed one still gets here.
    InstallQuellmark();
}
