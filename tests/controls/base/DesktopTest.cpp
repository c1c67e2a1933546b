// The desktop's size and position follow the display, and it paints only
// while the rendering lets it.
#include "FormTestStage.h"

#include "controls/XDesktop.h"
#include "platform/XCanvas.h"

namespace formtest {
namespace {

using DesktopTest = FormStage;

TEST_F(DesktopTest, GeometryFollowsTheResolutionOption)
{
    Start(800, 600);
    XDesktop* desktop = Desktop();
    EXPECT_EQ(desktop->GetName(), "XDesktop");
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
    back->Fill(0x00FF00);
    Desktop()->Paint(); // no paint pass: marks only
    EXPECT_EQ(Pixel(400, 300), 0x00FF00);
    Desktop()->EnableUpdate();
    XControl::SetPaintPass(true);
    Desktop()->Paint();
    XControl::SetPaintPass(false);
    Desktop()->DisableUpdate();
    EXPECT_EQ(Pixel(400, 300), before);
}

} // namespace
} // namespace formtest
