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

void (*last_words_on_error)() = nullptr;

int ProtocolError(Display*, XErrorEvent*)
{
    if (last_words_on_error != nullptr)
        last_words_on_error();
    _exit(2);
}

bool UsesX()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

} // namespace

void QuitOnXError(void (*last_words)())
{
    last_words_on_error = last_words;
    if (UsesX()) {
        XSetErrorHandler(&ProtocolError);
    }
}

void WatchXConnection()
{
    if (UsesX()) {
        XSetIOErrorHandler(&ConnectionLost);
        // A write to a connection the server has closed would end the
        // process by SIGPIPE, silently and before the handler is reached.
        std::signal(SIGPIPE, SIG_IGN);
    }
}

} // namespace host
