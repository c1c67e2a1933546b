/*
 * Drives the keyboard and mouse devices with scripted host input and checks what a poll leaves
 * behind. A test changes the scripted device, calls Poll, then reads the key table, the stroke
 * list or the mouse deltas. The key table and strokes are static, so cases run in one test clear
 * or drain them in between. Settings also outlive a device and are put back after use. Separate
 * tests cover the character map and the table of key states.
 */
#include "host/Keyboard.h"
#include "host/Mouse.h"
#include "platform/IKeyboardDevice.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XDirectInputMouse.h"
#include "platform/XKeyboardState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Installs a scripted keyboard in the host and makes a device on it. The host takes ownership, so
// the test keeps a raw pointer, taken before the move, and may use it only until TearDown
// withdraws the keyboard.
class KeyboardDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<host::ScriptedKeyboard>();
        this->keys = owned.get();
        host::SetKeyboard(std::move(owned));
        ASSERT_TRUE(this->keyboard.Init(nullptr, true));
    }
    void TearDown() override { host::SetKeyboard(nullptr); }

    host::ScriptedKeyboard* keys = nullptr;
    XDirectInputKeyboard keyboard;
};

TEST_F(KeyboardDevice, HeldOverPollsThenReleasedForExactlyOnePoll)
{
    const int a = 0x1E;
    // The key's flags, and the whole table's, which has no other key.
    auto expect = [&](bool down, bool clicked) {
        EXPECT_EQ(XDirectInputKeyboard::IsKeyDown(a), down);
        EXPECT_EQ(XDirectInputKeyboard::IsKeyClicked(a), clicked);
        EXPECT_EQ(XDirectInputKeyboard::IsAnyKeyDown(), down);
        EXPECT_EQ(XDirectInputKeyboard::IsAnyKeyClicked(), clicked);
    };
    this->keys->Press(a);
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_EQ(this->keyboard.Poll(), 0);
        expect(true, false);
    }
    this->keys->Release(a);
    this->keyboard.Poll();
    expect(false, true);
    this->keyboard.Poll();
    expect(false, false);

    for (int code : {-1, 256})
        EXPECT_FALSE(XDirectInputKeyboard::IsKeyDown(code) || XDirectInputKeyboard::IsKeyClicked(code));
    XDirectInputKeyboard::ClearKeys();
    expect(false, false);
}

// Key timings between polls: each step is the key's changes before a poll
// ('d' down, 'u' up) and the flags that poll leaves (D down, R released).
TEST_F(KeyboardDevice, TapsRepressesAndHoldsByTheirTimings)
{
    struct Step {
        const char* changes;
        const char* flags;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the step "ud" a held key goes up and down again before the poll, so it ends down and has
    // also been released. A whole tap, "du", gives both flags too although the key is up by then,
    // so a tap shorter than a poll is not lost.
    const Case cases[] = {
        {"tap within one poll", {{"du", "DR"}, {"", ""}, {"", ""}}},
        {"tap across two polls", {{"d", "D"}, {"u", "R"}, {"", ""}}},
        {"pressed again in the next poll", {{"d", "D"}, {"u", "R"}, {"d", "D"}, {"", "D"}, {"u", "R"}}},
        {"held", {{"d", "D"}, {"", "D"}, {"", "D"}, {"u", "R"}, {"", ""}}},
        {"let go and pressed again within one poll", {{"d", "D"}, {"ud", "DR"}, {"", "D"}, {"u", "R"}}},
        {"two taps in two polls", {{"du", "DR"}, {"du", "DR"}, {"", ""}}},
        {"a tap, then held from the next poll", {{"du", "DR"}, {"d", "D"}, {"u", "R"}}},
    };
    const int a = 0x1E;
    for (const Case& c : cases) {
        // The table is static and some cases end on a poll that leaves the released flag set, so
        // it is emptied before the next case.
        XDirectInputKeyboard::ClearKeys();
        int n = 0;
        for (const Step& step : c.steps) {
            for (const char* change = step.changes; *change != '\0'; ++change)
                *change == 'd' ? this->keys->Press(a) : this->keys->Release(a);
            this->keyboard.Poll();
            const std::string want = step.flags;
            const bool down = want.find('D') != std::string::npos;
            const bool released = want.find('R') != std::string::npos;
            EXPECT_EQ(XDirectInputKeyboard::IsKeyDown(a), down) << c.name << ", poll " << n;
            EXPECT_EQ(XDirectInputKeyboard::IsKeyClicked(a), released) << c.name << ", poll " << n;
            EXPECT_EQ(XDirectInputKeyboard::IsAnyKeyDown(), down) << c.name << ", poll " << n;
            EXPECT_EQ(XDirectInputKeyboard::IsAnyKeyClicked(), released) << c.name << ", poll " << n;
            ++n;
        }
    }
}

// The system's key messages reach the table through the event queue.
TEST_F(KeyboardDevice, KeyMessagesNoteTapsForTheNextRead)
{
    host::KeyStates bytes{};
    // A press and a release before one read leave both "since" flags but no held state, and the
    // read uses them up. Codes 0 and 256 are ignored: 256 cut to a byte would land on entry 0,
    // which the check below would show.
    this->keys->NoteKey(0xC8, true);
    this->keys->NoteKey(0xC8, false);
    this->keys->NoteKey(0, true);
    this->keys->NoteKey(256, true);
    ASSERT_TRUE(this->keys->Read(bytes));
    EXPECT_EQ(bytes[0xC8], host::kKeyPressedSince | host::kKeyReleasedSince);
    EXPECT_EQ(bytes[0], 0);
    ASSERT_TRUE(this->keys->Read(bytes));
    EXPECT_EQ(bytes[0xC8], 0);
}

// The key is let go while the focus is away. The failed poll returns a negative value and leaves
// the key down as last read; the first poll after the focus returns finds it up and reports the
// release then.
TEST_F(KeyboardDevice, WithoutTheFocusThePollFailsAndTheTableStays)
{
    this->keys->Press(0xC8);
    this->keyboard.Poll();
    this->keys->SetFocus(false);
    this->keys->Release(0xC8);
    EXPECT_LT(this->keyboard.Poll(), 0);
    EXPECT_TRUE(XDirectInputKeyboard::IsKeyDown(0xC8));
    this->keys->SetFocus(true);
    EXPECT_EQ(this->keyboard.Poll(), 0);
    EXPECT_TRUE(XDirectInputKeyboard::IsKeyClicked(0xC8));
}

// Presses and releases before two polls ("+K" down, "-K" up, K a letter
// of a, b, s = Shift, c = Ctrl); the second poll's releases come in the
// order let go, each with the modifiers held at its press ("A" with
// Shift, "a" without, "^a" with Ctrl).
TEST_F(KeyboardDevice, ReleasesComeInTheirOrderWithTheModifiersOfTheirPress)
{
    struct Case {
        const char* first;
        const char* second;
        const char* releases;
    };
    // With "+s +a" and then "-s -a", Shift is up by the time a is let go, yet the result is A,
    // since the modifier is fixed at the press. The reverse is "+a" and then "+s -a -s": Shift
    // arrives after the press, so the release stays a.
    const Case cases[] = {
        {"", "+a -a +b -b", "ab"},       {"", "+b -b +a -a", "ba"}, {"", "+a +b -b -a", "ba"},
        {"", "+a -a +a -a", "aa"},       {"+a", "+b -b -a", "ba"},  {"+s", "+a -a -s +b -b", "Ab"},
        {"+s +a", "-s -a", "A"},         {"+s +a", "-a -s", "A"},   {"+a", "+s -a -s", "a"},
        {"", "+a -a +s +b -b -s", "aB"}, {"", "+s +a -s -a", "A"},  {"", "+a +s -a -s", "a"},
        {"", "+c +a -c -a", "^a"},       {"+s", "-s +a -a", "a"},
    };
    auto code = [](char key) { return key == 'a' ? 0x1E : key == 'b' ? 0x30 : key == 'c' ? 0x1D : 0x2A; };
    auto play = [&](const char* changes) {
        for (const char* c = changes; *c != '\0'; ++c)
            if (*c == '+' || *c == '-')
                *c == '+' ? this->keys->Press(code(c[1])) : this->keys->Release(code(c[1]));
        this->keyboard.Poll();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        play(c.first);
        play(c.second);
        std::string got;
        for (const KeyStroke& release : XDirectInputKeyboard::Strokes()) {
            if (release.kind != StrokeKind::release || release.key_code == 0x2A || release.key_code == 0x1D)
                continue;
            if (release.ctrl)
                got += '^';
            got += static_cast<char>((release.key_code == 0x1E ? 'a' : 'b') - (release.shift ? 0x20 : 0));
        }
        EXPECT_EQ(got, c.releases);
        // Two more polls part the cases: one lets go of every key used, the next takes no changes,
        // so no held modifier or release reaches the following case.
        play("-a -b -s -c");
        play("");
    }
    // Cleared keys have no releases left to act on.
    play("+a -a");
    XDirectInputKeyboard::ClearKeys();
    EXPECT_TRUE(XDirectInputKeyboard::Strokes().empty());
}

// More notes than the keyboard keeps: a key let go past them still has
// its release, after the noted ones; the pointer's news stand among the
// keys where they came.
TEST_F(KeyboardDevice, EveryReleaseTheTableCountsIsInTheOrder)
{
    this->keys->Press(0x1E);
    // Two pointer notes in a row show up as a single p. They come before the release of 0x1E, so p
    // precedes a in the result.
    this->keys->NotePointer();
    this->keys->NotePointer();
    this->keys->Release(0x1E);
    // These kMaxNotes changes come on top of the earlier ones, so the notes are full before 0x2E
    // is touched. Its release is known only from the table and is added last, hence "pac".
    for (std::size_t i = 0; i < host::Keyboard::kMaxNotes; ++i)
        i % 2 == 0 ? this->keys->Press(0x30) : this->keys->Release(0x30);
    this->keys->Press(0x2E);
    this->keys->Release(0x2E);
    this->keyboard.Poll();
    std::string got;
    for (const KeyStroke& stroke : XDirectInputKeyboard::Strokes()) {
        if (stroke.kind == StrokeKind::pointer)
            got += 'p';
        else if (stroke.kind == StrokeKind::release && stroke.key_code != 0x30)
            got += stroke.key_code == 0x1E ? 'a' : 'c';
    }
    EXPECT_EQ(got, "pac");
    EXPECT_TRUE(XDirectInputKeyboard::IsKeyClicked(0x2E));
}

TEST_F(KeyboardDevice, LocksAreOnOnlyWhileTheirKeyIsUp)
{
    // The arguments are Num Lock and Caps Lock, in that order. Pressing 0x45, the Num Lock key,
    // turns the answer to false with no poll in between, so the answer does not wait for the
    // polled table.
    this->keys->SetToggled(true, false);
    EXPECT_TRUE(XDirectInputKeyboard::IsNumLockOn());
    EXPECT_FALSE(XDirectInputKeyboard::IsCapsLockOn());
    this->keys->Press(0x45);
    EXPECT_FALSE(XDirectInputKeyboard::IsNumLockOn());
}

TEST_F(KeyboardDevice, OnlyOneKeyboardAtATime)
{
    {
        // The inner scope matters: while the second object exists, its own Init and Release fail
        // and the first keyboard's Release fails too. Once the scope ends, the same Release on the
        // first succeeds.
        XDirectInputKeyboard second;
        EXPECT_FALSE(second.Init(nullptr, true));
        EXPECT_FALSE(second.Release());
        EXPECT_FALSE(this->keyboard.Release());
    }
    EXPECT_TRUE(this->keyboard.Release());
    // Without a device a poll succeeds and reads nothing.
    this->keys->Press(0x10);
    EXPECT_EQ(this->keyboard.Poll(), 0);
    EXPECT_FALSE(XDirectInputKeyboard::IsKeyDown(0x10));
}

// As with the keyboard, the host owns the scripted pointer and the test only borrows it. SetUp
// places it at 200, 200 and polls once, so that the first poll of a test measures motion from
// there.
class MouseDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<host::ScriptedPointer>();
        this->pointer = owned.get();
        host::SetPointer(std::move(owned));
        ASSERT_TRUE(this->mouse.Init(nullptr, true));
        this->pointer->SetPosition({200, 200});
        this->mouse.Poll();
    }
    void TearDown() override { host::SetPointer(nullptr); }

    host::ScriptedPointer* pointer = nullptr;
    XDirectInputMouse mouse;
};

TEST_F(MouseDevice, MotionIsDoubledWheelIsNot)
{
    // Three counts right and two up: the drawn cursor goes where the pointer went.
    this->pointer->SetPosition({206, 196});
    this->pointer->AddWheel(1);
    this->pointer->SetButtons(host::kButtonLeft | host::kButtonMiddle);
    EXPECT_EQ(this->mouse.Poll(), 0);
    // Deltas are the change in position since the last poll: 206 - 200 is 6 and 196 - 200 is -4,
    // negative being up. One wheel step reads as 120.
    EXPECT_EQ(this->mouse.GetDeltaX(), 6);
    EXPECT_EQ(this->mouse.GetDeltaY(), -4);
    EXPECT_EQ(this->mouse.GetDeltaZ(), 120);
    EXPECT_TRUE(this->mouse.IsButtonDown(0));
    EXPECT_FALSE(this->mouse.IsButtonDown(1));
    EXPECT_TRUE(this->mouse.IsButtonDown(2));
    EXPECT_FALSE(this->mouse.IsButtonDown(8));
    EXPECT_FALSE(this->mouse.IsButtonDown(-1));
}

TEST_F(MouseDevice, WarpBetweenPollsGivesNoMotion)
{
    // A warp also moves the point that motion is measured from; otherwise the jump from 200, 200
    // would read as -190 on both axes. The next move, to 12, 14, is measured from 10, 10.
    host::WarpPointer({10, 10});
    this->mouse.Poll();
    EXPECT_EQ(this->mouse.GetDeltaX(), 0);
    EXPECT_EQ(this->mouse.GetDeltaY(), 0);
    this->pointer->SetPosition({12, 14});
    this->mouse.Poll();
    EXPECT_EQ(this->mouse.GetDeltaX(), 2);
    EXPECT_EQ(this->mouse.GetDeltaY(), 4);
}

TEST_F(MouseDevice, FailedReadLeavesNoMotionAndKeepsButtons)
{
    this->pointer->SetButtons(host::kButtonRight);
    this->pointer->SetPosition({250, 250});
    // This good poll leaves deltas of 50 and the right button down. The failed one zeroes the
    // deltas, so old motion is not applied twice, but keeps the button until Release clears it.
    this->mouse.Poll();
    this->pointer->SetReadable(false);
    this->pointer->SetButtons(0);
    this->pointer->SetPosition({300, 300});
    EXPECT_LT(this->mouse.Poll(), 0);
    EXPECT_EQ(this->mouse.GetDeltaX(), 0);
    EXPECT_EQ(this->mouse.GetDeltaY(), 0);
    EXPECT_TRUE(this->mouse.IsButtonDown(1));
    EXPECT_TRUE(this->mouse.Release());
    EXPECT_FALSE(this->mouse.IsButtonDown(1));
}

TEST(KeyCodeMap, LookupsOfCharactersKeyCodesAndGlyphs)
{
    ASSERT_TRUE(IKeyboardDevice::InitCodeMap());
    struct Code {
        uint16_t key_code;
        int16_t character;
    };
    // 0x56 and 0x2B share the character 0x5C. The codes of 0x41 and 0x7C lie 0xFF above those of
    // 0x61 and 0x5C: 0x1E + 0xFF is 0x11D. Codes without a character give -1.
    const Code codes[] = {{0x1E, 0x61},  {0x11D, 0x41},  {0x56, 0x5C}, {0x2B, 0x5C}, {0x1047, 0x38}, {0x39, 0x20},
                          {0x155, 0x7C}, {0x10B2, 0x2C}, {0x01, -1},   {0x1C, -1},   {0, -1}};
    for (const Code& c : codes)
        EXPECT_EQ(IKeyboardDevice::CharFromKeyCode(c.key_code), c.character) << std::hex << c.key_code;

    struct Glyph {
        int16_t character;
        int16_t glyph;
    };
    // A glyph is the character less 32, for characters 32 to 126: 0x41 is 65 and gives 33. The
    // neighbours 31 and 127 and a negative character give -1.
    const Glyph glyphs[] = {{0x41, 33}, {0x20, 0}, {0x7E, 94}, {31, -1}, {-23, -1}, {127, -1}};
    for (const Glyph& g : glyphs)
        EXPECT_EQ(IKeyboardDevice::GlyphFromChar(g.character), g.glyph) << g.character;

    // Every row's glyph is its character's; the printable rows' codes are
    // their own.
    for (int row = 0; row < IKeyboardDevice::kCodeMapRows; ++row) {
        const auto& r = IKeyboardDevice::GetCodeRow(row);
        EXPECT_EQ(r.glyph, r.character - 32) << "row " << row;
        if (row < 95) {
            EXPECT_EQ(r.character, 32 + row);
            EXPECT_EQ(IKeyboardDevice::CharFromKeyCode(r.key_code), r.character) << "row " << row;
        }
    }
}

TEST(KeyboardStateTable, FirstStateWinsAndKeysWalkInOrder)
{
    XKeyboardState state(nullptr);
    EXPECT_EQ(state.NextKey(true), 0);
    state.SetKeyState(0x30, 1);
    state.SetKeyState(0x1E, 0);
    state.SetKeyState(0x1E, 1);
    // State 5 reads back as 2, as does 0x99, which was not set at all, but the walk below still
    // visits 0x20.
    state.SetKeyState(0x20, 5);
    EXPECT_EQ(state.GetKeyState(0x1E), 0);
    EXPECT_EQ(state.GetKeyState(0x30), 1);
    EXPECT_EQ(state.GetKeyState(0x20), 2);
    EXPECT_EQ(state.GetKeyState(0x99), 2);
    // True restarts the walk, false goes on. Keys come in rising order, not in the order they were
    // set, and 0 repeats once they are used up.
    EXPECT_EQ(state.NextKey(true), 0x1E);
    EXPECT_EQ(state.NextKey(false), 0x20);
    EXPECT_EQ(state.NextKey(false), 0x30);
    EXPECT_EQ(state.NextKey(false), 0);
    EXPECT_EQ(state.NextKey(false), 0);
}

} // namespace

namespace {

// The settings of both input devices: each setter returns what it stores
// and its reader gives it back; the devices keep their own values.
template <class Device>
void CheckSettingsRoundTrip(Device& device, const char* name)
{
    SCOPED_TRACE(name);
    const struct {
        const char* setting;
        bool (IInputDevice::*set)(bool);
        bool (IInputDevice::*get)();
    } flags[] = {{"exclusive", &IInputDevice::SetExclusive, &IInputDevice::IsExclusive},
                 {"foreground", &IInputDevice::SetForeground, &IInputDevice::IsForeground},
                 {"buffered", &IInputDevice::SetBuffered, &IInputDevice::IsBuffered}};
    IInputDevice& input = device;
    for (const auto& row : flags) {
        const bool kept = (input.*row.get)();
        // Going through false, true and false makes the flag change both ways, whatever it held
        // before.
        for (bool value : {false, true, false}) {
            EXPECT_EQ((input.*row.set)(value), value) << row.setting;
            EXPECT_EQ((input.*row.get)(), value) << row.setting;
        }
        (input.*row.set)(kept);
    }
    const int32_t size = input.GetBufferSize();
    EXPECT_EQ(size, 16) << "the initial buffer size";
    EXPECT_EQ(input.SetBufferSize(64), 64);
    EXPECT_EQ(input.GetBufferSize(), 64);
    input.SetBufferSize(size);
    // Init acquires and clears the spare flag; the flag reads back.
    EXPECT_TRUE(input.IsAcquired());
    EXPECT_FALSE(input.GetFlag());
    input.SetFlag(true);
    EXPECT_TRUE(input.GetFlag());
    input.SetAcquired(false);
    EXPECT_FALSE(input.IsAcquired());
    input.SetAcquired(true);
    input.SetFlag(false);
}

} // namespace

TEST_F(KeyboardDevice, SettingsRoundTripForBothDevices)
{
    CheckSettingsRoundTrip(this->keyboard, "keyboard");
    EXPECT_TRUE(this->keyboard.IsWindowsKeyEnabled());
    EXPECT_FALSE(this->keyboard.SetWindowsKeyEnabled(false));
    EXPECT_FALSE(this->keyboard.IsWindowsKeyEnabled());
    this->keyboard.SetWindowsKeyEnabled(true);
    // This fixture installs only a keyboard, so the mouse needs a pointer before its Init; the
    // scope destroys the mouse before that pointer is withdrawn.
    host::SetPointer(std::make_unique<host::ScriptedPointer>());
    {
        XDirectInputMouse mouse;
        ASSERT_TRUE(mouse.Init(nullptr, true));
        CheckSettingsRoundTrip(mouse, "mouse");
        // Each device keeps its own settings.
        mouse.SetExclusive(false);
        this->keyboard.SetExclusive(true);
        EXPECT_FALSE(mouse.IsExclusive());
        EXPECT_TRUE(this->keyboard.IsExclusive());
        // The settings are the class's: the next mouse starts as shipped.
        mouse.SetExclusive(true);
    }
    host::SetPointer(nullptr);
}

// The Windows key switched off leaves the two Windows keys out of the
// table of a device made non-exclusive and foreground (the cooperation
// it applies to), from its next Init on; other keys and cooperations
// keep them.
TEST_F(KeyboardDevice, TheWindowsKeyOffLeavesTheWindowsKeysOut)
{
    const int left_windows = 0xDB, right_windows = 0xDC, a = 0x1E;
    const struct {
        const char* name;
        bool exclusive;
        bool foreground;
        bool windows_key;
        bool seen;
    } rows[] = {
        {"non-exclusive foreground, key on", false, true, true, true},
        {"non-exclusive foreground, key off", false, true, false, false},
        {"non-exclusive background, key off", false, false, false, true},
        {"exclusive foreground, key off", true, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        this->keyboard.SetExclusive(row.exclusive);
        this->keyboard.SetForeground(row.foreground);
        this->keyboard.SetWindowsKeyEnabled(row.windows_key);
        // Init is called again without a Release, and this is what makes the row's settings count
        // for the device.
        ASSERT_TRUE(this->keyboard.Init(nullptr, true));
        this->keys->Press(left_windows);
        this->keys->Press(right_windows);
        this->keys->Press(a);
        this->keyboard.Poll();
        EXPECT_EQ(XDirectInputKeyboard::IsKeyDown(left_windows), row.seen);
        EXPECT_EQ(XDirectInputKeyboard::IsKeyDown(right_windows), row.seen);
        EXPECT_TRUE(XDirectInputKeyboard::IsKeyDown(a));
        this->keys->Release(left_windows);
        this->keys->Release(right_windows);
        this->keys->Release(a);
        this->keyboard.Poll();
        EXPECT_EQ(XDirectInputKeyboard::IsKeyClicked(left_windows), row.seen);
        this->keyboard.Poll();
    }
    // The setting counts when the device is made: changed afterwards it
    // waits for the next Init.
    this->keyboard.SetExclusive(false);
    // Foreground is still true from the last row, so the device made here is non-exclusive and
    // foreground with the key off, the one combination that leaves the Windows keys out.
    this->keyboard.SetWindowsKeyEnabled(false);
    ASSERT_TRUE(this->keyboard.Init(nullptr, true));
    this->keyboard.SetWindowsKeyEnabled(true);
    this->keys->Press(left_windows);
    this->keyboard.Poll();
    EXPECT_FALSE(XDirectInputKeyboard::IsKeyDown(left_windows));
    // The key is still held in the scripted keyboard, so the first poll after the new Init shows
    // it without a fresh press.
    ASSERT_TRUE(this->keyboard.Init(nullptr, true));
    this->keyboard.Poll();
    EXPECT_TRUE(XDirectInputKeyboard::IsKeyDown(left_windows));
    this->keys->Release(left_windows);
    // These settings outlive the device, so the test puts them back; the Windows key was already
    // switched on again above.
    this->keyboard.SetExclusive(true);
    this->keyboard.SetForeground(true);
}
