/*
 * Reaches the system clipboard through SDL, behind one process-wide slot that fills itself on
 * first use unless another clipboard was set.
 */
#include "host/Clipboard.h"

#include <SDL.h>

namespace host {
namespace {

struct FreeText {
    void operator()(char* text) const { SDL_free(text); }
};

// Tried once: a failed start is kept and not retried.
bool EnsureVideo()
{
    // The clipboard is a video-subsystem service in SDL.
    static const bool ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return ready;
}

} // namespace

std::string SystemClipboard::GetText()
{
    if (!EnsureVideo() || !SDL_HasClipboardText())
        return {};
    std::unique_ptr<char, FreeText> text(SDL_GetClipboardText());
    return text ? std::string(text.get()) : std::string();
}

bool SystemClipboard::SetText(const std::string& text)
{
    // Text after an embedded zero byte is not copied.
    return EnsureVideo() && SDL_SetClipboardText(text.c_str()) == 0;
}

namespace {

std::unique_ptr<Clipboard>& ClipboardSlot()
{
    static std::unique_ptr<Clipboard> clipboard;
    return clipboard;
}

} // namespace

Clipboard& CurrentClipboard()
{
    auto& slot = ClipboardSlot();
    if (!slot)
        slot = std::make_unique<SystemClipboard>();
    return *slot;
}

// Destroys the previous clipboard, ending references to it; after null, the next use creates the
// SDL one.
void SetClipboard(std::unique_ptr<Clipboard> clipboard)
{
    ClipboardSlot() = std::move(clipboard);
}

} // namespace host
