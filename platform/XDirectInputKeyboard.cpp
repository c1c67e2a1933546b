#include "platform/XDirectInputKeyboard.h"

#include "host/Keyboard.h"

#include <algorithm>
#include <array>

namespace {

constexpr long kReadFailed = -1;

struct KeyEntry {
    bool down = false;
    bool released = false;
    // Down only for the poll that saw a tap: its release is already out.
    bool tapped = false;
    // Its last press: the serial and the modifiers held then; the serial
    // of its last release.
    KeyStroke press;
    std::uint64_t released_at = 0;
};

struct KeyboardState {
    bool device = false;
    int32_t instances = 0;
    bool acquired = false;
    bool flag = false;
    bool exclusive = true;
    bool foreground = true;
    bool buffered = true;
    int32_t buffer_size = 16;
    bool windows_key = true;
    // Set by Init from the settings: the Windows keys are left out.
    bool no_windows_key = false;
    std::uint64_t polls = 0;
    std::array<KeyEntry, host::kScanCodeCount> keys{};
    // The poll's strokes in order, and the keys held at the poll before.
    std::vector<KeyStroke> strokes;
    std::uint64_t serial = 0;
    std::array<bool, host::kScanCodeCount> held_now{};
    std::array<bool, host::kScanCodeCount> held_before{};
    std::vector<KeySpan> keys_before;
    // How many entries are down and how many released, kept by every
    // change of the table.
    int held = 0;
    int released = 0;
};

KeyboardState& State()
{
    static KeyboardState state;
    return state;
}

// The left and right Windows keys.
constexpr std::size_t kWindowsKeys[] = {0xDB, 0xDC};

void LeaveOutWindowsKeys(host::KeyStates& bytes)
{
    if (State().no_windows_key)
        for (std::size_t k : kWindowsKeys)
            bytes[k] = 0;
}

enum : std::size_t { left_shift = 0x2A, right_shift = 0x36, left_control = 0x1D, right_control = 0x9D };

// A press with the modifiers held by `now` and the locks of this moment.
KeyStroke PressWith(const std::array<bool, host::kScanCodeCount>& now, int32_t code, std::uint64_t serial)
{
    KeyStroke press;
    press.kind = StrokeKind::press;
    press.key_code = code;
    press.serial = press.pressed = serial;
    press.shift = now[left_shift] || now[right_shift];
    press.ctrl = now[left_control] || now[right_control];
    press.caps_lock = host::CurrentKeyboard().IsCapsLockOn();
    press.num_lock = host::CurrentKeyboard().IsNumLockOn();
    return press;
}

// A key's release, with the modifiers of its last press.
KeyStroke ReleaseOf(const KeyEntry& key, int32_t code, std::uint64_t serial)
{
    KeyStroke release = key.press;
    release.kind = StrokeKind::release;
    release.key_code = code;
    release.serial = serial;
    return release;
}

// The notes in order, each key's press remembered for its release.
void TakeNotes(KeyboardState& state, const std::vector<host::KeyNote>& notes)
{
    state.strokes.clear();
    std::array<bool, host::kScanCodeCount> now = state.held_before;
    for (const host::KeyNote& note : notes) {
        if (note.pointer) {
            KeyStroke pointer;
            pointer.kind = StrokeKind::pointer;
            pointer.serial = ++state.serial;
            state.strokes.push_back(pointer);
            continue;
        }
        const auto k = static_cast<std::size_t>(note.scan_code);
        KeyEntry& key = state.keys[k];
        if (note.down) {
            key.press = PressWith(now, note.scan_code, ++state.serial);
            now[k] = true;
            state.strokes.push_back(key.press);
        } else {
            now[k] = false;
            state.strokes.push_back(ReleaseOf(key, note.scan_code, ++state.serial));
            key.released_at = state.serial;
        }
    }
}

// The strokes agree with the table: a release of a key the table does not
// count released goes; a released key without one gets it at the end.
void MatchTable(KeyboardState& state, const std::array<bool, host::kScanCodeCount>& pressed_noted)
{
    std::erase_if(state.strokes, [&state](const KeyStroke& x_stroke) {
        return x_stroke.kind == StrokeKind::release &&
               !state.keys[static_cast<std::size_t>(x_stroke.key_code)].released;
    });
    std::array<bool, host::kScanCodeCount> has_release{};
    for (const KeyStroke& stroke : state.strokes)
        if (stroke.kind == StrokeKind::release)
            has_release[static_cast<std::size_t>(stroke.key_code)] = true;
    for (std::size_t k = 0; k < state.keys.size(); ++k) {
        KeyEntry& key = state.keys[k];
        // Pressed in the poll without a note: pressed at the poll.
        if (key.down && !pressed_noted[k] && (!state.held_before[k] || key.released))
            key.press = PressWith(state.held_now, static_cast<int32_t>(k), ++state.serial);
        if (key.released && !has_release[k]) {
            state.strokes.push_back(ReleaseOf(key, static_cast<int32_t>(k), ++state.serial));
            key.released_at = state.serial;
        }
    }
}

} // namespace

XDirectInputKeyboard::XDirectInputKeyboard()
{
    ++State().instances;
}

XDirectInputKeyboard::~XDirectInputKeyboard()
{
    --State().instances;
    this->Release();
}

bool XDirectInputKeyboard::Init(host::WindowHandle, bool acquire)
{
    KeyboardState& state = State();
    if (state.instances != 1)
        return false;
    this->Release();
    ClearKeys();
    // The host keyboard needs no set-up of its own: the device exists once
    // the keyboard is initialised.
    state.device = true;
    state.no_windows_key = !state.exclusive && state.foreground && !state.windows_key;
    if (acquire) {
        this->SetAcquired(true);
        this->SetFlag(false);
    }
    return true;
}

void XDirectInputKeyboard::SetAcquired(bool acquired)
{
    State().acquired = acquired;
}

void XDirectInputKeyboard::SetFlag(bool flag)
{
    State().flag = flag;
}

bool XDirectInputKeyboard::Release()
{
    KeyboardState& state = State();
    if (state.instances > 1)
        return false;
    if (state.device) {
        state.acquired = false;
        state.device = false;
    }
    ClearKeys();
    return true;
}

bool XDirectInputKeyboard::SetExclusive(bool v)
{
    return State().exclusive = v;
}
bool XDirectInputKeyboard::SetForeground(bool v)
{
    return State().foreground = v;
}
bool XDirectInputKeyboard::SetBuffered(bool v)
{
    return State().buffered = v;
}

bool XDirectInputKeyboard::IsAcquired()
{
    return State().acquired;
}
bool XDirectInputKeyboard::GetFlag()
{
    return State().flag;
}
bool XDirectInputKeyboard::IsExclusive()
{
    return State().exclusive;
}
bool XDirectInputKeyboard::IsForeground()
{
    return State().foreground;
}
bool XDirectInputKeyboard::IsBuffered()
{
    return State().buffered;
}
int32_t XDirectInputKeyboard::SetBufferSize(int32_t v)
{
    return State().buffer_size = v;
}
int32_t XDirectInputKeyboard::GetBufferSize()
{
    return State().buffer_size;
}
bool XDirectInputKeyboard::SetWindowsKeyEnabled(bool v)
{
    return State().windows_key = v;
}
bool XDirectInputKeyboard::IsWindowsKeyEnabled()
{
    return State().windows_key;
}

long XDirectInputKeyboard::Poll()
{
    // The buffered mode is never selected; every poll reads the whole table.
    KeyboardState& state = State();
    ++state.polls;
    if (!state.device)
        return 0;
    host::KeyStates bytes{};
    if (!state.acquired || !host::CurrentKeyboard().Read(bytes)) {
        // Lost: acquire again; the table keeps this frame's values.
        state.acquired = true;
        return kReadFailed;
    }
    LeaveOutWindowsKeys(bytes);
    // Most frames no key is down, was down or is held: nothing changes.
    static const host::KeyStates none{};
    state.held_before = state.held_now;
    state.keys_before.clear();
    for (std::size_t k = 0; k < state.keys.size(); ++k) {
        const KeyEntry& key = state.keys[k];
        if (key.press.serial != 0)
            state.keys_before.push_back(
                {static_cast<int32_t>(k), key.press.serial, state.held_before[k] ? 0 : key.released_at});
    }
    if (state.held == 0 && state.released == 0 && bytes == none) {
        state.strokes.clear();
        state.held_now.fill(false);
        return 0;
    }
    const std::vector<host::KeyNote>& notes = host::CurrentKeyboard().LastNotes();
    TakeNotes(state, notes);
    std::array<bool, host::kScanCodeCount> pressed_noted{};
    for (const host::KeyNote& note : notes)
        if (!note.pointer && note.down)
            pressed_noted[static_cast<std::size_t>(note.scan_code)] = true;
    state.held = 0;
    state.released = 0;
    for (std::size_t k = 0; k < state.keys.size(); ++k) {
        KeyEntry& key = state.keys[k];
        const std::uint8_t byte = bytes[k];
        if (byte & host::kKeyHeld) {
            // A release between the two reads shows even when the key is
            // down again; a key held on from the last poll has none.
            key.released = (byte & host::kKeyReleasedSince) != 0;
            key.down = true;
            key.tapped = false;
        } else if (byte & host::kKeyPressedSince) {
            // Pressed and let go between two reads: a press and a release
            // in this one poll.
            key.down = true;
            key.released = true;
            key.tapped = true;
        } else {
            key.released = key.down && !key.tapped;
            key.down = false;
            key.tapped = false;
        }
        state.held += key.down;
        state.released += key.released;
        state.held_now[k] = (byte & host::kKeyHeld) != 0;
    }
    MatchTable(state, pressed_noted);
    return 0;
}

std::uint64_t XDirectInputKeyboard::PollCount()
{
    return State().polls;
}

bool XDirectInputKeyboard::IsKeyDown(int32_t scan_code)
{
    if (scan_code < 0 || scan_code >= host::kScanCodeCount)
        return false;
    return State().keys[static_cast<std::size_t>(scan_code)].down;
}

bool XDirectInputKeyboard::IsKeyClicked(int32_t scan_code)
{
    if (scan_code < 0 || scan_code >= host::kScanCodeCount)
        return false;
    return State().keys[static_cast<std::size_t>(scan_code)].released;
}

bool XDirectInputKeyboard::IsAnyKeyDown()
{
    return State().held > 0;
}

bool XDirectInputKeyboard::IsAnyKeyClicked()
{
    return State().released > 0;
}

void XDirectInputKeyboard::ClearKeys()
{
    KeyboardState& state = State();
    state.keys.fill(KeyEntry{});
    state.held = 0;
    state.released = 0;
    state.strokes.clear();
    state.held_now.fill(false);
    state.held_before.fill(false);
    state.keys_before.clear();
}

const std::vector<KeyStroke>& XDirectInputKeyboard::Strokes()
{
    return State().strokes;
}

const std::vector<KeySpan>& XDirectInputKeyboard::KeysBefore()
{
    return State().keys_before;
}

bool XDirectInputKeyboard::IsNumLockOn()
{
    return host::CurrentKeyboard().IsNumLockOn();
}

bool XDirectInputKeyboard::IsCapsLockOn()
{
    return host::CurrentKeyboard().IsCapsLockOn();
}
