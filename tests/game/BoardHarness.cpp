// The standard controls' headless desktop, built into the game's tests
// as well: the board is tested on the same stage.
#include "controls/ControlsHarness.cpp"
