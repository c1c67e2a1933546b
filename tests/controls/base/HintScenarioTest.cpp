// The shared hint: resting a second on a hint-enabled selectable control
// shows its text near the pointer; moving to another control hides it.
#include "controls/base/ControlFixture.h"

#include "controls/XHint.h"
#include "controls/base/StandInCalls.h"

#include <gtest/gtest.h>

#include <memory>

namespace qmtest {
namespace {

class HintScenario : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        this->hint_calls = std::make_unique<StandInCalls<ControlCalls>>(&this->stage_root);
        this->stage_root = this->root;
        // The stage's own calls come back in its TearDown.
        InstallUpwardCalls(this->hint_calls.get());
    }

    XControl* stage_root = nullptr;
    std::unique_ptr<StandInCalls<ControlCalls>> hint_calls;
};

TEST_F(HintScenario, RestingOnAControlShowsItsHint)
{
    auto* a = this->Make<TestButton>(this->root, 10, 100, 100, 80, 40);
    auto* b = this->Make<TestButton>(this->root, 11, 300, 100, 80, 40);
    auto* hint = dynamic_cast<XHint*>(XControl::GetSharedHint());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetOwner(), this->root);
    a->SetHint("Start a new game");
    a->EnableHint(true);
    this->MoveTo(120, 120);
    this->Frame();
    this->Frame();
    this->MoveTo(130, 125);
    this->Frame();
    EXPECT_EQ(hint->GetCaption(), " Start a new game ");
    EXPECT_FALSE(hint->IsVisible());
    for (int i = 0; i < 55; ++i)
        this->Frame();
    EXPECT_TRUE(hint->IsVisible());
    this->Snapshot("hint_shown");
    this->MoveTo(320, 120);
    this->Frame();
    this->Frame();
    EXPECT_FALSE(hint->IsVisible());
    (void)b;
}

} // namespace
} // namespace qmtest
