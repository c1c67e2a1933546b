// A window on the display and the main loop's frame pacing, nothing else:
// every frame pumps the window's events and ends with the frame timer's
// step and sleep, as the game's loop does. What it costs at rest is the
// least any program on that loop can cost. Ends on a quit or close
// message (SIGTERM or SIGINT reach it as one).
//
//   pace-floor [WIDTH HEIGHT]   (default 800 600)
#include "host/Events.h"
#include "host/Window.h"
#include "platform/XFrameTimer.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    int width = argc > 2 ? std::atoi(argv[1]) : 800;
    int height = argc > 2 ? std::atoi(argv[2]) : 600;
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: pace-floor [WIDTH HEIGHT]\n");
        return 2;
    }
    host::Window& window = host::Window::Get();
    if (!window.Open("pace-floor", 0, 0, width, height))
        return 1;
    window.Show();
    XFrameTimer timer;
    for (;;) {
        host::EventQueue::Pump();
        host::Message message;
        if (host::EventQueue::Take(message) &&
            (message.kind == host::MessageKind::Quit || message.kind == host::MessageKind::Close))
            break;
        timer.FinishFrame();
    }
    window.Destroy();
    return 0;
}
