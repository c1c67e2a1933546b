// The request to restart the application inside the process: set by the
// display screen, carried out and cleared by the main loop at the top of
// the next frame.
#pragma once

void SetRestartRequested(bool requested);
bool IsRestartRequested();
