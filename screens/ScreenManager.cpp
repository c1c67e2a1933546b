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
bool first_start = true;

struct ScreenKind {
    const char* key;
    XObject* (*build)(XControl* parent); // null: not built yet
};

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

std::string GetStartScreenName()
{
    return start_screen_name;
}

void SetStartScreenName(std::string key)
{
    start_screen_name = std::move(key);
}

ScreenManager::ScreenManager(XControl* x_parent)
{
    XControl::SetScreenChanged(true);
    ScreenManager::parent = x_parent;
    ScreenManager::live = true;
    ScreenManager::pending = false;
    ScreenManager::end_after_notices = false;
    if (first_start) {
        BuildScreen("MAIN");
        ShowDesktop();
        XForm::SetActiveForm(ScreenManager::current_form);
    } else {
        RunSwitch(GetStartScreenName());
    }
    AnimationLibrary::StartTicking();
    first_start = false;
}

ScreenManager::~ScreenManager()
{
    ClearScreen();
    ScreenManager::parent = nullptr;
    ScreenManager::pending = false;
    ScreenManager::pending_key.clear();
    ScreenManager::live = false;
    ScreenManager::current_form = nullptr;
    ScreenManager::current_key.clear();
}

void ScreenManager::SwitchTo(std::string key)
{
    ScreenManager::pending_key = std::move(key);
    ScreenManager::pending = true;
}

void ScreenManager::PerformPendingSwitch()
{
    if (ScreenManager::pending) {
        ScreenManager::pending = false;
        std::string key = std::move(ScreenManager::pending_key);
        ScreenManager::pending_key.clear();
        if (ScreenManager::live) {
            RunSwitch(key);
        }
    }
    ShowNotice();
}

void ScreenManager::ShowNotice()
{
    if (!ScreenManager::live || !HasNotice() || XEnvironment::GetDesktop() == nullptr) {
        return;
    }
    if (ScreenManager::notice_box != nullptr && ScreenManager::notice_box->IsShown()) {
        return;
    }
    std::string text = TakeNotice();
    if (ScreenManager::notice_box == nullptr) {
        ScreenManager::notice_box =
            new ConfirmationDialog(XEnvironment::GetDesktop(), text, ConfirmationDialog::kind_notice);
        if (XForm* box_form = ScreenManager::notice_box->GetForm()) {
            box_form->SetEventHandler(ev_change, new EventHandler(&ScreenManager::OnNoticeChange, nullptr), nullptr);
        }
        // The box's text is a sentence, not a word: the smaller face.
        if (XLabel* label = ScreenManager::notice_box->GetLabel()) {
            if (XFont* font = label->GetFont()) {
                font->SetFontName(ResolvedResource("$CurrentDir\\$Fonts", "\\machine_24.eng"));
                font->SetSize(24);
            }
        }
    }
    ScreenManager::notice_box->SetText(text);
    ScreenManager::notice_box->Show();
    XForm::SetActiveForm(ScreenManager::notice_box->GetForm());
}

void ScreenManager::OnNoticeChange(void*)
{
    ConfirmationDialog* box = ScreenManager::notice_box;
    if (box == nullptr || box->GetResult() != ConfirmationDialog::result_ok) {
        return;
    }
    XForm* box_form = box->GetForm();
    if (box_form != nullptr) {
        box_form->SetVisibilityEvents(false);
    }
    XForm::SetActiveForm(ScreenManager::current_form);
    box->Hide();
    if (box_form != nullptr) {
        box_form->SetVisibilityEvents(true);
    }
    if (ScreenManager::end_after_notices && !HasNotice()) {
        PostMainWindowClose();
    }
}

XObject* ScreenManager::CreateScreen(std::string key, XControl* x_parent)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (key != kScreens[slot].key || kScreens[slot].build == nullptr) {
            continue;
        }
        delete ScreenManager::slots[slot];
        ScreenManager::slots[slot] = nullptr;
        ScreenManager::slots[slot] = kScreens[slot].build(x_parent);
        // Every layout loads into the desktop, which is the screen's form.
        ScreenManager::current_form = XEnvironment::GetDesktop();
        ScreenManager::current_key = key;
        return ScreenManager::slots[slot];
    }
    return nullptr;
}

void ScreenManager::DestroyAll()
{
    delete ScreenManager::notice_box;
    ScreenManager::notice_box = nullptr;
    for (XObject*& slot : ScreenManager::slots) {
        delete slot;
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
            std::fprintf(stderr, "quellmark: no screen \"%s\"; showing the main menu\n", key.c_str());
        }
        BuildScreen("MAIN");
    }
    // The main screen hides the desktop when it goes; every screen shows it.
    ShowDesktop();
    XForm::SetActiveForm(ScreenManager::current_form);
    XControl::SetScreenChanged(true);
}

bool ScreenManager::BuildScreen(const std::string& key)
{
    FormLoader::TakeFailedForms();
    if (CreateScreen(key, ScreenManager::parent) == nullptr) {
        return false;
    }
    if (FormLoader::TakeFailedForms().empty()) {
        return true;
    }
    // The loader has named the file; the player learns which screen is
    // missing, and the game goes on from the main menu.
    if (key != "MAIN") {
        PostNotice("CANNOT SHOW " + key, "the screen " + key + " could not be built; showing the main menu");
        ClearScreen();
        CreateScreen("MAIN", ScreenManager::parent);
        if (FormLoader::TakeFailedForms().empty()) {
            return true;
        }
    }
    // Without the main menu no way leads on: the game ends once the
    // player has closed the notice that says why.
    PostNotice("CANNOT SHOW MAIN", "the main menu could not be built; the game ends when the notice is closed");
    ScreenManager::end_after_notices = true;
    return true;
}

void ScreenManager::ShowDesktop()
{
    if (XDesktop* desktop = XEnvironment::GetDesktop()) {
        desktop->SetVisible(true);
    }
}
