#include "host/Events.h"
#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "host/PointerButtons.h"
#include "host/Scancodes.h"
#include "host/Window.h"

#include <gtest/gtest.h>

namespace {

// Every key the framework names, by SDL's key name and its scan code.
TEST(HostScancodes, TableCoversEveryNamedKey)
{
    struct Row {
        const char* name;
        int code;
    };
    const Row rows[] = {
        {"Escape", 0x01},     {"1", 0x02},         {"9", 0x0A},           {"0", 0x0B},
        {"-", 0x0C},          {"=", 0x0D},         {"Backspace", 0x0E},   {"Tab", 0x0F},
        {"Q", 0x10},          {"P", 0x19},         {"[", 0x1A},           {"]", 0x1B},
        {"Return", 0x1C},     {"Left Ctrl", 0x1D}, {"A", 0x1E},           {"L", 0x26},
        {";", 0x27},          {"'", 0x28},         {"`", 0x29},           {"Left Shift", 0x2A},
        {"\\", 0x2B},         {"Z", 0x2C},         {"M", 0x32},           {",", 0x33},
        {".", 0x34},          {"/", 0x35},         {"Right Shift", 0x36}, {"Keypad *", 0x37},
        {"Left Alt", 0x38},   {"Space", 0x39},     {"CapsLock", 0x3A},    {"F1", 0x3B},
        {"F10", 0x44},        {"Numlock", 0x45},   {"ScrollLock", 0x46},  {"Keypad 7", 0x47},
        {"Keypad 8", 0x48},   {"Keypad 9", 0x49},  {"Keypad -", 0x4A},    {"Keypad 4", 0x4B},
        {"Keypad 5", 0x4C},   {"Keypad 6", 0x4D},  {"Keypad +", 0x4E},    {"Keypad 1", 0x4F},
        {"Keypad 2", 0x50},   {"Keypad 3", 0x51},  {"Keypad 0", 0x52},    {"Keypad .", 0x53},
        {"F11", 0x57},        {"F12", 0x58},       {"Keypad =", 0x8D},    {"Keypad Enter", 0x9C},
        {"Right Ctrl", 0x9D}, {"Keypad ,", 0xB3},  {"Keypad /", 0xB5},    {"Right Alt", 0xB8},
        {"Home", 0xC7},       {"Up", 0xC8},        {"PageUp", 0xC9},      {"Left", 0xCB},
        {"Right", 0xCD},      {"End", 0xCF},       {"Down", 0xD0},        {"PageDown", 0xD1},
        {"Insert", 0xD2},     {"Delete", 0xD3},
    };
    for (const Row& row : rows) {
        int sdl = host::SdlScancodeFromName(row.name);
        ASSERT_NE(sdl, 0) << row.name;
        EXPECT_EQ(host::ScanCodeFromSdl(sdl), row.code) << row.name;
    }
}

TEST(HostScancodes, ExtraKeysAndUnknowns)
{
    // Named by SDL's numbers: the 102-key extra key (100) and the Brazilian
    // "/?" key (135) have no name that SDL looks up.
    EXPECT_EQ(host::ScanCodeFromSdl(100), 0x56);
    EXPECT_EQ(host::ScanCodeFromSdl(135), 0x73);
    EXPECT_EQ(host::ScanCodeFromSdl(0), 0);
    EXPECT_EQ(host::ScanCodeFromSdl(-1), 0);
    EXPECT_EQ(host::ScanCodeFromSdl(100000), 0);
    EXPECT_EQ(host::SdlScancodeFromName("no such key"), 0);
}

TEST(HostKeyboard, ScriptedKeysLocksAndFocus)
{
    host::ScriptedKeyboard keyboard;
    host::KeyStates keys{};
    keyboard.Press(0x1E);
    ASSERT_TRUE(keyboard.Read(keys));
    EXPECT_EQ(keys[0x1E], host::kKeyHeld | host::kKeyPressedSince);
    EXPECT_EQ(keys[0x1F], 0);
    ASSERT_TRUE(keyboard.Read(keys));
    EXPECT_EQ(keys[0x1E], host::kKeyHeld);

    keyboard.SetToggled(true, true);
    EXPECT_TRUE(keyboard.IsNumLockOn());
    EXPECT_TRUE(keyboard.IsCapsLockOn());
    // While its own key is held a lock reads off.
    keyboard.Press(0x45);
    EXPECT_FALSE(keyboard.IsNumLockOn());
    EXPECT_TRUE(keyboard.IsCapsLockOn());

    keyboard.SetFocus(false);
    keys.fill(7);
    EXPECT_FALSE(keyboard.Read(keys));
    EXPECT_EQ(keys[0x1E], 7);
}

TEST(HostKeyboard, SdlKeyboardReadsNothingWithoutTheWindowFocus)
{
    host::SdlKeyboard keyboard;
    host::KeyStates keys{};
    keys[3] = 9;
    if (!host::Window::Get().HasKeyboardFocus()) {
        EXPECT_FALSE(keyboard.Read(keys));
        EXPECT_EQ(keys[3], 9);
    }
}

class HostMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<host::ScriptedPointer>();
        this->pointer = owned.get();
        host::SetPointer(std::move(owned));
    }
    void TearDown() override { host::SetPointer(nullptr); }

    host::ScriptedPointer* pointer = nullptr;
};

TEST_F(HostMouse, CountsComeFromPositionsAndAWarpNeverFeedsBack)
{
    host::MouseMotion m;
    this->pointer->SetPosition({100, 100});
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 0); // the first poll only takes the base
    // Two pixels a count.
    this->pointer->SetPosition({110, 94});
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 5);
    EXPECT_EQ(m.dy, -3);

    host::WarpPointer({300, 300});
    ASSERT_EQ(this->pointer->Moves().size(), 1u);
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 0);
    EXPECT_EQ(m.dy, 0);

    // An odd pixel waits for the next one, in either direction.
    this->pointer->SetPosition({303, 299});
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 1);
    EXPECT_EQ(m.dy, -1);
    this->pointer->SetPosition({304, 298});
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 1);
    EXPECT_EQ(m.dy, 0);

    // A warp to where the pointer already is moves nothing.
    host::WarpPointer({304, 298});
    EXPECT_EQ(this->pointer->Moves().size(), 1u);
}

// Counts are rounded down, so the pixel carried is 0 or 1 whichever way
// the pointer goes, and the drawn cursor stands that far up and left of it.
TEST(HostMouseCounts, CountsRoundDownAndCarryZeroOrOne)
{
    struct Row {
        int rest;
        int pixels;
        int counts;
        int rest_after;
    };
    const Row rows[] = {
        {0, 0, 0, 0},     {1, 0, 0, 1},     {0, 1, 0, 1},      {1, 1, 1, 0},        {0, -1, -1, 1},
        {1, -1, 0, 0},    {0, 3, 1, 1},     {0, -3, -2, 1},    {1, -2, -1, 1},      {0, -4, -2, 0},
        {1, -56, -28, 1}, {1, -53, -26, 0}, {0, 1001, 500, 1}, {1, -1001, -500, 0},
    };
    for (const Row& row : rows) {
        int rest = row.rest;
        EXPECT_EQ(host::TakeCounts(row.pixels, rest), row.counts) << row.rest << " + " << row.pixels;
        EXPECT_EQ(rest, row.rest_after) << row.rest << " + " << row.pixels;
    }
}

// The pointer that only the user moved is never warped: the drawn cursor,
// moved by the counts, stays short of it by the carried pixel at most,
// whatever sizes and directions the moves have (an odd move in, a rest,
// then a long move back; single pixels; motion that comes after the
// frame's reading).
TEST_F(HostMouse, ThePointerOnlyTheUserMovedIsNeverWarped)
{
    struct Row {
        const char* name;
        std::vector<host::Point> moves; // one a frame, relative
    };
    const Row rows[] = {
        {"odd in, rest, back", {{3, 3}, {0, 0}, {0, 0}, {-56, -52}, {0, 0}, {0, 0}}},
        {"single pixels", {{1, 0}, {0, 0}, {1, 0}, {0, 0}, {-1, -1}, {0, 0}, {-1, 1}, {0, 0}}},
        {"odd both ways", {{-7, 5}, {0, 0}, {9, -3}, {0, 0}, {-3, -3}, {0, 0}}},
    };
    for (const Row& row : rows) {
        host::SetPointer(std::make_unique<host::ScriptedPointer>());
        auto& scripted = static_cast<host::ScriptedPointer&>(host::CurrentPointer());
        host::Point at{200, 200};
        host::Point cursor = at;
        scripted.SetPosition(at);
        host::MouseMotion m;
        host::NewPointerFrame();
        ASSERT_TRUE(host::PollMouseMotion(m));
        int frame = 0;
        for (host::Point move : row.moves) {
            at = {at.x + move.x, at.y + move.y};
            scripted.SetPosition(at);
            host::NewPointerFrame();
            ASSERT_TRUE(host::PollMouseMotion(m));
            cursor = {cursor.x + 2 * m.dx, cursor.y + 2 * m.dy};
            host::WarpPointer(cursor);
            ++frame;
            EXPECT_TRUE(scripted.Moves().empty()) << row.name << ", frame " << frame;
            EXPECT_GE(at.x - cursor.x, 0) << row.name << ", frame " << frame;
            EXPECT_LE(at.x - cursor.x, 1) << row.name << ", frame " << frame;
            EXPECT_GE(at.y - cursor.y, 0) << row.name << ", frame " << frame;
            EXPECT_LE(at.y - cursor.y, 1) << row.name << ", frame " << frame;
        }
    }

    // Motion that reaches the system between the frame's reading and its
    // warp is not taken back, and the next frame counts it whole.
    auto owned = std::make_unique<host::ScriptedPointer>();
    this->pointer = owned.get();
    host::SetPointer(std::move(owned));
    host::MouseMotion m;
    this->pointer->SetPosition({101, 100});
    host::NewPointerFrame();
    ASSERT_TRUE(host::PollMouseMotion(m));
    host::NewPointerFrame();
    this->pointer->SetPosition({100, 100});
    this->pointer->MoveAfterReads({{140, 100}});
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, -1);
    host::WarpPointer({99, 100});
    EXPECT_TRUE(this->pointer->Moves().empty());
    host::NewPointerFrame();
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 20);
}

// Where the drawn cursor goes elsewhere than the motion took it, the warp
// puts the pointer on it, and no pixel is carried from before.
TEST_F(HostMouse, AWarpElsewherePutsThePointerOnTheCursor)
{
    host::MouseMotion m;
    this->pointer->SetPosition({100, 100});
    ASSERT_TRUE(host::PollMouseMotion(m));
    host::NewPointerFrame();
    this->pointer->SetPosition({103, 100});
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 1);
    host::WarpPointer({110, 100});
    EXPECT_EQ(this->pointer->Moves(), (std::vector<host::Point>{{110, 100}}));
    host::NewPointerFrame();
    this->pointer->SetPosition({111, 100});
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 0);
    host::WarpPointer({110, 100});
    EXPECT_EQ(this->pointer->Moves().size(), 1u);
}

// A frame reads the pointer once, however many of its steps ask where it
// is; a pointer that goes on meanwhile is seen whole by the next frame.
TEST_F(HostMouse, AFrameReadsThePointerOnce)
{
    host::MouseMotion m;
    this->pointer->SetPosition({100, 100});
    host::NewPointerFrame();
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(host::PointerReading(), (host::Point{100, 100}));
    host::WarpPointer({100, 100});
    EXPECT_EQ(this->pointer->Reads(), 1);
    EXPECT_TRUE(this->pointer->Moves().empty());

    // The pointer jumps after the frame's poll: a warp to where the frame
    // saw it moves nothing, and the next frame gets the whole jump.
    host::NewPointerFrame();
    this->pointer->SetPosition({104, 100});
    this->pointer->MoveAfterReads({{400, 300}});
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 2);
    EXPECT_EQ(host::PointerReading(), (host::Point{104, 100}));
    host::WarpPointer({104, 100});
    EXPECT_TRUE(this->pointer->Moves().empty());
    EXPECT_EQ(this->pointer->Reads(), 2);
    host::NewPointerFrame();
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 148);
    EXPECT_EQ(m.dy, 100);

    // A frame without a poll reads when first asked. Where the framework
    // takes the pointer's place, no odd pixel of earlier motion is carried.
    this->pointer->SetPosition({405, 300});
    host::NewPointerFrame();
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 2);
    host::NewPointerFrame();
    host::RestartPointerMotion();
    EXPECT_EQ(host::PointerReading(), (host::Point{405, 300}));
    EXPECT_EQ(this->pointer->Reads(), 5);
    this->pointer->SetPosition({406, 300});
    host::NewPointerFrame();
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 0);
}

TEST_F(HostMouse, WheelButtonsAndUnreadablePointer)
{
    host::MouseMotion m;
    this->pointer->AddWheel(2);
    this->pointer->AddWheel(-5);
    this->pointer->SetButtons(host::kButtonLeft | host::kButtonRight);
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dz, -3);
    EXPECT_EQ(m.buttons, host::kButtonLeft | host::kButtonRight);
    ASSERT_TRUE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dz, 0);

    this->pointer->SetReadable(false);
    this->pointer->SetPosition({50, 50});
    EXPECT_FALSE(host::PollMouseMotion(m));
    EXPECT_EQ(m.dx, 0);
}

// Each button in its three forms; SDL orders middle before right, the
// pointer and the messages do not, and only a message knows modifiers.
TEST(HostPointerButtons, EachButtonInItsThreeForms)
{
    struct Row {
        const char* name;
        unsigned button;
        unsigned sdl; // SDL_BUTTON_*MASK
        unsigned held;
    };
    const Row rows[] = {
        {"left", host::kButtonLeft, 1u << 0, host::kHeldLeft},
        {"middle", host::kButtonMiddle, 1u << 1, host::kHeldMiddle},
        {"right", host::kButtonRight, 1u << 2, host::kHeldRight},
        {"side 1", 1u << 3, 1u << 3, 0},
        {"side 2", 1u << 4, 1u << 4, 0},
    };
    unsigned all_buttons = 0, all_sdl = 0, all_held = 0;
    for (const Row& row : rows) {
        EXPECT_EQ(host::ButtonsFromSdlState(row.sdl), row.button) << row.name;
        EXPECT_EQ(host::SdlStateFromButtons(row.button), row.sdl) << row.name;
        EXPECT_EQ(host::HeldFromButtons(row.button), row.held) << row.name;
        if (row.held != 0) {
            EXPECT_EQ(host::ButtonsFromHeld(row.held), row.button) << row.name;
        }
        all_buttons |= row.button;
        all_sdl |= row.sdl;
        all_held |= row.held;
    }
    EXPECT_EQ(host::ButtonsFromSdlState(all_sdl), all_buttons);
    EXPECT_EQ(host::HeldFromButtons(all_buttons), all_held);
    EXPECT_EQ(host::ButtonsFromHeld(host::kHeldShift | host::kHeldControl), 0u);
}

} // namespace
