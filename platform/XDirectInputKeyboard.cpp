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
    // The poll's presses and releases in order, its releases among them,
    // and the keys held at the poll.
    std::vector<host::KeyNote> events;
    std::vector<XDirectInputKeyboard::KeyRelease> releases;
    std::array<bool, host::kScanCodeCount> held_now{};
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

void OrderReleases(KeyboardState& state)
{
    state.releases.clear();
    std::array<bool, host::kScanCodeCount> reported{};
    for (std::size_t i = 0; i < state.events.size(); ++i) {
        const host::KeyNote& note = state.events[i];
        const auto k = static_cast<std::size_t>(note.scan_code);
        if (!note.down && state.keys[k].released) {
            state.releases.push_back({note.scan_code, i});
            reported[k] = true;
        }
    }
    if (static_cast<int>(state.releases.size()) == state.released)
        return;
    for (std::size_t k = 0; k < state.keys.size(); ++k)
        if (state.keys[k].released && !reported[k])
            state.releases.push_back({static_cast<int32_t>(k), state.events.size()});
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
    if (state.held == 0 && state.released == 0 && bytes == none) {
        state.events.clear();
        state.releases.clear();
        state.held_now.fill(false);
        return 0;
    }
    state.events = host::CurrentKeyboard().LastNotes();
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
    OrderReleases(state);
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
    state.events.clear();
    state.releases.clear();
}

const std::vector<XDirectInputKeyboard::KeyRelease>& XDirectInputKeyboard::ReleasesInOrder()
{
    return State().releases;
}

bool XDirectInputKeyboard::WasKeyDownAt(int32_t scan_code, std::size_t event)
{
    if (scan_code < 0 || scan_code >= host::kScanCodeCount)
        return false;
    const KeyboardState& state = State();
    const std::vector<host::KeyNote>& events = state.events;
    const std::size_t end = std::min(event, events.size());
    // The key's last note before the event tells; without one, its first
    // note after it tells the other way; without any, the poll tells.
    for (std::size_t i = end; i-- > 0;)
        if (events[i].scan_code == scan_code)
            return events[i].down;
    for (std::size_t i = end; i < events.size(); ++i)
        if (events[i].scan_code == scan_code)
            return !events[i].down;
    return state.held_now[static_cast<std::size_t>(scan_code)];
}

bool XDirectInputKeyboard::IsNumLockOn()
{
    return host::CurrentKeyboard().IsNumLockOn();
}

bool XDirectInputKeyboard::IsCapsLockOn()
{
    return host::CurrentKeyboard().IsCapsLockOn();
}
