// Scenarios of the input router on a small tree of controls under a
// desktop-sized root, driven frame by frame with the host's event queue
// and key table; each checks the event log and the back buffer.
#include "controls/base/ControlFixture.h"
#include "controls/base/StandInCalls.h"

#include "controls/base/EventHandler.h"
#include "controls/base/MouseEvents.h"
#include "platform/AnimationLibrary.h"
#include "platform/UpwardCalls.h"
#include "platform/XTimerManager.h"

#include <algorithm>
#include <array>
#include <functional>

#include <gtest/gtest.h>

namespace qmtest {
namespace {

using Log = std::vector<std::string>;

class RouterScenario : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        this->a = this->Make<TestButton>(this->root, 10, 100, 100, 80, 40);
        this->b = this->Make<TestButton>(this->root, 11, 300, 100, 80, 40);
        this->Watch(this->a, "A");
        this->Watch(this->b, "B");
    }

    // The first frames of a screen: the screen-change pass, then the hit
    // test it asked for.
    void Settle()
    {
        this->Frame();
        this->Frame();
        this->TakeLog();
    }

    // Centre pixels of the two buttons.
    int PixelA() const { return this->Pixel(140, 120); }
    int PixelB() const { return this->Pixel(340, 120); }

    TestButton* a = nullptr;
    TestButton* b = nullptr;
};

TEST_F(RouterScenario, HoverFromAToBLeavesAThenEntersB)
{
    this->MoveTo(140, 120);
    this->Frame();
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"A18", "A6"}));
    EXPECT_TRUE(this->a->IsSelected());
    EXPECT_EQ(this->PixelA(), TestButton::selected_colour);

    this->MoveTo(340, 120);
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"B18", "A7", "B6", "B2"}));
    EXPECT_FALSE(this->a->IsSelected());
    EXPECT_TRUE(this->b->IsSelected());
    EXPECT_EQ(this->PixelA(), TestButton::normal_colour);
    EXPECT_EQ(this->PixelB(), TestButton::selected_colour);
    this->Snapshot("hover_b");
}

// A move handler reads the move record: the position and the pointer's
// movement since the router's previous frame.
struct MoveSeen {
    XControl* control = nullptr;
    std::vector<std::array<int, 4>> moves;
};

void SeeMove(void* x_seen)
{
    auto* seen = static_cast<MoveSeen*>(x_seen);
    if (auto* event = dynamic_cast<XMouseEventEx*>(seen->control->GetEventHandler(ev_mouse_move)))
        seen->moves.push_back({event->GetX(), event->GetY(), event->GetDX(), event->GetDY()});
}

TEST_F(RouterScenario, TheMoveRecordCarriesThePositionAndTheMovement)
{
    MoveSeen seen{this->a, {}};
    this->a->SetEventHandler(ev_mouse_move, new EventHandler(SeeMove, &seen), nullptr);
    this->MoveTo(110, 110);
    this->Settle();
    seen.moves.clear();
    this->MoveTo(113, 108);
    this->Frame();
    this->MoveTo(120, 115);
    this->Frame();
    EXPECT_EQ(seen.moves, (std::vector<std::array<int, 4>>{{113, 108, 3, -2}, {120, 115, 7, 7}}));
}

TEST_F(RouterScenario, PressAndReleaseClickAFrameApart)
{
    this->MoveTo(340, 120);
    this->Settle();
    this->Press();
    this->Frame(); // the message arrives at the end of this frame
    EXPECT_EQ(this->TakeLog(), (Log{"B18"}));
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"B18", "B1"}));
    EXPECT_TRUE(this->b->IsPushed());
    EXPECT_EQ(this->PixelB(), TestButton::pushed_colour);
    this->Snapshot("pushed_b");

    this->Release();
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"B18"}));
    EXPECT_EQ(this->PixelB(), TestButton::pushed_colour);
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"B18", "B3", "B12"}));
    EXPECT_FALSE(this->b->IsPushed());
    EXPECT_EQ(this->PixelB(), TestButton::selected_colour);
}

TEST_F(RouterScenario, PressOnAReleaseOnBClicksAOnly)
{
    this->MoveTo(140, 120);
    this->Settle();
    this->Press();
    this->Frame();
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"A18", "A18", "A1"}));
    this->MoveTo(340, 120);
    this->Frame();
    // While the button is held the highlight stays on A.
    EXPECT_EQ(this->TakeLog(), (Log{"B18", "B2"}));
    EXPECT_TRUE(this->a->IsSelected());
    this->Release();
    this->Frame();
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"B18", "B18", "A3", "A12"}));
    // A second release without a press: mouse-up, but no second click.
    this->Release();
    this->Frame();
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"B18", "A7", "B6", "B18", "A3"}));
}

TEST_F(RouterScenario, APressWithoutMotionGoesToTheControlNowUnderTheCursor)
{
    // The cursor rests on A; then B takes A's place (a new screen sliding
    // in), and the click comes with no pointer motion at all.
    this->MoveTo(140, 120);
    this->Settle();
    this->a->SetLeft(500);
    this->b->SetLeft(100);
    this->Frame();
    this->TakeLog();
    this->Press();
    this->Frame();
    this->Frame();
    this->Release();
    this->Frame();
    this->Frame();
    Log seen = this->TakeLog();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "B12"), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "A12"), seen.end());
}

TEST_F(RouterScenario, ReleaseOverADisabledControlClicksNothing)
{
    this->MoveTo(140, 120);
    this->Settle();
    this->Press();
    this->Frame();
    this->Frame();
    this->TakeLog();
    this->b->SetEnabled(false);
    this->MoveTo(340, 120);
    this->Release();
    this->Frame();
    this->Frame();
    EXPECT_EQ(this->TakeLog(), Log{});
    EXPECT_TRUE(this->a->IsPushed());
}

class KeyScenario : public RouterScenario {
protected:
    void SetUp() override
    {
        RouterScenario::SetUp();
        this->c = this->Make<TestButton>(this->root, 12, 500, 100, 80, 40);
        this->Watch(this->c, "C");
        for (TestButton* button : {this->a, this->b, this->c})
            button->SetTabStop(true);
        // The pointer rests on the root, away from the buttons.
        this->MoveTo(400, 500);
    }
    void Tap(int scan_code)
    {
        this->KeyDown(scan_code);
        this->Frame();
        this->KeyUp(scan_code);
        this->Frame();
    }
    TestButton* c = nullptr;
};

TEST_F(KeyScenario, FirstFrameFocusesTheLowestTabStop)
{
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"A6", "A4", "A18"}));
    EXPECT_EQ(XControl::GetKeyboardControl(), this->a);
    EXPECT_TRUE(this->a->IsSelected());
}

TEST_F(KeyScenario, HeldKeysPushAndReleasedKeysArriveOnce)
{
    this->Settle();
    this->KeyDown(30);
    this->Frame();
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"A10", "A10"}));
    EXPECT_TRUE(this->a->IsPushed());
    this->KeyUp(30);
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"A11"}));
    EXPECT_FALSE(this->a->IsPushed());
    this->Frame();
    EXPECT_EQ(this->TakeLog(), Log{});
}

TEST_F(KeyScenario, TabMovesAlongTheTabOrderAndWraps)
{
    this->Settle();
    this->Tap(key_tab);
    EXPECT_EQ(this->TakeLog(), (Log{"A10", "A11", "A5", "B4", "A7", "B6"}));
    EXPECT_EQ(XControl::GetKeyboardControl(), this->b);
    this->Tap(key_tab);
    EXPECT_EQ(XControl::GetKeyboardControl(), this->c);
    this->TakeLog();
    this->Tap(key_tab);
    EXPECT_EQ(XControl::GetKeyboardControl(), this->a);
    EXPECT_EQ(this->TakeLog(), (Log{"C10", "C11", "C5", "A4", "C7", "A6"}));
    EXPECT_TRUE(this->a->IsSelected());
    EXPECT_FALSE(this->c->IsSelected());
}

TEST_F(KeyScenario, EnterAndKeypadEnterClickTheFocusedControl)
{
    this->Settle();
    this->Tap(key_enter);
    EXPECT_EQ(this->TakeLog(), (Log{"A10", "A11", "A12"}));
    this->Tap(key_pad_enter);
    EXPECT_EQ(this->TakeLog(), (Log{"A10", "A11", "A12"}));
}

// Keys let go in one frame: Tab and Enter act at their place among them,
// the keys after a Tab reach the control it focuses.
TEST_F(KeyScenario, TabAndEnterActInTheOrderOfOneFramesReleases)
{
    struct Case {
        std::vector<int> keys;
        Log log;
        const char* focused;
    };
    const Case cases[] = {
        {{30, key_tab, 48}, {"A10", "A11", "A5", "B4", "A7", "B6", "B11"}, "B"},
        {{key_enter, 30}, {"A10", "A11", "A12", "A11"}, "A"},
        {{30, key_enter}, {"A10", "A11", "A12"}, "A"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.log.size());
        this->Settle();
        for (int i = 0; i < 3 && XControl::GetKeyboardControl() != this->a; ++i)
            this->Tap(key_tab);
        this->TakeLog();
        for (int key : one.keys) {
            this->KeyDown(key);
            this->KeyUp(key);
        }
        this->Frame();
        EXPECT_EQ(this->TakeLog(), one.log);
        EXPECT_EQ(XControl::GetKeyboardControl(), one.focused[0] == 'A' ? this->a : this->b);
    }
}

// A screen switch from a click handler: the input state is reset and the
// screen's controls are deleted inside the handler; the second handler of
// the click must not run and nothing freed may be touched.
class TeardownScenario : public RouterScenario {
protected:
    static void TearDownScreen(void* context)
    {
        auto* self = static_cast<TeardownScenario*>(context);
        self->log.push_back("switch");
        XControl::ResetInputState();
        for (TestButton*& button : {std::ref(self->a), std::ref(self->b)}) {
            self->Forget(button);
            delete button;
            button = nullptr;
        }
    }
    static void Late(void* context) { static_cast<TeardownScenario*>(context)->log.push_back("late"); }
};

TEST_F(TeardownScenario, AHandlerThatDeletesTheScreenStopsTheRest)
{
    this->b->SetEventHandler(ev_click, new EventHandler(TearDownScreen, this), nullptr);
    this->b->SetEventHandler(ev_click, new EventHandler(Late, this), nullptr);
    this->MoveTo(340, 120);
    this->Settle();
    this->Press();
    this->Frame();
    this->Frame();
    this->Release();
    this->Frame();
    this->Frame();
    Log got = this->TakeLog();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.back(), "switch");
    EXPECT_EQ(std::count(got.begin(), got.end(), "late"), 0);
    EXPECT_EQ(XControl::GetHoverControl(), nullptr);
    EXPECT_EQ(XControl::GetPressedControl(), nullptr);
    // The next frames route on what is left (the root) without trouble.
    XControl::SetScreenChanged(true);
    this->Release();
    this->Frame();
    this->Frame();
    this->Frame();
    EXPECT_EQ(this->TakeLog(), Log{});
    EXPECT_EQ(this->Pixel(340, 120), 0x404040);
}

TEST_F(RouterScenario, DeletingTheHoveredControlClearsEveryPointerToIt)
{
    this->a->SetTabStop(true);
    this->MoveTo(140, 120);
    this->Settle();
    this->Press();
    this->Frame();
    this->Frame();
    ASSERT_EQ(XControl::GetPressedControl(), this->a);
    this->Forget(this->a);
    delete this->a;
    this->a = nullptr;
    EXPECT_EQ(XControl::GetHoverControl(), nullptr);
    EXPECT_EQ(XControl::GetHighlightedControl(), nullptr);
    EXPECT_EQ(XControl::GetKeyboardControl(), nullptr);
    EXPECT_EQ(XControl::GetPressedControl(), nullptr);
    EXPECT_EQ(XControl::GetActiveControl(), nullptr);
    this->Release();
    this->Frame();
    this->Frame();
    this->Frame();
}

} // namespace
} // namespace qmtest

namespace qmtest {
namespace {

TEST_F(KeyScenario, EscapeHidesADialogButNeverTheDesktop)
{
    this->Settle();
    this->Tap(key_escape);
    EXPECT_TRUE(this->root->IsVisible());
    EXPECT_EQ(XControl::HitTest(140, 120), this->a);

    auto* dialog = this->Make<TestForm>(this->root, 1000, 200, 200, 300, 150);
    auto* ok = this->Make<TestButton>(dialog, 1001, 10, 10, 80, 30);
    ok->SetTabStop(true);
    Upward().SetActiveForm(dialog);
    EXPECT_EQ(XControl::GetKeyboardControl(), ok);
    this->Tap(key_escape);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_TRUE(this->root->IsVisible());
}

// The keys let go after an Escape that hid the dialog, in the same frame,
// never reach it.
TEST_F(KeyScenario, KeysAfterAnEscapeInItsFrameMissTheHiddenDialog)
{
    this->Settle();
    auto* dialog = this->Make<TestForm>(this->root, 1000, 200, 200, 300, 150);
    auto* ok = this->Make<TestButton>(dialog, 1001, 10, 10, 80, 30);
    this->Watch(ok, "O");
    ok->SetTabStop(true);
    Upward().SetActiveForm(dialog);
    this->TakeLog();
    for (int key : {int{key_escape}, 30}) {
        this->KeyDown(key);
        this->KeyUp(key);
    }
    this->Frame();
    EXPECT_FALSE(dialog->IsVisible());
    Log got = this->TakeLog();
    EXPECT_EQ(std::count(got.begin(), got.end(), "O11"), 1) << ::testing::PrintToString(got);
}

// A key that starts a screen switch ends its frame's keys: those let go
// after it reach no control, on either screen. Enter on A asks for the
// switch here, as a screen's button does.
TEST_F(KeyScenario, KeysAfterAScreenSwitchInTheirFrameReachNoControl)
{
    struct SwitchingCalls : StandInCalls<BaseCalls> {
        using StandInCalls<BaseCalls>::StandInCalls;
        bool IsScreenSwitchPending() override { return this->pending; }
        bool pending = false;
    };
    XControl* desktop = this->root;
    SwitchingCalls calls(&desktop);
    UpwardCalls* saved = InstallUpwardCalls(&calls);
    Upward().SetActiveForm(this->root);
    auto ask = [](void* x_calls) { static_cast<SwitchingCalls*>(x_calls)->pending = true; };
    this->a->SetEventHandler(ev_click, new EventHandler(ask, &calls), nullptr);
    this->Settle();
    ASSERT_EQ(XControl::GetKeyboardControl(), this->a);
    for (int key : {30, int{key_enter}, int{key_tab}, 48}) {
        this->KeyDown(key);
        this->KeyUp(key);
    }
    this->Frame();
    // A's own run (the A and the Enter) and its click; no Tab walk, no B.
    EXPECT_EQ(this->TakeLog(), (Log{"A10", "A11", "A12"}));
    EXPECT_EQ(XControl::GetKeyboardControl(), this->a);
    InstallUpwardCalls(saved);
}

// Escape hides the dialog only in the frame it is let go: held from an
// earlier frame while other keys come and go, it hides nothing.
TEST_F(KeyScenario, EscapeHeldFromAnEarlierFrameHidesNothingUntilLetGo)
{
    this->Settle();
    auto* dialog = this->Make<TestForm>(this->root, 1000, 200, 200, 300, 150);
    auto* ok = this->Make<TestButton>(dialog, 1001, 10, 10, 80, 30);
    ok->SetTabStop(true);
    Upward().SetActiveForm(dialog);
    this->KeyDown(key_escape);
    this->Frame();
    for (int key : {30, 48}) {
        this->KeyDown(key);
        this->KeyUp(key);
        this->Frame();
        EXPECT_TRUE(dialog->IsVisible()) << key;
    }
    this->KeyDown(30);
    this->KeyUp(key_escape);
    this->KeyUp(30);
    this->Frame();
    EXPECT_FALSE(dialog->IsVisible());
}

class Lifetime : public ControlTest {};

TEST_F(Lifetime, ADestroyedControlLeavesNoTimerNorAnimationBehind)
{
    auto* doomed = new TestButton(this->root, 5, 0, 0, 10, 10);
    this->Watch(doomed, "D");
    XTimerManager::StartTimer(doomed, 20, true, false, false);
    XTimerManager::Tick(20);
    EXPECT_EQ(this->TakeLog(), (Log{"D13"}));
    AnimationLibrary::Attach(doomed);
    const XControl* address = doomed;
    delete doomed;
    EXPECT_FALSE(AnimationLibrary::IsAttached(address));
    XTimerManager::Tick(20);
    XTimerManager::Tick(20);
    EXPECT_EQ(this->TakeLog(), Log{});
}

TEST_F(Lifetime, ResetClearsThePressedAndLastClickedControls)
{
    auto* button = this->Make<TestButton>(this->root, 5, 100, 100, 50, 50);
    this->MoveTo(120, 120);
    this->Frame();
    this->Frame();
    this->Press();
    this->Frame();
    this->Frame();
    EXPECT_EQ(XControl::GetPressedControl(), button);
    XControl::ResetInputState();
    EXPECT_EQ(XControl::GetPressedControl(), nullptr);
    EXPECT_EQ(XControl::GetLastClickedControl(), nullptr);
    this->Watch(button, "P");
    this->Release();
    this->Frame();
    this->Frame();
    Log got = this->TakeLog();
    EXPECT_EQ(std::count(got.begin(), got.end(), "P3"), 0);
}

} // namespace
} // namespace qmtest

namespace qmtest {
namespace {

TEST_F(KeyScenario, KeyListenersHearKeysOnlyThroughTheirTable)
{
    this->Settle();
    ASSERT_TRUE(XControl::RegisterKeyListener("Board", this->a));
    this->KeyDown(30);
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"A10"}));
    // Held and released keys in one frame: listeners get only the release.
    this->KeyDown(31);
    this->KeyUp(30);
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"A11"}));
    XControl::UnregisterKeyListener(this->a);
    EXPECT_FALSE(this->a->IsKeyListener());
    this->Frame();
    EXPECT_EQ(this->TakeLog(), (Log{"A10"}));
}

TEST_F(RouterScenario, ARegisteredDragMovesTheControlButNeverTheRoot)
{
    this->MoveTo(140, 120);
    this->Settle();
    ASSERT_TRUE(XControl::RegisterMouseTracking("OnTitleBarMouseMove", this->a));
    ASSERT_TRUE(XControl::RegisterMouseTracking("Root", this->root));
    EXPECT_TRUE(XControl::IsMouseCaptured());
    this->MoveTo(150, 115);
    this->Frame();
    EXPECT_EQ(this->a->GetLeft(), 110);
    EXPECT_EQ(this->a->GetTop(), 95);
    EXPECT_EQ(this->root->GetLeft(), 0);
    // Captured: the hovered control stays while the pointer crosses B.
    this->MoveTo(340, 120);
    this->Frame();
    EXPECT_EQ(XControl::GetHoverControl(), this->a);
    XControl::UnregisterMouseTracking("Root");
    XControl::UnregisterMouseTrackingOf(this->a);
    EXPECT_FALSE(XControl::IsMouseCaptured());
}

} // namespace
} // namespace qmtest
