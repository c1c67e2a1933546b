#include "host/MessageBox.h"

#include "host/StopSignals.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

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

// This process's children, from /proc.
std::vector<pid_t> Children()
{
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return found;
    const pid_t self = getpid();
    while (dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold anything but
        // ends at the last parenthesis.
        const std::size_t name_end = line.rfind(')');
        char state = 0;
        int parent = 0;
        if (name_end != std::string::npos && std::sscanf(line.c_str() + name_end + 1, " %c %d", &state, &parent) == 2 &&
            parent == self)
            found.push_back(std::atoi(entry->d_name));
    }
    closedir(proc);
    return found;
}

// Shows the box on its own thread while this one watches for a stop
// signal. SDL shows it from a child process and waits for that child
// through every signal; a stop ends the child, so the box closes and
// the caller learns of the stop from StopSignal(). False when the box
// could not be shown.
bool ShowUntilStopped(MessageIcon icon, const std::string& caption, const std::string& text)
{
    // The wait takes a stop itself, and ends the box's process.
    StopAtOnce kept_stop(false);
    const std::vector<pid_t> before = Children();
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    int result = -1;
    std::thread box([&] {
        const int shown = SDL_ShowSimpleMessageBox(BoxFlags(icon), caption.c_str(), text.c_str(), nullptr);
        std::lock_guard<std::mutex> hold(mutex);
        result = shown;
        done = true;
        finished.notify_one();
    });
    std::unique_lock<std::mutex> hold(mutex);
    while (!done && StopSignal() == 0)
        finished.wait_for(hold, std::chrono::milliseconds(50));
    if (!done) {
        hold.unlock();
        for (pid_t child : Children()) {
            if (std::find(before.begin(), before.end(), child) == before.end())
                kill(child, SIGKILL);
        }
        hold.lock();
        // A box that does not close with its process leaves nothing else
        // to wait for.
        if (!finished.wait_for(hold, std::chrono::seconds(3), [&] { return done; }))
            std::_Exit(128 + StopSignal());
    }
    hold.unlock();
    box.join();
    return result == 0 || StopSignal() != 0;
}

} // namespace

void ShowMessageBox(MessageIcon icon, const std::string& caption, const std::string& text)
{
    Boxes& boxes = State();
    boxes.shown.push_back(caption + ": " + text);
    if (boxes.enabled && !IsHeadless() && ShowUntilStopped(icon, caption, text))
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
