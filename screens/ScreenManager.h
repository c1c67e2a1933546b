// The one place that builds screen objects from screen keys, keeps at
// most one alive, carries out the screen changes that handlers ask for
// (after their event has been handled, never inside it) and chooses the
// first screen: "MAIN" at program start, the remembered start screen after
// a restart in the same process. Start-up makes the one manager and
// shutdown deletes it; its state lives and goes with it, and the class-wide
// operations reach it through the live manager (none: they do nothing).
#pragma once

#include "core/XObject.h"

#include <string>
#include <vector>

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
    static bool IsSwitchPending() { return manager != nullptr && manager->pending; }
    // Carries out the pending switch, if any; false without one.
    static bool PerformPendingSwitch();
    // What the frame's handlers asked for: the pending switch, else the
    // play screen's pending level load; then the oldest waiting player
    // notice on the current screen unless one is shown. Called by the main
    // loop once per frame after every handler and timer callback has
    // returned.
    static void PerformPendingChanges();
    // The notice box on the current screen; null until a notice came.
    static ConfirmationDialog* GetNoticeBox() { return manager != nullptr ? manager->notice_box : nullptr; }
    // The screen of the key, or null when the key names no screen (or a
    // screen not built yet).
    static XObject* CreateScreen(std::string key, XControl* x_parent);
    static void DestroyAll();
    // The key of the screen built last ("" before the first).
    // Every key a screen is built for.
    static std::vector<std::string> Keys();
    static std::string GetCurrentKey() { return manager != nullptr ? manager->current_key : std::string(); }
    // True once the main menu could not be built: the run then ends as a
    // failed start.
    static bool IsEndingOnFailure() { return start_failed; }

private:
    // Reset, clear the desktop, build the key's screen ("MAIN" when the key
    // names none) and make its form active.
    void RunSwitch(const std::string& key);
    // Builds the screen of the key; one whose form files do not all open
    // is told to the player and gives way to the main menu. False when the
    // key names no screen.
    bool BuildScreen(const std::string& key);
    // Resets the input state, drops the animations, clears the desktop and
    // deletes the screen object.
    void ClearScreen();
    static void ShowDesktop();
    void ShowNotice();
    static void OnNoticeChange(void* x_context);

    static constexpr int kSlotCount = 17;
    // The manager between its constructor and its destructor; not owned.
    inline static ScreenManager* manager = nullptr;
    XControl* parent = nullptr; // not owned
    XObject* slots[kSlotCount] = {};
    XForm* current_form = nullptr; // the desktop
    std::string pending_key;
    bool pending = false;
    std::string current_key;
    ConfirmationDialog* notice_box = nullptr; // owned; goes with the screen
    // The main menu could not be built: closing the last notice ends the game.
    bool end_after_notices = false;
    // The same, kept for the exit status after the manager is gone.
    inline static bool start_failed = false;
};

// The screen to show after a restart; kept for the whole process.
std::string GetStartScreenName();
void SetStartScreenName(std::string key);
