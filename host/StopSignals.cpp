#include "host/StopSignals.h"

#include <csignal>

namespace host {
namespace {

volatile std::sig_atomic_t caught = 0;

void Catch(int signal)
{
    caught = signal;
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

} // namespace host
