#pragma once

#include <chrono>

struct SDL_Window;

namespace host {

// When the X video driver is in use, a lost connection to the X server
// (the server ended, the client killed) ends the process at once with one
// line on stderr, instead of Xlib's exit, whose clean-up waits on the dead
// connection for good, or a silent SIGPIPE when the loss is met by a
// write. Saves are never under way while X is called, so nothing is left
// half written. A protocol error (the window closed by another client)
// ends it the same way, with one line naming the error, where Xlib would
// print its own six.
void WatchXConnection();

// Under the X video driver, an X protocol error ends the process at once
// and silently, after `last_words`, instead of Xlib's exit with its
// clean-up: for a child process that only tries something on the display.
void QuitOnXError(void (*last_words)());

// Whether this frame's pump of SDL's events can be left out, sparing its
// reads of the X connection. Only under the X video driver, when nothing
// waits on the connection or in Xlib's queue, no request went out since
// the last pump (a reply read since may have brought events along), no
// events came for a while and the last pump is recent: the pump also hands
// on SDL's delayed focus changes and caught signals, and keeps the screen
// saver off.
bool XPumpCanWait();
// Sleeps until `until`, watching our X connection when there is one: a
// sleep that ends with nothing come in spares the next pump check its own
// look at the connection. A plain sleep on other drivers.
void XSleepUntil(std::chrono::steady_clock::time_point until);
// Called after each pump of SDL's events; `busy` when events came out.
void XPumpDone(bool busy);
// The next frame pumps in any case: for calls that may read the connection
// without Xlib counting a request (the GL driver's present).
void XPumpNextFrame();

// What asking for a window's map gave.
enum class XMapResult { Mapped, NotX, TimedOut, Stopped };
// Under the X video driver, maps the window (raised) and waits until it
// is, at most `limit_ms` (a window manager decides when a window is
// mapped), or until a stop signal comes. The wait reads only what the
// server has sent, so it never blocks on a server or a window manager
// that does not answer. Once mapped, SDL's own show does not wait. NotX
// on other drivers, where nothing was done.
XMapResult XMapWithin(SDL_Window* window, int limit_ms);
// Asks for the window's map again, without waiting: a window manager that
// was held may have let the first request go.
void XAskToMap(SDL_Window* window);

} // namespace host
