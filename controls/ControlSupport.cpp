/*
 * Wraps path, name and key-state lookups in small functions that keep no state of their own. The
 * path helpers build on each other: TreeFile cuts a name down to its relative part and TreePath
 * checks that part and joins it to the base. The key helpers take the record that KeyRecord finds,
 * and accept a null one.
 */
#include "controls/ControlSupport.h"

#include "controls/base/PropertyText.h"
#include "controls/base/XControl.h"
#include "core/PathNames.h"
#include "core/XPathResolver.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XKeyboardState.h"

namespace controls {

namespace {
// Used in both directions, by AlignName and AlignFromName, so a number or name changed here
// changes what is written and what is read alike.
const property_text::EnumName align_names[] = {
    {0, "al_left_top"},     {1, "al_left_bottom"},   {2, "al_right_top"},
    {3, "al_right_bottom"}, {4, "al_left_center"},   {5, "al_right_center"},
    {6, "al_top_center"},   {7, "al_bottom_center"}, {8, "al_center"},
};
} // namespace

// In alphabetical order, not in mode order: al_bottom_center stands first but is mode 7. A name's
// place in this list must not be taken for its mode.
const char* const align_list = "al_bottom_center;al_center;al_left_bottom;al_left_center;al_left_top;al_right_bottom;"
                               "al_right_center;al_right_top;al_top_center";

std::string CurrentDir()
{
    return ResolveAliases("$CurrentDir");
}

std::string RelativeTo(const std::string& x_base, const std::string& x_path)
{
    return MakeRelativePath(x_base, x_path);
}

std::string TreePath(const std::string& x_base, const std::string& x_relative)
{
    // Checked before joining, so callers get an empty string and not a path outside the base.
    if (ClimbsOut(x_relative))
        return std::string();
    return BelowFolder(x_base, x_relative);
}

std::string TreeFile(const std::string& x_base, const std::string& x_name)
{
    // "a.bmp" and the full path of that file under the base both lead to the same file.
    return x_name.empty() ? x_name : TreePath(x_base, RelativeTo(x_base, x_name));
}

std::string AlignName(int x_mode)
{
    return property_text::NameOf(align_names, x_mode);
}

int AlignFromName(const std::string& x_name, int x_keep)
{
    return property_text::ValueOf(align_names, x_name, x_keep);
}

bool KeyHeld(XKeyboardState* x_state, int x_code)
{
    // A null record makes this false, and KeyReleased too, so "not held" does not mean "released".
    return x_state && x_state->GetKeyState(x_code) == 0;
}

bool KeyReleased(XKeyboardState* x_state, int x_code)
{
    return x_state && x_state->GetKeyState(x_code) == 1;
}

XKeyboardState* KeyRecord(XControl* x_control, int x_event)
{
    // The cast is unchecked, so x_event must be one whose handler slot holds a key record, 10 or
    // 11.
    return x_control ? static_cast<XKeyboardState*>(x_control->GetEventHandler(x_event)) : nullptr;
}

bool NumLockOn()
{
    return XDirectInputKeyboard::IsNumLockOn();
}

} // namespace controls
