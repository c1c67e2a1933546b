// The keyboard as a table of 256 key states by scan code (see
// Scancodes.h), read once per frame, with the two lock states. The SDL
// keyboard reads only while the main window has the keyboard focus; the
// scripted keyboard is for tests and headless runs.
#pragma once

#include "host/Scancodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace host {

using KeyStates = std::array<std::uint8_t, kScanCodeCount>;

// A press or a release, as the system reported it, or (pointer set, no
// key) the pointer's news: a motion or a button.
struct KeyNote {
    int scan_code = 0;
    bool down = false;
    bool pointer = false;
};

// Bit 7 of a key's state byte: the key is held.
inline constexpr std::uint8_t kKeyHeld = 0x80;
// The key went down, or came up, since the last read: a tap between two
// reads leaves these where the held bit shows nothing.
inline constexpr std::uint8_t kKeyPressedSince = 0x01;
inline constexpr std::uint8_t kKeyReleasedSince = 0x02;

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Fills `keys` (bit 7 set while held, with the bits of the presses and
    // releases noted since the last read); false, with `keys` untouched,
    // when the state cannot be read now (the window lacks the focus). The
    // notes then wait for the next read.
    bool Read(KeyStates& keys);
    // The presses and releases the last successful read took, in the order
    // they happened (at most kMaxNotes; the bits keep the rest).
    const std::vector<KeyNote>& LastNotes() const { return this->taken; }
    static constexpr std::size_t kMaxNotes = 512;
    // A key's press or release as it happened (the system's key message).
    void NoteKey(int scan_code, bool down);
    // The pointer moved or a button went down or up, between the keys noted
    // before and after it (one note for a row of them).
    void NotePointer();

    // Toggled on and its own key not held at this moment.
    bool IsNumLockOn();
    bool IsCapsLockOn();

protected:
    enum class Lock { Num, Caps };
    // The held bits alone.
    virtual bool ReadHeld(KeyStates& keys) = 0;
    virtual bool IsToggled(Lock lock) = 0;
    virtual bool IsHeld(int scan_code) = 0;

private:
    KeyStates noted{};
    bool any_noted = false;
    std::vector<KeyNote> order;
    std::vector<KeyNote> taken;
};

class SdlKeyboard final : public Keyboard {
protected:
    bool ReadHeld(KeyStates& keys) override;
    bool IsToggled(Lock lock) override;
    bool IsHeld(int scan_code) override;
};

// Its presses and releases are noted as the system's key messages are.
class ScriptedKeyboard final : public Keyboard {
public:
    void Press(int scan_code) { this->Set(scan_code, true); }
    void Release(int scan_code) { this->Set(scan_code, false); }
    void SetToggled(bool num_lock, bool caps_lock);
    // Without the focus every read fails.
    void SetFocus(bool has_focus) { this->focus = has_focus; }

protected:
    bool ReadHeld(KeyStates& keys) override;
    bool IsToggled(Lock lock) override;
    bool IsHeld(int scan_code) override;

private:
    void Set(int scan_code, bool held);

    KeyStates keys{};
    bool num_lock = false;
    bool caps_lock = false;
    bool focus = true;
};

// The keyboard the framework reads: SDL's unless one was set.
Keyboard& CurrentKeyboard();
// Replaces it (null goes back to SDL's); owned by the host.
void SetKeyboard(std::unique_ptr<Keyboard> keyboard);

} // namespace host
