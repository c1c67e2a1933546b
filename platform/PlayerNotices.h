// Failures the player has to see (a save that failed, a damaged file kept
// aside): each is written to stderr at once and waits until the screen
// manager shows it on the current screen.
#pragma once

#include <string>

// The screen text is short and in capitals; the log line says more.
void PostNotice(const std::string& screen_text, const std::string& log_line);
bool HasNotice();
// The oldest waiting screen text; empty when none waits.
std::string TakeNotice();
// Forgets every waiting notice (shutdown).
void ClearNotices();
