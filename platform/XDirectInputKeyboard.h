// The keyboard device: the state of all 256 keys by scan code, read from
// the host keyboard once per frame (host/Keyboard.h; only while the window
// has the focus). Per key it keeps whether it is held and whether it was
// released since the poll before; a key pressed and let go between two
// polls is down and released in the one poll. All state is class-wide: the router,
// the edit control and the keys screen read it through the static calls.
// Exactly one keyboard object may be initialised at a time.
#pragma once

#include "platform/IKeyboardDevice.h"
#include "platform/XKeyboardState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class XDirectInputKeyboard : public IKeyboardDevice {
public:
    XDirectInputKeyboard();
    ~XDirectInputKeyboard() override;
    XDirectInputKeyboard(const XDirectInputKeyboard&) = delete;
    XDirectInputKeyboard& operator=(const XDirectInputKeyboard&) = delete;

    // False unless this is the only keyboard object.
    bool Init(host::WindowHandle window, bool acquire) override;
    void SetAcquired(bool acquired) override;
    bool IsAcquired() override;
    void SetFlag(bool flag) override;
    bool GetFlag() override;
    void SetOption(int32_t) override {}
    int32_t GetOption() override { return 0; }
    // False while another keyboard object exists.
    bool Release() override;

    bool SetExclusive(bool exclusive) override;
    bool SetForeground(bool foreground) override;
    bool SetBuffered(bool buffered) override;
    // Stored and answered: the buffered mode, and with it the buffer, is
    // never used; every poll reads the whole table.
    bool IsExclusive() override;
    bool IsForeground() override;
    bool IsBuffered() override;
    int32_t SetBufferSize(int32_t size) override;
    int32_t GetBufferSize() override;
    bool SetWindowsKeyEnabled(bool enabled) override;
    bool IsWindowsKeyEnabled() override;

    // Reads the keys: 0 on success (also without a device), negative when
    // the keys could not be read; the table then keeps its values.
    virtual long Poll();
    // Grows by one with every poll, so a reader can tell a table it has
    // already acted on from a new one.
    static std::uint64_t PollCount();

    // False outside 0..255.
    static bool IsKeyDown(int32_t scan_code);
    // Released since the poll before (true for one poll per release).
    static bool IsKeyClicked(int32_t scan_code);
    // Whether any key is down, or was released, in the table.
    static bool IsAnyKeyDown();
    static bool IsAnyKeyClicked();
    static void ClearKeys();
    // Toggled on and the lock key not held at this moment.
    static bool IsNumLockOn();
    static bool IsCapsLockOn();

    // The poll's presses, releases and pointer news in the order they came,
    // each key with the modifiers and locks held at its press. Every key
    // the table counts released has a release here; a release the
    // keyboard did not report on its own comes last, lowest scan code
    // first. Emptied by ClearKeys.
    static const std::vector<KeyStroke>& Strokes();
    // Every key pressed so far, as it stood before the poll's first stroke.
    static const std::vector<KeySpan>& KeysBefore();
};
