#include "screens/FormLayouts.h"

#include "controls/XCheckBox.h"
#include "controls/XCustomListBox.h"
#include "controls/XCustomListView.h"
#include "controls/XDesktop.h"
#include "controls/XEdit.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XHyperButton.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"
#include "controls/XProgressBar.h"
#include "controls/base/XControl.h"
#include "platform/XEnvironment.h"

namespace {

template <class T>
T* Find(const char* name)
{
    XControl::FindObject(nullptr, name);
    return dynamic_cast<T*>(XControl::GetFound());
}

// The nine controls of a menu form (the main form has no cancel button,
// so its field stays null).
XForm* LoadMenuForm(const std::string& form_name, XControl* owner, MenuFormControls& c)
{
    XControl* down = nullptr;
    XControl* up = nullptr;
    XControl* list = nullptr;
    XControl* cancel = nullptr;
    XControl* caption = nullptr;
    XForm* form = LoadFormLayout(form_name, owner,
                                 {{"DownPanel", &down},
                                  {"UpPanel", &up},
                                  {"MenuList", &list},
                                  {"DownBorder", &c.DownBorder},
                                  {"UpLine", &c.UpLine},
                                  {"CancelButtton", &cancel},
                                  {"UpBorder", &c.UpBorder},
                                  {"DownLine", &c.DownLine},
                                  {"CaptionLabel", &caption}});
    c.DownPanel = dynamic_cast<XPanel*>(down);
    c.UpPanel = dynamic_cast<XPanel*>(up);
    c.MenuList = dynamic_cast<XCustomListView*>(list);
    c.CancelButtton = dynamic_cast<XGraphButton*>(cancel);
    c.CaptionLabel = dynamic_cast<XLabel*>(caption);
    return form;
}

} // namespace

MainForm::MainForm(XControl* owner)
{
    this->form = LoadMenuForm("MainForm", owner, *this);
}

OptionsForm::OptionsForm(XControl* owner)
{
    this->form = LoadMenuForm("OptionsForm", owner, *this);
}

QuitForm::QuitForm(XControl* owner)
{
    this->form = LoadMenuForm("QuitForm", owner, *this);
}

// Audio, controller and display setup forms.

namespace {

// A further control of a loaded form; null without a desktop or owner,
// since then nothing was loaded.
template <class T>
T* FindLoaded(XForm* form, XControl* owner, const char* name)
{
    return form == nullptr && owner == nullptr ? nullptr : Find<T>(name);
}

// A menu form with its OK and Apply buttons.
template <class Layout>
XForm* LoadSetupForm(const std::string& form_name, XControl* owner, Layout& layout)
{
    XForm* form = LoadMenuForm(form_name, owner, layout);
    layout.OKButton = FindLoaded<XGraphButton>(form, owner, "OKButton");
    layout.ApplyButton = FindLoaded<XGraphButton>(form, owner, "ApplyButton");
    return form;
}

} // namespace

AudioForm::AudioForm(XControl* owner)
{
    this->form = LoadSetupForm("AudioForm", owner, *this);
    this->SoundCheck = FindLoaded<XCheckBox>(this->form, owner, "SoundCheck");
    this->SoundProgress = FindLoaded<XProgressBar>(this->form, owner, "SoundProgress");
    this->SoundLeftButton = FindLoaded<XGraphButton>(this->form, owner, "SoundLeftButton");
    this->SoundRightButton = FindLoaded<XGraphButton>(this->form, owner, "SoundRightButton");
    this->MusicCheck = FindLoaded<XCheckBox>(this->form, owner, "MusicCheck");
    this->MusicProgress = FindLoaded<XProgressBar>(this->form, owner, "MusicProgress");
    this->MusicLeftButton = FindLoaded<XGraphButton>(this->form, owner, "MusicLeftButton");
    this->MusicRightButton = FindLoaded<XGraphButton>(this->form, owner, "MusicRightButton");
}

ControllerForm::ControllerForm(XControl* owner)
{
    this->form = LoadSetupForm("ControllerForm", owner, *this);
}

DisplayForm::DisplayForm(XControl* owner)
{
    this->form = LoadSetupForm("DisplayForm", owner, *this);
    this->FullCheck = FindLoaded<XCheckBox>(this->form, owner, "FullCheck");
}

// Level chooser, high scores and name entry: LoadForm, ScoresForm, NameForm.

namespace {

void OfferHint(XControl* control, const char* text)
{
    if (control != nullptr) {
        control->EnableHint(true);
        control->SetHint(text);
    }
}

} // namespace

LoadForm::LoadForm(XControl* owner)
{
    XCustomListBox::SetCreationDefault(1);
    XControl* down = nullptr;
    XControl* up = nullptr;
    XControl* list = nullptr;
    XControl* cancel = nullptr;
    XControl* ok = nullptr;
    XControl* caption = nullptr;
    this->form = LoadFormLayout("LoadForm", owner,
                                {{"DownPanel", &down},
                                 {"UpPanel", &up},
                                 {"MenuList", &list},
                                 {"DownBorder", &this->DownBorder},
                                 {"UpLine", &this->UpLine},
                                 {"CancelButton", &cancel},
                                 {"OKButton", &ok},
                                 {"UpBorder", &this->UpBorder},
                                 {"DownLine", &this->DownLine},
                                 {"CaptionLabel", &caption}});
    this->DownPanel = dynamic_cast<XPanel*>(down);
    this->UpPanel = dynamic_cast<XPanel*>(up);
    this->MenuList = dynamic_cast<XCustomListView*>(list);
    this->CancelButton = dynamic_cast<XGraphButton*>(cancel);
    this->OKButton = dynamic_cast<XGraphButton*>(ok);
    this->CaptionLabel = dynamic_cast<XLabel*>(caption);
    OfferHint(this->CancelButton, "Return to main menu");
    OfferHint(this->OKButton, "Load level");
    XCustomListBox::SetCreationDefault(0);
}

ScoresForm::ScoresForm(XControl* owner)
{
    this->form = LoadMenuForm("ScoresForm", owner, *this);
}

NameForm::NameForm(XControl* owner)
{
    XControl* down = nullptr;
    XControl* up = nullptr;
    XControl* edit = nullptr;
    XControl* caption = nullptr;
    XControl* warning = nullptr;
    XControl* cancel = nullptr;
    XControl* ok = nullptr;
    XControl* apply = nullptr;
    this->form = LoadFormLayout("NameForm", owner,
                                {{"DownPanel", &down},
                                 {"UpPanel", &up},
                                 {"RegisterEdit", &edit},
                                 {"CaptionLabel", &caption},
                                 {"WarningLabel", &warning},
                                 {"DownBorder", &this->DownBorder},
                                 {"UpLine", &this->UpLine},
                                 {"CancelButton", &cancel},
                                 {"OKButton", &ok},
                                 {"ApplyButton", &apply},
                                 {"UpBorder", &this->UpBorder},
                                 {"DownLine", &this->DownLine}});
    this->DownPanel = dynamic_cast<XPanel*>(down);
    this->UpPanel = dynamic_cast<XPanel*>(up);
    this->RegisterEdit = dynamic_cast<XEdit*>(edit);
    this->CaptionLabel = dynamic_cast<XLabel*>(caption);
    this->WarningLabel = dynamic_cast<XLabel*>(warning);
    this->CancelButton = dynamic_cast<XGraphButton*>(cancel);
    this->OKButton = dynamic_cast<XGraphButton*>(ok);
    this->ApplyButton = dynamic_cast<XGraphButton*>(apply);
}

// GameForm, Help1Form .. Help5Form

namespace {

template <class Layout>
XForm* LoadHelpForm(const std::string& form_name, XControl* owner, Layout& c)
{
    XForm* form = LoadMenuForm(form_name, owner, c);
    c.NextButton = Find<XGraphButton>("NextButton");
    c.PrevButton = Find<XGraphButton>("PrevButton");
    return form;
}

} // namespace

GameForm::GameForm(XControl* owner)
{
    this->form = LoadMenuForm("GameForm", owner, *this);
    this->OKButton = Find<XGraphButton>("OKButton");
    this->ApplyButton = Find<XGraphButton>("ApplyButton");
}

Help1Form::Help1Form(XControl* owner)
{
    this->form = LoadHelpForm("Help1Form", owner, *this);
}

Help2Form::Help2Form(XControl* owner)
{
    this->form = LoadHelpForm("Help2Form", owner, *this);
}

Help3Form::Help3Form(XControl* owner)
{
    this->form = LoadHelpForm("Help3Form", owner, *this);
}

Help4Form::Help4Form(XControl* owner)
{
    this->form = LoadHelpForm("Help4Form", owner, *this);
    this->TarvineHyperButton = Find<XHyperButton>("TarvineHyperButton");
    this->TarvineGamesHyperButton = Find<XHyperButton>("TarvineGamesHyperButton");
    this->TarvineSupportHyperButton = Find<XHyperButton>("TarvineSupportHyperButton");
    this->TarvineInfoHyperButton = Find<XHyperButton>("TarvineInfoHyperButton");
}

Help5Form::Help5Form(XControl* owner)
{
    this->form = LoadHelpForm("Help5Form", owner, *this);
    this->OstrelTrialHyperButton = Find<XHyperButton>("OstrelTrialHyperButton");
}

// The play screen's form: NewForm.
// EditorForm: the level editor's form.

EditorForm::EditorForm(XControl* owner)
{
    XControl* down = nullptr;
    XControl* up = nullptr;
    XControl* edit = nullptr;
    XControl* caption = nullptr;
    XControl* cancel = nullptr;
    XControl* ok = nullptr;
    this->form = LoadFormLayout("EditorForm", owner,
                                {{"DownPanel", &down},
                                 {"UpPanel", &up},
                                 {"RegisterEdit", &edit},
                                 {"CaptionLabel", &caption},
                                 {"DownBorder", &this->DownBorder},
                                 {"UpLine", &this->UpLine},
                                 {"CancelButton", &cancel},
                                 {"OKButton", &ok},
                                 {"UpBorder", &this->UpBorder},
                                 {"DownLine", &this->DownLine}});
    this->DownPanel = dynamic_cast<XPanel*>(down);
    this->UpPanel = dynamic_cast<XPanel*>(up);
    this->RegisterEdit = dynamic_cast<XEdit*>(edit);
    this->CaptionLabel = dynamic_cast<XLabel*>(caption);
    this->CancelButton = dynamic_cast<XGraphButton*>(cancel);
    this->OKButton = dynamic_cast<XGraphButton*>(ok);
}
