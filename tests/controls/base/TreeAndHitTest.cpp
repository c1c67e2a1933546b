// The control tree (z-order, lookup by name, orphaning) and hit testing by
// z-order, with equal z-orders, z-order 0, the hit area and clipping.
#include "controls/base/ControlFixture.h"
#include "controls/base/XControlNode.h"
#include "controls/base/XControlTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace qmtest {
namespace {

class TreeAndHit : public ControlTest {
public:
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

// A node's running walk goes through the children it had when it began, in
// z-order: one deleted meanwhile is skipped, one added meanwhile waits for
// the next walk, and an ended walk stays ended.
TEST_F(TreeAndHit, TheRunningWalkKeepsTheChildrenItBeganWith)
{
    XControl* box = this->Shown(this->root, 10, 0, 0, 100, 100);
    XControl* third = this->Shown(box, 3, 0, 0, 10, 10);
    XControl* first = this->Shown(box, 1, 0, 0, 10, 10);
    XControl* second = this->Shown(box, 2, 0, 0, 10, 10);
    XControlNode* node = box->GetTreeNode();
    node->BeginWalk();
    EXPECT_EQ(node->NextChild(), first->GetTreeNode());
    XControl* newcomer = this->Shown(box, 0, 0, 0, 10, 10);
    delete second;
    this->Forget(second);
    EXPECT_EQ(node->NextChild(), third->GetTreeNode());
    EXPECT_EQ(node->NextChild(), nullptr);
    EXPECT_EQ(node->NextChild(), nullptr);
    node->BeginWalk();
    std::vector<XControlNode*> walked;
    while (XControlNode* child = node->NextChild())
        walked.push_back(child);
    EXPECT_EQ(walked,
              (std::vector<XControlNode*>{newcomer->GetTreeNode(), first->GetTreeNode(), third->GetTreeNode()}));
}

// Random re-sorts and deletions keep the children where taking each one out
// and adding it again under its new z-order puts it.
TEST_F(TreeAndHit, ReSortingAgreesWithTakingOutAndAddingAgain)
{
    XControl* box = this->Shown(this->root, 10, 0, 0, 100, 100);
    std::mt19937 random(7);
    std::vector<XControl*> model; // in z-order, ties in arrival order
    auto insert = [&](XControl* c) {
        auto at = std::upper_bound(model.begin(), model.end(), c->GetZOrder(),
                                   [](int z, const XControl* entry) { return z < entry->GetZOrder(); });
        model.insert(at, c);
    };
    for (int i = 0; i < 60; ++i) {
        XControl* c = this->Shown(box, static_cast<int>(random() % 12), 0, 0, 10, 10);
        insert(c);
    }
    for (int step = 0; step < 400; ++step) {
        XControl* c = model[random() % model.size()];
        model.erase(std::find(model.begin(), model.end(), c));
        if (step % 50 == 49) {
            delete c;
            this->Forget(c);
        } else {
            c->SetZOrder(static_cast<int>(random() % 12));
            insert(c);
        }
        ASSERT_EQ(box->GetTreeNode()->ChildControls(), model) << "step " << step;
        for (size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(box->GetTreeNode()->IndexOf(model[i]->GetTreeNode()), static_cast<int>(i)) << "step " << step;
    }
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
    const XControlTree* tree = XControl::GetTree();
    EXPECT_EQ(tree->FindNode(grandchild), grandchild->GetTreeNode());
    EXPECT_NE(tree->FindNode(grandchild), nullptr);
    EXPECT_EQ(tree->FindNode(nullptr), nullptr);
    delete container;
    EXPECT_EQ(tree->FindNode(child), nullptr) << "orphans are out of the tree";
    EXPECT_EQ(tree->FindNode(grandchild), nullptr);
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

namespace qmtest {
namespace {

// A hit test asked again at the same point after only controls without
// children changed gives what a walk of the whole tree gives. The stage is
// a board of overlapping squares (52 x 49 at 41 pixels, z-orders along the
// diagonals, so a square slid by 4 meets its neighbour's z-order), a shelf
// before the board in the walk, a box above it and a drawn cursor that is
// never hit.
class HitAgain : public TreeAndHit {
public:
    static constexpr int kSquares = 10;
    static constexpr int kBoardLeft = 40;
    static constexpr int kBoardTop = 30;

    static int SquareZ(int x, int y)
    {
        const int s = x + 49 - y;
        return 100 + s * (s + 1) / 2 + x;
    }

    void SetUp() override
    {
        TreeAndHit::SetUp();
        this->shelf = this->Shown(this->root, 1, 0, 0, 800, 600);
        this->board = this->Shown(this->root, 2, kBoardLeft, kBoardTop, 500, 500);
        for (int y = 0; y < kSquares; ++y)
            for (int x = 0; x < kSquares; ++x)
                this->squares.push_back(this->Shown(this->board, SquareZ(x, y), x * 41, y * 41, 52, 49));
        this->hidden_panel = this->Make<XControl>(this->root, 3, 0, 0, 800, 600);
        this->buried = this->Shown(this->hidden_panel, 1 << 20, 0, 0, 10, 10);
        this->box = this->Make<XControl>(this->root, 1 << 21, 600, 400, 100, 60);
        this->cursor = this->Shown(this->root, 1 << 22, 0, 0, 32, 32);
        this->cursor->SetHitTestable(false);
    }

    // The square's top-left corner on the screen.
    static int ScreenX(int x) { return kBoardLeft + x * 41; }
    static int ScreenY(int y) { return kBoardTop + y * 41; }

    XControl* At(int x, int y) { return this->squares[static_cast<size_t>(y * kSquares + x)]; }

    // The answer asked again, checked against a fresh walk.
    XControl* Again(int x, int y)
    {
        XControl* fast = XControl::HitTest(x, y);
        XControl::ForgetHitMemo();
        XControl* whole = XControl::HitTest(x, y);
        EXPECT_EQ(fast, whole) << "at " << x << "," << y;
        return fast;
    }

    XControl* shelf = nullptr;
    XControl* board = nullptr;
    std::vector<XControl*> squares;
    XControl* hidden_panel = nullptr;
    XControl* buried = nullptr;
    XControl* box = nullptr;
    XControl* cursor = nullptr;
};

TEST_F(HitAgain, TheAnswerAfterLeafChangesIsTheWholeWalksAnswer)
{
    // The point lies in squares (1, 4), (2, 4), (1, 5) and (2, 5); (2, 4)
    // has the highest z-order of them.
    const int px = ScreenX(2) + 4;
    const int py = ScreenY(5) + 4;
    auto onto_point = [&](XControl* control, int by) {
        control->SetLeft(px - control->GetOwner()->GetAbsLeft() - by);
        control->SetTop(py - control->GetOwner()->GetAbsTop() - by);
    };
    struct Case {
        const char* name;
        // Changes the stage; the control that should win then, or null
        // where only the whole walk says.
        std::function<XControl*(HitAgain&)> change;
    } cases[] = {
        {"a square with a higher z-order moves onto the point",
         [&](HitAgain& t) {
             onto_point(t.At(9, 0), 10);
             return t.At(9, 0);
         }},
        {"a square with a lower z-order moves onto the point",
         [&](HitAgain& t) {
             onto_point(t.At(0, 9), 10);
             return t.At(2, 4);
         }},
        {"a sliding square moves its picture, not its hit place",
         [&](HitAgain& t) {
             t.At(9, 0)->SetUpdatePositions(false);
             onto_point(t.At(9, 0), 10);
             t.At(9, 0)->SetUpdatePositions(true);
             return t.At(2, 4);
         }},
        {"a square given the winner's z-order comes behind it",
         [&](HitAgain& t) {
             t.At(8, 8)->SetZOrder(t.At(2, 4)->GetZOrder());
             onto_point(t.At(8, 8), 1);
             return t.At(2, 4);
         }},
        {"a square sliding left meets the winner's z-order behind it",
         [&](HitAgain& t) {
             // (6, 8) less 4 is (2, 4)'s z-order.
             t.At(6, 8)->SetZOrder(t.At(6, 8)->GetZOrder() - 4);
             onto_point(t.At(6, 8), 3);
             return t.At(2, 4);
         }},
        {"the winner slides right onto a z-order that comes earlier",
         [&](HitAgain& t) {
             // (2, 4) plus 4 is (6, 8)'s z-order, and (6, 8) stays before it.
             t.At(2, 4)->SetZOrder(t.At(2, 4)->GetZOrder() + 4);
             XControl::HitTest(px, py);
             onto_point(t.At(6, 8), 2);
             return t.At(6, 8);
         }},
        {"a square under the point rises above the winner",
         [&](HitAgain& t) {
             t.At(1, 4)->SetZOrder(t.At(2, 4)->GetZOrder() + 1);
             return t.At(1, 4);
         }},
        {"a square above the point grows over it",
         [&](HitAgain& t) {
             t.At(2, 3)->SetHeight(100);
             return t.At(2, 3);
         }},
        {"a hidden square over the point is shown",
         [&](HitAgain& t) {
             t.At(9, 0)->SetVisible(false);
             XControl::HitTest(px, py);
             onto_point(t.At(9, 0), 5);
             XControl::HitTest(px, py);
             t.At(9, 0)->SetVisible(true);
             return t.At(9, 0);
         }},
        {"a square under the point is no longer hit-testable",
         [&](HitAgain& t) {
             t.At(1, 4)->SetHitTestable(false);
             return t.At(2, 4);
         }},
        {"the winner moves away",
         [&](HitAgain& t) {
             t.At(2, 4)->SetLeft(300);
             return t.At(2, 5);
         }},
        {"the winner is hidden",
         [&](HitAgain& t) {
             t.At(2, 4)->SetVisible(false);
             return t.At(2, 5);
         }},
        {"a control in a hidden panel moves under the point",
         [&](HitAgain& t) {
             onto_point(t.buried, 5);
             return t.At(2, 4);
         }},
        {"a box above the board is shown over the point",
         [&](HitAgain& t) {
             onto_point(t.box, 10);
             XControl::HitTest(px, py);
             t.box->SetVisible(true);
             return t.box;
         }},
        {"the drawn cursor moves over the point",
         [&](HitAgain& t) {
             onto_point(t.cursor, 1);
             return t.At(2, 4);
         }},
        {"a control before the board with the winner's z-order comes over the point",
         [&](HitAgain& t) {
             XControl* item = t.Shown(t.shelf, t.At(2, 4)->GetZOrder(), 700, 500, 20, 20);
             XControl::HitTest(px, py);
             onto_point(item, 3);
             return item;
         }},
        {"the board scrolls",
         [&](HitAgain& t) {
             XControl::SetScrollPosition(t.board, 41, 0);
             return static_cast<XControl*>(nullptr);
         }},
        {"every square moves down a row",
         [&](HitAgain& t) {
             for (XControl* square : t.squares)
                 square->SetTop(square->GetTop() + 41);
             return t.At(2, 3);
         }},
        {"the hit area leaves the point out",
         [&](HitAgain& t) {
             t.box->SetVisible(true);
             XControl::SetHitAreaControl(t.box);
             return XControl::GetRootControl();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->TearDown();
        this->squares.clear();
        this->SetUp();
        ASSERT_EQ(XControl::HitTest(px, py), this->At(2, 4));
        XControl* expected = c.change(*this);
        XControl* answer = this->Again(px, py);
        if (expected != nullptr) {
            EXPECT_EQ(answer, expected);
        }
    }
}

// Random moves, z-orders and visibility of squares, each followed by a hit
// test at one of a few points, against a fresh walk each time.
TEST_F(HitAgain, RandomLeafChangesAgreeWithTheWholeWalk)
{
    for (unsigned seed : {1u, 7u, 2026u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const int points[][2] = {
            {ScreenX(2) + 4, ScreenY(5) + 4}, {ScreenX(4) + 45, ScreenY(4) + 43}, {ScreenX(7), ScreenY(1)}, {650, 420}};
        for (int step = 0; step < 400; ++step) {
            const int changes = 1 + pick(3);
            for (int i = 0; i < changes; ++i) {
                XControl* square = this->At(pick(kSquares), pick(kSquares));
                switch (pick(6)) {
                case 0: square->SetLeft(square->GetLeft() + (pick(2) == 0 ? 41 : -41)); break;
                case 1: square->SetTop(square->GetTop() + (pick(2) == 0 ? 41 : -41)); break;
                case 2: square->SetZOrder(std::max(1, square->GetZOrder() + (pick(2) == 0 ? 4 : -4))); break;
                case 3: square->SetVisible(!square->IsVisible()); break;
                case 4: this->box->SetVisible(!this->box->IsVisible()); break;
                default: square->SetZOrder(SquareZ(pick(kSquares), pick(kSquares))); break;
                }
            }
            // Mostly the same point, which the memo answers.
            const int* point = points[pick(4) == 0 ? pick(4) : 0];
            XControl* fast = XControl::HitTest(point[0], point[1]);
            // A second ask at the same point, with nothing changed.
            EXPECT_EQ(XControl::HitTest(point[0], point[1]), fast);
            XControl::ForgetHitMemo();
            ASSERT_EQ(fast, XControl::HitTest(point[0], point[1])) << "step " << step;
        }
    }
}

} // namespace
} // namespace qmtest
