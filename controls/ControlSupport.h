// Small helpers the standard controls share: paths inside the data tree,
// the text alignment names their property exchanges use, and key tests on
// the router's key records. Booleans and bevel names are in
// controls/base/PropertyText.h, the default font in DefaultFont.h.
#pragma once

#include <string>

class XControl;
class XKeyboardState;

namespace controls {

// The resolved "$CurrentDir".
std::string CurrentDir();
// x_path without a leading x_base when it really begins with it; any other
// path unchanged (an absolute path elsewhere is kept whole).
std::string RelativeTo(const std::string& x_base, const std::string& x_path);

// A form file's picture path inside the data tree: x_base followed by
// x_relative; empty when it climbs out with a ".." segment.
std::string TreePath(const std::string& x_base, const std::string& x_relative);

// The one tree rule for a picture or texture name a file gives: a name
// under x_base keeps its place there, any other (relative, or absolute
// elsewhere) is taken as under x_base. Empty for an empty name and for
// one that climbs out with a ".." segment.
std::string TreeFile(const std::string& x_base, const std::string& x_name);

// The nine al_ names.
extern const char* const align_list;
// The al_ name of a mode, empty for a value outside 0 to 8.
std::string AlignName(int x_mode);
// The mode of an al_ name; x_keep for any other text.
int AlignFromName(const std::string& x_name, int x_keep);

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
    key_enter = 0x1C,
    key_keypad_enter = 0x9C,
    key_up = 0xC8,
    key_down = 0xD0,
    key_left = 0xCB,
    key_right = 0xCD,
    key_keypad_8 = 0x48,
    key_keypad_2 = 0x50,
    key_keypad_4 = 0x4B,
    key_keypad_6 = 0x4D
};

} // namespace controls
