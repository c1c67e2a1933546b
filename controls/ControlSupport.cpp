#include "controls/ControlSupport.h"

#include "controls/base/XControl.h"
#include "core/PathLog.h"
#include "core/PathNames.h"
#include "core/XPathResolver.h"
#include "platform/XFont.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XKeyboardState.h"

namespace controls {

namespace {
constexpr const char* align_names[9] = {"al_left_top", "al_left_bottom", "al_right_top",
                                        "al_right_bottom", "al_left_center", "al_right_center",
                                        "al_top_center", "al_bottom_center", "al_center"};
constexpr const char* bevel_names[4] = {"xbcNone", "xbcLowered", "xbcRaised", "xbcSpace"};
} // namespace

const char* const align_list =
    "al_bottom_center;al_center;al_left_bottom;al_left_center;al_left_top;al_right_bottom;"
    "al_right_center;al_right_top;al_top_center";
const char* const bevel_list = "xbcLowered;xbcNone;xbcRaised;xbcSpace";

std::string ResolvedResource(const std::string& x_alias_path, const std::string& x_file) {
    XPathResolver resolver;
    std::string path = resolver.ResolvePath(x_alias_path) + x_file;
    LogPath(path);
    return path;
}

std::string CurrentDir() {
    XPathResolver resolver;
    return resolver.ResolvePath("$CurrentDir");
}

std::string RelativeTo(const std::string& x_base, const std::string& x_path) {
    return MakeRelativePath(x_base, x_path);
}

bool StaysInTree(const std::string& x_path) {
    size_t start = 0;
    while (start <= x_path.size()) {
        size_t end = x_path.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = x_path.size();
        if (x_path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

std::string TreePath(const std::string& x_base, const std::string& x_relative) {
    if (!StaysInTree(x_relative))
        return std::string();
    if (!x_relative.empty() && x_relative[0] != '\\' && x_relative[0] != '/')
        return x_base + "\\" + x_relative;
    return x_base + x_relative;
}

void SetDefaultFont(XFont* x_font, int x_color, const std::string& x_text) {
    if (!x_font)
        return;
    x_font->SetFontName(ResolvedResource("$CurrentDir\\$Fonts", "\\verdana_14.eng"));
    x_font->SetSize(14);
    x_font->SetTexture(ResolvedResource("$CurrentDir\\$Fill", "\\black.bmp"));
    x_font->SetBackColor(0);
    x_font->SetColor(x_color);
    x_font->SetText(x_text);
}

bool IsTrue(const std::string& x_text) { return x_text == "true"; }
const char* BoolText(bool x_value) { return x_value ? "true" : "false"; }

std::string AlignName(int x_mode) {
    return x_mode >= 0 && x_mode < 9 ? align_names[x_mode] : "";
}

int AlignFromName(const std::string& x_name, int x_keep) {
    for (int i = 0; i < 9; ++i)
        if (x_name == align_names[i])
            return i;
    return x_keep;
}

std::string BevelName(int x_kind) {
    return x_kind >= 0 && x_kind < 4 ? bevel_names[x_kind] : "";
}

int BevelFromName(const std::string& x_name, int x_keep) {
    for (int i = 0; i < 4; ++i)
        if (x_name == bevel_names[i])
            return i;
    return x_keep;
}

bool KeyHeld(XKeyboardState* x_state, int x_code) {
    return x_state && x_state->GetKeyState(x_code) == 0;
}

bool KeyReleased(XKeyboardState* x_state, int x_code) {
    return x_state && x_state->GetKeyState(x_code) == 1;
}

XKeyboardState* KeyRecord(XControl* x_control, int x_event) {
    return x_control ? static_cast<XKeyboardState*>(x_control->GetEventHandler(x_event)) : nullptr;
}

bool NumLockOn() {
    return XDirectInputKeyboard::IsNumLockOn();
}

} // namespace controls
