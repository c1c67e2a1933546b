/*
 * Feeds made-up input to the real window and checks what comes out as messages, window state and
 * polled mouse or key state. A test injects events or moves a scripted device, calls
 * EventQueue::Pump to have them handled, and then takes the messages or polls. The window, the
 * queue, the pointer and the keyboard are shared by the whole process, so the fixture sets the
 * window's place and empties the queue around each test. Expected screen positions build on that
 * place, (40, 30).
 */
#include "host/Events.h"
#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "host/Renderer.h"
#include "host/Scancodes.h"
#include "host/Window.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using host::MessageKind;

// The window under the dummy video driver, at a known place.
class HostWindow : public ::testing::Test {
protected:
    // The window may still have the place and size an earlier test gave it, so both are set again.
    // Pump comes before Clear so that events caused by these calls become messages and are
    // dropped, and do not turn up in the test.
    void SetUp() override
    {
        ASSERT_TRUE(host::Window::Get().Open("test", 40, 30, 320, 240));
        host::Window::Get().Move(40, 30);
        host::Window::Get().Resize(320, 240);
        host::Window::Get().Show();
        host::EventQueue::Pump();
        host::EventQueue::Clear();
    }
    void TearDown() override
    {
        // Removes a scripted pointer the test may have installed, so a raw pointer to it is good
        // only until the test ends.
        host::SetPointer(nullptr);
        host::EventQueue::Pump();
        host::EventQueue::Clear();
    }

    // Empties the queue in order of arrival, so a second call in a test returns only what came
    // after the first.
    static std::vector<host::Message> TakeAll()
    {
        std::vector<host::Message> out;
        host::Message m;
        while (host::EventQueue::Take(m))
            out.push_back(m);
        return out;
    }
};

TEST_F(HostWindow, OpenTwiceKeepsOneWindowAndMovesIt)
{
    host::Window& window = host::Window::Get();
    std::uint32_t id = window.Id();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(window.Left(), 40);
    EXPECT_EQ(window.Top(), 30);
    ASSERT_TRUE(window.Open("test", 10, 20, 200, 100));
    EXPECT_EQ(window.Id(), id);
    EXPECT_EQ(window.Left(), 10);
    EXPECT_EQ(window.Width(), 200);
    EXPECT_EQ(window.Height(), 100);
    EXPECT_TRUE(window.ContainsScreenPoint({10, 20}));
    // The right edge is not part of the window: it starts at 10 and is 200 wide, so 209 is its
    // last column.
    EXPECT_FALSE(window.ContainsScreenPoint({210, 20}));

    host::DisplayInfo display;
    ASSERT_TRUE(host::Window::QueryDisplay(display));
    EXPECT_GT(display.width, 0);
    EXPECT_GE(display.bits_per_pixel, 16);
}

// A key tapped between two reads of the held keys leaves its press and
// release for the next read; the system's repeats add nothing.
TEST_F(HostWindow, KeyMessagesLeaveTheirTapsForTheNextRead)
{
    auto owned = std::make_unique<host::ScriptedKeyboard>();
    // SetKeyboard takes ownership, so the plain pointer is kept first. It must not be used after
    // the keyboard is replaced at the end of the test.
    host::ScriptedKeyboard* keyboard = owned.get();
    host::SetKeyboard(std::move(owned));
    const int down = host::SdlScancodeFromName("Down");
    const int a = host::SdlScancodeFromName("A");
    ASSERT_TRUE(host::inject::Key(down, true));
    ASSERT_TRUE(host::inject::Key(down, false));
    ASSERT_TRUE(host::inject::Key(a, true, true));
    host::EventQueue::Pump();
    host::KeyStates keys{};
    ASSERT_TRUE(keyboard->Read(keys));
    // The states are indexed by another numbering than the SDL scancodes injected above: 0xD0 for
    // Down and 0x1E for A. The exact match also shows that Down no longer counts as held.
    EXPECT_EQ(keys[0xD0], host::kKeyPressedSince | host::kKeyReleasedSince);
    EXPECT_EQ(keys[0x1E], 0);
    EXPECT_TRUE(TakeAll().empty());
    // TearDown resets the pointer but not the keyboard, so the test puts that back itself.
    host::SetKeyboard(nullptr);
}

TEST_F(HostWindow, MessagesKeepArrivalOrderAndMovesMerge)
{
    // Twelve events go in and ten messages come out: the two moves become one and the middle
    // button gives none.
    ASSERT_TRUE(host::inject::MouseButton(1, true, 5, 6));
    ASSERT_TRUE(host::inject::MouseMotion(7, 8, host::kHeldLeft));
    ASSERT_TRUE(host::inject::MouseMotion(9, 10, host::kHeldLeft));
    ASSERT_TRUE(host::inject::MouseButton(1, false, 9, 10));
    ASSERT_TRUE(host::inject::MouseButton(3, true, 1, 1));
    ASSERT_TRUE(host::inject::MouseButton(3, false, 1, 1));
    ASSERT_TRUE(host::inject::MouseButton(2, true, 1, 1)); // middle: not a message
    ASSERT_TRUE(host::inject::WindowMinimized());
    ASSERT_TRUE(host::inject::WindowRestored());
    ASSERT_TRUE(host::inject::FocusGained());
    ASSERT_TRUE(host::inject::WindowExposed());
    ASSERT_TRUE(host::inject::DisplayChanged());
    host::EventQueue::Pump();

    const std::vector<MessageKind> expected = {
        MessageKind::LeftDown, MessageKind::MouseMove,      MessageKind::LeftUp,   MessageKind::RightDown,
        MessageKind::RightUp,  MessageKind::Minimized,      MessageKind::Restored, MessageKind::Activated,
        MessageKind::Exposed,  MessageKind::DisplayChanged,
    };
    auto messages = TakeAll();
    ASSERT_EQ(messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(messages[i].kind, expected[i]) << "message " << i;
    // Screen coordinates; the two moves became the later one.
    EXPECT_EQ(messages[0].screen_x, 45);
    // The window's corner is added to the injected point: (5, 6) becomes (45, 36), and the later
    // move's 9 becomes 49.
    EXPECT_EQ(messages[0].screen_y, 36);
    EXPECT_EQ(messages[1].screen_x, 49);
    EXPECT_EQ(messages[1].held, host::kHeldLeft);
}

TEST_F(HostWindow, CloseAndQuitAskForOneCloseThenQuitFollows)
{
    // Both requests together give a single Close. Neither produces a Quit message; that comes from
    // PostQuit, with its code, and queues behind the Close.
    ASSERT_TRUE(host::inject::WindowClose());
    ASSERT_TRUE(host::inject::Quit());
    host::EventQueue::Pump();
    host::EventQueue::PostQuit(3);
    auto messages = TakeAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, MessageKind::Close);
    EXPECT_EQ(messages[1].kind, MessageKind::Quit);
    EXPECT_EQ(messages[1].code, 3);
}

TEST_F(HostWindow, TitleStripDragMovesTheWindowUntilRelease)
{
    auto owned = std::make_unique<host::ScriptedPointer>();
    host::ScriptedPointer* pointer = owned.get();
    host::SetPointer(std::move(owned));
    host::Window& window = host::Window::Get();

    pointer->SetPosition({60, 40});
    pointer->SetButtons(host::kButtonLeft);
    host::MouseMotion motion;
    // This poll uses up the motion that led to (60, 40), so the zeros checked later speak for the
    // drag alone.
    host::PollMouseMotion(motion);
    window.BeginDrag();
    ASSERT_TRUE(window.IsDragging());

    // The drag keeps the pointer's distance from the window's corner, here (20, 10), so a pointer
    // at (160, 90) puts the corner at (140, 80). The window follows during Pump, not when the
    // pointer moves.
    pointer->SetPosition({160, 90});
    host::EventQueue::Pump();
    EXPECT_EQ(window.Left(), 140);
    EXPECT_EQ(window.Top(), 80);
    // The drag owns the pointer: no motion reaches the framework.
    ASSERT_TRUE(host::PollMouseMotion(motion));
    EXPECT_EQ(motion.dx, 0);
    EXPECT_EQ(motion.dy, 0);
    EXPECT_TRUE(window.IsPointerOver());

    // No release event is injected: Pump sees from the pointer's buttons that the drag is over.
    pointer->SetButtons(0);
    host::EventQueue::Pump();
    EXPECT_FALSE(window.IsDragging());
    bool ended = false;
    for (const auto& m : TakeAll())
        ended = ended || m.kind == MessageKind::MoveEnded;
    EXPECT_TRUE(ended);
}

TEST_F(HostWindow, SdlPointerWarpDoesNotComeBackAsMotion)
{
    host::SetPointer(nullptr);
    host::Window& window = host::Window::Get();
    host::MouseMotion motion;
    host::WarpPointer({window.Left() + 50, window.Top() + 60});
    host::EventQueue::Pump();
    host::Point p = host::CurrentPointer().Position();
    EXPECT_EQ(p.x, window.Left() + 50);
    EXPECT_EQ(p.y, window.Top() + 60);
    ASSERT_TRUE(host::PollMouseMotion(motion));
    EXPECT_EQ(motion.dx, 0);
    EXPECT_EQ(motion.dy, 0);
    // The second warp starts from a position already polled. Counted as motion it would give (-40,
    // -50).
    host::WarpPointer({window.Left() + 10, window.Top() + 10});
    host::EventQueue::Pump();
    ASSERT_TRUE(host::PollMouseMotion(motion));
    EXPECT_EQ(motion.dx, 0);
    EXPECT_EQ(motion.dy, 0);
}

// A renderer that scales a smaller picture into the window hands out
// mouse events in the picture's size; the messages carry screen points.
TEST_F(HostWindow, ButtonMessagesCarryScreenPointsUnderAScalingRenderer)
{
    host::Window& window = host::Window::Get();
    auto renderer = host::Renderer::ForWindow(window.Handle(), 160, 120, host::Renderer::Preference::Software);
    ASSERT_NE(renderer, nullptr);
    // The window is twice the picture's size, and 101 is odd on purpose: halved to a whole picture
    // pixel and doubled again it would come back as 100.
    ASSERT_TRUE(host::inject::MouseButton(1, true, 101, 61));
    host::EventQueue::Pump();
    int presses = 0;
    for (const host::Message& m : TakeAll()) {
        if (m.kind == MessageKind::LeftDown) {
            ++presses;
            EXPECT_EQ(m.screen_x, window.Left() + 101);
            EXPECT_EQ(m.screen_y, window.Top() + 61);
        }
    }
    // Without the count, a press that never arrived would pass, as the checks in the loop would
    // not run.
    EXPECT_EQ(presses, 1);
    // The renderer goes while its window is still open, and what its end leaves in the queue is
    // dropped.
    renderer.reset();
    host::EventQueue::Pump();
    host::EventQueue::Clear();
}

// A click whose press and release both come in before one poll (a slow
// frame) is held for that poll and released at the next.
TEST_F(HostWindow, AClickWithinOneFrameIsHeldForThatFrame)
{
    host::SetPointer(nullptr);
    struct Case {
        int sdl_button;
        unsigned bit;
    };
    for (Case c : {Case{1, host::kButtonLeft}, Case{3, host::kButtonRight}, Case{2, host::kButtonMiddle}}) {
        host::MouseMotion motion;
        ASSERT_TRUE(host::inject::MouseButton(c.sdl_button, true, 5, 6));
        ASSERT_TRUE(host::inject::MouseButton(c.sdl_button, false, 5, 6));
        // By now the button is up again, so the current state alone would report no click. The
        // second Pump brings no new event and only lets the held press end.
        host::EventQueue::Pump();
        ASSERT_TRUE(host::PollMouseMotion(motion));
        EXPECT_EQ(motion.buttons, c.bit) << "button " << c.sdl_button;
        host::EventQueue::Pump();
        ASSERT_TRUE(host::PollMouseMotion(motion));
        EXPECT_EQ(motion.buttons, 0u) << "button " << c.sdl_button;
    }
    host::EventQueue::Clear();
}

TEST_F(HostWindow, IconFromTheDataTreeAndFullScreenOnRequest)
{
    host::Window& window = host::Window::Get();
    EXPECT_TRUE(window.SetIcon(qmtest::TreeDir() + "\\Intro\\icon.bmp"));
    EXPECT_FALSE(window.SetIcon(qmtest::TreeDir() + "\\Intro\\missing.bmp"));
    EXPECT_TRUE(window.SetFullscreen(true, 800, 600));
    // Leaves full screen again, because the next test uses the same window.
    EXPECT_TRUE(window.SetFullscreen(false, 800, 600));
}

// A picture shown in a window of another size is scaled to fit, aspect
// kept, centred; the pointer maps back onto the picture's pixels.
TEST_F(HostWindow, PointerMapsOntoTheScaledPicture)
{
    struct Case {
        const char* name;
        int window_w, window_h, picture_w, picture_h;
        host::Point screen; // from the window's corner
        host::Point picture;
    };
    // For 800 by 600 in 1280 by 1024 the scale is 1.6, the picture is 960 high and each bar is 32.
    // Row 10 gives (10 - 32) / 1.6 = -13.75, rounded down to -14. Rounding towards zero would turn
    // column 239 of the side bar case, at -0.7, into picture column 0.
    const Case cases[] = {
        {"same size", 800, 600, 800, 600, {5, 7}, {5, 7}},
        {"twice the size", 1600, 1200, 800, 600, {3, 5}, {1, 2}},
        {"bars above and below: first pixel", 1280, 1024, 800, 600, {0, 32}, {0, 0}},
        {"bars above and below: last pixel", 1280, 1024, 800, 600, {1279, 991}, {799, 599}},
        {"bars above and below: in the top bar", 1280, 1024, 800, 600, {640, 10}, {400, -14}},
        {"bars left and right: first pixel", 1920, 1080, 1024, 768, {240, 0}, {0, 0}},
        {"bars left and right: in the left bar", 1920, 1080, 1024, 768, {239, 0}, {-1, 0}},
        {"bars left and right: last pixel", 1920, 1080, 1024, 768, {1679, 1079}, {1023, 767}},
    };
    host::Window& window = host::Window::Get();
    for (const Case& c : cases) {
        window.Resize(c.window_w, c.window_h);
        ASSERT_EQ(window.Width(), c.window_w) << c.name;
        ASSERT_EQ(window.Height(), c.window_h) << c.name;
        const host::Point screen{window.Left() + c.screen.x, window.Top() + c.screen.y};
        EXPECT_EQ(window.ScreenToPicture(screen, c.picture_w, c.picture_h), c.picture) << c.name;
        // Comparing widths is enough because each scaled case in the table differs in width. A
        // case that differs only in height would need another check.
        EXPECT_EQ(window.ShowsPictureScaled(c.picture_w, c.picture_h), c.window_w != c.picture_w) << c.name;
        // The way there and back finds the same pixel.
        for (const host::Point p : {host::Point{0, 0}, host::Point{c.picture_w / 2, c.picture_h / 3},
                                    host::Point{c.picture_w - 1, c.picture_h - 1}}) {
            // This holds because no window here is smaller than its picture. In a smaller one,
            // several picture pixels would share a screen pixel and could not all come back.
            EXPECT_EQ(
                window.ScreenToPicture(window.PictureToScreen(p, c.picture_w, c.picture_h), c.picture_w, c.picture_h),
                p)
                << c.name << " at " << p.x << "," << p.y;
        }
    }
}

// The flag follows what was last asked for, even if the video driver cannot capture the mouse.
TEST_F(HostWindow, CaptureKeepsItsFlagWhereTheDriverHasNone)
{
    host::Window& window = host::Window::Get();
    window.CaptureMouse(true);
    EXPECT_TRUE(window.HasMouseCapture());
    window.CaptureMouse(false);
    EXPECT_FALSE(window.HasMouseCapture());
}

} // namespace
