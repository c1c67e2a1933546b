/*
 * Fills the audio form from the stored options, moves its volume bars by steps and writes the
 * choice back. The constructor gives the check boxes and bars their stored values and binds the
 * buttons to free functions, which get the screen back through ScreenOf. The step handlers change
 * only a bar's position, so the controls themselves are the pending state. AudioApply reads them,
 * stores and saves the options, and only then sets the volumes. Controls absent from the form are
 * skipped.
 */
#include "screens/AudioSetupScreen.h"

#include "controls/ControlLooks.h"
#include "controls/XCheckBox.h"
#include "controls/XCustomListView.h"
#include "controls/XGraphButton.h"
#include "controls/XProgressBar.h"
#include "core/NumberText.h"
#include "core/XPathResolver.h"
#include "platform/OptionsStore.h"
#include "platform/XEnvironment.h"
#include "platform/XSoundRegistry.h"
#include "screens/ScreenManager.h"
#include "screens/ScreenPattern.h"

#include <string>

namespace {

const char* const kSoundOption = "Main\\Options\\Audio\\Sound";
const char* const kMusicOption = "Main\\Options\\Audio\\Music";
const char* const kSoundVolumeOption = "Main\\Options\\Audio\\SoundVolume";
const char* const kMusicVolumeOption = "Main\\Options\\Audio\\MusicVolume";
// The gold of the screens' lettering (0x00BBGGRR).
constexpr uint32_t kVolumeBarColour = 0x30B4E8;

// Undoes the conversion made when the handler was bound: `context` must hold a MenuFormControls
// pointer. Casting the void pointer straight to the screen would leave out any address shift
// between that base and the class. Null stays null.
AudioSetupScreen* ScreenOf(void* context)
{
    return static_cast<AudioSetupScreen*>(static_cast<MenuFormControls*>(context));
}

// The stored switch, in the game font with the hover look on the
// selected and pushed fonts.
void SetUpCheck(XCheckBox* check, const char* option)
{
    if (check == nullptr) {
        return;
    }
    check->MarkChanged(false);
    // Only the exact text "true" checks the box; an empty or different text leaves it unchecked.
    check->SetChecked(OptionsStore::GetOption(option) == "true");
    // The game font must be in place before GiveHoverLook, which copies the normal font's name,
    // size and colours to the selected and pushed fonts.
    GiveGameFont(check->GetFont());
    check->SyncFonts();
    GiveHoverLook(check);
    check->Update();
}

// Framed, gold bar at the stored volume (a value outside the bar's range
// keeps the form's position). The bar takes the pointer-over state, so its
// hint stays up while the pointer rests on it.
void SetUpBar(XProgressBar* bar, const std::string& texture, const char* option, const char* hint)
{
    if (bar == nullptr) {
        return;
    }
    bar->SetTexture(texture);
    SetBorderPictures(bar);
    bar->SetBarColor(kVolumeBarColour);
    // A negative number becomes a huge unsigned one, -1 for example 4294967295, and so counts as
    // outside the range too.
    bar->SetProgress(static_cast<uint32_t>(StrToInt(OptionsStore::GetOption(option))));
    bar->SetSelectable(true);
    bar->EnableHint(true);
    bar->SetHint(hint);
    bar->SetEnabled(true);
    bar->Paint();
}

void BindStep(XGraphButton* button, ScreenHandler handler, AudioSetupScreen* screen, const char* hint)
{
    if (button == nullptr) {
        return;
    }
    BindClick(button, handler, screen);
    button->MarkChanged(false);
    button->EnableHint(true);
    button->SetHint(hint);
    // Colour 0 is set as the one to leave out before transparency is switched on.
    button->SetTransparentColor(0);
    button->SetTransparent(true);
    button->Update();
}

// A step on one bar; nothing without the bar or its pair's right button.
void Step(void* context, XProgressBar* AudioForm::*bar_of, XGraphButton* AudioForm::*right_of, bool up)
{
    AudioSetupScreen* screen = ScreenOf(context);
    if (screen == nullptr || screen->*right_of == nullptr) {
        return;
    }
    XProgressBar* bar = screen->*bar_of;
    if (bar == nullptr) {
        return;
    }
    uint32_t p = bar->GetProgress();
    bar->SetProgress(up ? VolumeStepUp(p, screen->volume_step, bar->GetMax()) : VolumeStepDown(p, screen->volume_step));
}

} // namespace

// Subtracts in signed numbers, so that a step past the start shows as negative: 5 less 10 gives -5
// and returns 0, where unsigned arithmetic would wrap to a huge position. 35 gives 25.
uint32_t VolumeStepDown(uint32_t progress, int32_t step)
{
    int32_t lower = static_cast<int32_t>(progress) - step;
    return lower > 0 ? static_cast<uint32_t>(lower) : 0;
}

// With a max of 100 and a step of 10, 85 gives 95, while 95 gives 105 and is cut to 100.
uint32_t VolumeStepUp(uint32_t progress, int32_t step, uint32_t max)
{
    uint32_t higher = progress + static_cast<uint32_t>(step);
    return higher < max ? higher : max;
}

AudioSetupScreen::AudioSetupScreen(XControl* parent) : AudioForm(parent)
{
    SetUpCheck(this->SoundCheck, kSoundOption);
    SetUpCheck(this->MusicCheck, kMusicOption);
    SetUpBar(this->SoundProgress, ResolveAliases("$CurrentDir\\$Textures") + "\\empty.bmp", kSoundVolumeOption,
             "Sound volume");
    SetUpBar(this->MusicProgress, ResolveAliases("$CurrentDir\\$Borders") + "\\empty.bmp", kMusicVolumeOption,
             "Music volume");
    SetUpPanels(*this, &SlideInPanels, false);
    BindClick(this->MenuList, &OpenScreenOfClickedItem, this);
    BindClick(this->CancelButtton, &BackToOptions, this);
    BindStep(this->SoundLeftButton, &SoundVolumeDown, this, "Min sound volume");
    BindStep(this->SoundRightButton, &SoundVolumeUp, this, "Max sound volume");
    BindStep(this->MusicLeftButton, &MusicVolumeDown, this, "Min music volume");
    BindStep(this->MusicRightButton, &MusicVolumeUp, this, "Max music volume");
    BindClick(this->ApplyButton, &AudioApplyButton, this);
    BindClick(this->OKButton, &AudioOk, this);
    // The slide starts once the controls have their looks, values and handlers.
    StartSlide(*this);
}

void AudioSetupScreen::AudioApply()
{
    auto position = [](XProgressBar* bar) { return IntToStr(static_cast<int32_t>(bar->GetProgress())); };
    // Without its bar a volume option keeps the value it has in the store.
    if (this->SoundProgress != nullptr) {
        OptionsStore::SetOption(kSoundVolumeOption, position(this->SoundProgress));
    }
    if (this->MusicProgress != nullptr) {
        OptionsStore::SetOption(kMusicVolumeOption, position(this->MusicProgress));
    }
    // A missing check box counts as on, so "true" is stored for it.
    bool sound = this->SoundCheck == nullptr || this->SoundCheck->IsChecked();
    bool music = this->MusicCheck == nullptr || this->MusicCheck->IsChecked();
    OptionsStore::SetOption(kSoundOption, sound ? "true" : "false");
    OptionsStore::SetOption(kMusicOption, music ? "true" : "false");
    // A failed save is reported by the store; what is held in memory
    // still takes effect for this session.
    OptionsStore::Save();
    // The options must be set by now, because the switch and the volume are read back through
    // XEnvironment and no longer from the controls. A channel that is off gets volume 0, while its
    // stored volume stays as it is for when it is turned on again.
    XSoundRegistry::SetVolume(XSoundRegistry::kMusic, XEnvironment::IsMusicOn() ? XEnvironment::GetMusicVolume() : 0);
    XSoundRegistry::SetVolume(XSoundRegistry::kEffect, XEnvironment::IsSoundOn() ? XEnvironment::GetSoundVolume() : 0);
    if (XEnvironment::GetSoundRegistry() != nullptr) {
        XSoundRegistry::Play(XSoundRegistry::kMusic, ResolveAliases("$CurrentDir\\$Music") + "music.ogg", 0, true,
                             true);
    }
}

// Changes the bar alone: from 50 it goes to 40 with the default step, and the options follow at
// the next AudioApply.
void SoundVolumeDown(void* context)
{
    Step(context, &AudioForm::SoundProgress, &AudioForm::SoundRightButton, false);
}

void SoundVolumeUp(void* context)
{
    Step(context, &AudioForm::SoundProgress, &AudioForm::SoundRightButton, true);
}

void MusicVolumeDown(void* context)
{
    Step(context, &AudioForm::MusicProgress, &AudioForm::MusicRightButton, false);
}

void MusicVolumeUp(void* context)
{
    Step(context, &AudioForm::MusicProgress, &AudioForm::MusicRightButton, true);
}

// Stores and applies the choice but stays on the screen, so further changes can be tried.
void AudioApplyButton(void* context)
{
    AudioSetupScreen* screen = ScreenOf(context);
    if (screen != nullptr && screen->ApplyButton != nullptr) {
        screen->AudioApply();
    }
}

void AudioOk(void* context)
{
    AudioSetupScreen* screen = ScreenOf(context);
    if (screen != nullptr && screen->OKButton != nullptr) {
        // Applied before the switch, since the values come from this screen's own controls. The
        // screen is not touched after SwitchTo.
        screen->AudioApply();
        ScreenManager::SwitchTo("OPTIONS");
    }
}
