#include "host/StopSignals.h"

#include <csignal>
#include <unistd.h>

namespace host {
namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t at_once = 0;

void Catch(int signal)
{
    caught = signal;
    if (at_once != 0)
        _exit(128 + signal);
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
