// SIGINT and SIGTERM ask the program to end. Caught before SDL starts
// (which then leaves them alone), they are kept until the program takes
// them: the main loop after its frame, a wait that would outlast them
// (a message box, the renderer try) at once. Blocking calls return early
// with EINTR when one arrives. While a StopAtOnce stands (start-up, whose
// calls into the display libraries may wait on the X server or the window
// manager through every signal), one ends the process at once with
// 128 + the signal. A stop that has not ended the process within
// kStopLimitSeconds ends it then, with one line on stderr and the same
// status.
#pragma once

namespace host {

inline constexpr unsigned kStopLimitSeconds = 5;

void CatchStopSignals();

// The stop limit and the line that names it: kStopLimitSeconds unless set
// (tests set a shorter one) before the stop signals are caught.
void SetStopLimitMs(long long ms);

// The stop signal caught last; 0 while none came.
int StopSignal();

// Stop signals end the process at once while one stands with true (one
// already caught ends it as it is made), and are only kept while the one
// made last stands with false (a wait that takes them itself). Nested:
// each restores what stood before, and a stop kept meanwhile ends the
// process once that is true again.
class StopAtOnce {
public:
    explicit StopAtOnce(bool on);
    ~StopAtOnce();
    StopAtOnce(const StopAtOnce&) = delete;
    StopAtOnce& operator=(const StopAtOnce&) = delete;

private:
    bool before;
};

} // namespace host
