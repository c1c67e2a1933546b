/*
 * Hands the clipboard's text out in two steps, its size and then a copy into the caller's buffer,
 * and takes new text; nothing is kept between calls.
 */
#include "controls/ClipboardText.h"

#include <cstring>
#include <string>

#include "host/Clipboard.h"

bool ClipboardGetTextSize(std::uint32_t* x_size, void* /*x_owner*/)
{
    if (!x_size)
        return false;
    std::string text = host::CurrentClipboard().GetText();
    if (text.empty())
        return false;
    *x_size = static_cast<std::uint32_t>(text.size() + 1);
    return true;
}

bool ClipboardGetText(char* x_buffer, std::uint32_t x_size, void* /*x_owner*/)
{
    if (!x_buffer || x_size == 0)
        return false;
    // Read anew: the text may have changed since its size was asked for.
    std::string text = host::CurrentClipboard().GetText();
    if (text.empty())
        return false;
    std::size_t block = text.size() + 1;
    // For "hello" block is 6: a buffer of 10 gets 6 bytes and a second zero, one of 6 gets 5 bytes
    // and its zero, one of 4 gets "hel".
    std::size_t count = block < x_size ? block : x_size - 1;
    std::memcpy(x_buffer, text.c_str(), count);
    x_buffer[count] = '\0';
    return true;
}

bool ClipboardSetText(const char* x_text, void* /*x_owner*/)
{
    if (!x_text)
        return false;
    return host::CurrentClipboard().SetText(x_text);
}
