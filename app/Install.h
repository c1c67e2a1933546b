// What both programs install before they run: the graphic device factory,
// the standard controls behind the form loader, the desktop's links to the
// host window, and the game's step in the main loop.
#pragma once

void InstallQuellmark();
