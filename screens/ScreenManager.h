// The one place that builds screen objects from screen keys, keeps at
// most one alive, carries out the screen changes that handlers ask for
// (after their event has been handled, never inside it) and chooses the
// first screen: "MAIN" at program start, the remembered start screen after
// a restart in the same process.
#pragma once

#include "core/XObject.h"

#include <string>

class XControl;
class XForm;

class ConfirmationDialog;

class ScreenManager : public XObject {
public:
    // Builds the first screen.
    explicit ScreenManager(XControl* x_parent);
    // Removes the current screen and everything on the desktop; a pending
    // switch is dropped.
    ~ScreenManager() override;

    // Records the key; a later request before the switch replaces it.
    static void SwitchTo(std::string key);
    // Carries out the pending switch, if any, then shows the oldest waiting
    // player notice on the current screen unless one is shown. Called by
    // the main loop once per frame after every handler and timer callback
    // has returned.
    static void PerformPendingSwitch();
    // The notice box on the current screen; null until a notice came.
    static ConfirmationDialog* GetNoticeBox() { return notice_box; }
    // The screen of the key, or null when the key names no screen (or a
    // screen not built yet).
    static XObject* CreateScreen(std::string key, XControl* x_parent);
    static void DestroyAll();
    // The key of the screen built last ("" before the first).
    static std::string GetCurrentKey() { return current_key; }
    // True once the main menu could not be built: the run then ends as a
    // failed start.
    static bool IsEndingOnFailure() { return end_after_notices; }

private:
    // Reset, clear the desktop, build the key's screen ("MAIN" when the key
    // names none) and make its form active.
    static void RunSwitch(const std::string& key);
    // Builds the screen of the key; one whose form files do not all open
    // is told to the player and gives way to the main menu. False when the
    // key names no screen.
    static bool BuildScreen(const std::string& key);
    // Resets the input state, drops the animations, clears the desktop and
    // deletes the screen object.
    static void ClearScreen();
    static void ShowDesktop();
    static void ShowNotice();
    static void OnNoticeChange(void* x_context);

    static constexpr int kSlotCount = 17;
    inline static XControl* parent = nullptr; // not owned
    inline static XObject* slots[kSlotCount] = {};
    inline static XForm* current_form = nullptr; // the desktop
    inline static std::string pending_key;
    inline static bool pending = false;
    inline static bool live = false;
    inline static std::string current_key;
    inline static ConfirmationDialog* notice_box = nullptr; // owned; goes with the screen
    // The main menu could not be built: closing the last notice ends the game.
    inline static bool end_after_notices = false;
};

// The screen to show after a restart; kept for the whole process.
std::string GetStartScreenName();
void SetStartScreenName(std::string key);
