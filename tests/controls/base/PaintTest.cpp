// Painting: bevel pixels with line drawing switched on, the state colour,
// repaint marks, composition of children with clipping, and the drawn
// cursor switching between its three animations.
#include "controls/base/ControlFixture.h"

#include "controls/base/MouseCursor.h"
#include "core/XPathResolver.h"
#include "platform/AnimationLibrary.h"
#include "platform/XCanvas.h"
#include "platform/XEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace qmtest {
namespace {

class Paint : public ControlTest {
protected:
    // Paints the control in a paint pass and returns its canvas.
    XCanvas* Painted(XControl* control)
    {
        XControl::SetPaintPass(true);
        control->PaintBackground();
        if (auto* bevelled = dynamic_cast<XWinControl*>(control)) {
            bevelled->SetBevelRepaint(true);
            bevelled->PaintBevels();
        }
        XControl::SetPaintPass(false);
        return control->GetCanvas();
    }
    // The drawn cursor with its three animations from the tree, linked as
    // the framework's cursor.
    MouseCursor* MakeCursor(const std::string& folder)
    {
        for (const char* name : kCursorNames)
            EXPECT_TRUE(AnimationLibrary::Add(folder + name, 1, 16));
        XControl::SetNormalCursor(folder + kCursorNames[0], 1);
        XControl::SetActiveCursor(folder + kCursorNames[1], 1);
        XControl::SetPushedCursor(folder + kCursorNames[2], 1);
        auto* cursor = this->Make<MouseCursor>(this->root, MouseCursor::cursor_z_order, 0, 0, 0, 0);
        cursor->SetRedrawParent(false);
        XEnvironment::SetMouseCursor(cursor);
        return cursor;
    }
    static constexpr const char* kCursorNames[3] = {"\\Unactive", "\\Active", "\\Pushed"};
};

constexpr int white = 16777215;
constexpr int grey = 8421504;
constexpr int fill = 0x0000C0;

TEST_F(Paint, RaisedBevelOfWidthOne)
{
    XCanvas::SetLineDrawingEnabled(true); // bevels are lines; the game switches them off
    auto* c = this->Make<XWinControl>(this->root, 1, 0, 0, 10, 6);
    c->SetColor(fill);
    c->SetBevelOuter(xbcRaised);
    XCanvas* canvas = this->Painted(c);
    struct Row {
        int x, y, colour;
    } rows[] = {
        {0, 0, white}, {8, 0, white}, {0, 4, white}, {9, 0, grey}, {0, 5, grey},
        {9, 5, grey},  {5, 5, grey},  {9, 3, grey},  {4, 3, fill},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        EXPECT_EQ(static_cast<int>(canvas->GetPixel(row.x, row.y)), row.colour);
    }
}

TEST_F(Paint, WideAndNestedBevels)
{
    XCanvas::SetLineDrawingEnabled(true);
    auto* wide = this->Make<XWinControl>(this->root, 1, 0, 0, 10, 8);
    wide->SetColor(fill);
    wide->SetBevelOuter(xbcRaised);
    wide->SetBevelWidth(2);
    XCanvas* canvas = this->Painted(wide);
    // Row 1 ends at W - 2, where the second right line (from y 1) covers it.
    EXPECT_EQ(static_cast<int>(canvas->GetPixel(7, 1)), white);
    EXPECT_EQ(static_cast<int>(canvas->GetPixel(8, 1)), grey);
    EXPECT_EQ(static_cast<int>(canvas->GetPixel(8, 0)), white);
    EXPECT_EQ(static_cast<int>(canvas->GetPixel(9, 1)), grey);
    EXPECT_EQ(static_cast<int>(canvas->GetPixel(7, 2)), fill);

    auto* nested = this->Make<XWinControl>(this->root, 2, 0, 0, 12, 10);
    nested->SetColor(fill);
    nested->SetBevelOuter(xbcRaised);
    nested->SetBevelInner(xbcLowered);
    nested->SetBorderWidth(2);
    canvas = this->Painted(nested);
    // The inner top line: row 3, from x 3 to W - 4, in the inner down colour.
    EXPECT_EQ(static_cast<int>(canvas->GetPixel(3, 3)), grey);
    EXPECT_EQ(static_cast<int>(canvas->GetPixel(7, 3)), grey);
    EXPECT_EQ(static_cast<int>(canvas->GetPixel(8, 3)), white); // the right line's corner
    EXPECT_EQ(static_cast<int>(canvas->GetPixel(2, 3)), fill);
    EXPECT_EQ(static_cast<int>(canvas->GetPixel(8, 6)), white);
}

TEST_F(Paint, NoBevelsWithoutLinesOrWhenSwitchedOff)
{
    auto* c = this->Make<XWinControl>(this->root, 1, 0, 0, 10, 6);
    c->SetColor(fill);
    c->SetBevelOuter(xbcRaised);
    c->SetBevelsShown(false);
    EXPECT_EQ(static_cast<int>(this->Painted(c)->GetPixel(0, 0)), fill);
    c->SetBevelsShown(true);
    XCanvas::SetLineDrawingEnabled(false);
    EXPECT_EQ(static_cast<int>(this->Painted(c)->GetPixel(0, 0)), fill);
}

TEST_F(Paint, BothSelectedAndPushedFillTheNormalColour)
{
    auto* c = this->Make<TestButton>(this->root, 1, 0, 0, 10, 10);
    // The base background: both states together fill the normal colour.
    struct Row {
        bool selected, pushed;
        int colour;
    } rows[] = {{false, false, TestButton::normal_colour},
                {true, false, TestButton::selected_colour},
                {false, true, TestButton::pushed_colour},
                {true, true, TestButton::normal_colour}};
    for (const Row& row : rows) {
        c->XControl::SetSelected(row.selected);
        c->XControl::SetPushed(row.pushed);
        XControl::SetPaintPass(true);
        c->PaintBackground();
        XControl::SetPaintPass(false);
        EXPECT_EQ(static_cast<int>(c->GetCanvas()->GetPixel(5, 5)), row.colour);
    }
}

TEST_F(Paint, InvalidateMarksAncestorsOutsideRendering)
{
    auto* parent = this->Make<XControl>(this->root, 1, 0, 0, 50, 50);
    auto* child = this->Make<XControl>(parent, 2, 0, 0, 10, 10);
    this->Frame();
    EXPECT_FALSE(parent->IsDirty());
    child->Invalidate(false);
    EXPECT_TRUE(parent->IsDirty());
    EXPECT_TRUE(this->root->IsDirty());
    EXPECT_FALSE(child->IsDirty());
    XControl::SetRendering(true);
    parent->Invalidate(true);
    EXPECT_FALSE(parent->IsDirty());
    XControl::SetRendering(false);
}

// The paint pass finds every mark, also one below an owner whose own mark
// was cleared since, and a subtree without marks stays unmarked.
TEST_F(Paint, ThePaintPassFindsMarksBelowAnUnmarkedOwner)
{
    auto* parent = this->Make<XControl>(this->root, 1, 0, 0, 50, 50);
    auto* child = this->Make<XControl>(parent, 2, 0, 0, 20, 20);
    auto* grandchild = this->Make<XControl>(child, 3, 0, 0, 10, 10);
    auto* other = this->Make<XControl>(this->root, 4, 60, 0, 10, 10);
    this->Frame();
    grandchild->Invalidate(true);
    child->Invalidate(false);
    parent->Invalidate(false);
    EXPECT_TRUE(grandchild->IsDirty());
    this->Frame();
    EXPECT_FALSE(grandchild->IsDirty()) << "painted and cleared";
    EXPECT_FALSE(parent->IsDirty());
    EXPECT_FALSE(other->IsDirty());
    other->Invalidate(true);
    this->Frame();
    EXPECT_FALSE(other->IsDirty());
}

// A collection asked for without a start walks from the root only while
// the search-from-root flag is set, and the walk clears the flag.
TEST_F(Paint, ACollectionWithoutAStartWalksFromTheRootOnlyWhenAsked)
{
    auto* c = this->Make<XControl>(this->root, 1, 0, 0, 10, 10);
    this->Frame();
    auto collected = [](bool from_root) {
        std::multimap<int, XControl*> list;
        XControl::SetSearchFromRoot(from_root);
        XControl::CollectRepaintList(&list, nullptr);
        std::vector<XControl*> found;
        for (const auto& [depth, control] : list)
            found.push_back(control);
        return found;
    };
    c->Invalidate(true);
    EXPECT_TRUE(collected(false).empty());
    EXPECT_TRUE(c->IsDirty());
    const std::vector<XControl*> found = collected(true);
    EXPECT_NE(std::find(found.begin(), found.end(), c), found.end());
    EXPECT_FALSE(c->IsDirty());
    c->Invalidate(true);
    std::multimap<int, XControl*> again;
    XControl::CollectRepaintList(&again, nullptr);
    EXPECT_TRUE(again.empty()) << "the walk cleared the flag";
    XControl::SetSearchFromRoot(true);
}

// The frame fields are stored only; the reserved hook changes nothing.
TEST_F(Paint, FrameFieldsAreStoredAndTheReservedHookDoesNothing)
{
    auto* c = this->Make<XWinControl>(this->root, 1, 0, 0, 40, 20);
    this->Frame();
    c->SetFrameGapLeft(3);
    c->SetFrameGapRight(17);
    c->SetFrameTop(5);
    EXPECT_EQ(c->GetFrameGapLeft(), 3);
    EXPECT_EQ(c->GetFrameGapRight(), 17);
    EXPECT_EQ(c->GetFrameTop(), 5);
    EXPECT_FALSE(c->IsDirty()) << "the setters do not repaint";
    c->ReservedHook(1, 2, 3, 4);
    EXPECT_FALSE(c->IsDirty());
    EXPECT_EQ(c->GetFrameTop(), 5);
    EXPECT_EQ(c->GetBevelWidth(), 1);
}

TEST_F(Paint, ChildrenComposeClippedAndByZOrder)
{
    auto* panel = this->Make<TestForm>(this->root, 1, 100, 100, 100, 100);
    panel->SetColor(0x808080);
    auto* low = this->Make<TestButton>(panel, 2, -10, 10, 40, 20);
    auto* high = this->Make<TestButton>(panel, 3, 20, 10, 100, 20);
    high->SetColor(0x00C0C0);
    high->Paint();
    auto* hidden = this->Make<TestButton>(panel, 4, 10, 50, 20, 20);
    hidden->SetColor(0xC0C000);
    hidden->SetVisible(false);
    this->Frame();
    this->Snapshot("compose");
    EXPECT_EQ(this->Pixel(100, 20 + 100), TestButton::normal_colour); // low, source column 10
    EXPECT_EQ(this->Pixel(125, 120), 0x00C0C0);                       // high above low
    EXPECT_EQ(this->Pixel(199, 120), 0x00C0C0);                       // cut at the edge
    EXPECT_EQ(this->Pixel(200, 120), 0x404040);                       // the root beyond
    EXPECT_EQ(this->Pixel(115, 155), 0x808080);                       // hidden shows the panel
    (void)low;
}

TEST_F(Paint, TheDrawnCursorSwitchesBetweenItsAnimations)
{
    const std::string folder = XPathResolver().ResolvePath("$CurrentDir\\$Cursors");
    const char* const* names = kCursorNames;
    MouseCursor* cursor = MakeCursor(folder);
    EXPECT_EQ(cursor->GetMode(), 0);
    EXPECT_GT(cursor->GetWidth(), 0);

    auto* button = this->Make<TestButton>(this->root, 5, 300, 300, 80, 40);
    this->MoveTo(100, 100);
    this->Frame();
    this->Frame();
    EXPECT_EQ(cursor->GetCurrentName(), folder + names[0]);
    EXPECT_EQ(XControl::HitTest(100, 100), this->root); // never hovered itself
    this->MoveTo(320, 320);
    this->Frame();
    this->Frame();
    EXPECT_EQ(cursor->GetCurrentName(), folder + names[1]);
    this->Press();
    this->Frame();
    this->Frame();
    this->Frame();
    EXPECT_EQ(cursor->GetCurrentName(), folder + names[2]);
    this->Snapshot("cursor_pushed");
    // The cursor is drawn at the pointer over the button; its black is
    // transparent, so the button shows between its strokes.
    int covered = 0;
    int through = 0;
    for (int y = 0; y < cursor->GetHeight(); ++y)
        for (int x = 0; x < cursor->GetWidth(); ++x)
            (this->Pixel(320 + x, 320 + y) == TestButton::pushed_colour ? through : covered)++;
    EXPECT_GT(covered, 0);
    EXPECT_GT(through, 0);
    this->Release();
    this->Frame();
    this->Frame();
    EXPECT_EQ(cursor->GetCurrentName(), folder + names[1]);
    (void)button;
    XEnvironment::SetMouseCursor(nullptr);
}

TEST_F(Paint, TheDrawnCursorHidesWhileThePointerIsOutsideTheWindow)
{
    MouseCursor* cursor = MakeCursor(XPathResolver().ResolvePath("$CurrentDir\\$Cursors"));
    auto* button = this->Make<TestButton>(this->root, 5, 300, 300, 80, 40);
    this->MoveTo(100, 100);
    this->Frame();
    ASSERT_TRUE(cursor->IsVisible());
    XControl::SetMouseInWindow(false);
    EXPECT_FALSE(cursor->IsVisible());
    EXPECT_FALSE(XControl::IsCursorShown());
    // Motion read while outside shows nothing.
    this->MoveTo(320, 320);
    this->Frame();
    EXPECT_FALSE(cursor->IsVisible());
    // Back in: shown again, over what lies under the pointer now.
    XControl::SetMouseInWindow(true);
    EXPECT_TRUE(cursor->IsVisible());
    EXPECT_TRUE(XControl::IsCursorShown());
    this->MoveTo(330, 310);
    this->Frame();
    EXPECT_TRUE(cursor->IsVisible());
    EXPECT_EQ(XControl::GetHoverControl(), button);
}

} // namespace
} // namespace qmtest
