// SIGINT and SIGTERM ask the program to end. Caught before SDL starts
// (which then leaves them alone), they are kept until the program takes
// them: the main loop after its frame, a wait that would outlast them
// (a message box, the renderer try) at once. Blocking calls return early
// with EINTR when one arrives.
#pragma once

namespace host {

void CatchStopSignals();

// The stop signal caught last; 0 while none came.
int StopSignal();

} // namespace host
