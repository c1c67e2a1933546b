#include "host/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

struct Boxes {
    bool enabled = true;
    std::vector<std::string> shown;
};

Boxes& State()
{
    static Boxes boxes;
    return boxes;
}

// The headless drivers have no screen, so a box must not try to open one
// (on a desktop session SDL would open it on the real display).
bool IsHeadless()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return true;
    return std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
}

Uint32 BoxFlags(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Information: break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

} // namespace

void ShowMessageBox(MessageIcon icon, const std::string& caption, const std::string& text)
{
    Boxes& boxes = State();
    boxes.shown.push_back(caption + ": " + text);
    if (boxes.enabled && !IsHeadless()
        && SDL_ShowSimpleMessageBox(BoxFlags(icon), caption.c_str(), text.c_str(), nullptr) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void SetMessageBoxesEnabled(bool enabled)
{
    State().enabled = enabled;
}

const std::vector<std::string>& ShownMessages()
{
    return State().shown;
}

void ClearShownMessages()
{
    State().shown.clear();
}

} // namespace host
