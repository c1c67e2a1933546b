// Start-up, shutdown and restart of the whole application inside the
// process, and the singletons they create. Create builds everything in a
// fixed order from the data tree in the current directory; AppShutdown
// tears it down in its own order and may run any number of times. The
// main window survives both, so a restart after a display change reuses it.
#pragma once

#include "platform/RestartRequest.h"

#include <string>

class AnimationLibrary;
class HighScoreTable;
class MouseCursor;
class OptionsStore;
class ScreenManager;
class XDirectInputKeyboard;
class XDirectInputMouse;
class XEnvironment;
class XFrameTimer;
class XTimerManager;

// The application singletons: null until created, each deleted and reset
// by AppShutdown. The frame timer is the entry function's.
struct AppSingletons {
    XFrameTimer* frame_timer = nullptr;
    OptionsStore* options = nullptr;
    XEnvironment* environment = nullptr;
    AnimationLibrary* animations = nullptr;
    XDirectInputKeyboard* keyboard = nullptr;
    XDirectInputMouse* mouse = nullptr;
    MouseCursor* cursor = nullptr;
    XTimerManager* timers = nullptr;
    ScreenManager* screens = nullptr;
    HighScoreTable* high_scores = nullptr;
};
AppSingletons& App();

// True when the application is ready to run. On false the reason is in
// GetStartFailure (one line) and everything made so far is shut down.
bool Create();
void AppShutdown();
// Told of every AppShutdown, before it deletes anything (the headless
// runner traces it); null: none.
void SetShutdownObserver(void (*observer)());
const std::string& GetStartFailure();
