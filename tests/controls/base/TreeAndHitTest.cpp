// The control tree (z-order, lookup by name, orphaning) and hit testing by
// z-order, with equal z-orders, z-order 0, the hit area and clipping.
#include "controls/base/ControlFixture.h"
#include "controls/base/XControlNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qmtest {
namespace {

class TreeAndHit : public ControlTest {
protected:
    XControl* Shown(XControl* owner, int z, int x, int y, int w, int h)
    {
        XControl* c = this->Make<XControl>(owner, z, x, y, w, h);
        c->SetVisible(true);
        return c;
    }
};

TEST_F(TreeAndHit, EdgesCountOnBothSides)
{
    XControl* c = this->Shown(this->root, 5, 10, 10, 20, 20);
    struct Row {
        int x, y;
        bool hit;
    } rows[] = {{10, 10, true}, {30, 30, true}, {31, 10, false}, {9, 10, false}, {20, 31, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        EXPECT_EQ(XControl::HitTest(row.x, row.y), row.hit ? c : this->root);
    }
}

TEST_F(TreeAndHit, ZOrderDecidesWithFirstAttachedWinningTies)
{
    XControl* first = this->Shown(this->root, 5, 0, 0, 50, 50);
    XControl* second = this->Shown(this->root, 5, 20, 20, 50, 50);
    EXPECT_EQ(XControl::HitTest(30, 30), first);
    // Re-sorting to the same z-order moves it behind its twin.
    first->SetZOrder(5);
    EXPECT_EQ(XControl::HitTest(30, 30), second);
    XControl* above = this->Shown(this->root, 9, 25, 25, 10, 10);
    EXPECT_EQ(XControl::HitTest(30, 30), above);
    // A child below its container's z-order never wins over it.
    XControl* low_child = this->Shown(above, 2, 0, 0, 10, 10);
    EXPECT_EQ(XControl::HitTest(30, 30), above);
    (void)low_child;
    // z-order 0 never wins over the root.
    XControl* flat = this->Shown(this->root, 0, 600, 0, 50, 50);
    EXPECT_EQ(XControl::HitTest(610, 10), this->root);
    (void)flat;
    // Hidden controls and those not hit-testable are passed over.
    above->SetHitTestable(false);
    EXPECT_EQ(XControl::HitTest(30, 30), second);
    second->SetVisible(false);
    EXPECT_EQ(XControl::HitTest(30, 30), first);
}

// Children are kept by z-order, equal ones in the order they came, also
// after one is taken out or sorted again.
TEST_F(TreeAndHit, ChildrenStayInZOrderWithTiesInArrivalOrder)
{
    XControl* box = this->Shown(this->root, 10, 0, 0, 100, 100);
    const int z_orders[] = {3, 1, 3, 0, 1, 7, 3};
    std::vector<XControl*> children;
    for (int z : z_orders)
        children.push_back(this->Shown(box, z, 0, 0, 10, 10));
    auto order = [&]() {
        std::vector<int> indices;
        for (XControl* child : box->GetTreeNode()->ChildControls())
            indices.push_back(static_cast<int>(std::find(children.begin(), children.end(), child) - children.begin()));
        return indices;
    };
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 4, 0, 2, 6, 5}));
    // Sorted again to the same z-order: behind its twins.
    children[0]->SetZOrder(3);
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 4, 2, 6, 0, 5}));
    children[4]->SetZOrder(9);
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 2, 6, 0, 5, 4}));
    delete children[2];
    this->Forget(children[2]);
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 6, 0, 5, 4}));
    EXPECT_EQ(box->GetTreeNode()->ChildCount(), 6);
}

TEST_F(TreeAndHit, TheHitAreaFencesThePointer)
{
    XControl* dialog = this->Shown(this->root, 100, 100, 100, 200, 100);
    XControl* outside = this->Shown(this->root, 200, 400, 100, 50, 50);
    XControl::SetHitAreaControl(dialog);
    EXPECT_EQ(XControl::HitTest(410, 110), this->root);
    EXPECT_EQ(XControl::HitTest(150, 150), dialog);
    XControl::SetHitAreaControl(this->root);
    EXPECT_EQ(XControl::HitTest(410, 110), outside);
}

TEST_F(TreeAndHit, ClippedAndScrolledChildren)
{
    XControl* box = this->Shown(this->root, 10, 100, 100, 100, 100);
    XControl* child = this->Shown(box, 20, 50, 0, 100, 20);
    // The part outside the owner is not hit.
    EXPECT_EQ(XControl::HitTest(180, 110), child);
    XControl::SetScrollPosition(box, 300, -1);
    EXPECT_FALSE(child->IsVisible());
    EXPECT_EQ(XControl::HitTest(180, 110), box);
}

// Whether it lies in its owner or not, a new control stays hidden until it
// is shown.
TEST_F(TreeAndHit, ANewControlIsHiddenUntilShown)
{
    XControl* box = this->Shown(this->root, 10, 100, 100, 100, 100);
    struct Case {
        const char* name;
        int x, y, w, h;
    } cases[] = {{"inside", 10, 10, 50, 50},
                 {"across the edge", 80, 80, 50, 50},
                 {"outside", 300, 0, 20, 20},
                 {"no size", 10, 10, 0, 0}};
    for (const Case& c : cases) {
        XControl* control = this->Make<XControl>(box, 20, c.x, c.y, c.w, c.h);
        EXPECT_FALSE(control->IsVisible()) << c.name;
    }
    XControl* inside = this->Make<XControl>(box, 20, 10, 10, 50, 50);
    EXPECT_EQ(XControl::HitTest(120, 120), box);
    inside->SetVisible(true);
    EXPECT_EQ(XControl::HitTest(120, 120), inside);
}

TEST_F(TreeAndHit, FindObjectSearchesPreOrder)
{
    XControl* left = this->Make<XControl>(this->root, 1, 0, 0, 10, 10);
    XControl* right = this->Make<XControl>(this->root, 2, 0, 0, 10, 10);
    XControl* deep = this->Make<XControl>(left, 3, 0, 0, 10, 10);
    deep->SetName("Twin");
    right->SetName("Twin");
    XControl::FindObject(nullptr, "Twin");
    EXPECT_EQ(XControl::GetFound(), deep);
    XControl::FindObject(nullptr, "twin");
    EXPECT_EQ(XControl::GetFound(), nullptr);
    XControl::FindObject(right, "Twin");
    EXPECT_EQ(XControl::GetFound(), nullptr);
}

TEST_F(TreeAndHit, ADeletedContainerLeavesNoChildPointingAtIt)
{
    auto* container = new XControl(this->root, 1, 0, 0, 100, 100);
    XControl* child = this->Make<XControl>(container, 2, 10, 10, 10, 10);
    XControl* grandchild = this->Make<XControl>(child, 3, 0, 0, 5, 5);
    child->SetVisible(true);
    delete container;
    EXPECT_EQ(child->GetOwner(), nullptr);
    EXPECT_EQ(grandchild->GetOwner(), child);
    XControl::FindObject(nullptr, child->GetName());
    EXPECT_NE(XControl::GetFound(), child);
    EXPECT_EQ(XControl::HitTest(15, 15), this->root);
}

TEST_F(TreeAndHit, NamesFollowTheLiveCount)
{
    XControl* c = this->Make<XControl>(this->root, 1, 0, 0, 1, 1);
    // The count at the end of construction (the shared hint, when this
    // construction made it, counts too).
    EXPECT_EQ(c->GetName(), "Object" + std::to_string(XControl::GetLiveCount()));
    XControl* twin = this->Make<XControl>(this->root, 1, 0, 0, 1, 1);
    delete twin;
    this->Forget(twin);
    XControl* again = this->Make<XControl>(this->root, 1, 0, 0, 1, 1);
    EXPECT_EQ(again->GetName(), "Object" + std::to_string(XControl::GetLiveCount()));
    EXPECT_EQ(c->GetOwner(), this->root);
    XControl* stray = this->Make<XControl>(nullptr, 1, 0, 0, 1, 1);
    EXPECT_EQ(stray->GetOwner(), this->root);
}

} // namespace
} // namespace qmtest

namespace qmtest {
namespace {

TEST_F(TreeAndHit, ADestroyedControlIsForgottenByEveryClassWidePointer)
{
    auto* doomed = new TestButton(this->root, 7, 10, 10, 50, 50);
    doomed->SetName("Doomed");
    doomed->SetTabStop(true);
    XControl::FindObject(nullptr, "Doomed");
    XControl::FindFirstTabStop();
    doomed->SetWidth(60);
    XControl::SetHitAreaControl(doomed);
    XControl::SetHoverControl(doomed);
    XControl::SetActiveControl(doomed);
    ASSERT_EQ(XControl::GetFound(), doomed);
    ASSERT_EQ(XControl::GetTabCandidate(), doomed);
    ASSERT_EQ(XControl::GetResizedControl(), doomed);
    ASSERT_EQ(XControl::GetKeyboardControl(), doomed);
    delete doomed;
    EXPECT_EQ(XControl::GetFound(), nullptr);
    EXPECT_EQ(XControl::GetTabCandidate(), nullptr);
    EXPECT_EQ(XControl::GetResizedControl(), nullptr);
    EXPECT_EQ(XControl::GetKeyboardControl(), nullptr);
    EXPECT_EQ(XControl::GetHitAreaControl(), nullptr);
    EXPECT_EQ(XControl::GetHoverControl(), nullptr);
    EXPECT_EQ(XControl::GetActiveControl(), nullptr);
    EXPECT_FALSE(XControl::IsLive(doomed));
}

} // namespace
} // namespace qmtest
