// Containers compose again only where their children changed, up the
// chain to the back buffer; what they leave equals a full repaint.
#include "FormTestStage.h"

#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/XPanel.h"
#include "controls/XScrollBox.h"
#include "core/XObject.h"
#include "platform/XCanvas.h"
#include "platform/XGraphicDevice.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace formtest {
namespace {

using CompositionTest = FormStage;

std::vector<std::uint32_t> BackBufferPixels()
{
    const host::Surface* surface = XObject::GetGraphicDevice()->GetBackBuffer();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; surface != nullptr && y < surface->Height(); ++y)
        pixels.insert(pixels.end(), surface->Row(y), surface->Row(y) + surface->Width());
    return pixels;
}

bool Inside(const host::Rect& inner, const host::Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

host::Rect Place(const XControl* control)
{
    return {control->GetAbsLeft(), control->GetAbsTop(), control->GetWidth(), control->GetHeight()};
}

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
    Start(800, 600);
    // Deleted children first: an owner's end leaves its children alive.
    std::vector<std::unique_ptr<XControl>> made;
    auto keep = [&made](auto* control) {
        made.emplace_back(control);
        return control;
    };
    XForm* form = keep(new XForm(Desktop(), 5, 20, 10, 700, 560, "Form", 0, false, false, xfs_normal, false));
    form->SetVisible(true);
    XScrollBox* board = keep(new XScrollBox(form, 6, 40, 60, 320, 240, false));
    board->SetVisible(true);
    std::vector<XPanel*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(keep(Plain(board, 10 + 44 * (i % 3), 10 + 44 * (i / 3), 40, 40, Rgb(40 + 50 * i, 90, 120))));
    XPanel* legend = keep(Plain(form, 400, 60, 150, 200, Rgb(20, 30, 90)));
    XPanel* piece = keep(Plain(legend, 20, 20, 30, 30, Rgb(200, 0, 0)));
    XPanel* other = keep(Plain(form, 60, 340, 120, 60, Rgb(0, 120, 0)));
    XPanel* bevelled = keep(Plain(form, 400, 340, 120, 60, Rgb(90, 60, 0)));
    bevelled->SetBevelOuter(2);
    bevelled->Update();
    board->Update();
    form->Update();
    Frame(2);
    XGraphicDevice* device = XObject::GetGraphicDevice();
    PictureStore& pictures = device->GetPictures();
    std::vector<host::Rect> drawn;
    pictures.TakeBackBufferDamage(drawn);
    ASSERT_TRUE(device->Flip());

    struct Step {
        const char* what;
        // Makes the change; gives where the frame may draw, or what it
        // must cover when composed whole.
        std::function<std::vector<host::Rect>()> change;
        bool whole;
    };
    // The box around both places of a moved control.
    auto moved = [](XControl* c, int dx, int dy) {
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
             bevelled->SetWidth(bevelled->GetWidth() + 20);
             return std::vector<host::Rect>{Place(bevelled)};
         },
         false},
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
             form->XControl::Invalidate(true);
             return std::vector<host::Rect>{Place(form)};
         },
         true},
    };
    for (const Step& step : steps) {
        const std::vector<host::Rect> expected = step.change();
        Frame();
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
        pictures.TakeBackBufferDamage(drawn);
        ASSERT_TRUE(device->Flip());
    }
    while (!made.empty())
        made.pop_back();
    Frame();
}

} // namespace
} // namespace formtest
