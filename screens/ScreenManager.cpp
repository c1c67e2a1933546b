/*
 * Builds screens from their keys and changes them in two steps: SwitchTo only records a key, and
 * the main loop's call to PerformPendingChanges carries it out. RunSwitch then clears the old
 * screen, builds the new one, shows the desktop and makes it the active form. BuildScreen wraps
 * CreateScreen, asks the form loader what failed and falls back to the main menu. Player notices
 * wait in a queue and appear one at a time in a box that is deleted with the screen.
 */
#include "screens/ScreenManager.h"

#include "controls/ConfirmationDialog.h"
#include "controls/FormLoader.h"
#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/XLabel.h"
#include "controls/base/EventHandler.h"
#include "controls/base/XControl.h"
#include "core/XPathResolver.h"
#include "game/GameScreen.h"
#include "platform/AnimationLibrary.h"
#include "platform/MainWindow.h"
#include "platform/BoxTexts.h"
#include "platform/PlayerNotices.h"
#include "platform/XEnvironment.h"
#include "platform/XFont.h"
#include "platform/XTimerManager.h"
#include "screens/AudioSetupScreen.h"
#include "screens/ControllerSetupScreen.h"
#include "screens/DisplaySetupScreen.h"
#include "screens/EditorScreen.h"
#include "screens/GameSetupScreen.h"
#include "screens/HelpScreen.h"
#include "screens/HighScoresScreen.h"
#include "screens/LoadGameScreen.h"
#include "screens/MainScreen.h"
#include "screens/NameFormScreen.h"
#include "screens/OptionsScreen.h"
#include "screens/QuitScreen.h"

#include <cstdio>

namespace {

std::string start_screen_name;
// Outlives the manager, so a second manager in the same process takes the restart path through
// RunSwitch.
bool first_start = true;

struct ScreenKind {
    const char* key;
    XObject* (*build)(XControl* parent); // null: not built yet
};

// A constructor has no address to store in a table, so each screen type gets a plain function with
// one common signature.
template <class Screen>
XObject* Build(XControl* parent)
{
    return new Screen(parent);
}

// In slot order.
const ScreenKind kScreens[] = {
    {"MAIN", &Build<MainScreen>},
    {"OPTIONS", &Build<OptionsScreen>},
    {"CONTROLLER SETUP", &Build<ControllerSetupScreen>},
    {"AUDIO SETUP", &Build<AudioSetupScreen>},
    {"DISPLAY SETUP", &Build<DisplaySetupScreen>},
    {"GAME SETUP", &Build<GameSetupScreen>},
    {"HIGH SCORES", &Build<HighScoresScreen>},
    {"HELP", &Build<HelpScreen>},
    {"EDITOR", &Build<EditorScreen>},
    {"HELP2", &Build<Help2Screen>},
    {"HELP3", &Build<Help3Screen>},
    {"HELP4", &Build<Help4Screen>},
    {"HELP5", &Build<Help5Screen>},
    {"QUIT", &Build<QuitScreen>},
    {"LOAD GAME", &Build<LoadGameScreen>},
    {"NEW GAME", &Build<GameScreen>},
    {"NAME FORM", &Build<NameFormScreen>},
};

} // namespace

std::vector<std::string> ScreenManager::Keys()
{
    std::vector<std::string> keys;
    for (const ScreenKind& kind : kScreens)
        keys.push_back(kind.key);
    return keys;
}

std::string GetStartScreenName()
{
    return start_screen_name;
}

void SetStartScreenName(std::string key)
{
    start_screen_name = std::move(key);
}

ScreenManager::ScreenManager(XControl* x_parent) : parent(x_parent)
{
    XControl::SetScreenChanged(true);
    // Has to come before the first build: CreateScreen reaches the slots through this pointer and
    // returns null without it.
    ScreenManager::manager = this;
    if (first_start) {
        BuildScreen("MAIN");
        ShowDesktop();
        XForm::SetActiveForm(this->current_form);
    } else {
        RunSwitch(GetStartScreenName());
    }
    AnimationLibrary::StartTicking();
    first_start = false;
}

ScreenManager::~ScreenManager()
{
    // Runs while the manager pointer is still set; DestroyAll would do nothing after it is nulled,
    // and the screen and notice box would be left undeleted.
    ClearScreen();
    ScreenManager::manager = nullptr;
}

void ScreenManager::SwitchTo(std::string key)
{
    if (ScreenManager* live = ScreenManager::manager) {
        live->pending_key = std::move(key);
        live->pending = true;
    }
}

bool ScreenManager::PerformPendingSwitch()
{
    ScreenManager* live = ScreenManager::manager;
    if (live == nullptr || !live->pending) {
        return false;
    }
    // The request is taken out before the switch runs, so a SwitchTo made while the new screen is
    // being built stays pending for the next call instead of being wiped.
    live->pending = false;
    std::string key = std::move(live->pending_key);
    // A moved-from string has no guaranteed content, hence the explicit clear.
    live->pending_key.clear();
    live->RunSwitch(key);
    return true;
}

void ScreenManager::PerformPendingChanges()
{
    ScreenManager* live = ScreenManager::manager;
    if (live == nullptr) {
        return;
    }
    // A frame that switches screens does not also carry out a level load.
    if (!PerformPendingSwitch()) {
        GameScreen::PerformPendingLoad();
    }
    // Comes last because a switch deletes the notice box; a box shown before it would vanish with
    // its text already taken from the queue.
    live->ShowNotice();
}

void ScreenManager::ShowNotice()
{
    if (!HasNotice() || XEnvironment::GetDesktop() == nullptr) {
        return;
    }
    if (this->notice_box != nullptr && this->notice_box->IsShown()) {
        return;
    }
    // Taken only once the box is free: while an earlier notice is shown, the next one stays
    // queued.
    std::string text = TakeNotice();
    if (this->notice_box == nullptr) {
        this->notice_box = new ConfirmationDialog(XEnvironment::GetDesktop(), text, ConfirmationDialog::kind_notice);
        if (XForm* box_form = this->notice_box->GetForm()) {
            box_form->SetEventHandler(ev_change, new EventHandler(&ScreenManager::OnNoticeChange, nullptr), nullptr);
        }
    }
    this->notice_box->SetText(text);
    this->notice_box->Show();
    XForm::SetActiveForm(this->notice_box->GetForm());
}

void ScreenManager::OnNoticeChange(void*)
{
    ScreenManager* live = ScreenManager::manager;
    ConfirmationDialog* box = live != nullptr ? live->notice_box : nullptr;
    if (box == nullptr) {
        return;
    }
    // Escape hides the box without an answer: the screen takes the keys
    // back as after OK (its first tab stop), or they would stay with the
    // hidden box.
    const bool escaped = box->GetResult() == ConfirmationDialog::result_dismissed && box->GetForm() != nullptr &&
                         XForm::GetActiveForm() == box->GetForm();
    // Any other change event leaves the box alone. After Escape has been handled the box's form is
    // no longer the active one, so a repeated event with the same result also stops here.
    if (box->GetResult() != ConfirmationDialog::result_ok && !escaped) {
        return;
    }
    XForm::SetActiveForm(live->current_form);
    if (!escaped) {
        box->HideQuietly();
    }
    // With two notices queued, closing the first finds the second still waiting and the game runs
    // on to show it; closing the second ends the game.
    if (live->end_after_notices && !HasNotice()) {
        PostMainWindowClose();
    }
}

XObject* ScreenManager::CreateScreen(std::string key, XControl* x_parent)
{
    ScreenManager* live = ScreenManager::manager;
    if (live == nullptr) {
        return nullptr;
    }
    // The loop trusts kSlotCount to equal the number of rows in kScreens, 17 now. With a larger
    // table the extra rows would not be found; with a smaller one the loop would read past its
    // end.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (key != kScreens[slot].key || kScreens[slot].build == nullptr) {
            continue;
        }
        delete live->slots[slot];
        // Nulled before the build, so the slot does not hold a deleted object while the new
        // constructor runs.
        live->slots[slot] = nullptr;
        live->slots[slot] = kScreens[slot].build(x_parent);
        // Every layout loads into the desktop, which is the screen's form.
        live->current_form = XEnvironment::GetDesktop();
        // Set even when the screen's forms fail to load; the fallback in BuildScreen then
        // overwrites it with "MAIN".
        live->current_key = key;
        return live->slots[slot];
    }
    return nullptr;
}

void ScreenManager::DestroyAll()
{
    ScreenManager* live = ScreenManager::manager;
    if (live == nullptr) {
        return;
    }
    delete live->notice_box;
    live->notice_box = nullptr;
    for (XObject*& slot : live->slots) {
        delete slot;
        // Nulling the pointers here and above makes a repeated call harmless, since deleting null
        // does nothing.
        slot = nullptr;
    }
}

void ScreenManager::ClearScreen()
{
    XControl::ResetForScreenChange();
    if (XDesktop* desktop = XEnvironment::GetDesktop()) {
        desktop->ClearControls();
    }
    // The old screen object goes after its controls.
    DestroyAll();
}

void ScreenManager::RunSwitch(const std::string& key)
{
    ClearScreen();
    XTimerManager::SetPaused(false);
    AnimationLibrary::StartTicking();
    if (!BuildScreen(key)) {
        // A key that names no screen (or one not built yet) leads to the
        // main menu instead of an empty desktop.
        if (!key.empty()) {
            // An empty key is not reported: it is what a restart passes when no start screen was
            // ever set.
            std::fprintf(stderr, "quellmark: no screen \"%s\"; showing the main menu\n", key.c_str());
        }
        BuildScreen("MAIN");
    }
    // The main screen hides the desktop when it goes; every screen shows it.
    ShowDesktop();
    XForm::SetActiveForm(this->current_form);
    XControl::SetScreenChanged(true);
}

// True means that no further fallback is wanted, not that the requested screen is up: it is also
// returned after giving way to the main menu.
bool ScreenManager::BuildScreen(const std::string& key)
{
    // Drops failures left from earlier loads, so the check after the build sees only this
    // screen's.
    FormLoader::TakeFailedForms();
    if (CreateScreen(key, this->parent) == nullptr) {
        return false;
    }
    if (FormLoader::TakeFailedForms().empty()) {
        return true;
    }
    // The loader has named the file; the player learns which screen is
    // missing, and the game goes on from the main menu.
    if (key != "MAIN") {
        PostNotice(FilledBoxText(box_text::kCannotShow, key),
                   "the screen " + key + " could not be built; showing the main menu");
        // Removes the partly built screen. The notice posted above survives, because it waits in
        // the queue and not in the box deleted here.
        ClearScreen();
        CreateScreen("MAIN", this->parent);
        if (FormLoader::TakeFailedForms().empty()) {
            return true;
        }
    }
    // Without the main menu no way leads on: the game ends once the
    // player has closed the notice that says why.
    PostNotice(box_text::kCannotShowMain, "the main menu could not be built; the game ends when the notice is closed");
    this->end_after_notices = true;
    start_failed = true;
    // False would make RunSwitch try the main menu once more.
    return true;
}

void ScreenManager::ShowDesktop()
{
    if (XDesktop* desktop = XEnvironment::GetDesktop()) {
        desktop->SetVisible(true);
    }
}
