// Plain text to and from the clipboard (host::CurrentClipboard). Each call
// does its one job; the owner argument is kept for the callers and unused.
// Clipboard text comes from other programs: the readers copy at most the
// buffer they are given and always zero-terminate it.
#pragma once

#include <cstdint>

// The size in bytes of the clipboard's text with its terminating zero;
// false (size untouched) for a null pointer or when there is no text.
bool ClipboardGetTextSize(std::uint32_t* x_size, void* x_owner);
// Copies at most x_size - 1 bytes of the text and a zero after them; false
// for a null buffer, a size of 0 or no text (the buffer is left as it was).
bool ClipboardGetText(char* x_buffer, std::uint32_t x_size, void* x_owner);
// Replaces the clipboard's text; false for a null text or when the
// clipboard did not take it (what it held before is then kept).
bool ClipboardSetText(const char* x_text, void* x_owner);
