/*
 * Plays animations by ticking the timers by hand and reads from a control's canvas what was drawn.
 * Every frame bitmap is filled with its own number as colour, so one pixel tells which frame a
 * tick has shown. Start ties the cell to an animation and sets it running, and Play then advances
 * the clock one frame step at a time. The registry is used through static calls but lives in the
 * fixture's library object, so names registered in one test are gone in the next.
 */
#include "controls/base/XControl.h"
#include "host/Paths.h"
#include "platform/AnimationLibrary.h"
#include "platform/GraphicsFixture.h"
#include "platform/PictureFixtures.h"
#include "platform/UpwardCalls.h"
#include "platform/XAnimation.h"
#include "platform/XCanvas.h"
#include "platform/XTimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Frame i of every test animation is a solid 8 x 8 picture of colour i.
class Animation : public qmtest::GraphicsTest {
protected:
    // The graphics base comes up first, then the timers and the library, and last the controls,
    // whose canvases need all that is below them.
    void SetUp() override
    {
        qmtest::GraphicsTest::SetUp();
        this->timers = std::make_unique<XTimerManager>();
        this->library = std::make_unique<AnimationLibrary>();
        this->root = std::make_unique<XControl>(nullptr, 0, 0, 0, 64, 64);
        this->cell = new XControl(this->root.get(), 1, 0, 0, 8, 8);
    }
    // Takes things down in the reverse order of SetUp. Detaching comes first, so that no control
    // is still attached when it is deleted, and the cell goes before its parent.
    void TearDown() override
    {
        AnimationLibrary::DetachAll();
        delete this->cell;
        this->root.reset();
        this->library.reset();
        this->timers.reset();
        qmtest::GraphicsTest::TearDown();
    }
    // Writes one bitmap for each number and returns the folder, which the tests use as the
    // animation's name. An empty list writes no picture and only yields the path. Numbers start at
    // 1, because Play uses 0 for a tick that drew nothing.
    std::string Folder(const std::string& name, std::vector<int> numbers)
    {
        const std::string folder = Scratch("animation\\" + name);
        for (int n : numbers)
            qmtest::WriteSolidBmp(host::NativePath(folder + "\\" + std::to_string(n) + ".bmp"), 8, 8,
                                  static_cast<COLORREF>(n));
        return folder;
    }
    // The frame number shown in the cell after each of n ticks (0: none).
    std::vector<int> Play(const std::string& name, int ticks)
    {
        std::vector<int> shown;
        for (int i = 0; i < ticks; ++i) {
            // The cell is painted grey before each tick, so a frame left from the tick before is
            // not taken for a new one. Grey is no frame number used here.
            this->cell->GetCanvas()->Fill(0x808080);
            XTimerManager::Tick(AnimationLibrary::kFrameStep);
            const COLORREF c = this->cell->GetCanvas()->GetPixel(1, 1);
            shown.push_back(c == 0x808080 ? 0 : static_cast<int>(c));
        }
        (void)name;
        return shown;
    }
    // Attach gets only the control, so the name set on its canvas is what ties the cell to the
    // animation; it is therefore set first.
    void Start(const std::string& name)
    {
        this->cell->GetCanvas()->SetAnimationName(name);
        AnimationLibrary::SetPlaying(name, true);
        AnimationLibrary::Attach(this->cell);
        AnimationLibrary::StartTicking();
    }

    std::unique_ptr<XTimerManager> timers;
    std::unique_ptr<AnimationLibrary> library;
    std::unique_ptr<XControl> root;
    // Deleted by TearDown. A test that deletes the cell itself has to clear or replace this
    // pointer, or it would be deleted twice.
    XControl* cell = nullptr;
};

TEST_F(Animation, MissingFramesAreSkippedWithoutGaps)
{
    // The range 1 to 5 lacks 3 and 5, so three frames remain. Indexes run from 0 without holes:
    // index 2 is the picture 4.bmp.
    const std::string name = Folder("gaps", {1, 2, 4});
    ASSERT_TRUE(AnimationLibrary::Add(name, 1, 5));
    // Had this call replaced the range with 1 to 2, the count below would be 2 and not 3.
    EXPECT_FALSE(AnimationLibrary::Add(name, 1, 2)) << "the first registration wins";
    ASSERT_TRUE(AnimationLibrary::LoadFrames(name));
    EXPECT_EQ(AnimationLibrary::Find(name)->GetFrameCount(), 3);
    EXPECT_EQ(AnimationLibrary::GetFrame(name, 2)->GetPixel(0, 0), 4u);
    EXPECT_TRUE(AnimationLibrary::GetFrame(name, 2)->HasColorKey());
}

TEST_F(Animation, OneShotShowsEveryFrameThenHoldsAndDetaches)
{
    const std::string name = Folder("once", {1, 2, 3, 4});
    AnimationLibrary::Add(name, 1, 4);
    this->cell->GetCanvas()->SetClearFrameAtEnd(true);
    Start(name);
    // A one-shot that does not hold its last frame runs past its first pass: it shows 1 to 4, then
    // 1 to 3 again, and the eighth tick draws nothing. By then the control is detached and its
    // index is back at 0.
    EXPECT_EQ(Play(name, 8), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 0}));
    EXPECT_FALSE(AnimationLibrary::IsAttached(this->cell));
    EXPECT_EQ(this->cell->GetCanvas()->GetFrameIndex(), 0);
    EXPECT_FALSE(this->cell->GetCanvas()->IsShowingFrame()) << "its own picture shows again";
}

TEST_F(Animation, AOneShotThatHoldsItsLastFrameStopsAfterOnePass)
{
    struct Case {
        const char* name;
        bool backward;
        std::vector<int> shown; // after each tick; 0: nothing drawn
        // Counted from 0, so 3 stands for frame 4 and 1 for frame 2.
        int32_t kept_index;
    };
    // Both directions begin at index 0. Backward therefore shows frame 1 first, then wraps to 4
    // and goes down to 2, which is the end of a pass of four frames.
    const Case cases[] = {
        {"forward", false, {1, 2, 3, 4, 0, 0, 0}, 3},
        {"backward", true, {1, 4, 3, 2, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = Folder(std::string("held_") + c.name, {1, 2, 3, 4});
        AnimationLibrary::Add(name, 1, 4);
        if (c.backward)
            AnimationLibrary::SetBackward(name);
        XCanvas* canvas = this->cell->GetCanvas();
        // Both cases use the same cell, and the forward case leaves its index at 3, so the start
        // has to be set again.
        canvas->SetFrameIndex(0);
        canvas->SetHoldLastFrame(true);
        Start(name);
        // The zeros do not mean that the frame is lost: Play greys the canvas before each tick,
        // and a held frame is not drawn again by the tick.
        EXPECT_EQ(Play(name, 7), c.shown);
        // Still attached and showing: a repaint draws the kept frame.
        EXPECT_TRUE(AnimationLibrary::IsAttached(this->cell));
        EXPECT_TRUE(canvas->IsShowingFrame());
        EXPECT_EQ(canvas->GetFrameIndex(), c.kept_index);
        // Detaching sets the count of shown frames back to 0. Without it the next case would begin
        // with a pass that counts as finished.
        AnimationLibrary::Detach(this->cell);
        EXPECT_EQ(canvas->GetFramesShown(), 0) << "a new start plays a whole pass again";
    }
}

TEST_F(Animation, LoopingWithAPauseAfterEachCycle)
{
    const std::string name = Folder("loop", {1, 2, 3});
    AnimationLibrary::Add(name, 1, 3);
    // The pause follows the last frame of a pass and does not slow the frames within it. Ticks 10
    // and 11 below already belong to the second pause.
    AnimationLibrary::SetLoop(name, true, 100);
    Start(name);
    // After the last frame the next three ticks draw nothing; the fourth
    // starts the cycle again.
    EXPECT_EQ(Play(name, 11), (std::vector<int>{1, 2, 3, 0, 0, 0, 1, 2, 3, 0, 0}));
    EXPECT_TRUE(AnimationLibrary::IsAttached(this->cell));
}

TEST_F(Animation, AttachingTwiceStepsOncePerTick)
{
    const std::string name = Folder("twice", {1, 2, 3, 4});
    AnimationLibrary::Add(name, 1, 4);
    AnimationLibrary::SetLoop(name, true, 0);
    Start(name);
    // A second entry for the cell or a second running timer would advance the animation twice per
    // tick, and frames would be missing from the sequence. One Detach must also be enough to
    // remove the cell.
    AnimationLibrary::Attach(this->cell);
    AnimationLibrary::StartTicking();
    EXPECT_EQ(Play(name, 5), (std::vector<int>{1, 2, 3, 4, 1}));
    AnimationLibrary::Detach(this->cell);
    EXPECT_FALSE(AnimationLibrary::IsAttached(this->cell));
}

TEST_F(Animation, ADestroyedControlIsDetached)
{
    const std::string name = Folder("gone", {1, 2});
    AnimationLibrary::Add(name, 1, 2);
    AnimationLibrary::SetLoop(name, true, 0);
    Start(name);
    XTimerManager::Tick(AnimationLibrary::kFrameStep);
    // The address is kept only to ask for it afterwards; the control behind it is not used again.
    // The member is cleared before the delete, so the fixture never holds a dangling pointer.
    XControl* doomed = this->cell;
    this->cell = nullptr;
    delete doomed;
    EXPECT_FALSE(AnimationLibrary::IsAttached(doomed));
    // This tick runs with the control gone and would reach freed memory if the library still had
    // it in its list.
    XTimerManager::Tick(AnimationLibrary::kFrameStep);
    this->cell = new XControl(this->root.get(), 1, 0, 0, 8, 8);
}

// Deleted by the repaint hook while the tick walks the attached controls.
XControl* deleted_by_repaint = nullptr;

TEST_F(Animation, AControlDeletedDuringTheTickIsNotTouchedWhenAOneShotEnds)
{
    const std::string once = Folder("ends", {1, 2, 3, 4});
    const std::string loop = Folder("loops", {5, 6});
    AnimationLibrary::Add(once, 1, 4);
    AnimationLibrary::Add(loop, 1, 2);
    AnimationLibrary::SetLoop(loop, true, 0);
    auto* other = new XControl(this->root.get(), 2, 8, 0, 8, 8);
    other->GetCanvas()->SetAnimationName(loop);
    AnimationLibrary::SetPlaying(loop, true);
    // This control is attached before the cell, so the walk over the attached controls holds both
    // when the hook deletes one of them.
    AnimationLibrary::Attach(other);
    Start(once);
    // Six ticks bring the one-shot to the point where the next tick ends it. The deletion and the
    // end then fall into the same tick, which is the case under test.
    Play(once, 6);
    ASSERT_TRUE(AnimationLibrary::IsAttached(this->cell));
    deleted_by_repaint = other;
    struct DeletingCalls : UpwardCalls {
        // Runs inside the tick, after a frame was drawn. The pointer is cleared after the first
        // call, so later calls in the same tick delete null, which does nothing.
        void FrameDrawn(CanvasOwner*) override
        {
            delete deleted_by_repaint;
            deleted_by_repaint = nullptr;
        }
    } deleting;
    // The hook object is local, so the former one is put back right after the single tick, before
    // the local one goes out of scope.
    UpwardCalls* before = InstallUpwardCalls(&deleting);
    XTimerManager::Tick(AnimationLibrary::kFrameStep);
    InstallUpwardCalls(before);
    // Shows that the hook did run; otherwise the test would pass without any deletion.
    EXPECT_EQ(deleted_by_repaint, nullptr);
    EXPECT_FALSE(AnimationLibrary::IsAttached(this->cell)) << "the one-shot ended in that tick";
}

TEST_F(Animation, PreloadingNumberedVariants)
{
    // Only the path is needed here: it is the common beginning of the three names below.
    const std::string base = Folder("sphere", {});
    const std::string one = Folder("sphere\\Collapse\\1", {1});
    const std::string three = Folder("sphere\\Collapse\\3", {1});
    const std::string fire = Folder("sphere\\Burn", {1});
    for (const std::string& name : {one, three, fire})
        AnimationLibrary::Add(name, 1, 1);
    AnimationLibrary::SetNumberedVariants(one, true);
    AnimationLibrary::SetNumberedVariants(three, true);
    // With the number -1 no numbered variant is loaded, even though both names contain the text.
    // With 3 only the name that ends in that number is loaded.
    AnimationLibrary::PreloadMatching("\\Collapse", -1);
    EXPECT_FALSE(AnimationLibrary::Find(one)->HasFrames());
    EXPECT_FALSE(AnimationLibrary::Find(three)->HasFrames());
    AnimationLibrary::PreloadMatching("\\Collapse", 3);
    EXPECT_FALSE(AnimationLibrary::Find(one)->HasFrames());
    EXPECT_TRUE(AnimationLibrary::Find(three)->HasFrames());
    AnimationLibrary::PreloadByPrefix("\\Collapse", 1);
    EXPECT_FALSE(AnimationLibrary::Find(one)->HasFrames()) << "names begin with the folder, not the prefix";
    // The number holds back only animations marked as having variants. The burning one is not
    // marked, so it loads on its prefix alone, next to variant 1.
    AnimationLibrary::PreloadByPrefix(base, 1);
    EXPECT_TRUE(AnimationLibrary::Find(one)->HasFrames());
    EXPECT_TRUE(AnimationLibrary::Find(fire)->HasFrames());
    AnimationLibrary::SetReleaseOnSwitch(fire, true);
    // Only animations marked for release lose their frames; the unmarked variant 1 keeps them.
    AnimationLibrary::ReleaseMarkedFrames();
    EXPECT_FALSE(AnimationLibrary::Find(fire)->HasFrames());
    EXPECT_TRUE(AnimationLibrary::Find(one)->HasFrames());
    this->cell->GetCanvas()->SetFrameIndex(5);
    AnimationLibrary::ResetControlFrame(this->cell);
    EXPECT_EQ(this->cell->GetCanvas()->GetFrameIndex(), 0);
}

// A preload loads what has no frames and keeps frames already loaded:
// every cell of a level preloads its piece's animations again.
TEST_F(Animation, APreloadLoadsOnlyWhatHasNoFrames)
{
    const std::string burn = Folder("kept\\Burn", {1, 2});
    AnimationLibrary::Add(burn, 1, 2);
    // Without this mark the release in the third step would leave the frames loaded.
    AnimationLibrary::SetReleaseOnSwitch(burn, true);
    struct Step {
        const char* what;
        void (*before)();
        bool kept; // the frames loaded before stay
    };
    // The steps build on each other and must stay in this order: each one finds the frames as the
    // step before left them.
    const Step steps[] = {
        {"never loaded", [] {}, false},
        {"loaded", [] {}, true},
        {"released on a screen switch", [] { AnimationLibrary::ReleaseMarkedFrames(); }, false},
        {"loaded again", [] {}, true},
    };
    int32_t last = 0; // picture ids are never used again
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        AnimationLibrary::PreloadByPrefix(burn, -1);
        XAnimation* animation = AnimationLibrary::Find(burn);
        ASSERT_TRUE(animation->HasFrames());
        EXPECT_EQ(animation->GetFrameCount(), 2);
        const XCanvas* first = animation->GetFrame(0);
        // An equal id means that the very same picture is still there, while a reload brings a new
        // id. In the first step the comparison is with 0, so a picture with any other id counts as
        // newly loaded.
        EXPECT_EQ(first->GetPictureId() == last, step.kept);
        EXPECT_EQ(first->GetPixel(1, 1), 1u);
        last = first->GetPictureId();
    }
}

// Names are found again however often they were found before: one
// registered later, the next of many, the same name in a new library.
TEST_F(Animation, FindFollowsTheRegistry)
{
    const std::string late = Folder("late", {1});
    // The lookup that fails comes before the registration on purpose: a remembered miss would make
    // the next Find return null.
    EXPECT_EQ(AnimationLibrary::Find(late), nullptr);
    AnimationLibrary::Add(late, 1, 1);
    XAnimation* first = AnimationLibrary::Find(late);
    ASSERT_NE(first, nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < 9; ++i) {
        names.push_back(Folder("many" + std::to_string(i), {1}));
        AnimationLibrary::Add(names.back(), 1, 1);
    }
    // Nine names are asked for in turn, twice, so an answer kept from an earlier lookup would show
    // up as a wrong name.
    for (int round = 0; round < 2; ++round)
        for (const std::string& name : names)
            EXPECT_EQ(AnimationLibrary::Find(name)->GetName(), name);
    // The animation keeps its address while others are added, so a pointer from Find stays good as
    // long as the library lives.
    EXPECT_EQ(AnimationLibrary::Find(late), first);
    // The old library has to go first: in a plain assignment the new one would be built while the
    // old one still exists. A result remembered from the old library would now point to a
    // destroyed animation.
    this->library.reset();
    this->library = std::make_unique<AnimationLibrary>();
    EXPECT_EQ(AnimationLibrary::Find(late), nullptr) << "the new library has not registered it";
    AnimationLibrary::Add(late, 1, 1);
    EXPECT_EQ(AnimationLibrary::Find(late)->GetName(), late);
}

} // namespace
