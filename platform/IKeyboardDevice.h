// The keyboard interface, and the class-wide key code map that links
// typed characters, key codes and font glyphs. Key codes: a scan code for
// a key that types the character unshifted, 0x100 + (scan code - 1) with
// Shift, 0x1000 + (scan code - 1) for keypad keys.
#pragma once

#include "platform/IDevice.h"

#include <cstdint>
#include <string>

class IKeyboardDevice : public IInputDevice {
public:
    // Off: a device made non-exclusive and foreground leaves the two
    // Windows (GUI) keys out of its table.
    virtual bool SetWindowsKeyEnabled(bool enabled) = 0;
    virtual bool IsWindowsKeyEnabled() = 0;

    struct CodeRow {
        uint16_t character;
        uint16_t key_code;
        uint16_t glyph;
    };
    static constexpr int kCodeMapRows = 116;

    // Writes all rows of the map; always true.
    static bool InitCodeMap();
    // The glyph row of a character 32..126 (character - 32); -1 below 32
    // (signed characters above 127 arrive negative) and above 126.
    static int16_t GlyphFromChar(int16_t character);
    // The character of the first row with that key code; -1 when none.
    static int16_t CharFromKeyCode(uint16_t key_code);
    // The name a key is shown by ("ARROW LEFT", "SPACE", "A"); "" for 0 and
    // for a code without a name.
    static std::string KeyName(int32_t code);
    static const CodeRow& GetCodeRow(int row);
};
