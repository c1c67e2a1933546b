// Every object a screen makes goes when the screen goes: after rounds of
// visits to the screens, as many framework objects, controls and canvases
// live as after the first round.
#include "HookedRun.h"
#include "controls/base/XControl.h"
#include "core/XObject.h"
#include "platform/XCanvas.h"
#include "screens/ScreenManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tours the menu screens four times in one headless run and compares how many framework objects,
// controls and canvases live after the rounds. The frame hook drives it: at multiples of 30 frames
// it samples the counts when a round is complete, then asks for the next screen. The samples are
// compared only after the run, against the first one, so what the first round makes once and keeps
// is not held against the later rounds.
struct Counts {
    int objects = 0, controls = 0, canvases = 0;
    bool operator==(const Counts&) const = default;
};

Counts Now()
{
    return {static_cast<int>(XObject::GetInstanceCount()), XControl::GetLiveCount(),
            static_cast<int>(XCanvas::GetInstanceCount())};
}

} // namespace

TEST(ScreenVisits, RepeatedVisitsLeaveNoObjectBehind)
{
    const std::vector<std::string> round = {"OPTIONS", "AUDIO SETUP",   "OPTIONS",     "CONTROLLER SETUP",
                                            "OPTIONS", "DISPLAY SETUP", "OPTIONS",     "GAME SETUP",
                                            "OPTIONS", "MAIN",          "HIGH SCORES", "MAIN",
                                            "HELP",    "MAIN",          "LOAD GAME",   "MAIN"};
    const int rounds = 4;
    const int step = 30; // frames per screen
    const int round_frames = step * static_cast<int>(round.size());
    std::vector<Counts> after_round;
    std::vector<std::string> shown;
    qmtest::HookedRun run(round_frames * rounds + 40, "", [&](int frame) {
        if (frame < step || frame % step != 0)
            return;
        // Frame 30 gives visit 0. Frame 510 gives visit 16, so the first sample is taken there,
        // with the round's closing MAIN still up. The fourth falls on frame 1950, which the 40
        // spare frames leave room for.
        const int n = frame / step - 1;
        if (n > 0 && n % static_cast<int>(round.size()) == 0)
            after_round.push_back(Now());
        if (n < static_cast<int>(round.size()) * rounds) {
            ScreenManager::SwitchTo(round[n % round.size()]);
            // The switch just requested is still pending, so this reads the screen of visit n - 1.
            if (n > 0)
                shown.push_back(ScreenManager::GetCurrentKey());
        }
    });
    ASSERT_EQ(qmtest::RunInTree(qmtest::CopyTree("screen_visits"), run), 0);
    ASSERT_EQ(after_round.size(), static_cast<std::size_t>(rounds));
    // The screens were all shown, in turn.
    ASSERT_EQ(shown.size(), round.size() * rounds - 1);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], round[i % round.size()]) << "visit " << i;
    for (int r = 1; r < rounds; ++r) {
        EXPECT_EQ(after_round[r].objects, after_round[0].objects) << "round " << r + 1;
        EXPECT_EQ(after_round[r].controls, after_round[0].controls) << "round " << r + 1;
        EXPECT_EQ(after_round[r].canvases, after_round[0].canvases) << "round " << r + 1;
    }
}
