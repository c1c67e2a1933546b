// The process's deadlines, the one owner of SIGALRM: a part that bounds a
// wait arms its deadline, and once it passes, its own call ends the
// process. The earliest armed deadline fires first; arming or clearing one
// leaves the others as they are. Both calls may be made from a signal
// handler (a stop signal's arms the stop limit).
#pragma once

namespace host {

enum class Deadline { StopLimit, DisplayAnswer };

// Runs in the SIGALRM handler once its deadline passed: writes its line
// and ends the process, with async-signal-safe calls only.
using DeadlinePassed = void (*)();

// Arms the deadline (again) ms from now.
void ArmDeadline(Deadline which, long long ms, DeadlinePassed passed);
void ClearDeadline(Deadline which);

} // namespace host
