// Modal notices at start-up (display checks). Where no display exists, or
// the headless video drivers run, or boxes were switched off, the notice
// goes to stderr as one line "caption: text" instead. SIGINT and SIGTERM
// (host::CatchStopSignals) close a box that is up: the caller finds the
// stop in host::StopSignal().
#pragma once

#include <string>
#include <vector>

namespace host {

enum class MessageIcon { Error, Warning, Information };

// Shows the box, or writes the line; never fails.
void ShowMessageBox(MessageIcon icon, const std::string& caption, const std::string& text);

// Off: stderr only (headless runs, tests).
void SetMessageBoxesEnabled(bool enabled);

// Every notice shown since the last clear, as "caption: text".
const std::vector<std::string>& ShownMessages();
void ClearShownMessages();

} // namespace host
