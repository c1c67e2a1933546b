#include "host/XConnection.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace host {

namespace {

int ConnectionLost(Display* display)
{
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    std::fprintf(stderr, "quellmark: the connection to the X display \"%s\" was lost\n",
                 name != nullptr ? name : "");
    std::fflush(nullptr);
    _exit(1);
}

} // namespace

void WatchXConnection()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(&ConnectionLost);
        // A write to a connection the server has closed would end the
        // process by SIGPIPE, silently and before the handler is reached.
        std::signal(SIGPIPE, SIG_IGN);
    }
}

} // namespace host
