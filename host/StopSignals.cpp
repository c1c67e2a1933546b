#include "host/StopSignals.h"

#include "host/Deadlines.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace host {
namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t at_once = 0;

// The stop limit and the line that says it, made before any stop can
// read them.
struct LimitLine {
    char text[96];
    int length;
};

LimitLine LineFor(long long ms)
{
    LimitLine line{};
    const bool seconds = ms % 1000 == 0;
    line.length = std::snprintf(line.text, sizeof line.text,
                                "quellmark: the stop signal was not taken within %lld %s; ending now\n",
                                seconds ? ms / 1000 : ms, seconds ? "s" : "ms");
    return line;
}

long long limit_ms = kStopLimitSeconds * 1000LL;
LimitLine limit_line = LineFor(limit_ms);

// A stop the program has not ended on by then (a frame that runs away, a
// wait on a display server that stopped) ends it anyway. Saves are whole
// or not made, so nothing is left half written.
void StopNotTaken()
{
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, limit_line.text, static_cast<size_t>(limit_line.length));
    _exit(128 + caught);
}

void Catch(int signal)
{
    const bool first = caught == 0;
    caught = signal;
    if (at_once != 0)
        _exit(128 + signal);
    if (first)
        ArmDeadline(Deadline::StopLimit, limit_ms, StopNotTaken);
}

} // namespace

void CatchStopSignals()
{
    struct sigaction stop {};
    stop.sa_handler = Catch;
    sigemptyset(&stop.sa_mask);
    // No SA_RESTART: a wait in progress returns and looks at the flag.
    stop.sa_flags = 0;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
}

void SetStopLimitMs(long long ms)
{
    limit_ms = ms;
    limit_line = LineFor(ms);
}

int StopSignal()
{
    return caught;
}

StopAtOnce::StopAtOnce(bool on) : before(at_once != 0)
{
    at_once = on ? 1 : 0;
    if (on && caught != 0)
        _exit(128 + caught);
}

StopAtOnce::~StopAtOnce()
{
    at_once = this->before ? 1 : 0;
    if (this->before && caught != 0)
        _exit(128 + caught);
}

} // namespace host
