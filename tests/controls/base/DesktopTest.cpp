// The desktop's size and position follow the display, it paints only
// while the rendering lets it, and then only where its children changed.
#include "FormTestStage.h"

#include "controls/XDesktop.h"
#include "controls/XPanel.h"
#include "core/XObject.h"
#include "platform/XCanvas.h"
#include "platform/XGraphicDevice.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace formtest {
namespace {

using DesktopTest = FormStage;

// Copies the surface row by row from the top, Width() pixels from each, so an 800 x 600 surface
// gives 480000 entries. A null surface gives an empty list, because the loop tests the pointer
// before asking for the height.
std::vector<std::uint32_t> PixelsOf(const host::Surface* surface)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; surface != nullptr && y < surface->Height(); ++y)
        pixels.insert(pixels.end(), surface->Row(y), surface->Row(y) + surface->Width());
    return pixels;
}

std::vector<std::uint32_t> BackBufferPixels()
{
    return PixelsOf(XObject::GetGraphicDevice()->GetBackBuffer());
}

// The frame as a whole composition draws it, for comparing.
std::vector<std::uint32_t> WholeComposition(FormStage& stage)
{
    // This runs a frame and redraws the back buffer, so a caller must copy the pixels it wants to
    // compare beforehand. The qualified call uses XControl's Invalidate directly, even if the
    // desktop overrides it.
    stage.Desktop()->ComposeWholeNext();
    stage.Desktop()->XControl::Invalidate(true);
    stage.Frame();
    return BackBufferPixels();
}

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const host::Rect& inner, const host::Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

TEST_F(DesktopTest, GeometryFollowsTheResolutionOption)
{
    Start(800, 600);
    XDesktop* desktop = Desktop();
    EXPECT_EQ(desktop->GetName(), "XDesktop");
    // Each setter gets a value unlike the current one, so the checks below show that the desktop
    // ignored it.
    desktop->SetWidth(640);
    desktop->SetHeight(480);
    desktop->SetLeft(100);
    desktop->SetTop(50);
    EXPECT_EQ(desktop->GetWidth(), 800);
    EXPECT_EQ(desktop->GetHeight(), 600);
    EXPECT_EQ(desktop->GetLeft(), 0);
    EXPECT_EQ(desktop->GetTop(), 0);
}

TEST_F(DesktopTest, PaintsOnlyInThePaintPassWithUpdateEnabled)
{
    Start(800, 600);
    Frame(2);
    XCanvas* back = Desktop()->GetCanvas();
    ASSERT_NE(back, nullptr);
    int before = Pixel(400, 300);
    // Green written straight to the canvas serves as a marker: it survives if Paint draws nothing
    // and disappears once the desktop is composed again.
    back->Fill(0x00FF00);
    Desktop()->Paint(); // no paint pass: marks only
    EXPECT_EQ(Pixel(400, 300), 0x00FF00);
    // Composition needs both updates enabled and a paint pass, and both are switched back off
    // afterwards.
    Desktop()->EnableUpdate();
    XControl::SetPaintPass(true);
    Desktop()->Paint();
    XControl::SetPaintPass(false);
    Desktop()->DisableUpdate();
    EXPECT_EQ(Pixel(400, 300), before);
}

// A change is composed, and presented, only where it lies; what the frames
// leave equals a whole composition.
TEST_F(DesktopTest, ComposesAndPresentsOnlyWhereChildrenChanged)
{
    Start(800, 600);
    auto panel = [this](int left, int top, int colour) {
        auto* made = new XPanel(Desktop(), 10, left, top, 100, 80, true);
        made->SetTexture("");
        made->SetColor(colour);
        made->SetVisible(true);
        made->Update();
        return made;
    };
    // Declared after Start, so the panels are deleted when the test body ends, before the stage
    // takes down the desktop that owns them.
    std::unique_ptr<XPanel> left(panel(100, 200, Rgb(200, 0, 0)));
    std::unique_ptr<XPanel> right(panel(500, 200, Rgb(0, 200, 0)));
    Frame(2);
    XGraphicDevice* device = XObject::GetGraphicDevice();
    PictureStore& pictures = device->GetPictures();
    std::vector<host::Rect> drawn;
    // Flipping settles what the first two frames drew; otherwise the check after the next frame
    // would find that damage.
    ASSERT_TRUE(device->Flip());

    Frame();
    EXPECT_FALSE(pictures.TakeBackBufferDamage(drawn)) << "nothing changed, nothing composed";

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<host::Rect> within; // where the composition may draw
    };
    // The steps build on one another: the right panel stays at 560 after its move. That move
    // allows both places, 500 to 600 and 560 to 660, which together span 160 pixels from 500.
    const Step steps[] = {
        {"a colour",
         [&] {
             left->SetColor(Rgb(0, 0, 200));
             left->Update();
         },
         {{100, 200, 100, 80}}},
        {"a move", [&] { right->SetLeft(560); }, {{500, 200, 160, 80}}},
        {"hidden", [&] { left->SetVisible(false); }, {{100, 200, 100, 80}}},
        {"shown again", [&] { left->SetVisible(true); }, {{100, 200, 100, 80}}},
    };
    for (const Step& step : steps) {
        step.change();
        Frame();
        ASSERT_TRUE(pictures.TakeBackBufferDamage(drawn)) << step.what;
        // Each drawn rectangle must fit wholly within one allowed area.
        for (const host::Rect& r : drawn) {
            EXPECT_TRUE(
                std::any_of(step.within.begin(), step.within.end(), [&](const host::Rect& w) { return Inside(r, w); }))
                << step.what << ": drawn at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        // Copied first, because WholeComposition draws over the back buffer. The flip that follows
        // clears the damage of that extra frame before the next step.
        const std::vector<std::uint32_t> composed = BackBufferPixels();
        EXPECT_TRUE(composed == WholeComposition(*this)) << step.what << ": differs from a whole composition";
        ASSERT_TRUE(device->Flip());
    }

    // Presented: the tiles around the change, and the screen shows the frame.
    ASSERT_TRUE(device->Flip());
    right->SetColor(Rgb(200, 200, 0));
    right->Update();
    Frame();
    ASSERT_TRUE(device->Flip());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(device->GetLastPresented().empty());
    // The panel covers 560 to 660 across and 200 to 280 down. Rounded outward to multiples of 32,
    // that is 544 to 672 and 192 to 288, hence 128 x 96.
    for (const host::Rect& r : device->GetLastPresented())
        EXPECT_TRUE(Inside(r, host::Rect{544, 192, 128, 96})) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    EXPECT_TRUE(BackBufferPixels() == PixelsOf(device->GetPresentedFrame()));
}

} // namespace
} // namespace formtest
