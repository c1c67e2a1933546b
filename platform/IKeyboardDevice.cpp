/*
 * Translates key codes to characters and display names through one table shared by the whole
 * process. InitCodeMap fills it with 95 printable characters followed by 21 extra keys. Until that
 * has run its rows are zero, so CharFromKeyCode finds nothing and KeyName can name only the
 * arrows.
 */
#include "platform/IKeyboardDevice.h"

#include <array>

namespace {

// Key codes of the characters 0x20..0x7E, in character order.
constexpr uint16_t kPrintableKeyCodes[95] = {
    0x39,  0x101, 0x127, 0x103, 0x104, 0x105, 0x107, 0x28,  0x109, 0x10A, 0x108, 0x10C, 0x33,  0x0C,  0x34,  0x35,
    0x0B,  0x02,  0x03,  0x04,  0x05,  0x06,  0x07,  0x08,  0x09,  0x0A,  0x126, 0x27,  0x132, 0x0D,  0x133, 0x134,
    0x102, 0x11D, 0x12F, 0x12D, 0x11F, 0x111, 0x120, 0x121, 0x122, 0x116, 0x123, 0x124, 0x125, 0x131, 0x130, 0x117,
    0x118, 0x10F, 0x112, 0x11E, 0x113, 0x115, 0x12E, 0x110, 0x12C, 0x114, 0x12B, 0x1A,  0x2B,  0x1B,  0x106, 0x10B,
    0x29,  0x1E,  0x30,  0x2E,  0x20,  0x12,  0x21,  0x22,  0x23,  0x17,  0x24,  0x25,  0x26,  0x32,  0x31,  0x18,
    0x19,  0x10,  0x13,  0x1F,  0x14,  0x16,  0x2F,  0x11,  0x2D,  0x15,  0x2C,  0x119, 0x12A, 0x11A, 0x128,
};

// Further keys for characters the rows above already hold: the 102-key
// extra key, the keypad, and the Brazilian keys.
constexpr IKeyboardDevice::CodeRow kExtraRows[21] = {
    {0x5C, 0x56, 60},   {0x7C, 0x155, 92},  {0x2F, 0xB5, 15},   {0x2A, 0x37, 10},   {0x2D, 0x4A, 13},
    {0x2B, 0x4E, 11},   {0x30, 0x1051, 16}, {0x31, 0x104E, 17}, {0x32, 0x104F, 18}, {0x33, 0x1050, 19},
    {0x34, 0x104A, 20}, {0x35, 0x104B, 21}, {0x36, 0x104C, 22}, {0x37, 0x1046, 23}, {0x38, 0x1047, 24},
    {0x39, 0x1048, 25}, {0x2E, 0x1052, 14}, {0x3F, 0x73, 31},   {0x2E, 0x107D, 14}, {0x3D, 0x108C, 29},
    {0x2C, 0x10B2, 12},
};

// A function-local static is built on the first call, so the table is ready whenever it is first
// asked for.
std::array<IKeyboardDevice::CodeRow, IKeyboardDevice::kCodeMapRows>& CodeMap()
{
    static std::array<IKeyboardDevice::CodeRow, IKeyboardDevice::kCodeMapRows> code_map{};
    return code_map;
}

} // namespace

bool IKeyboardDevice::InitCodeMap()
{
    auto& code_map = CodeMap();
    // The row number doubles as the glyph index: row 33 holds 'A' (0x41) with key code 0x11D.
    for (int row = 0; row < 95; ++row)
        code_map[static_cast<std::size_t>(row)] = {static_cast<uint16_t>(0x20 + row), kPrintableKeyCodes[row],
                                                   static_cast<uint16_t>(row)};
    // These land in rows 95 to 115, so kCodeMapRows must be at least 116.
    for (int i = 0; i < 21; ++i)
        code_map[static_cast<std::size_t>(95 + i)] = kExtraRows[i];
    return true;
}

int16_t IKeyboardDevice::GlyphFromChar(int16_t character)
{
    // Above 126 there is no glyph of its own, so no row lends one.
    if (character < 32 || character > 126)
        return -1;
    return static_cast<int16_t>(character - 32);
}

int16_t IKeyboardDevice::CharFromKeyCode(uint16_t key_code)
{
    // The first match wins, and several codes may give one character: 0x35 and 0xB5 both yield
    // '/'. The zero test skips unfilled rows, which key code 0 would otherwise match.
    for (const CodeRow& row : CodeMap())
        if (row.key_code == key_code && row.character != 0)
            return static_cast<int16_t>(row.character);
    return -1;
}

std::string IKeyboardDevice::KeyName(int32_t code)
{
    switch (code) {
    case 0: return "";
    case 203: return "ARROW LEFT";
    case 205: return "ARROW RIGHT";
    case 200: return "ARROW UP";
    case 208: return "ARROW DOWN";
    default: break;
    }
    // The arrows were compared with the whole code, but here only the low 16 bits count: 0x1001E
    // is looked up as 0x1E and gives "a".
    int16_t c = CharFromKeyCode(static_cast<uint16_t>(code & 0xFFFF));
    if (c < 0)
        return "";
    return c == ' ' ? "SPACE" : std::string(1, static_cast<char>(c));
}

const IKeyboardDevice::CodeRow& IKeyboardDevice::GetCodeRow(int row)
{
    // Static, so the reference returned for a row out of range stays valid.
    static const CodeRow none{0, 0, 0};
    if (row < 0 || row >= kCodeMapRows)
        return none;
    return CodeMap()[static_cast<std::size_t>(row)];
}
