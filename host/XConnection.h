#pragma once

namespace host {

// When the X video driver is in use, a lost connection to the X server
// (the server ended, the client killed) ends the process at once with one
// line on stderr, instead of Xlib's exit, whose clean-up waits on the dead
// connection for good, or a silent SIGPIPE when the loss is met by a
// write. Saves are never under way while X is called, so nothing is left
// half written.
void WatchXConnection();

// Under the X video driver, an X protocol error ends the process at once
// and silently, after `last_words`, instead of Xlib's exit with its
// clean-up: for a child process that only tries something on the display.
void QuitOnXError(void (*last_words)());

} // namespace host
