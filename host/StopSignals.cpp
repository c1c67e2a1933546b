#include "host/StopSignals.h"

#include "host/Deadlines.h"

#include <csignal>
#include <unistd.h>

namespace host {
namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t at_once = 0;

// A stop the program has not ended on by then (a frame that runs away, a
// wait on a display server that stopped) ends it anyway. Saves are whole
// or not made, so nothing is left half written.
void StopNotTaken()
{
    static_assert(kStopLimitSeconds == 5, "the line names the limit");
    static const char line[] = "quellmark: the stop signal was not taken within 5 s; ending now\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    _exit(128 + caught);
}

void Catch(int signal)
{
    const bool first = caught == 0;
    caught = signal;
    if (at_once != 0)
        _exit(128 + signal);
    if (first)
        ArmDeadline(Deadline::StopLimit, kStopLimitSeconds * 1000LL, StopNotTaken);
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
