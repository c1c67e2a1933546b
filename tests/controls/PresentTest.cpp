// What a frame presents: nothing when nothing changed, and the rectangle of
// a control that changed (not the whole screen), after which the screen
// shows the back buffer again.
#include "ControlsHarness.h"

#include "controls/XLabel.h"
#include "controls/XPanel.h"
#include "core/XObject.h"
#include "platform/XGraphicDevice.h"

#include <cstring>

namespace {

class PresentTest : public ctest::ControlsTest {
protected:
    static XGraphicDevice& Device() { return *XObject::GetGraphicDevice(); }

    static bool ScreenShowsBackBuffer()
    {
        const host::Surface* screen = Device().GetPresentedFrame();
        const host::Surface* back = Device().GetBackBuffer();
        if (screen == nullptr || back == nullptr)
            return false;
        for (int y = 0; y < back->Height(); ++y)
            if (std::memcmp(screen->Row(y), back->Row(y), static_cast<std::size_t>(back->Width()) * 4) != 0)
                return false;
        return true;
    }

    static long PresentedArea()
    {
        long area = 0;
        for (const host::Rect& r : Device().GetLastPresented())
            area += static_cast<long>(r.w) * r.h;
        return area;
    }
};

TEST_F(PresentTest, OnlyWhatChangedIsPresented)
{
    auto* label = Own(new XLabel(Desktop(), 10, 200, 150, 300, 40, true));
    label->SetVisible(true);
    label->SetCaption("Quellmark");
    label->Update();
    Frame(2);
    ASSERT_TRUE(Device().Flip());
    EXPECT_TRUE(ScreenShowsBackBuffer());

    Frame(3);
    ASSERT_TRUE(Device().Flip());
    EXPECT_TRUE(Device().GetLastPresented().empty()) << "nothing changed, nothing presented";

    // Repainting the same picture draws but changes no pixel.
    Desktop()->Invalidate(true);
    Frame();
    ASSERT_TRUE(Device().Flip());
    EXPECT_TRUE(Device().GetLastPresented().empty());

    label->SetCaption("Sablo");
    label->Update();
    Frame();
    ASSERT_TRUE(Device().Flip());
    ASSERT_FALSE(Device().GetLastPresented().empty());
    for (const host::Rect& r : Device().GetLastPresented()) {
        // Rectangles are whole tiles around the change: they meet the label.
        EXPECT_LT(r.x, label->GetAbsLeft() + label->GetWidth());
        EXPECT_GT(r.x + r.w, label->GetAbsLeft());
        EXPECT_LT(r.y, label->GetAbsTop() + label->GetHeight());
        EXPECT_GT(r.y + r.h, label->GetAbsTop());
    }
    EXPECT_LT(PresentedArea(), 800L * 600 / 10) << "a small part of the screen";
    EXPECT_TRUE(ScreenShowsBackBuffer());

    ASSERT_TRUE(Device().Flip());
    EXPECT_TRUE(Device().GetLastPresented().empty());
}

// An owner composes its children as they are when it paints: a change two
// levels down must be painted before the owners that show it.
TEST_F(PresentTest, ANestedChangeReachesTheScreenInItsFrame)
{
    auto panel = [this](XControl* owner, int left, int top, int size, std::uint32_t colour) {
        auto* built = Own(new XPanel(owner, 10, left, top, size, size, true));
        built->SetTexture("");
        built->SetColor(colour);
        built->SetVisible(true);
        built->Update();
        return built;
    };
    constexpr int red = 0x0000C0, green = 0x00C000;
    XPanel* outer = panel(Desktop(), 100, 100, 200, 0xC00000);
    XPanel* inner = panel(outer, 20, 20, 120, green);
    XPanel* leaf = panel(inner, 30, 30, 40, red);
    Frame(2);
    const int x = 100 + 20 + 30 + 10, y = 100 + 20 + 30 + 10;
    ASSERT_EQ(ScreenPixel(x, y), red) << "the leaf shows";

    for (int round = 0; round < 2; ++round) {
        leaf->SetVisible(round == 1);
        Frame();
        EXPECT_EQ(ScreenPixel(x, y), round == 1 ? red : green) << "round " << round;
        ASSERT_TRUE(Device().Flip());
        EXPECT_TRUE(ScreenShowsBackBuffer());
    }
}

} // namespace
