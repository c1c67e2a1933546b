// What both programs install before they run: the graphic device factory,
// the standard controls behind the form loader, the desktop's links to the
// host window and the environment's to the desktop, the game's step in the
// main loop and the play screen's way to the screen manager.
#pragma once

void InstallQuellmark();
