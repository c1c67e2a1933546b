/*
 * Takes the player's name for a score and files both in the high score table. The constructor
 * dresses the edit, lays the score label over its right end and binds the handlers. The edit's
 * key-down event clears the prompt, and its key-up event looks for Enter. OK and Enter both go
 * through StoreName and then queue the next screen.
 */
#include "screens/NameFormScreen.h"

#include "controls/ControlLooks.h"
#include "controls/ControlSupport.h"
#include "controls/XEdit.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "controls/base/EventHandler.h"
#include "core/NumberText.h"
#include "game/GameRules.h"
#include "game/HighScoreTable.h"
#include "platform/IKeyboardDevice.h"
#include "platform/XKeyboardState.h"
#include "screens/ScreenManager.h"
#include "screens/ScreenPattern.h"

namespace {

constexpr int kKeyBackspace = 0x0E;
constexpr int kKeyDelete = 0xD3;
constexpr int kKeyV = 0x2F;
constexpr int kKeyLeftCtrl = 0x1D;
constexpr int kKeyRightCtrl = 0x9D;

// The void pointer was made from a MenuFormControls pointer, so it has to be cast back to that
// type first. A direct cast to NameFormScreen would give a wrong address if that base did not lie
// at the start of the object.
NameFormScreen* ScreenOf(void* context)
{
    return context == nullptr ? nullptr : static_cast<NameFormScreen*>(static_cast<MenuFormControls*>(context));
}

void StoreName(NameFormScreen* screen)
{
    if (screen->RegisterEdit == nullptr) {
        return;
    }
    HighScoreTable::Add(screen->RegisterEdit->GetText(), GetCurrentScore());
    HighScoreTable::Save();
    // Reset only after the entry above has read the score; done earlier, it would file 0.
    SetCurrentScore(0);
}

// Whether the held keys would change the edit's text.
bool Edits(XKeyboardState* held)
{
    bool ctrl = controls::KeyHeld(held, kKeyLeftCtrl) || controls::KeyHeld(held, kKeyRightCtrl);
    // NextKey(true) starts the walk over the held keys, NextKey(false) continues it, and a code of
    // 0 or less ends it. With Ctrl held, character keys other than V do not count: Ctrl+V clears
    // the prompt, Ctrl+C leaves it.
    for (int code = held->NextKey(true); code > 0; code = held->NextKey(false)) {
        if (code == kKeyBackspace || code == kKeyDelete || (ctrl && code == kKeyV)) {
            return true;
        }
        if (!ctrl && IKeyboardDevice::CharFromKeyCode(static_cast<uint16_t>(code)) >= 0) {
            return true;
        }
    }
    return false;
}

void IgnoreApply(void*) {}

} // namespace

NameFormScreen::NameFormScreen(XControl* parent) : NameForm(parent)
{
    MenuFormControls* self = this;
    if (XEdit* edit = this->RegisterEdit) {
        edit->MarkChanged(false);
        edit->SetTransparent(true);
        edit->SetText(kNamePrompt);
        // The prompt is itself 12 characters long, so it just fits this limit.
        edit->SetMaxLength(12);
        GiveFramedLook(edit);
        GiveEditLook(edit);
        edit->Update();
        edit->SetEventHandler(ev_key_up, new EventHandler(&NameFormKey, self), nullptr);
        edit->SetEventHandler(ev_key_down, new EventHandler(&NameFormClearPrompt, self), nullptr);
    }
    if (this->WarningLabel != nullptr && this->RegisterEdit != nullptr) {
        XLabel* label = this->WarningLabel;
        XEdit* edit = this->RegisterEdit;
        label->SetCaption(IntToStr(GetCurrentScore()));
        label->SetVisible(true);
        label->SetTop(edit->GetTop() + 5);
        // For an edit at 100 that is 300 wide and a label 40 wide, left is 335: the label ends at
        // 375, 25 short of the edit's right edge.
        label->SetLeft(edit->GetLeft() + edit->GetWidth() - label->GetWidth() - 25);
    }
    SetUpPanels(*this, &SlideInPanels, false);
    BindClick(this->CancelButton, &BackToMain, this);
    BindClick(this->OKButton, &NameFormOk, this);
    if (XGraphButton* apply = this->ApplyButton) {
        BindClick(apply, &IgnoreApply, this);
        apply->SetVisible(false);
        apply->SetEnabled(false);
    }
    StartSlide(*this);
}

void NameFormOk(void* context)
{
    NameFormScreen* screen = ScreenOf(context);
    if (screen == nullptr || screen->OKButton == nullptr) {
        return;
    }
    StoreName(screen);
    ScreenManager::SwitchTo("HIGH SCORES");
}

void NameFormKey(void* context)
{
    NameFormScreen* screen = ScreenOf(context);
    if (screen == nullptr || screen->RegisterEdit == nullptr) {
        return;
    }
    XKeyboardState* released = controls::KeyRecord(screen->RegisterEdit, ev_key_up);
    if (released == nullptr) {
        return;
    }
    if (released->GetKeyState(28) == 1 || released->GetKeyState(156) == 1) {
        StoreName(screen);
        ScreenManager::SwitchTo("MAIN");
    }
}

void NameFormClearPrompt(void* context)
{
    NameFormScreen* screen = ScreenOf(context);
    // No flag records that the prompt is untouched; the text itself tells. Once it is cleared,
    // later keys return here.
    if (screen == nullptr || screen->RegisterEdit == nullptr || screen->RegisterEdit->GetText() != kNamePrompt) {
        return;
    }
    XKeyboardState* held = controls::KeyRecord(screen->RegisterEdit, ev_key_down);
    if (held != nullptr && Edits(held)) {
        screen->RegisterEdit->SetText("");
    }
}
