// Containers compose again only where their children changed, up the
// chain to the back buffer; what they leave equals a full repaint.
#include "FormTestStage.h"

#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/XPanel.h"
#include "controls/XScrollBox.h"
#include "controls/base/Composition.h"
#include "core/XObject.h"
#include "platform/XCanvas.h"
#include "platform/XGraphicDevice.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace formtest {
namespace {

// Checks that drawing only the damaged parts of a control tree leaves the same pixels as drawing
// everything. Two tests change controls, run a frame, copy the back buffer, then mark every
// control and run another frame to get the picture to compare with. One test drives a Composition
// record directly through Begin and End and sets its damage against the plain comparison, and the
// last looks at one pixel of a panel past the screen's corner. The fixture owns the controls given
// to Keep and ends them in reverse order, so an owner has to be kept before its children.
class CompositionTest : public FormStage {
protected:
    // The stage with a form on the desktop.
    XForm* StartForm()
    {
        Start(800, 600);
        XForm* form = Keep(new XForm(Desktop(), 5, 20, 10, 700, 560, "Form", 0, false, false, xfs_normal, false));
        form->SetVisible(true);
        return form;
    }
    template <class Control>
    Control* Keep(Control* control)
    {
        this->made.emplace_back(control);
        return control;
    }
    // Deleted children first: an owner's end leaves its children alive.
    void DeleteMade()
    {
        while (!this->made.empty())
            this->made.pop_back();
        Frame();
    }

    void TearDown() override
    {
        // A failed ASSERT leaves the test before its DeleteMade, so whatever is still kept goes
        // here, ahead of the stage. After a full run the list is already empty.
        while (!this->made.empty())
            this->made.pop_back();
        FormStage::TearDown();
    }

private:
    std::vector<std::unique_ptr<XControl>> made;
};

std::vector<std::uint32_t> BackBufferPixels()
{
    // The pixels are copied row after row, so pixel x, y has index y * width + x. It has to be a
    // copy, because the next frame draws into the same buffer. Without a surface the result is
    // empty.
    const host::Surface* surface = XObject::GetGraphicDevice()->GetBackBuffer();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; surface != nullptr && y < surface->Height(); ++y)
        pixels.insert(pixels.end(), surface->Row(y), surface->Row(y) + surface->Width());
    return pixels;
}

// Shared edges count as inside: a rectangle from 10 to 50 lies inside one from 10 to 50, but not
// inside one from 11 to 50.
bool Inside(const host::Rect& inner, const host::Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Absolute coordinates, to match the back buffer's damage; GetLeft and GetTop would count from the
// owner.
host::Rect Place(const XControl* control)
{
    return {control->GetAbsLeft(), control->GetAbsTop(), control->GetWidth(), control->GetHeight()};
}

// The caller owns the result and passes it to Keep or to a list of its own. Update comes last, so
// that it takes in the colour and visibility set before it.
XPanel* Plain(XControl* owner, int left, int top, int w, int h, int colour)
{
    auto* made = new XPanel(owner, 10, left, top, w, h, true);
    made->SetTexture("");
    made->SetColor(colour);
    made->SetVisible(true);
    made->Update();
    return made;
}

// A form on the desktop holding a board of cells, a legend panel with one
// piece and a plain panel: each change is drawn only within where it lies
// (or over the whole of what it changed), and the frame equals a full
// repaint of every control.
TEST_F(CompositionTest, ComposesOnlyWhereChildrenChangedUpTheChain)
{
    XForm* form = StartForm();
    XScrollBox* board = Keep(new XScrollBox(form, 6, 40, 60, 320, 240, false));
    board->SetVisible(true);
    std::vector<XPanel*> cells;
    // Three cells to a row, 44 apart and 40 wide, so 4 pixels stay free between them and no cell's
    // damage has to touch a neighbour. Cell 3 starts the second row at 10, 54.
    for (int i = 0; i < 4; ++i)
        cells.push_back(Keep(Plain(board, 10 + 44 * (i % 3), 10 + 44 * (i / 3), 40, 40, Rgb(40 + 50 * i, 90, 120))));
    XPanel* legend = Keep(Plain(form, 400, 60, 150, 200, Rgb(20, 30, 90)));
    XPanel* piece = Keep(Plain(legend, 20, 20, 30, 30, Rgb(200, 0, 0)));
    XPanel* other = Keep(Plain(form, 60, 340, 120, 60, Rgb(0, 120, 0)));
    XPanel* bevelled = Keep(Plain(form, 400, 340, 120, 60, Rgb(90, 60, 0)));
    bevelled->SetBevelOuter(2);
    bevelled->Update();
    board->Update();
    form->Update();
    Frame(2);
    XGraphicDevice* device = XObject::GetGraphicDevice();
    PictureStore& pictures = device->GetPictures();
    std::vector<host::Rect> drawn;
    // Building the stage has drawn too. Taking that damage now leaves the first step with only its
    // own.
    pictures.TakeBackBufferDamage(drawn);
    ASSERT_TRUE(device->Flip());

    struct Step {
        const char* what;
        // Makes the change; gives where the frame may draw, or what it
        // must cover when composed whole.
        std::function<std::vector<host::Rect>()> change;
        // Turns the check round: when false, each drawn rectangle must lie inside one of the
        // expected ones; when true, one drawn rectangle must cover the first expected one.
        bool whole;
    };
    // The box around both places of a moved control.
    auto moved = [](XControl* c, int dx, int dy) {
        // The lambda makes the move itself and reads the place before and after it. A 40 x 40 cell
        // moved by 30, 20 gives a box of 70 x 60, which also holds the place between the two
        // setter calls.
        host::Rect before = Place(c);
        c->SetLeft(c->GetLeft() + dx);
        c->SetTop(c->GetTop() + dy);
        host::Rect after = Place(c);
        const int left = std::min(before.x, after.x), top = std::min(before.y, after.y);
        return std::vector<host::Rect>{{left, top, std::max(before.x + before.w, after.x + after.w) - left,
                                        std::max(before.y + before.h, after.y + after.h) - top}};
    };
    const Step steps[] = {
        {"a cell changes beside unchanged ones",
         [&] {
             cells[1]->SetColor(Rgb(250, 250, 0));
             return std::vector<host::Rect>{Place(cells[1])};
         },
         false},
        {"one cell changes while another moves",
         [&] {
             cells[0]->SetColor(Rgb(0, 250, 250));
             std::vector<host::Rect> within = moved(cells[3], 30, 20);
             within.push_back(Place(cells[0]));
             return within;
         },
         false},
        {"a cell is hidden",
         [&] {
             cells[2]->SetVisible(false);
             return std::vector<host::Rect>{Place(cells[2])};
         },
         false},
        {"a piece in a panel changes",
         [&] {
             piece->SetColor(Rgb(0, 0, 250));
             return std::vector<host::Rect>{Place(piece)};
         },
         false},
        {"a form child changes while another moves",
         [&] {
             other->SetColor(Rgb(120, 0, 120));
             std::vector<host::Rect> within = moved(legend, 10, 30);
             within.push_back(Place(other));
             return within;
         },
         false},
        {"a bevelled panel widens",
         [&] {
             // The left edge stays, so the place read after widening, 140 wide, covers the old 120
             // as well.
             bevelled->SetWidth(bevelled->GetWidth() + 20);
             return std::vector<host::Rect>{Place(bevelled)};
         },
         false},
        {"a cell grows over most of the board",
         [&] {
             // An earlier step moved this cell to 40, 74. At 240 x 170 it has 240 x 166 pixels on
             // the 320 x 240 board, 39840 of 76800 and so just over half, and the whole board is
             // expected to be composed.
             cells[3]->SetWidth(240);
             cells[3]->SetHeight(170);
             cells[3]->Update();
             return std::vector<host::Rect>{Place(board)};
         },
         true},
        {"the board scrolls",
         [&] {
             XControl::SetScrollPosition(board, 0, 12);
             board->Paint();
             return std::vector<host::Rect>{Place(board)};
         },
         true},
        {"the form's own colour changes",
         [&] {
             form->SetColor(Rgb(90, 90, 90));
             // The qualified name calls XControl's own Invalidate, even if a derived class
             // overrides it.
             form->XControl::Invalidate(true);
             return std::vector<host::Rect>{Place(form)};
         },
         true},
    };
    // The steps build on each other: nothing is put back between them, so their order matters to
    // the places they start from.
    for (const Step& step : steps) {
        const std::vector<host::Rect> expected = step.change();
        Frame();
        // The damage has to be taken before the full repaint below, which would add its own
        // rectangles to it.
        EXPECT_TRUE(pictures.TakeBackBufferDamage(drawn)) << step.what << ": nothing drawn";
        if (step.whole) {
            EXPECT_TRUE(
                std::any_of(drawn.begin(), drawn.end(), [&](const host::Rect& r) { return Inside(expected[0], r); }))
                << step.what << ": not composed over the whole of it";
        }
        for (const host::Rect& r : drawn) {
            if (step.whole)
                break;
            EXPECT_TRUE(
                std::any_of(expected.begin(), expected.end(), [&](const host::Rect& w) { return Inside(r, w); }))
                << step.what << ": drawn at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        const std::vector<std::uint32_t> composed = BackBufferPixels();
        XControl::MarkAllForRepaint();
        Frame();
        EXPECT_TRUE(composed == BackBufferPixels()) << step.what << ": differs from a full repaint";
        // Throws away what the full repaint drew, so that the next step's list starts empty.
        pictures.TakeBackBufferDamage(drawn);
        ASSERT_TRUE(device->Flip());
    }
    DeleteMade();
}

// A board's composition compares each child's look with the one at its
// own index while the children come as before, and falls back on the plain
// comparison of all looks when they do not: both find the same damage, in
// the same order, and the same whole or limited answer.
TEST_F(CompositionTest, ComparingInPlaceFindsWhatThePlainComparisonFinds)
{
    XForm* form = StartForm();
    // Composed only here: a change that repaints the owner paints nothing.
    struct QuietBox : XScrollBox {
        using XScrollBox::XScrollBox;
        // With nothing painted here, the looks on record stay those of the last End the test
        // itself called.
        void Paint() override {}
    };
    XScrollBox* board = Keep(new QuietBox(form, 6, 40, 60, 300, 200, false));
    board->SetVisible(true);
    // Five by four cells of 70: the last column and row lie partly outside
    // the board, one cell wholly outside.
    std::vector<XPanel*> cells;
    // Columns start at -20, 50, 120, 190 and 260, rows at -10, 60, 130 and 200. Cell 4 runs from
    // 260 to 320 and so passes the board's width of 300 by 20; the last row starts at the board's
    // own height.
    for (int i = 0; i < 20; ++i)
        cells.push_back(Keep(Plain(board, 70 * (i % 5) - 20, 70 * (i / 5) - 10, 60, 60, Rgb(10 * i, 90, 120))));
    XPanel* far = Keep(Plain(board, 500, 40, 60, 60, Rgb(0, 0, 90)));
    XPanel* piece = Keep(Plain(cells[6], 10, 10, 20, 20, Rgb(200, 0, 0)));
    cells[6]->Update();
    board->Update();
    Composition& record = board->Composer();
    // This first pair puts the present looks on record, which is why the first row can expect no
    // damage.
    record.Begin(board, {});
    record.End(board);

    // Set by the row that adds a cell and used by the next one, so those two rows must stay in
    // this order.
    XPanel* added = nullptr;
    // These name the plain comparison's answers: limited with an empty list, limited with
    // rectangles, and not limited at all.
    enum Finds { nothing, some, whole };
    struct Row {
        const char* what;
        std::function<void()> change;
        Finds finds; // by the plain comparison
    };
    // Each row starts from what the rows before it left. The far cell, for one, goes from 500 to
    // 150, back to 500, then to 520, where neither place touches the 300 wide board and no damage
    // is due.
    const Row rows[] = {
        {"nothing changes", [] {}, nothing},
        {"a cell's pixels change", [&] { cells[7]->GetCanvas()->Fill(Rgb(250, 0, 0)); }, some},
        {"a cell partly outside changes", [&] { cells[4]->GetCanvas()->Fill(Rgb(0, 250, 0)); }, some},
        {"a cell wholly outside changes", [&] { far->GetCanvas()->Fill(Rgb(0, 250, 0)); }, nothing},
        {"a cell moves", [&] { cells[8]->SetLeft(cells[8]->GetLeft() + 5); }, some},
        {"a cell moves in from outside", [&] { far->SetLeft(150); }, some},
        {"a cell moves out", [&] { far->SetLeft(500); }, some},
        {"a cell wholly outside moves", [&] { far->SetLeft(520); }, nothing},
        {"a cell wholly outside moves in", [&] { far->SetLeft(150); }, some},
        {"a cell and one after it change",
         [&] {
             // Cell 1 at 50, -10 and cell 12 at 120, 130 lie apart, so their damage can come as
             // separate rectangles, whose order is compared below.
             cells[1]->GetCanvas()->Fill(Rgb(9, 9, 9));
             cells[12]->GetCanvas()->Fill(Rgb(9, 9, 9));
         },
         some},
        {"a cell is hidden", [&] { cells[2]->SetVisible(false); }, some},
        {"a cell changes while one is shown again",
         [&] {
             cells[2]->SetVisible(true);
             cells[11]->GetCanvas()->Fill(Rgb(1, 2, 3));
         },
         some},
        {"a cell is added", [&] { added = Keep(Plain(board, 15, 150, 30, 30, Rgb(5, 5, 5))); }, some},
        {"a cell before the bars is hidden", [&] { added->SetVisible(false); }, some},
        {"a cell is added before the others", [&] { Keep(Plain(board, 15, 15, 30, 30, Rgb(5, 5, 5)))->SetZOrder(1); },
         some},
        {"a cell comes over another", [&] { cells[3]->SetZOrder(100000); }, whole},
        {"the cell on top of all is hidden", [&] { cells[3]->SetVisible(false); }, some},
        {"a cell is hidden while one comes on top of all",
         [&] {
             // One child goes and one comes, so the number of visible children stays the same and
             // a count alone would not show the change.
             cells[5]->SetVisible(false);
             Keep(Plain(board, 100, 100, 30, 30, Rgb(6, 6, 6)))->SetZOrder(100001);
         },
         some},
        {"a cell composes only its piece",
         [&] {
             piece->GetCanvas()->Fill(Rgb(0, 0, 250));
             Composition& inner = cells[6]->Composer();
             // The cell's own Begin and End finish before the board's Begin in the loop, so the
             // board meets a cell that is already composed.
             inner.Begin(cells[6], {});
             cells[6]->GetCanvas()->Fill(Rgb(70, 70, 70));
             inner.End(cells[6]);
         },
         some},
        {"a cell's canvas is made anew", [&] { cells[9]->CreateSurface(50, 60, true); }, some},
        {"a cell's canvas is made anew at its size and version",
         [&] {
             XCanvas* canvas = cells[10]->GetCanvas();
             // The new surface gets the old size, and filling it brings the version back up to the
             // old number, so neither of the two tells it from the old surface. The check after
             // the loop fails if the version started higher or skipped past that number.
             const std::uint64_t version = canvas->GetVersion();
             cells[10]->CreateSurface(60, 60, true);
             while (canvas->GetVersion() < version)
                 canvas->Fill(Rgb(3, 3, 3));
             EXPECT_EQ(canvas->GetVersion(), version);
         },
         some},
        {"a cell partly outside grows outwards", [&] { cells[14]->CreateSurface(90, 60, true); }, some},
        {"the cells scroll", [&] { XControl::SetScrollPosition(board, 0, 12); }, whole},
    };
    std::vector<host::Rect> plain;
    for (const Row& row : rows) {
        row.change();
        // Begin may return false with no damage at all; with nothing to compose, that counts as
        // limited too.
        const bool limited = record.Begin(board, {}) || record.Damage().empty();
        // Asked between Begin and End, so that both comparisons work against the same recorded
        // looks; after End the change would already be on record.
        const bool plain_limited = record.FindDamagePlainly(board, plain);
        const std::vector<host::Rect> found = record.Damage();
        record.End(board);
        EXPECT_EQ(row.finds, !plain_limited ? whole : plain.empty() ? nothing : some) << row.what;
        if (!plain_limited) {
            // Composing whole means a single rectangle as wide as the board's canvas.
            ASSERT_EQ(found.size(), 1u) << row.what;
            EXPECT_EQ(found[0].w, board->GetCanvas()->GetWidth()) << row.what << ": not composed whole";
            continue;
        }
        EXPECT_TRUE(limited) << row.what;
        ASSERT_EQ(found.size(), plain.size()) << row.what;
        // Compared index by index, so the same rectangles in another order fail.
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_TRUE(found[i].x == plain[i].x && found[i].y == plain[i].y && found[i].w == plain[i].w &&
                        found[i].h == plain[i].h)
                << row.what << ": rectangle " << i;
        }
    }
    DeleteMade();
}

// Random moves, clamped moves, hides, shows, resizes, re-orders, scrolls
// and ends of panels on a form, some nested, bevelled or sticking out of
// their owner: after each frame the back buffer equals a full repaint.
// A missed mark shows within a few steps of a seed; each step costs two
// frames.
TEST_F(CompositionTest, RandomChangesPaintAsAFullRepaint)
{
    constexpr int kSteps = 20;
    XForm* form = StartForm();
    Frame(2);
    for (unsigned seed = 1; seed <= 8; ++seed) {
        // Each seed starts its own sequence, so the seed and step in a failure message lead back
        // to the same changes.
        std::mt19937 random(seed);
        // Both ends are included: pick(1, 3) takes a remainder of 0 to 2 and adds 1. The low end
        // may be negative, but must not exceed the high one.
        auto pick = [&random](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
        std::vector<std::unique_ptr<XPanel>> panels;
        auto add = [&](XControl* owner, int w, int h) {
            const int ow = owner->GetWidth();
            const int oh = owner->GetHeight();
            // The middle of the panel stays within the owner while up to half of it may stick out.
            // A panel 100 wide in an owner 700 wide gets a left from -50 to 650.
            XPanel* panel = Plain(owner, pick(-w / 2, ow - w / 2), pick(-h / 2, oh - h / 2), w, h,
                                  Rgb(pick(0, 255), pick(0, 255), pick(0, 255)));
            if (pick(0, 2) == 0) {
                panel->SetBevelOuter(pick(1, 2));
                panel->SetBevelWidth(pick(1, 3));
                panel->Update();
            }
            if (pick(0, 1) == 0) {
                XConstraints bounds;
                // Both ranges meet at a third of the owner, so a minimum cannot pass its maximum:
                // for a width of 700 the least left is 0 to 233 and the greatest 233 to 700.
                bounds.SetMinLeft(pick(0, ow / 3));
                bounds.SetMaxLeft(pick(ow / 3, ow));
                bounds.SetMinTop(pick(0, oh / 3));
                bounds.SetMaxTop(pick(oh / 3, oh));
                panel->SetConstraints(bounds);
            }
            // Holders enter the list before their children, and erasing keeps that order, so
            // taking from the back ends children first.
            panels.emplace_back(panel);
            return panel;
        };
        // Four holders with one to four children each make 8 to 20 panels.
        for (int i = 0; i < 4; ++i) {
            XPanel* holder = add(form, pick(120, 300), pick(100, 240));
            for (int j = pick(1, 4); j > 0; --j)
                add(holder, pick(20, 90), pick(20, 90));
        }
        form->Update();
        // Starts the steps from a full repaint, so that a difference comes from a step and not
        // from the setup.
        XControl::MarkAllForRepaint();
        Frame();
        for (int step = 0; step < kSteps; ++step) {
            std::string done;
            for (int change = pick(1, 3); change > 0; --change) {
                const int index = pick(0, static_cast<int>(panels.size()) - 1);
                XPanel* panel = panels[static_cast<std::size_t>(index)].get();
                const XControl* owner = panel->GetOwner();
                const XConstraints bounds = panel->GetConstraints();
                const int kind = pick(0, 7);
                // Logs kind and index for the failure message, such as " 3@5" for showing or
                // hiding panel 5. The index is the one at that moment; a removal shifts the later
                // ones.
                done += " " + std::to_string(kind) + "@" + std::to_string(index);
                switch (kind) {
                case 0: panel->SetLeft(pick(-60, owner->GetWidth())); break;
                case 1: panel->SetTop(pick(-60, owner->GetHeight())); break;
                // A value of -1 means no bound. With a least left of 100 the panel is sent to 60
                // to 99, so the setter has to clamp it.
                case 2:
                    // Past a bound, when it has one; else past the owner.
                    if (bounds.GetMaxLeft() != -1)
                        panel->SetLeft(pick(0, 1) == 0 ? bounds.GetMinLeft() - pick(1, 40)
                                                       : bounds.GetMaxLeft() + pick(1, 40));
                    else
                        panel->SetTop(bounds.GetMaxTop() != -1 ? bounds.GetMaxTop() + pick(1, 40) : -pick(1, 40));
                    break;
                case 3: panel->SetVisible(!panel->IsVisible()); break;
                case 4: panel->SetWidth(pick(4, 160)); break;
                case 5: panel->SetHeight(pick(4, 160)); break;
                case 6: panel->SetZOrder(pick(1, 30)); break;
                // Kind 7 comes here. A panel with children is not ended, since they would outlive
                // their owner, and at least two panels stay, so there is always an index to pick.
                default:
                    // A panel without children goes; one with children
                    // scrolls them.
                    if (!XControl::Children(panel).empty())
                        XControl::SetScrollPosition(panel, step % 23, step % 17);
                    else if (panels.size() > 2)
                        panels.erase(panels.begin() + index);
                    break;
                }
            }
            Frame();
            const std::vector<std::uint32_t> composed = BackBufferPixels();
            XControl::MarkAllForRepaint();
            Frame();
            const std::vector<std::uint32_t> full = BackBufferPixels();
            // The first differing index gives the place: in a buffer 800 wide, 1605 is x 5, y 2.
            // Reaching the end of the composed pixels means no difference.
            const auto at = std::mismatch(composed.begin(), composed.end(), full.begin(), full.end());
            ASSERT_TRUE(at.first == composed.end()) << "seed " << seed << ", step " << step << " (" << done
                                                    << "): differs at pixel " << (at.first - composed.begin());
        }
        // The panels must go before the next seed adds its own to the same form, and the frame
        // after that draws the form without them.
        while (!panels.empty())
            panels.pop_back();
        Frame();
    }
    DeleteMade();
}

// A bevelled panel reaching past the screen's left and top edges keeps
// its picture when it is resized and painted again.
TEST_F(CompositionTest, APanelPastTheScreensCornerKeepsItsPictureWhenResized)
{
    XForm* form = StartForm();
    XPanel* panel = Keep(Plain(form, -40, -30, 150, 120, Rgb(0, 200, 0)));
    panel->SetBevelOuter(1);
    panel->SetBevelWidth(2);
    panel->Update();
    form->Update();
    Frame(2);
    // The test means nothing unless the panel really passes both edges, so this is checked before
    // the resize.
    ASSERT_LT(panel->GetAbsLeft(), 0);
    ASSERT_LT(panel->GetAbsTop(), 0);
    panel->SetWidth(170);
    Frame();
    XControl::MarkAllForRepaint();
    Frame();
    // With the form at 20, 10 the panel starts near -20, -20 and now ends near 150, 100, so 60, 60
    // lies well inside its 2 pixel bevel and must show the plain colour.
    EXPECT_EQ(Pixel(60, 60), Rgb(0, 200, 0));
    DeleteMade();
}

} // namespace
} // namespace formtest
