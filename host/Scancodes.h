// Keys by their PC set-1 scan code (the numbering the framework's key
// table, key options and code map use: Escape 0x01, A 0x1E, extended keys
// 0x80 + their second byte, as Up 0xC8), mapped from SDL's scancodes.
#pragma once

namespace host {

// Number of entries of a key state table: one per scan code 0..255.
inline constexpr int kScanCodeCount = 256;

// The scan code of an SDL scancode; 0 for a key that has none.
int ScanCodeFromSdl(int sdl_scancode);

// SDL's scancode for a key named as SDL names keys ("Left", "Keypad
// Enter", "A"); 0 when SDL knows no such key. For tests and tools.
int SdlScancodeFromName(const char* name);

} // namespace host
