// The picture button: state pictures and fonts, alignment, growth, held
// updates, bevels around a press, and its property exchange.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include "controls/XGraphButton.h"
#include "controls/base/EventHandler.h"
#include "platform/IKeyboardDevice.h"
#include "platform/XCanvas.h"
#include "platform/XKeyboardState.h"

#include <map>

namespace {

// The low byte is red, so 0x0000E0 is red at 224 with no green or blue. Pixel() results are
// compared with these values directly and must use the same byte order.
constexpr std::uint32_t red = 0x0000E0; // 0x00BBGGRR
constexpr std::uint32_t green = 0x00E000;
constexpr std::uint32_t blue = 0xE00000;

// Event handler that adds one to the int behind its context pointer. The pointer is cast
// unchecked, so the handler must be registered with the address of an int that lives as long as
// events can fire.
void Count(void* x_counter)
{
    ++*static_cast<int*>(x_counter);
}

} // namespace

class GraphButtonTest : public ctest::ControlsTest {
protected:
    // The button covers x 100..159 and y 100..139 on the desktop, so the tests use (130, 120) as a
    // point on it and (5, 5) as one off it. Each state has a picture of its own colour, so a
    // single pixel tells which state was drawn.
    XGraphButton* MakeButton()
    {
        auto* button = Own(new XGraphButton(Desktop(), 10, 100, 100, 60, 40, false));
        // Captions are black on the default colour 0 until a form sets one.
        button->SetColor(0xC8D0D4);
        button->SetPicture(MakePicture("button_normal", 24, 24, red, 0x202020));
        button->SetSelectedPicture(MakePicture("button_selected", 24, 24, green, 0x202020));
        button->SetPushedPicture(MakePicture("button_pushed", 24, 24, blue, 0x202020));
        button->SetCaption("OK");
        return button;
    }
};

// Hover, press and release through the router: each state shows its own
// picture, (selected, pushed) shows the selected one, and one click fires.
TEST_F(GraphButtonTest, StatesShowTheirPicturesAndOneClickFires)
{
    XGraphButton* button = MakeButton();
    int clicks = 0;
    button->SetEventHandler(12, new EventHandler(&Count, &clicks), nullptr);
    // Parks the pointer off the button first, so the normal picture is checked before any hover.
    MoveTo(5, 5);
    // Picture at al_left_center: x 0..23, y 8..31 inside the 60x40 button.
    EXPECT_EQ(Pixel(button->GetCanvas(), 10, 20), red);
    ScreenSnapshot("graph_button_normal");
    MoveTo(130, 120);
    EXPECT_TRUE(button->IsSelected());
    EXPECT_EQ(Pixel(button->GetCanvas(), 10, 20), green);
    ScreenSnapshot("graph_button_selected");
    Press();
    EXPECT_TRUE(button->IsPushed());
    EXPECT_EQ(Pixel(button->GetCanvas(), 10, 20), green);
    // Selected hides pushed, so the pushed picture can be seen only by clearing selected while the
    // press is still held.
    button->SetSelected(false);
    EXPECT_EQ(Pixel(button->GetCanvas(), 10, 20), blue);
    ScreenSnapshot("graph_button_pushed");
    // Put back before the release, because the last check expects the selected picture once the
    // push has ended.
    button->SetSelected(true);
    Release();
    EXPECT_FALSE(button->IsPushed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Pixel(button->GetCanvas(), 10, 20), green);
}

TEST_F(GraphButtonTest, PictureAlignmentPlacesThePicture)
{
    struct Row {
        const char* align;
        int x;
        int y;
    };
    // Expected top left corner of a 10x10 picture in a 50x30 button: right is 50 - 10 = 40, bottom
    // is 30 - 10 = 20, and the centres are 40 / 2 = 20 across and 20 / 2 = 10 down.
    const Row rows[] = {{"al_left_top", 0, 0},       {"al_left_bottom", 0, 20},    {"al_right_top", 40, 0},
                        {"al_right_bottom", 40, 20}, {"al_left_center", 0, 10},    {"al_right_center", 40, 10},
                        {"al_top_center", 20, 0},    {"al_bottom_center", 20, 20}, {"al_center", 20, 10}};
    auto* button = Own(new XGraphButton(Desktop(), 10, 0, 0, 50, 30, false));
    button->SetPicture(MakePicture("align10", 10, 10, red, red));
    for (const Row& row : rows) {
        qmtest::AssignProperty(button, "PictureAlign", row.align);
        EXPECT_EQ(qmtest::ReadProperty(button, "PictureAlign"), row.align);
        // Asks for a redraw explicitly, so the pixels below do not depend on the property
        // assignment drawing by itself.
        button->Invalidate();
        // Inside the picture, clear of the bevel lines along the edges.
        EXPECT_EQ(Pixel(button->GetCanvas(), row.x + 2, row.y + 2), red) << row.align;
        // Together with the sample at +2 this bounds the position from both sides: a picture 3
        // pixels too far right or down misses +2, one 3 pixels too far left or up misses +7.
        EXPECT_EQ(Pixel(button->GetCanvas(), row.x + 7, row.y + 7), red) << row.align;
    }
}

TEST_F(GraphButtonTest, GrowsToCaptionAndPicturesAndNeverShrinks)
{
    auto* button = Own(new XGraphButton(Desktop(), 10, 0, 0, 10, 10, false));
    // The lock does not stop growth: the 10x10 button must still reach 40x30 below, and the lock
    // must still be set at the end.
    button->SetSizeLocked(true);
    button->SetPicture(MakePicture("grow40x30", 40, 30, red, red));
    EXPECT_EQ(button->GetWidth(), 40);
    EXPECT_EQ(button->GetHeight(), 30);
    button->SetCaption("A caption wider than forty");
    // The caption's width depends on the font, so it is measured here and used as the reference
    // instead of a fixed number.
    int wide = button->GetWidth();
    EXPECT_GT(wide, 40);
    // Caption and picture are both replaced by smaller ones, so neither still needs the old size.
    // Width and height must stay all the same.
    button->SetCaption("x");
    button->SetPicture(MakePicture("grow5", 5, 5, red, red));
    EXPECT_EQ(button->GetWidth(), wide);
    EXPECT_EQ(button->GetHeight(), 30);
    EXPECT_TRUE(button->IsSizeLocked());
}

TEST_F(GraphButtonTest, HeldUpdateRendersOnlyOnUpdate)
{
    // The last constructor argument is true here, which holds the drawing until Update().
    auto* button = Own(new XGraphButton(Desktop(), 10, 0, 0, 30, 30, true));
    int paints = 0;
    button->SetEventHandler(8, new EventHandler(&Count, &paints), nullptr);
    button->SetCaption("Held");
    button->SetPicture(MakePicture("held", 40, 12, red, red));
    EXPECT_EQ(paints, 0);
    button->Update();
    // Only a lower bound, so the test does not fix how many paints one Update() takes.
    EXPECT_GE(paints, 1);
    EXPECT_GE(button->GetWidth(), 40);
}

// A press handler that lowers the bevel is undone by the release.
TEST_F(GraphButtonTest, ReleaseRestoresTheBevelsOfThePress)
{
    XGraphButton* button = MakeButton();
    // A static member of a local struct is a plain function, which is the form EventHandler takes.
    // The button itself is the context.
    struct Lower {
        static void Run(void* x_button) { static_cast<XGraphButton*>(x_button)->SetBevelOuter(1); }
    };
    button->SetEventHandler(1, new EventHandler(&Lower::Run, button), nullptr);
    // The second round shows that the first release really restored the bevel. If the lowered
    // value 1 had been kept, the next press would save 1 and the release would bring back 1
    // instead of 2.
    for (int round = 0; round < 2; ++round) {
        Click(120, 120);
        EXPECT_EQ(button->GetBevelOuter(), 2) << round;
    }
}

// An Enter release that no Enter press on the button preceded restores
// nothing undefined: the bevels set since construction stay.
TEST_F(GraphButtonTest, EnterReleaseWithoutPressKeepsTheBevels)
{
    XGraphButton* button = MakeButton();
    // The outer bevel is moved off its starting value of 2, so a release that wrote back defaults
    // would show up as a change.
    button->SetBevelOuter(1);
    button->SetBevelInner(2);
    XKeyboardState released(button);
    released.SetKeyState(0x1C, 1);
    // This handler has no function and only carries the key state. OnKeyUp() is called directly
    // below, without a KeyDown() before it, so no press has had a chance to save bevels.
    button->SetEventHandler(11, new EventHandler(nullptr, &released, 1), nullptr);
    button->OnKeyUp();
    EXPECT_EQ(button->GetBevelOuter(), 1);
    EXPECT_EQ(button->GetBevelInner(), 2);
    EXPECT_EQ(button->GetBevelWidth(), 1);
    EXPECT_EQ(button->GetBorderWidth(), 0);
}

// Any key held on the focused button pushes it, and the button shows it:
// the pushed picture while held, the normal one once released.
TEST_F(GraphButtonTest, AnyHeldKeyShowsTheFocusedButtonPushed)
{
    IKeyboardDevice::InitCodeMap();
    struct Row {
        const char* name;
        int code;
    };
    const Row rows[] = {{"Enter", 0x1C}, {"A", 0x1E}, {"Down", 0xD0}, {"Space", 0x39}};
    XGraphButton* button = MakeButton();
    // Keeps hover from selecting the button, since the selected picture would cover the pushed
    // one.
    MoveTo(5, 5);
    for (const Row& row : rows) {
        XControl::SelectKeyboardControl(button);
        // Cleared after the focus is taken and before each key: with selected on, green would show
        // in place of the red and blue expected below.
        button->SetSelected(false);
        ASSERT_EQ(Pixel(button->GetCanvas(), 10, 20), red) << row.name;
        KeyDown(row.code);
        EXPECT_TRUE(button->IsPushed()) << row.name;
        EXPECT_EQ(Pixel(button->GetCanvas(), 10, 20), blue) << row.name << " held";
        // The push must last over further frames while the key stays down, not just on the frame
        // that saw the press.
        Frame(3);
        EXPECT_EQ(Pixel(button->GetCanvas(), 10, 20), blue) << row.name << " held on";
        KeyUp(row.code);
        EXPECT_FALSE(button->IsPushed()) << row.name;
        EXPECT_EQ(Pixel(button->GetCanvas(), 10, 20), red) << row.name << " released";
    }
}

TEST_F(GraphButtonTest, PicturePathsReadBackRelativeToTheCurrentFolder)
{
    auto* button = Own(new XGraphButton(Desktop(), 10, 0, 0, 30, 30, false));
    // The returned path is not needed. The call puts the file where the relative path below finds
    // it.
    MakePicture("relative", 8, 8, red, red);
    // The property takes a path relative to the current folder, the getter returns the full path,
    // and reading the property cuts the folder off again.
    qmtest::AssignProperty(button, "Picture", "\\TestPictures\\relative.bmp");
    EXPECT_EQ(button->GetPicture(), CurrentDirPath() + "\\TestPictures\\relative.bmp");
    EXPECT_EQ(qmtest::ReadProperty(button, "Picture"), "\\TestPictures\\relative.bmp");
    // A full path goes in this time and must read back as the same relative text.
    qmtest::AssignProperty(button, "SelectedPicture", CurrentDirPath() + "\\TestPictures\\relative.bmp");
    EXPECT_EQ(qmtest::ReadProperty(button, "SelectedPicture"), "\\TestPictures\\relative.bmp");
    // A path that does not begin with the current folder is not cut.
    button->SetPushedPicture("\\elsewhere\\pictures\\x.bmp");
    EXPECT_EQ(qmtest::ReadProperty(button, "PushedPicture"), "\\elsewhere\\pictures\\x.bmp");
    // Climbing out of the data tree loads nothing.
    qmtest::AssignProperty(button, "Picture", "\\..\\..\\etc\\x.bmp");
    // The refused path also clears the picture set earlier; relative.bmp does not stay behind.
    EXPECT_EQ(button->GetPicture(), "");
    EXPECT_EQ(qmtest::ReadProperty(button, "Caption"), "");
    qmtest::AssignProperty(button, "Caption", "Go");
    EXPECT_EQ(button->GetCaption(), "Go");
}

namespace {

// Kept at file scope because the observer is a plain function without a context pointer. Counting
// per control keeps paints of other controls out of the comparison.
std::map<const XControl*, int> paint_events;

void CountPaints(XControl* x_control, int x_kind)
{
    if (x_kind == ev_paint)
        ++paint_events[x_control];
}

} // namespace

// A button set up while its drawing is held sends the same paint events as
// one drawn at every step, and once let go shows the same pixels.
TEST_F(GraphButtonTest, AHeldButtonSendsEveryPaintEventAndDrawsWhatTheLastRequestWould)
{
    struct Case {
        const char* name;
        void (*steps)(XGraphButton*, const std::string& picture);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    // The picture path is therefore passed as an argument.
    const Case cases[] = {
        {"a picture", [](XGraphButton* b, const std::string& p) { b->SetPicture(p); }},
        {"a picture, then a colour",
         [](XGraphButton* b, const std::string& p) {
             b->SetPicture(p);
             b->SetColor(0x303030);
         }},
        {"see-through black",
         [](XGraphButton* b, const std::string& p) {
             b->SetPicture(p);
             b->SetTransparentColor(0);
             b->SetTransparent(true);
         }},
        {"a caption", [](XGraphButton* b, const std::string&) { b->SetCaption("Hi"); }},
        {"selected",
         [](XGraphButton* b, const std::string& p) {
             b->SetSelectedPicture(p);
             // The qualified call runs the XControl version even if the button overrides it, and
             // the redraw is then requested separately.
             b->XControl::SetSelected(true);
             b->Invalidate();
         }},
        {"bevels shown again (drawn at once)",
         [](XGraphButton* b, const std::string& p) {
             // Reverses the SetBevelsShown(false) done in the loop, so this is the one case that
             // runs with bevels on.
             b->SetBevelsShown(true);
             b->SetPicture(p);
         }},
    };
    const std::string picture = MakePicture("held_piece", 24, 24, red, 0x202020);
    XControl::SetEventObserver(&CountPaints);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XGraphButton* buttons[2];
        // Round 0 draws at every step and serves as the reference; round 1 does the same steps
        // under a hold. Position, size and colour are equal, so any difference comes from the
        // hold.
        for (int held = 0; held < 2; ++held) {
            XGraphButton* button = Own(new XGraphButton(Desktop(), 10, 100, 100, 60, 40, false));
            button->SetBevelsShown(false);
            button->SetColor(0xC8D0D4);
            // Reset after the setup calls, so only paints caused by the steps and by letting go
            // are counted.
            paint_events[button] = 0;
            button->HoldDrawing(held == 1);
            c.steps(button, picture);
            button->HoldDrawing(false);
            buttons[held] = button;
        }
        EXPECT_EQ(paint_events[buttons[1]], paint_events[buttons[0]]);
        // Without this, two buttons that sent no paint events would also count as equal.
        EXPECT_GT(paint_events[buttons[1]], 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(Pixel(buttons[1]->GetCanvas(), x, y), Pixel(buttons[0]->GetCanvas(), x, y)) << x << "," << y;
    }
    // Detached before the map is cleared, so no later paint can add an entry to it again.
    XControl::SetEventObserver(nullptr);
    paint_events.clear();
}
