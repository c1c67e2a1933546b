// A stop signal that the program does not act on (a frame that runs
// away, a wait that retries through every signal) ends it within the
// limit anyway, with the stop status and one line; one it acts on ends
// it as it does, with no line. The children run with short limits.
#include "host/StopSignals.h"
#include "host/Window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

enum class Child { RunsAway, WaitsThroughSignals, TakesTheStop };

constexpr long long kLimitMs = 100;
const char kLimitLine[] = "quellmark: the stop signal was not taken within 100 ms; ending now\n";

void ChildBody(Child kind, int ready_fd)
{
    host::SetStopLimitMs(kLimitMs);
    host::CatchStopSignals();
    [[maybe_unused]] ssize_t n = write(ready_fd, "r", 1);
    switch (kind) {
    case Child::RunsAway: {
        volatile int done = 0;
        while (done == 0) {
        }
        _exit(3);
    }
    case Child::WaitsThroughSignals: {
        // As a wait on a server that does not answer: EINTR only retries.
        int never[2];
        if (pipe(never) != 0)
            _exit(2);
        char byte = 0;
        while (read(never[0], &byte, 1) < 0 && errno == EINTR) {
        }
        _exit(3);
    }
    case Child::TakesTheStop:
        while (host::StopSignal() == 0)
            usleep(1000);
        _exit(128 + host::StopSignal());
    }
}

// Far beyond the limit: a child still running then never ends by it.
constexpr std::chrono::seconds kMargin{10};

struct Ended {
    bool ended = false;
    int status = -1;
    std::string said;
};

// Starts the child, sends the signal once it is ready and waits at most
// the limit and a margin.
Ended StopChild(Child kind, int signal)
{
    int ready[2];
    int err[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(err), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        close(ready[0]);
        ChildBody(kind, ready[1]);
        _exit(4);
    }
    close(ready[1]);
    close(err[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, signal);
    Ended result;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs) + kMargin;
    int status = 0;
    while (std::chrono::steady_clock::now() < give_up) {
        if (waitpid(child, &status, WNOHANG) == child) {
            result.ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!result.ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    char buffer[256];
    for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) > 0;)
        result.said.append(buffer, static_cast<size_t>(got));
    close(err[0]);
    return result;
}

} // namespace

TEST(StopSignals, AStopNotActedOnEndsTheProcessWithinTheLimit)
{
    const std::string line = kLimitLine;
    struct Case {
        const char* name;
        Child kind;
        int signal;
        const char* said;
    };
    const Case cases[] = {
        {"a frame that runs away", Child::RunsAway, SIGTERM, line.c_str()},
        {"a wait that retries through signals", Child::WaitsThroughSignals, SIGINT, line.c_str()},
        {"a loop that takes the stop", Child::TakesTheStop, SIGTERM, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ended ended = StopChild(c.kind, c.signal);
        ASSERT_TRUE(ended.ended) << "still running " << kMargin.count() << " s after the signal";
        EXPECT_EQ(ended.status, 128 + c.signal);
        EXPECT_EQ(ended.said, c.said);
    }
}

namespace {

// A display server that takes connections and never answers, on the
// abstract socket of display ":number".
struct SilentDisplay {
    int fd = -1;
    int number = 0;

    SilentDisplay()
    {
        for (number = 400; number < 500; ++number) {
            fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const int length =
                std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "/tmp/.X11-unix/X%d", number);
            const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(fd, 4) == 0)
                return;
            close(fd);
            fd = -1;
        }
    }
};

// Opens the display on a server that never answers, after a stop signal or
// with one coming once the server is reached.
void OpenSilentDisplay(long long waited_ms, long long stop_limit_ms, bool stop_first)
{
    SilentDisplay display;
    if (display.fd < 0)
        _exit(5);
    setenv("DISPLAY", (":" + std::to_string(display.number)).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    host::SetStopLimitMs(stop_limit_ms);
    host::CatchStopSignals();
    host::Window::DisplayWaitedFor(waited_ms);
    if (stop_first)
        kill(getpid(), SIGTERM);
    // The connection taken stays open: the display waits for its answer.
    std::thread server([&display, stop_first] {
        if (accept(display.fd, nullptr, nullptr) >= 0 && !stop_first)
            kill(getpid(), SIGTERM);
    });
    server.detach();
    host::Window::DisplayProblem();
    _exit(3);
}

} // namespace

// Both deadlines armed at once: the earlier one ends the process, and
// neither cancels the other.
TEST(StopSignals, TheStopLimitAndTheDisplaysBoundCompose)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        long long waited_ms; // of the display's 20 s, before it is opened
        long long stop_limit_ms;
        bool stop_first;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"a stop, then the display's 20 s", 0, kLimitMs, true, 128 + SIGTERM,
         "quellmark: the stop signal was not taken within 100 ms; ending now"},
        {"the display's last 200 ms, then a stop", 19800, 1000, false, 1,
         "quellmark: the display server did not answer within 20 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(OpenSilentDisplay(c.waited_ms, c.stop_limit_ms, c.stop_first), testing::ExitedWithCode(c.status), c.said);
    }
}
