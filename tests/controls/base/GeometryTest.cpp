// Geometry: clamping with bounds, alignment in the owner, anchors, the
// refusal of sizes no surface can hold, clipping to the owner.
#include "controls/base/ControlFixture.h"

#include "controls/base/XCustomPanel.h"

#include <gtest/gtest.h>

namespace qmtest {
namespace {

class Geometry : public ControlTest {};

// One pair of bounds and one asked value serve both the width and the left, so a row shows where
// the two clamps differ.
struct ClampRow {
    const char* name;
    int min;
    int max;
    int asked;
    int width; // the width that results
    int left;  // the left that results from SetLeft(asked)
};

// In the crossed row 10 is asked with bounds 50 and 30. The width rises to 50, is then above 30
// and drops to 30. The left rises to 50 and stays there, because the asked 10 is not above 30. A
// bound of -1 sets no limit.
TEST_F(Geometry, BoundsClampLowerFirstThenUpper)
{
    const ClampRow rows[] = {
        {"inside", 10, 90, 50, 50, 50},
        {"below", 10, 90, 5, 10, 10},
        {"above", 10, 90, 95, 90, 90},
        // The upper bound is tested against the clamped width but against
        // the asked left.
        {"crossed bounds", 50, 30, 10, 30, 50},
        {"no bounds", -1, -1, 1234, 1234, 1234},
    };
    for (const ClampRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new control for each row keeps the bounds and sizes of the row before out of the
        // result.
        auto* c = this->Make<XControl>(this->root, 1, 0, 0, 20, 20);
        XConstraints bounds;
        bounds.SetMinWidth(row.min);
        bounds.SetMaxWidth(row.max);
        bounds.SetMinLeft(row.min);
        bounds.SetMaxLeft(row.max);
        c->SetConstraints(bounds);
        c->SetWidth(row.asked);
        c->SetLeft(row.asked);
        EXPECT_EQ(c->GetWidth(), row.width);
        EXPECT_EQ(c->GetLeft(), row.left);
    }
}

TEST_F(Geometry, ConstructorAndSizeEdgeCases)
{
    // The left keeps 65535 while a top of 65536 ends as 0, and the negative width becomes 0.
    auto* c = this->Make<XControl>(this->root, 1, 65535, 65536, -5, 30);
    EXPECT_EQ(c->GetLeft(), 65535);
    EXPECT_EQ(c->GetTop(), 0);
    EXPECT_EQ(c->GetWidth(), 0);
    EXPECT_EQ(c->GetHeight(), 30);
    EXPECT_FALSE(c->IsVisible());
    c->SetSizeLocked(true);
    c->SetWidth(40);
    EXPECT_EQ(c->GetWidth(), 0);
    // Unlocked again, so that the refusals below come from the size limit and not from the lock.
    c->SetSizeLocked(false);
    // A size from outside that no surface can hold is refused.
    c->SetWidth(XControl::max_surface_side + 1);
    EXPECT_EQ(c->GetWidth(), 0);
    c->SetHeight(60000);
    EXPECT_EQ(c->GetHeight(), 30);
    // The limit itself is still accepted. Refusal above keeps the old value; it does not clamp to
    // this limit.
    c->SetWidth(XControl::max_surface_side);
    EXPECT_EQ(c->GetWidth(), XControl::max_surface_side);
}

struct AlignRow {
    const char* name;
    int align;
    int left, top, width, height;
};

// The control starts at 10,20 with 30 by 40 in an owner of 200 by 200. Right gives 200 - 30 = 170,
// bottom 200 - 40 = 160, and the centres (200 - 30) / 2 = 85 and (200 - 40) / 2 = 80. Edge
// alignment also stretches the control along its edge.
TEST_F(Geometry, AlignmentPlacesInTheOwner)
{
    const AlignRow rows[] = {
        {"xaNone", xaNone, 10, 20, 30, 40},
        {"xaTop", xaTop, 0, 0, 200, 40},
        {"xaBottom", xaBottom, 0, 160, 200, 40},
        {"xaLeft", xaLeft, 0, 0, 30, 200},
        {"xaRight", xaRight, 170, 0, 30, 200},
        {"xaClient", xaClient, 0, 0, 200, 200},
        {"xaHorCenter", xaHorCenter, 85, 20, 30, 40},
        {"xaVertCenter", xaVertCenter, 10, 80, 30, 40},
        {"xaHorVertCenter", xaHorVertCenter, 85, 80, 30, 40},
    };
    auto* owner = this->Make<XControl>(this->root, 1, 0, 0, 200, 200);
    for (const AlignRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The controls of earlier rows stay in the owner, yet each row gets the full 200 by 200:
        // aligned siblings take no room from one another.
        auto* c = this->Make<XControl>(owner, 2, 10, 20, 30, 40);
        // The lock stops SetWidth, but alignment has to resize the control all the same and leave
        // the lock set.
        c->SetSizeLocked(true);
        c->SetAlign(row.align);
        EXPECT_EQ(c->GetLeft(), row.left);
        EXPECT_EQ(c->GetTop(), row.top);
        EXPECT_EQ(c->GetWidth(), row.width);
        EXPECT_EQ(c->GetHeight(), row.height);
        EXPECT_TRUE(c->IsSizeLocked());
        EXPECT_EQ(c->GetAlign(), row.align);
    }
    // An odd difference truncates towards 0.
    auto* odd = this->Make<XControl>(owner, 2, 0, 0, 31, 41);
    // (200 - 31) / 2 is 84.5 and gives 84; (200 - 41) / 2 is 79.5 and gives 79.
    odd->SetAlign(xaHorVertCenter);
    EXPECT_EQ(odd->GetLeft(), 84);
    EXPECT_EQ(odd->GetTop(), 79);
}

TEST_F(Geometry, AnchorsFollowTheOwnersResize)
{
    auto* panel = this->Make<XCustomPanel>(this->root, 1, 0, 0, 100, 100);
    panel->SetType(xct_panel);
    auto* moves = this->Make<XControl>(panel, 2, 10, 10, 20, 20);
    moves->SetAnchorLeft(false);
    auto* grows = this->Make<XControl>(panel, 3, 10, 40, 20, 20);
    grows->SetAnchorRight(true);
    grows->SetAnchorBottom(true);
    auto* stays = this->Make<XControl>(panel, 4, 10, 70, 20, 20);
    // The owner grows by 50. Without its left anchor a control moves, 10 to 60; with the right
    // anchor added it widens, 20 to 70; otherwise it stays.
    panel->SetWidth(150);
    EXPECT_EQ(moves->GetLeft(), 60);
    EXPECT_EQ(grows->GetWidth(), 70);
    EXPECT_EQ(stays->GetLeft(), 10);
    EXPECT_EQ(stays->GetWidth(), 20);
    // Here the owner grows by 30, so the bottom anchor stretches 20 to 50. The first control keeps
    // its top, since only its left anchor was released.
    panel->SetHeight(130);
    EXPECT_EQ(grows->GetHeight(), 50);
    EXPECT_EQ(moves->GetTop(), 10);
    // The delta is static, not kept per control, and must be back at 0 once the resize is over.
    EXPECT_EQ(XControl::GetWidthDelta(), 0);
}

TEST_F(Geometry, ClippingHidesChildrenScrolledOutAndShowsThemBack)
{
    auto* owner = this->Make<XControl>(this->root, 1, 0, 0, 100, 100);
    auto* child = this->Make<XControl>(owner, 2, 90, 0, 40, 20);
    child->SetVisible(true);
    // The child spans 90 to 130 in an owner 100 wide, which leaves 10 visible.
    EXPECT_EQ(child->GetClipWidth(), 10);
    XControl::SetScrollPosition(owner, 200, -1);
    EXPECT_FALSE(child->IsVisible());
    // Scrolling out hides the child but leaves its last clip width, so a clip width above 0 does
    // not mean that the control is visible.
    EXPECT_EQ(child->GetClipWidth(), 10);
    XControl::SetScrollPosition(owner, 0, -1);
    EXPECT_TRUE(child->IsVisible());
    auto* fits = this->Make<XControl>(owner, 3, 0, 0, 30, 30);
    EXPECT_TRUE(fits->IsClipWhole());
    EXPECT_EQ(fits->GetClipWidth(), 30);
}

TEST_F(Geometry, ContentSizeIsZeroUntilAChildSticksOut)
{
    auto* box = this->Make<XControl>(this->root, 1, 0, 0, 100, 100);
    box->SetType(xct_scrollbox);
    auto* child = this->Make<XControl>(box, 2, 0, 0, 50, 50);
    EXPECT_EQ(box->GetContentWidth(), 0);
    // The bottom edge is now 60 + 50 = 110, beyond 100. Both sizes are then reported, the width as
    // 50 although nothing sticks out sideways.
    child->SetTop(60);
    EXPECT_EQ(box->GetContentWidth(), 50);
    EXPECT_EQ(box->GetContentHeight(), 110);
}

// The content follows the children that reach furthest, also when the
// one that reached furthest moves back, shrinks, stops counting or goes.
TEST_F(Geometry, ContentSizeFollowsTheFurthestChild)
{
    auto* box = this->Make<XControl>(this->root, 1, 0, 0, 100, 100);
    box->SetType(xct_scrollbox);
    auto* near = this->Make<XControl>(box, 2, 0, 0, 50, 50);
    auto* far = this->Make<XControl>(box, 3, 0, 90, 50, 50);
    EXPECT_EQ(box->GetContentHeight(), 140);
    far->SetHeight(30);
    EXPECT_EQ(box->GetContentHeight(), 120);
    // The edges are now at 30 and 50, both within 100, so the height falls to 0 and not to 50.
    far->SetTop(0);
    EXPECT_EQ(box->GetContentHeight(), 0) << "all inside again";
    near->SetLeft(80);
    EXPECT_EQ(box->GetContentWidth(), 130);
    near->SetInParentContent(false);
    far->SetTop(1); // a change that makes the box count again
    EXPECT_EQ(box->GetContentWidth(), 0);
    // Setting the flag is again followed by a move, that of the new child, before the sizes are
    // read: 80 + 50 = 130 and 150 + 10 = 160.
    near->SetInParentContent(true);
    auto* late = this->Make<XControl>(box, 4, 0, 0, 10, 10);
    late->SetTop(150);
    EXPECT_EQ(box->GetContentWidth(), 130);
    EXPECT_EQ(box->GetContentHeight(), 160);
    // The test deletes this control itself, so the fixture has to forget it first.
    this->Forget(late);
    delete late;
    // Another small move to bring about a new count. The bottoms are 50 and 2 + 30 = 32; the
    // height is 50 and not 0 because the width still sticks out.
    far->SetTop(2);
    EXPECT_EQ(box->GetContentHeight(), 50) << "the furthest child went";
    EXPECT_EQ(box->GetContentWidth(), 130);
}

} // namespace
} // namespace qmtest
