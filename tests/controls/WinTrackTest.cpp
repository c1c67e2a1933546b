// The design-mode sizing frame: dots, drags through the router, the
// selection across frames, and a destroyed selected frame.
#include "ControlsHarness.h"

#include "controls/XImage.h"
#include "controls/XPanel.h"
#include "controls/XWinTrack.h"
#include "platform/XCanvas.h"

// Moves a simulated pointer by screen coordinates and checks which frame is selected, which dots
// show, and what a drag does to the frame and the panel in it. Make builds a frame with its panel
// and paints it; Drag goes from press to release. The selected frame is one value shared by the
// whole class, so a click on one frame also changes what the others show.
class WinTrackTest : public ctest::ControlsTest {
protected:
    // A frame at (x, y), 100 x 60, around a panel.
    XWinTrack* Make(int x_x, int x_y, XPanel** x_panel = nullptr)
    {
        auto* track = Own(new XWinTrack(Desktop(), 10, x_x, x_y, 100, 60));
        // The panel belongs to the frame, so its 0, 0 is the frame's corner and it fills the frame
        // exactly.
        auto* panel = Own(new XPanel(track, 10, 0, 0, 100, 60, true));
        panel->SetColor(0x00A000);
        panel->Update();
        track->SetTrackedControl(panel);
        track->Paint();
        if (x_panel)
            *x_panel = panel;
        return track;
    }
    void Drag(int x_from_x, int x_from_y, int x_to_x, int x_to_y)
    {
        MoveTo(x_from_x, x_from_y);
        Press();
        MoveTo(x_to_x, x_to_y);
        // A frame passes with the button still down at the target, before the release ends the
        // drag.
        Frame();
        Release();
    }
};

TEST_F(WinTrackTest, DotsSitOnTheEdgesAndShowOnlyWhenSelected)
{
    XWinTrack* track = Make(100, 100);
    EXPECT_EQ(track->GetType(), 2);
    XImage* corner = track->GetDot(4);
    EXPECT_EQ(corner->GetWidth(), 8);
    // With dots 8 wide, 100 - 8 = 92 and 60 - 8 = 52 put dot 4 in the bottom right corner; (100 -
    // 8) / 2 = 46 and (60 - 8) / 2 = 26 centre dots 1 and 7.
    EXPECT_EQ(corner->GetLeft(), 92);
    EXPECT_EQ(corner->GetTop(), 52);
    EXPECT_EQ(track->GetDot(1)->GetLeft(), 46);
    EXPECT_EQ(track->GetDot(7)->GetTop(), 26);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(track->GetDot(i)->IsVisible()) << i;
    Click(150, 130);
    EXPECT_EQ(XWinTrack::GetSelected(), track);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(track->GetDot(i)->IsVisible()) << i;
    Frame();
    ScreenSnapshot("win_track_selected");
}

TEST_F(WinTrackTest, OnlyTheSizingDotsRepeatTheirMouseDown)
{
    XWinTrack* track = Make(100, 100);
    EXPECT_FALSE(track->GetOverlay()->GetEventTable().FirstHandlerRepeats(1));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(track->GetDot(i)->GetEventTable().FirstHandlerRepeats(1), i >= 3 && i <= 5) << i;
}

TEST_F(WinTrackTest, OverlayMovesAndTheRightDotResizesTheControl)
{
    XPanel* panel = nullptr;
    XWinTrack* track = Make(100, 100, &panel);
    Drag(150, 130, 170, 150);
    EXPECT_EQ(track->GetLeft(), 120);
    EXPECT_EQ(track->GetTop(), 120);
    // Dot 3 (right middle) is now at x 212..219, y 146..153.
    Drag(215, 150, 195, 150);
    // 20 pixels to the left take the width from 100 to 80, and the dot's left to 80 - 8 = 72.
    EXPECT_EQ(track->GetWidth(), 80);
    EXPECT_EQ(panel->GetWidth(), 80);
    EXPECT_EQ(track->GetDot(3)->GetLeft(), 72);
    // Dot 0 (top left) starts no drag.
    Drag(123, 123, 140, 140);
    EXPECT_EQ(track->GetLeft(), 120);
    EXPECT_EQ(track->GetWidth(), 80);
}

TEST_F(WinTrackTest, SelectionMovesAndSurvivesADestroyedFrame)
{
    XWinTrack* first = Make(100, 100);
    XWinTrack* second = Make(300, 100);
    Click(150, 130);
    Click(350, 130);
    EXPECT_EQ(XWinTrack::GetSelected(), second);
    EXPECT_FALSE(first->GetDot(0)->IsVisible());
    Click(150, 130);
    EXPECT_EQ(XWinTrack::GetSelected(), first);
    EXPECT_FALSE(second->GetDot(0)->IsVisible());
    // Not handed to Own, since the test deletes it itself.
    auto* lone = new XWinTrack(Desktop(), 10, 500, 300, 50, 50);
    Click(520, 320);
    EXPECT_EQ(XWinTrack::GetSelected(), lone);
    delete lone;
    EXPECT_EQ(XWinTrack::GetSelected(), nullptr);
    Click(350, 130); // would reach the destroyed frame if it were still named
    EXPECT_EQ(XWinTrack::GetSelected(), second);
}
