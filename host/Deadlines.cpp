#include "host/Deadlines.h"

#include <csignal>
#include <ctime>
#include <pthread.h>
#include <sys/time.h>

namespace host {
namespace {

struct Armed {
    long long at_ns = 0;             // on the monotonic clock
    DeadlinePassed passed = nullptr; // null while not armed
};

Armed deadlines[2];
// SIGALRM's handler from before the first deadline, given back when none
// is armed.
struct sigaction before_ours {};
bool ours = false;

long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void Program();

void Passed(int)
{
    const long long now = NowNs();
    for (Armed& deadline : deadlines) {
        if (deadline.passed != nullptr && deadline.at_ns <= now) {
            const DeadlinePassed passed = deadline.passed;
            deadline.passed = nullptr;
            passed();
        }
    }
    // Early by the timer's grain: the rest.
    Program();
}

// Sets the timer to the earliest deadline armed; stops it when none is.
void Program()
{
    long long earliest = -1;
    for (const Armed& deadline : deadlines) {
        if (deadline.passed != nullptr && (earliest < 0 || deadline.at_ns < earliest))
            earliest = deadline.at_ns;
    }
    itimerval timer{};
    if (earliest < 0) {
        setitimer(ITIMER_REAL, &timer, nullptr);
        if (ours)
            sigaction(SIGALRM, &before_ours, nullptr);
        ours = false;
        return;
    }
    if (!ours) {
        struct sigaction handler {};
        handler.sa_handler = Passed;
        sigemptyset(&handler.sa_mask);
        sigaddset(&handler.sa_mask, SIGINT);
        sigaddset(&handler.sa_mask, SIGTERM);
        sigaction(SIGALRM, &handler, &before_ours);
        ours = true;
    }
    long long left_us = (earliest - NowNs() + 999) / 1000;
    if (left_us < 1)
        left_us = 1;
    timer.it_value.tv_sec = static_cast<time_t>(left_us / 1000000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(left_us % 1000000);
    setitimer(ITIMER_REAL, &timer, nullptr);
}

// Holds off the signals whose handlers change deadlines while this thread
// changes them.
class HeldSignals {
public:
    HeldSignals()
    {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGALRM);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &held, &this->before);
    }
    ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &this->before, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t before;
};

} // namespace

void ArmDeadline(Deadline which, long long ms, DeadlinePassed passed)
{
    HeldSignals held;
    deadlines[static_cast<int>(which)] = Armed{NowNs() + ms * 1000000LL, passed};
    Program();
}

void ClearDeadline(Deadline which)
{
    HeldSignals held;
    deadlines[static_cast<int>(which)].passed = nullptr;
    Program();
}

} // namespace host
