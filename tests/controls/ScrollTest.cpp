// The scroll bar's arithmetic and the scroll box on a desktop: bars that
// follow the content, arrows and thumb that scroll the children, and the
// content scrolled back into view when it fits again.
#include "ControlsHarness.h"
#include "support/PropertyAccess.h"

#include "controls/XGraphButton.h"
#include "controls/XImage.h"
#include "controls/XListBox.h"
#include "controls/XScrollBar.h"
#include "controls/XScrollBox.h"
#include "controls/base/XTrackingHandle.h"
#include "platform/XCanvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class ScrollTest : public ctest::ControlsTest {
protected:
    // A bar whose track runs from S 17 to E 184 (F 200), as in the
    // stepping examples: 217 wide with 16-pixel buttons and bevel 1.
    XScrollBar* MakeBar()
    {
        auto* bar = Own(new XScrollBar(Desktop(), 10, 10, 10, 217, 18, false));
        return bar;
    }
};

TEST_F(ScrollTest, NewBarDefaultsAndGeometry)
{
    XScrollBar* bar = MakeBar();
    EXPECT_EQ(bar->GetScrollBarKind(), XScrollBar::xsbkHorizontal);
    EXPECT_EQ(bar->GetMin(), 0);
    EXPECT_EQ(bar->GetMax(), 100);
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(bar->GetSmallChange(), 1);
    EXPECT_EQ(bar->GetTrackStart(), 17);
    EXPECT_EQ(bar->GetHeight(), 18);
    EXPECT_EQ(bar->GetTrackButton()->GetLeft(), 17);
    EXPECT_NE(bar->GetPictureName(XScrollBar::pn_HMinActive).find("XMinButtonHorizontal_active.bmp"),
              std::string::npos);
}

TEST_F(ScrollTest, SteppingReachesTheEndBeforeMaxAndSnaps)
{
    XScrollBar* bar = MakeBar();
    bar->SetMax(99);
    bar->SetMax(100); // a bound change computes the step size
    ASSERT_EQ(bar->GetTrackEnd(), 184);
    for (int i = 0; i < 83; ++i)
        bar->StepForward();
    EXPECT_EQ(bar->GetPosition(), 83);
    EXPECT_EQ(bar->GetThumbPosition(), 183);
    bar->StepForward();
    EXPECT_EQ(bar->GetPosition(), 100);
    EXPECT_EQ(bar->GetThumbPosition(), 184);
    bar->StepForward();
    EXPECT_EQ(bar->GetPosition(), 100); // never past Max
    for (int i = 0; i < 200; ++i)
        bar->StepBack();
    EXPECT_EQ(bar->GetPosition(), 0); // never below Min
    EXPECT_EQ(bar->GetThumbPosition(), 17);
    bar->SetMax(-5); // below Min: ignored
    EXPECT_EQ(bar->GetMax(), 100);
}

TEST_F(ScrollTest, ScrollToPositionSnapsToTheGridAbove)
{
    XScrollBar* bar = MakeBar();
    bar->SetSmallChange(16);
    bar->SetMax(99);
    bar->SetMax(100);
    struct Row {
        int value;
        int position;
    };
    const Row rows[] = {{0, 0}, {16, 32}, {40, 48}, {95, 96}, {96, 100}, {500, 100}};
    for (const Row& row : rows) {
        bar->ScrollToPosition(row.value);
        EXPECT_EQ(bar->GetPosition(), row.position) << row.value;
    }
    EXPECT_EQ(bar->GetThumbPosition(), bar->GetTrackEnd());
}

// A layout (here a new step) keeps the position instead of jumping to Min.
TEST_F(ScrollTest, LayoutKeepsThePosition)
{
    XScrollBar* bar = MakeBar();
    bar->SetMax(99);
    bar->SetMax(100);
    for (int i = 0; i < 10; ++i)
        bar->StepForward();
    bar->SetSmallChange(2);
    EXPECT_EQ(bar->GetPosition(), 10);
    EXPECT_GT(bar->GetThumbPosition(), bar->GetTrackStart());
}

// A range never set and a track without travel still step and drag sanely.
TEST_F(ScrollTest, UnsetRangeAndNoTravelAreSafe)
{
    auto* bar = Own(new XScrollBar(Desktop(), 10, 10, 10, 40, 18, false));
    bar->StepForward();
    bar->StepBack();
    EXPECT_GE(bar->GetPosition(), bar->GetMin());
    EXPECT_LE(bar->GetPosition(), bar->GetMax());
    bar->GetTrackButton()->OnChange();
    EXPECT_EQ(bar->GetPosition(), 0);
}

// Extreme numbers from a form file: every step, drag and jump stays in the
// range and on the track (the span Max - Min does not fit an int).
TEST_F(ScrollTest, ExtremeRangesFromAFormFileStayInRange)
{
    struct Case {
        const char* min;
        const char* max;
        const char* small;
        const char* position;
    };
    const Case cases[] = {
        {"-2147483648", "2147483647", "1", "0"},
        {"-2147483648", "2147483647", "2147483647", "2147483647"},
        {"-2147483647", "2147483647", "1000", "-2147483647"},
        {"0", "2147483647", "1", "2147483600"},
        {"-2147483648", "0", "3", "-5"},
    };
    for (const Case& c : cases) {
        XScrollBar* bar = MakeBar();
        for (const auto& [name, value] : {std::pair<const char*, const char*>{"Min", c.min},
                                          {"Max", c.max},
                                          {"SmallChange", c.small},
                                          {"Position", c.position}})
            qmtest::AssignProperty(bar, name, value);
        auto in_range = [&](const char* what) {
            EXPECT_GE(bar->GetPosition(), bar->GetMin()) << c.min << ".." << c.max << " " << what;
            EXPECT_LE(bar->GetPosition(), bar->GetMax()) << c.min << ".." << c.max << " " << what;
            EXPECT_GE(bar->GetThumbPosition(), bar->GetTrackStart()) << c.min << ".." << c.max << " " << what;
            EXPECT_LE(bar->GetThumbPosition(), bar->GetTrackEnd()) << c.min << ".." << c.max << " " << what;
        };
        in_range("assigned");
        for (int i = 0; i < 3; ++i)
            bar->StepForward();
        in_range("forward");
        for (int i = 0; i < 5; ++i)
            bar->StepBack();
        in_range("back");
        for (int value : {INT32_MIN, -1, 0, 1, INT32_MAX - 1, INT32_MAX}) {
            bar->ScrollToPosition(value);
            in_range("jump");
        }
        bar->GetTrackButton()->SetLeft(bar->GetTrackStart() + 40);
        bar->GetTrackButton()->OnChange();
        in_range("drag");
    }
}

// Picture names from a form file that climb out of the tree are refused.
TEST_F(ScrollTest, PictureNamesThatClimbOutOfTheTreeAreRefused)
{
    XScrollBar* bar = MakeBar();
    std::string before = bar->GetPictureName(XScrollBar::pn_HMinActive);
    for (const char* value : {"..\\..\\etc\\x.bmp", "\\XScrollBar\\..\\..\\x.bmp", "a/../../x.bmp"}) {
        qmtest::AssignProperty(bar, "HMinActive", value);
        EXPECT_EQ(bar->GetPictureName(XScrollBar::pn_HMinActive), before) << value;
    }
    qmtest::AssignProperty(bar, "HMinActive", before);
    EXPECT_EQ(bar->GetPictureName(XScrollBar::pn_HMinActive), before);
}

// The 18 name setters on a horizontal bar: each stores its own name, which
// its getter hands back, and shows it on its button in its role (V names
// too, whatever the kind).
TEST_F(ScrollTest, EachPictureSetterStoresItsNameAndDressesItsButton)
{
    XScrollBar* bar = MakeBar();
    const std::string path = MakePicture("bar_piece", 16, 16, 0x00A0A0, 0x00A0A0);
    const struct {
        const char* name;
        void (XScrollBar::*set)(std::string);
        std::string (XScrollBar::*get)() const;
    } rows[] = {
        {"HMinActive", &XScrollBar::SetHMinActive, &XScrollBar::GetHMinActive},
        {"HMinUnactive", &XScrollBar::SetHMinUnactive, &XScrollBar::GetHMinUnactive},
        {"HMinPush", &XScrollBar::SetHMinPush, &XScrollBar::GetHMinPush},
        {"HMaxActive", &XScrollBar::SetHMaxActive, &XScrollBar::GetHMaxActive},
        {"HMaxUnactive", &XScrollBar::SetHMaxUnactive, &XScrollBar::GetHMaxUnactive},
        {"HMaxPush", &XScrollBar::SetHMaxPush, &XScrollBar::GetHMaxPush},
        {"VMinActive", &XScrollBar::SetVMinActive, &XScrollBar::GetVMinActive},
        {"VMinUnactive", &XScrollBar::SetVMinUnactive, &XScrollBar::GetVMinUnactive},
        {"VMinPush", &XScrollBar::SetVMinPush, &XScrollBar::GetVMinPush},
        {"VMaxActive", &XScrollBar::SetVMaxActive, &XScrollBar::GetVMaxActive},
        {"VMaxUnactive", &XScrollBar::SetVMaxUnactive, &XScrollBar::GetVMaxUnactive},
        {"VMaxPush", &XScrollBar::SetVMaxPush, &XScrollBar::GetVMaxPush},
        {"HTrackActive", &XScrollBar::SetHTrackActive, &XScrollBar::GetHTrackActive},
        {"HTrackUnactive", &XScrollBar::SetHTrackUnactive, &XScrollBar::GetHTrackUnactive},
        {"HTrackPush", &XScrollBar::SetHTrackPush, &XScrollBar::GetHTrackPush},
        {"VTrackActive", &XScrollBar::SetVTrackActive, &XScrollBar::GetVTrackActive},
        {"VTrackUnactive", &XScrollBar::SetVTrackUnactive, &XScrollBar::GetVTrackUnactive},
        {"VTrackPush", &XScrollBar::SetVTrackPush, &XScrollBar::GetVTrackPush},
    };
    using Shown = std::string (XGraphButton::*)() const;
    const Shown roles[] = {&XGraphButton::GetSelectedPicture, &XGraphButton::GetPicture,
                           &XGraphButton::GetPushedPicture};
    for (int which = 0; which < XScrollBar::pn_count; ++which) {
        const auto& row = rows[which];
        ASSERT_STREQ(XScrollBar::PictureNameText(which), row.name);
        XGraphButton* button = which >= XScrollBar::pn_HTrackActive ? bar->GetTrackButton()
                               : which % 6 < 3                      ? bar->GetMinButton()
                                                                    : bar->GetMaxButton();
        const std::string before = bar->GetPictureName(which);
        (bar->*row.set)(path);
        EXPECT_EQ(bar->GetPictureName(which), path) << row.name;
        EXPECT_EQ((bar->*row.get)(), path) << row.name;
        EXPECT_EQ((button->*roles[which % 3])(), path) << row.name;
        for (int other = 0; other < XScrollBar::pn_count; ++other)
            if (other != which) {
                EXPECT_NE(bar->GetPictureName(other), path) << row.name << " also set " << other;
            }
        (bar->*row.set)(before);
    }
}

// The twelve handlers the bar binds on its buttons, called as the buttons
// call them, with the bar as context: the arrows put back the picture of
// their state and step once per release, the thumb frames itself, starts
// and ends its drag and sets the position it stands for.
TEST_F(ScrollTest, EachButtonHandlerActsOnItsButton)
{
    XScrollBar* bar = MakeBar();
    bar->SetMax(99);
    bar->SetMax(100); // F 200: 2 pixels a step
    XGraphButton* min = bar->GetMinButton();
    XGraphButton* max = bar->GetMaxButton();
    XGraphButton* thumb = bar->GetTrackButton();
    const std::string stray = MakePicture("stray_piece", 16, 16, 0xA000A0, 0xA000A0);
    auto tracked = [&] {
        const auto* table = XTrackingHandle::Table();
        if (!table)
            return false;
        auto it = table->find("OnTrackButtonMouseMove");
        return it != table->end() && it->second == thumb;
    };
    using Shown = std::string (XGraphButton::*)() const;
    // An arrow handler that re-applies the stored name of a state, and the
    // position it leaves from 50 with the thumb at 100.
    auto arrow = [&](XGraphButton* x_button, Shown x_shown, void (XGraphButton::*x_spoil)(std::string), int x_which,
                     bool x_release, int x_position) {
        return std::pair<std::function<void()>, std::function<void()>>{[=] {
                                                                           (x_button->*x_spoil)(stray);
                                                                           x_button->SetMouseReleased(x_release);
                                                                       },
                                                                       [=] {
                                                                           EXPECT_EQ((x_button->*x_shown)(),
                                                                                     bar->GetPictureName(x_which));
                                                                           EXPECT_FALSE(x_button->IsMouseReleased());
                                                                           EXPECT_EQ(bar->GetPosition(), x_position);
                                                                       }};
    };
    const Shown active = &XGraphButton::GetSelectedPicture;
    const Shown rest = &XGraphButton::GetPicture;
    const Shown pushed = &XGraphButton::GetPushedPicture;
    const auto spoil_active = &XGraphButton::SetSelectedPicture;
    const auto spoil_rest = &XGraphButton::SetPicture;
    const auto spoil_pushed = &XGraphButton::SetPushedPicture;
    const struct {
        const char* name;
        void (*handler)(void*);
        std::pair<std::function<void()>, std::function<void()>> arrange_check;
    } rows[] = {
        {"OnMinButtonMouseDown", &XScrollBar::OnMinButtonMouseDown,
         arrow(min, pushed, spoil_pushed, XScrollBar::pn_HMinPush, false, 50)},
        {"OnMinButtonMouseUp", &XScrollBar::OnMinButtonMouseUp,
         arrow(min, rest, spoil_rest, XScrollBar::pn_HMinUnactive, true, 49)},
        {"OnMinButtonMouseEnter", &XScrollBar::OnMinButtonMouseEnter,
         arrow(min, active, spoil_active, XScrollBar::pn_HMinActive, false, 50)},
        {"OnMinButtonMouseLeave", &XScrollBar::OnMinButtonMouseLeave,
         arrow(min, rest, spoil_rest, XScrollBar::pn_HMinUnactive, false, 50)},
        {"OnMaxButtonMouseDown", &XScrollBar::OnMaxButtonMouseDown,
         arrow(max, pushed, spoil_pushed, XScrollBar::pn_HMaxPush, false, 50)},
        {"OnMaxButtonMouseUp", &XScrollBar::OnMaxButtonMouseUp,
         arrow(max, rest, spoil_rest, XScrollBar::pn_HMaxUnactive, true, 51)},
        {"OnMaxButtonMouseEnter", &XScrollBar::OnMaxButtonMouseEnter,
         arrow(max, active, spoil_active, XScrollBar::pn_HMaxActive, false, 50)},
        {"OnMaxButtonMouseLeave", &XScrollBar::OnMaxButtonMouseLeave,
         arrow(max, rest, spoil_rest, XScrollBar::pn_HMaxUnactive, false, 50)},
        {"OnTrackButtonPaint",
         &XScrollBar::OnTrackButtonPaint,
         {[&] {
              XCanvas::SetLineDrawingEnabled(true); // the frame is lines; the game switches them off
              thumb->GetCanvas()->Fill(0);
          },
          [&] {
              XCanvas* canvas = thumb->GetCanvas();
              for (auto [x, y] : {std::pair{0, 0}, {canvas->GetWidth() - 1, canvas->GetHeight() - 1}, {0, 8}})
                  EXPECT_EQ(Pixel(canvas, x, y), 0xFF0000u) << x << "," << y;
              EXPECT_EQ(Pixel(canvas, 8, 8), 0u);
              XCanvas::SetLineDrawingEnabled(false);
          }}},
        {"OnTrackButtonMouseDown",
         &XScrollBar::OnTrackButtonMouseDown,
         {[&] { XControl::UnregisterMouseTrackingOf(thumb); }, [&] { EXPECT_TRUE(tracked()); }}},
        // Dropped at 100: T = 83 * 100 / 167, so 49.
        {"OnTrackButtonChange",
         &XScrollBar::OnTrackButtonChange,
         {[&] { thumb->SetLeft(100); }, [&] { EXPECT_EQ(bar->GetPosition(), 49); }}},
        {"OnTrackButtonMouseUp",
         &XScrollBar::OnTrackButtonMouseUp,
         {[&] {
              XControl::RegisterMouseTracking("OnTrackButtonMouseMove", thumb);
              thumb->SetLeft(100);
              thumb->SetMouseReleased(true);
          },
          [&] {
              EXPECT_EQ(bar->GetPosition(), 49);
              EXPECT_FALSE(thumb->IsMouseReleased());
              EXPECT_FALSE(tracked());
          }}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bar->SetProgramDriven(true);
        bar->SetThumbPosition(100);
        bar->SetProgramDriven(false);
        bar->SetPosition(50);
        row.arrange_check.first();
        row.handler(bar);
        row.arrange_check.second();
        // Without a context nothing happens.
        bar->SetPosition(50);
        row.arrange_check.first();
        const int before = thumb->GetLeft();
        row.handler(nullptr);
        EXPECT_EQ(bar->GetPosition(), 50);
        EXPECT_EQ(thumb->GetLeft(), before);
    }
    XControl::UnregisterMouseTrackingOf(thumb);
    XCanvas::SetLineDrawingEnabled(false);
}

// The container's two scroll handlers, as the bars' buttons and the game
// board call them: each gives the children its own bar's position on its
// own axis; a null context does nothing.
TEST_F(ScrollTest, EachScrollHandlerAppliesItsBar)
{
    auto* box = Own(new XScrollBox(Desktop(), 10, 100, 100, 200, 150, false));
    auto* image = Own(new XImage(box, 1, 0, 0, 10, 10, false));
    image->SetPicture(MakePicture("content400x300", 400, 300, 0x30A030, 0x2020C0));
    Frame();
    const struct {
        const char* name;
        void (*handler)(void*);
        XScrollBar* bar;
        int (XControl::*moved)() const;
        int (XControl::*still)() const;
    } rows[] = {
        {"OnHorzScroll", &XScrollingControl::OnHorzScroll, box->GetHorzScrollBar(), &XControl::GetScrollOffsetX,
         &XControl::GetScrollOffsetY},
        {"OnVertScroll", &XScrollingControl::OnVertScroll, box->GetVertScrollBar(), &XControl::GetScrollOffsetY,
         &XControl::GetScrollOffsetX},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.bar, nullptr);
        const int other = (image->*row.still)();
        row.bar->SetPosition(40);
        row.handler(nullptr);
        EXPECT_EQ((image->*row.moved)(), 0);
        row.handler(box);
        EXPECT_EQ((image->*row.moved)(), 40);
        EXPECT_EQ((image->*row.still)(), other);
        row.bar->SetPosition(0);
        row.handler(box);
        EXPECT_EQ((image->*row.moved)(), 0);
    }
}

TEST_F(ScrollTest, ScrollBoxShowsBarsScrollsAndScrollsBack)
{
    auto* box = Own(new XScrollBox(Desktop(), 10, 100, 100, 200, 150, false));
    auto* image = Own(new XImage(box, 1, 0, 0, 10, 10, false));
    image->SetPicture(MakePicture("content400x300", 400, 300, 0x30A030, 0x2020C0));
    Frame();
    XScrollBar* vert = box->GetVertScrollBar();
    XScrollBar* horz = box->GetHorzScrollBar();
    ASSERT_NE(vert, nullptr);
    EXPECT_TRUE(vert->IsVisible());
    EXPECT_TRUE(horz->IsVisible());
    EXPECT_TRUE(box->GetCorner()->IsVisible());
    ScreenSnapshot("scroll_box_bars");
    // The down arrow scrolls the children by one step.
    XGraphButton* down = vert->GetMaxButton();
    Click(down->GetAbsLeft() + 8, down->GetAbsTop() + 8);
    EXPECT_EQ(vert->GetPosition(), 16);
    EXPECT_EQ(image->GetScrollOffsetY(), 16);
    EXPECT_EQ(image->GetTop(), 0);
    Click(down->GetAbsLeft() + 8, down->GetAbsTop() + 8);
    EXPECT_EQ(image->GetScrollOffsetY(), 32);
    XGraphButton* right = horz->GetMaxButton();
    Click(right->GetAbsLeft() + 8, right->GetAbsTop() + 8);
    EXPECT_EQ(image->GetScrollOffsetX(), 16);
    // Each arrow moves only its own bar's axis; the min arrows step back.
    struct Step {
        XGraphButton* arrow;
        int x, y;
    };
    const Step steps[] = {
        {horz->GetMinButton(), 0, 32}, {vert->GetMinButton(), 0, 16}, {right, 16, 16}, {down, 16, 32}};
    for (const Step& step : steps) {
        Click(step.arrow->GetAbsLeft() + 8, step.arrow->GetAbsTop() + 8);
        EXPECT_EQ(image->GetScrollOffsetX(), step.x) << step.x << "," << step.y;
        EXPECT_EQ(image->GetScrollOffsetY(), step.y) << step.x << "," << step.y;
    }
    ScreenSnapshot("scroll_box_scrolled");
    // Drag the vertical thumb to the far end.
    XGraphButton* thumb = vert->GetTrackButton();
    MoveTo(thumb->GetAbsLeft() + 8, thumb->GetAbsTop() + 8);
    Press();
    for (int i = 0; i < 20; ++i)
        MoveTo(cursor_x, cursor_y + 10);
    Release();
    EXPECT_EQ(thumb->GetTop(), vert->GetTrackEnd());
    EXPECT_GT(image->GetScrollOffsetY(), 32);
    EXPECT_EQ(image->GetScrollOffsetY(), vert->GetPosition());
    // The content shrinks until it fits: bars hide and the content is
    // scrolled back into view.
    image->SetAutoSize(false);
    image->SetWidth(50);
    image->SetHeight(40);
    Frame();
    EXPECT_FALSE(vert->IsVisible());
    EXPECT_FALSE(horz->IsVisible());
    EXPECT_EQ(image->GetScrollOffsetX(), 0);
    EXPECT_EQ(image->GetScrollOffsetY(), 0);
    EXPECT_TRUE(image->IsVisible());
    ScreenSnapshot("scroll_box_fits");
}

// Two boxes scrolled to the same position both scroll.
TEST_F(ScrollTest, TwoBoxesScrollIndependently)
{
    XScrollBox* boxes[2];
    XImage* images[2];
    for (int i = 0; i < 2; ++i) {
        boxes[i] = Own(new XScrollBox(Desktop(), 10 + i, 20 + 300 * i, 20, 200, 150, false));
        images[i] = Own(new XImage(boxes[i], 1, 0, 0, 10, 10, false));
        images[i]->SetPicture(MakePicture("content400x300", 400, 300, 0x30A030, 0x2020C0));
    }
    Frame();
    for (int i = 0; i < 2; ++i) {
        XGraphButton* down = boxes[i]->GetVertScrollBar()->GetMaxButton();
        Click(down->GetAbsLeft() + 8, down->GetAbsTop() + 8);
        EXPECT_EQ(images[i]->GetScrollOffsetY(), 16) << i;
    }
}

TEST_F(ScrollTest, ContentOnePixelLargerShowsNoBar)
{
    struct Row {
        int extra;
        bool shown;
    };
    for (Row row : {Row{1, false}, Row{2, true}}) {
        auto* box = Own(new XScrollBox(Desktop(), 10, 0, 0, 200, 150, false));
        auto* image = Own(new XImage(box, 1, 0, 0, 10, 10, false));
        image->SetAutoSize(false);
        image->SetWidth(50);
        image->SetHeight(150 + row.extra);
        Frame();
        EXPECT_EQ(box->GetVertScrollBar()->IsVisible(), row.shown) << row.extra;
    }
}

// The down arrow moves the vertical thumb as well as the content, in a
// scroll box and in a list box: the range is set before the container
// hands the bar its step, so the step size follows the step.
TEST_F(ScrollTest, ArrowClicksMoveTheThumbInScrollAndListBoxes)
{
    auto* box = Own(new XScrollBox(Desktop(), 10, 20, 20, 200, 150, false));
    auto* image = Own(new XImage(box, 1, 0, 0, 10, 10, false));
    image->SetPicture(MakePicture("content180x600", 180, 600, 0x30A030, 0x2020C0));
    // The list gets its items once it is up, as a screen fills one.
    auto* list = Own(new XListBox(Desktop(), 11, 300, 20, 150, 100, true));
    list->SyncFonts();
    list->Update();
    Frame();
    for (int i = 1; i <= 30; ++i)
        list->AddItem(i, "line " + std::to_string(i));
    Frame();
    const std::pair<const char*, XScrollingControl*> rows[] = {{"scroll box", box}, {"list box", list}};
    for (const auto& [name, container] : rows) {
        XScrollBar* bar = container->GetVertScrollBar();
        ASSERT_TRUE(bar->IsVisible()) << name;
        XGraphButton* thumb = bar->GetTrackButton();
        XGraphButton* down = bar->GetMaxButton();
        int top = thumb->GetTop();
        EXPECT_EQ(top, bar->GetTrackStart()) << name;
        for (int click = 1; click <= 3; ++click) {
            Click(down->GetAbsLeft() + 8, down->GetAbsTop() + 8);
            EXPECT_GT(thumb->GetTop(), top) << name << ", click " << click;
            EXPECT_GT(bar->GetPosition(), 0) << name;
            top = thumb->GetTop();
        }
    }
    ScreenSnapshot("scroll_thumbs_follow");
}

// A bar too short for its buttons and thumb shows no thumb outside
// itself: a shown thumb lies between the buttons.
TEST_F(ScrollTest, ShortBarKeepsItsThumbInside)
{
    for (int length : {20, 34, 40, 49, 50, 217}) {
        auto* bar = Own(new XScrollBar(Desktop(), 10, 10, 10, length, 18, false));
        bar->SetMax(10);
        XGraphButton* thumb = bar->GetTrackButton();
        const int left = thumb->GetLeft();
        const int right = left + thumb->GetWidth();
        if (thumb->IsVisible()) {
            EXPECT_GE(left, bar->GetMinButton()->GetLeft() + bar->GetMinButton()->GetWidth()) << length;
            EXPECT_LE(right, bar->GetMaxButton()->GetLeft()) << length;
        }
        EXPECT_EQ(thumb->IsVisible(), length >= 50) << length;
        for (int i = 0; i < 12; ++i)
            bar->StepForward();
        EXPECT_LE(thumb->GetLeft() + thumb->GetWidth(), std::max(right, bar->GetMaxButton()->GetLeft())) << length;
    }
}
