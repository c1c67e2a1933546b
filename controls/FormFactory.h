// The form loader's factory: one row per "xct_" keyword that builds a
// control, each building it with (owner, z-order, left, top, width,
// height, changed). "xct_form", "xct_control", "xct_wintrack" and
// "xct_usercontrol" build nothing, so neither loading nor cloning makes
// a sizing frame by keyword. A new control class adds one row.
#pragma once

#include <string>

class XControl;

namespace form_factory {

using Creator = XControl* (*)(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                              bool x_changed);

struct Row {
    const char* keyword;
    Creator create;
};

// Null for a keyword without a row.
XControl* Create(const std::string& x_keyword, XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width,
                 int x_height, bool x_changed);
bool Knows(const std::string& x_keyword);

} // namespace form_factory
