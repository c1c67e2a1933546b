#include "host/Audio.h"
#include "host/Events.h"
#include "host/Mouse.h"
#include "host/Window.h"
#include "platform/MainWindow.h"
#include "platform/UpwardCalls.h"
#include "platform/XEnvironment.h"
#include "platform/XSoundRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using host::AudioChannel;

// Records what the window procedure asks of the layers above it. There is
// no environment object here, so nothing is painted; the environment's
// flags are its own (XEnvironment).
class RecordingClient : public UpwardCalls {
public:
    void SetDesktopUpdate(bool on) override { this->calls.push_back(on ? "update on" : "update off"); }
    void SetLeftButtonDown(bool on) override { this->left_down = on; }
    void SetLeftButtonUp(bool on) override { this->left_up = on; }
    void SetRightButtonDown(bool on) override { this->right_down = on; }
    void SetRightButtonUp(bool on) override { this->right_up = on; }
    void SetMouseCaptured(bool on) override { this->captured = on; }

    bool left_down = false, left_up = false, right_down = false, right_up = false;
    bool captured = false;
    std::vector<std::string> calls;
};

// The window under the dummy video driver; messages go through SDL's own
// queue and the host event queue, one per frame as the main loop takes them.
class WindowProcedure : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenMainWindow(100, 80, 400, 300));
        host::Window::Get().Move(100, 80);
        host::Window::Get().Show();
        host::EventQueue::Pump();
        host::EventQueue::Clear();
        InstallUpwardCalls(&this->client);
        XEnvironment::SetActive(false);
        XEnvironment::SetOverTitleBar(false);

        auto owned = std::make_unique<host::RecordingAudio>();
        this->audio = owned.get();
        host::SetAudio(std::move(owned));
        SoundSettings settings;
        settings.is_music_on = [] { return false; };
        settings.is_sound_on = [] { return true; };
        settings.music_volume = [] { return 40; };
        settings.sound_volume = [] { return 70; };
        XSoundRegistry::SetSettings(settings);
        this->registry = std::make_unique<XSoundRegistry>();
    }
    void TearDown() override
    {
        this->registry.reset();
        XSoundRegistry::SetSettings({});
        host::SetAudio(nullptr);
        InstallUpwardCalls(nullptr);
        XEnvironment::SetActive(false);
        XEnvironment::SetOverTitleBar(false);
        host::SetPointer(nullptr);
        host::Window::Get().CaptureMouse(false);
        host::EventQueue::Pump();
        host::EventQueue::Clear();
    }

    // One frame's message step; false when no message waited.
    bool Frame()
    {
        host::EventQueue::Pump();
        host::Message m;
        if (!host::EventQueue::Take(m))
            return false;
        if (m.kind == host::MessageKind::Quit)
            this->quit_code = m.code;
        else
            MainWindowProc(m);
        return true;
    }

    RecordingClient client;
    host::RecordingAudio* audio = nullptr;
    std::unique_ptr<XSoundRegistry> registry;
    int quit_code = -1;
};

// Restoring brings back the option volume only of what is switched on.
TEST_F(WindowProcedure, MinimiseMutesRestoreBringsTheVolumesOfWhatIsOn)
{
    // Music is off in the options, so it is registered silent.
    XSoundRegistry::Play(0, "music.ogg", 0, true, true);
    XSoundRegistry::Play(1, "Ball.ogg", 0, true, false);
    XEnvironment::SetActive(true);

    ASSERT_TRUE(host::inject::WindowMinimized());
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(XEnvironment::IsActive());
    EXPECT_EQ(this->audio->Volume(AudioChannel::Music, "music.ogg"), 0);
    EXPECT_EQ(this->audio->Volume(AudioChannel::Effect, "Ball.ogg"), 0);

    ASSERT_TRUE(host::inject::WindowRestored());
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(XEnvironment::IsActive());
    EXPECT_EQ(this->audio->Volume(AudioChannel::Music, "music.ogg"), 0) << "music is off";
    EXPECT_EQ(this->audio->Volume(AudioChannel::Effect, "Ball.ogg"), 70);
}

TEST_F(WindowProcedure, PressAndReleaseAreHandledInSeparateFrames)
{
    ASSERT_TRUE(host::inject::MouseButton(1, true, 0, 0));
    ASSERT_TRUE(host::inject::MouseButton(1, false, 0, 0));
    ASSERT_TRUE(host::inject::MouseButton(3, true, 5, 5));
    ASSERT_TRUE(host::inject::MouseButton(3, false, 5, 5));
    this->client.captured = true;
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(this->client.left_down);
    EXPECT_FALSE(this->client.left_up);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(this->client.left_up);
    EXPECT_FALSE(this->client.captured);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(this->client.right_down);
    EXPECT_FALSE(this->client.right_up);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(this->client.right_up);
    EXPECT_FALSE(Frame());
}

TEST_F(WindowProcedure, PressOnTheTitleStripDragsTheWindowAndTheRouterSeesIt)
{
    auto owned = std::make_unique<host::ScriptedPointer>();
    host::ScriptedPointer* pointer = owned.get();
    host::SetPointer(std::move(owned));
    host::Window& window = host::Window::Get();

    XEnvironment::SetOverTitleBar(true);
    pointer->SetPosition({window.Left() + 150, window.Top() + 10});
    pointer->SetButtons(host::kButtonLeft);
    ASSERT_TRUE(host::inject::MouseButton(1, true, 150, 10));
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(this->client.left_down);
    EXPECT_TRUE(this->client.captured);
    EXPECT_TRUE(window.IsDragging());

    pointer->SetPosition({pointer->Position().x + 30, pointer->Position().y + 40});
    Frame();
    EXPECT_EQ(window.Left(), 130);
    EXPECT_EQ(window.Top(), 120);

    XEnvironment::SetActive(false);
    pointer->SetButtons(0);
    ASSERT_TRUE(host::inject::MouseButton(1, false, 150, 10));
    while (Frame()) {
    }
    EXPECT_FALSE(window.IsDragging());
    EXPECT_TRUE(XEnvironment::IsActive()); // the end of the move
    EXPECT_TRUE(this->client.left_up);
}

TEST_F(WindowProcedure, LeavingTheTitleStripClearsTheTitleBarState)
{
    XEnvironment::SetOverTitleBar(true);
    this->client.captured = true;
    // The first move takes the capture and does nothing else.
    ASSERT_TRUE(host::inject::MouseMotion(50, 10, 0));
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(host::Window::Get().HasMouseCapture());
    EXPECT_TRUE(IsCaptureTaken());
    EXPECT_TRUE(XEnvironment::IsOverTitleBar());
    // Inside the strip with the left button alone held: nothing changes.
    ASSERT_TRUE(host::inject::MouseMotion(50, 12, host::kHeldLeft));
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(this->client.captured);
    // Inside the strip without it: the router's capture ends.
    ASSERT_TRUE(host::inject::MouseMotion(50, 14, 0));
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(this->client.captured);
    EXPECT_TRUE(XEnvironment::IsOverTitleBar());
    // Below the strip: both clear.
    this->client.captured = true;
    ASSERT_TRUE(host::inject::MouseMotion(50, 25, host::kHeldLeft));
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(this->client.captured);
    EXPECT_FALSE(XEnvironment::IsOverTitleBar());
    SetCaptureTaken(false);
}

TEST_F(WindowProcedure, PaintMoveFocusAndClose)
{
    // Without an environment object an exposed window only becomes active.
    ASSERT_TRUE(host::inject::WindowExposed());
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(XEnvironment::IsActive());
    EXPECT_EQ(this->client.calls, std::vector<std::string>{});
    ASSERT_TRUE(host::inject::WindowMoved(0, 0));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(this->client.calls, std::vector<std::string>{});

    XEnvironment::SetActive(false);
    ASSERT_TRUE(host::inject::FocusLost());
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(XEnvironment::IsActive());
    ASSERT_TRUE(host::inject::FocusGained());
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(XEnvironment::IsActive());
    ASSERT_TRUE(host::inject::DisplayChanged());
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(XEnvironment::IsActive());

    this->client.calls.clear();
    // The close only asks for the quit; the main loop shuts down.
    ASSERT_TRUE(host::inject::WindowClose());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(this->client.calls, std::vector<std::string>{});
    EXPECT_EQ(this->quit_code, -1);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(this->quit_code, 0);
}

TEST(WindowProcedureAlone, WithoutAClientNothingBreaks)
{
    InstallUpwardCalls(nullptr);
    EXPECT_FALSE(RepaintDesktop());
    host::Message m;
    m.kind = host::MessageKind::LeftDown;
    MainWindowProc(m);
    m.kind = host::MessageKind::Exposed;
    MainWindowProc(m);
    XEnvironment::SetActive(false);
    // The class is registered once a process, by the first run of the test.
    static const uint16_t first = RegisterMainWindowClass();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(RegisterMainWindowClass(), 0);
}

} // namespace
