// Small helpers the standard controls share: resolved default paths, the
// default font set-up, the text forms of enumerations and booleans used by
// the property exchanges, and key tests on the router's key records.
#pragma once

#include <string>

class XControl;
class XFont;
class XKeyboardState;

namespace controls {

// ResolvePath of an alias path ("$CurrentDir\$Fonts"), followed by the
// file part ("\verdana_14.eng"); the result also goes to the path log.
std::string ResolvedResource(const std::string& x_alias_path, const std::string& x_file);
// The resolved "$CurrentDir".
std::string CurrentDir();
// x_path without a leading x_base when it really begins with it; any other
// path unchanged (an absolute path elsewhere is kept whole).
std::string RelativeTo(const std::string& x_base, const std::string& x_path);

// A form file's picture path inside the data tree: x_base followed by
// x_relative; empty when it climbs out with a ".." segment.
// False when a "\\"- or "/"-separated segment of the path is "..": a
// picture name from a form file that would climb out of the data tree.
bool StaysInTree(const std::string& x_path);
std::string TreePath(const std::string& x_base, const std::string& x_relative);

// Every control's normal font: verdana_14.eng, size 14, black.bmp texture,
// back colour 0, the given colour and text.
void SetDefaultFont(XFont* x_font, int x_color, const std::string& x_text);

// Only the exact text "true" is true.
bool IsTrue(const std::string& x_text);
const char* BoolText(bool x_value);

// The nine al_ names.
extern const char* const align_list;
// The al_ name of a mode, empty for a value outside 0 to 8.
std::string AlignName(int x_mode);
// The mode of an al_ name; x_keep for any other text.
int AlignFromName(const std::string& x_name, int x_keep);

extern const char* const bevel_list;
std::string BevelName(int x_kind);
int BevelFromName(const std::string& x_name, int x_keep);

// Key states of the router's records: held (0) in the keys-held record,
// released (1) in the keys-released one.
bool KeyHeld(XKeyboardState* x_state, int x_code);
bool KeyReleased(XKeyboardState* x_state, int x_code);
// The record the router attached to event 10 or 11 of the control, or null.
XKeyboardState* KeyRecord(XControl* x_control, int x_event);
// Whether Num Lock is on (the keypad arrows count only then).
bool NumLockOn();

// Scan codes the controls read.
enum KeyCode {
    key_enter = 0x1C, key_keypad_enter = 0x9C, key_up = 0xC8, key_down = 0xD0,
    key_left = 0xCB, key_right = 0xCD, key_keypad_8 = 0x48, key_keypad_2 = 0x50,
    key_keypad_4 = 0x4B, key_keypad_6 = 0x4D
};

} // namespace controls
