// Hooks the standard controls into the control base: the shared hint, the
// list views' items picture, list-item copying, and creation by form-file
// keyword. Call once at start-up (before the desktop exists); calling it
// again changes nothing.
#pragma once

#include <string>

class XControl;

namespace controls {

void InstallStandardControls();

// Creates a control of one of this folder's "xct_" keywords (every one a
// form file can name) from the form loader's one keyword table
// (FormFactory); null for any other keyword, "xct_wintrack" included:
// sizing frames come only from the form loader's design mode.
XControl* CreateStandardControl(const std::string& x_keyword, XControl* x_owner, int x_z_order, int x_left,
                                int x_top, int x_width, int x_height, bool x_changed);

} // namespace controls
