/*
 * Each constructor here loads one form and fills the object's control pointers from it. It makes a
 * FormLayoutLoader for the form's name and then looks the fields up by name through Find. The
 * helpers stack the shared groups: the setup and help helpers first run the menu helper, then add
 * their own buttons, and all three hand back the form for the constructor to keep. A class derived
 * from one of these layouts finds the lookups done when its own constructor body starts, but has
 * to allow for null fields.
 */
#include "screens/FormLayouts.h"

#include "controls/XCheckBox.h"
#include "controls/XCustomListBox.h"
#include "controls/XCustomListView.h"
#include "controls/XEdit.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XHyperButton.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"
#include "controls/XProgressBar.h"
#include "controls/base/XControl.h"

namespace {

// Either choice leaves a missing control's field null, so code that uses a required control still
// needs a null check; only the report on stderr differs.
constexpr ControlPresence optional = ControlPresence::Optional;
constexpr ControlPresence required = ControlPresence::Required;

// The nine controls of a menu form; the main, load and name forms have no
// "CancelButtton" and the name form and help pages no list, so those
// fields may stay null.
XForm* LoadMenuForm(const FormLayoutLoader& layout, MenuFormControls& c, ControlPresence list = required,
                    ControlPresence cancel = required)
{
    // The fields belong to the MenuFormControls base, so one function fills them for every class
    // derived from it. The names must match the form file, so the three t's of "CancelButtton"
    // have to change in both places or in neither.
    c.DownPanel = layout.Find<XPanel>("DownPanel");
    c.UpPanel = layout.Find<XPanel>("UpPanel");
    c.MenuList = layout.Find<XCustomListView>("MenuList", list);
    c.DownBorder = layout.Find<XControl>("DownBorder");
    c.UpLine = layout.Find<XControl>("UpLine");
    c.CancelButtton = layout.Find<XGraphButton>("CancelButtton", cancel);
    c.UpBorder = layout.Find<XControl>("UpBorder");
    c.DownLine = layout.Find<XControl>("DownLine");
    c.CaptionLabel = layout.Find<XLabel>("CaptionLabel");
    return layout.GetForm();
}

} // namespace

MainForm::MainForm(XControl* owner)
{
    // The loader is a temporary that lives until the end of this statement, which is long enough
    // because only the form and control pointers are kept from it.
    this->form = LoadMenuForm(FormLayoutLoader("MainForm", owner), *this, required, optional);
}

OptionsForm::OptionsForm(XControl* owner)
{
    this->form = LoadMenuForm(FormLayoutLoader("OptionsForm", owner), *this);
}

QuitForm::QuitForm(XControl* owner)
{
    this->form = LoadMenuForm(FormLayoutLoader("QuitForm", owner), *this);
}

// Audio, controller and display setup forms.

namespace {

// A menu form with its OK and Apply buttons (the game settings' form too).
template <class Layout>
XForm* LoadSetupForm(const FormLayoutLoader& layout, Layout& c)
{
    // A template because AudioForm, ControllerForm and DisplayForm each declare OKButton and
    // ApplyButton themselves, with no common base that holds them.
    XForm* form = LoadMenuForm(layout, c);
    c.OKButton = layout.Find<XGraphButton>("OKButton");
    c.ApplyButton = layout.Find<XGraphButton>("ApplyButton");
    return form;
}

} // namespace

AudioForm::AudioForm(XControl* owner)
{
    FormLayoutLoader layout("AudioForm", owner);
    this->form = LoadSetupForm(layout, *this);
    this->SoundCheck = layout.Find<XCheckBox>("SoundCheck");
    this->SoundProgress = layout.Find<XProgressBar>("SoundProgress");
    this->SoundLeftButton = layout.Find<XGraphButton>("SoundLeftButton");
    // The shipped form has only the left buttons.
    this->SoundRightButton = layout.Find<XGraphButton>("SoundRightButton", optional);
    this->MusicCheck = layout.Find<XCheckBox>("MusicCheck");
    this->MusicProgress = layout.Find<XProgressBar>("MusicProgress");
    this->MusicLeftButton = layout.Find<XGraphButton>("MusicLeftButton");
    this->MusicRightButton = layout.Find<XGraphButton>("MusicRightButton", optional);
}

ControllerForm::ControllerForm(XControl* owner)
{
    this->form = LoadSetupForm(FormLayoutLoader("ControllerForm", owner), *this);
}

DisplayForm::DisplayForm(XControl* owner)
{
    FormLayoutLoader layout("DisplayForm", owner);
    this->form = LoadSetupForm(layout, *this);
    this->FullCheck = layout.Find<XCheckBox>("FullCheck");
}

// Level chooser, high scores and name entry: LoadForm, ScoresForm, NameForm.

namespace {

void OfferHint(XControl* control, const char* text)
{
    // Find gives null for a control the form lacks, so a missing button goes without a hint
    // instead of crashing the constructor.
    if (control != nullptr) {
        control->EnableHint(true);
        control->SetHint(text);
    }
}

} // namespace

LoadForm::LoadForm(XControl* owner)
{
    // The default is shared by all list boxes and counts when one is created, so it has to be set
    // before the loader builds the form.
    XCustomListBox::SetCreationDefault(1);
    FormLayoutLoader layout("LoadForm", owner);
    // This form's cancel button is spelled with two t's and looked up separately below, so shared
    // menu code cannot count on CancelButtton here.
    this->form = LoadMenuForm(layout, *this, required, optional);
    this->CancelButton = layout.Find<XGraphButton>("CancelButton");
    this->OKButton = layout.Find<XGraphButton>("OKButton");
    OfferHint(this->CancelButton, "Return to main menu");
    OfferHint(this->OKButton, "Load level");
    // Put back only after the form is built; left at 1, it would also reach list boxes created
    // later.
    XCustomListBox::SetCreationDefault(0);
}

ScoresForm::ScoresForm(XControl* owner)
{
    this->form = LoadMenuForm(FormLayoutLoader("ScoresForm", owner), *this);
}

NameForm::NameForm(XControl* owner)
{
    FormLayoutLoader layout("NameForm", owner);
    this->form = LoadMenuForm(layout, *this, optional, optional);
    this->RegisterEdit = layout.Find<XEdit>("RegisterEdit");
    this->WarningLabel = layout.Find<XLabel>("WarningLabel");
    this->CancelButton = layout.Find<XGraphButton>("CancelButton");
    this->OKButton = layout.Find<XGraphButton>("OKButton");
    this->ApplyButton = layout.Find<XGraphButton>("ApplyButton");
}

// GameForm, Help1Form .. Help5Form

namespace {

// A help page: the menu controls without a list, and its page buttons (the
// shipped pages have only the previous-page button).
template <class Layout>
XForm* LoadHelpForm(const FormLayoutLoader& layout, Layout& c)
{
    // The list is passed as optional but cancel keeps its default, so a help page without
    // "CancelButtton" is still reported.
    XForm* form = LoadMenuForm(layout, c, optional);
    c.NextButton = layout.Find<XGraphButton>("NextButton", optional);
    c.PrevButton = layout.Find<XGraphButton>("PrevButton");
    return form;
}

} // namespace

GameForm::GameForm(XControl* owner)
{
    // The two buttons come from the GameFormControls base here, and the template fills them there
    // just the same.
    this->form = LoadSetupForm(FormLayoutLoader("GameForm", owner), *this);
}

Help1Form::Help1Form(XControl* owner)
{
    this->form = LoadHelpForm(FormLayoutLoader("Help1Form", owner), *this);
}

Help2Form::Help2Form(XControl* owner)
{
    this->form = LoadHelpForm(FormLayoutLoader("Help2Form", owner), *this);
}

Help3Form::Help3Form(XControl* owner)
{
    this->form = LoadHelpForm(FormLayoutLoader("Help3Form", owner), *this);
}

Help4Form::Help4Form(XControl* owner)
{
    FormLayoutLoader layout("Help4Form", owner);
    this->form = LoadHelpForm(layout, *this);
    this->TarvineHyperButton = layout.Find<XHyperButton>("TarvineHyperButton");
    this->TarvineGamesHyperButton = layout.Find<XHyperButton>("TarvineGamesHyperButton");
    this->TarvineSupportHyperButton = layout.Find<XHyperButton>("TarvineSupportHyperButton");
    this->TarvineInfoHyperButton = layout.Find<XHyperButton>("TarvineInfoHyperButton");
}

Help5Form::Help5Form(XControl* owner)
{
    FormLayoutLoader layout("Help5Form", owner);
    this->form = LoadHelpForm(layout, *this);
    this->OstrelTrialHyperButton = layout.Find<XHyperButton>("OstrelTrialHyperButton");
}

// The play screen's form: NewForm.
// EditorForm: the level editor's form.

EditorForm::EditorForm(XControl* owner)
{
    FormLayoutLoader layout("EditorForm", owner);
    // EditorForm has no MenuFormControls base, so it cannot go through LoadMenuForm and looks up
    // its panels, lines and borders itself.
    this->form = layout.GetForm();
    this->DownPanel = layout.Find<XPanel>("DownPanel");
    this->UpPanel = layout.Find<XPanel>("UpPanel");
    // The shipped editor form has neither an edit nor an OK button.
    this->RegisterEdit = layout.Find<XEdit>("RegisterEdit", optional);
    this->CaptionLabel = layout.Find<XLabel>("CaptionLabel");
    this->DownBorder = layout.Find<XControl>("DownBorder");
    this->UpLine = layout.Find<XControl>("UpLine");
    this->CancelButton = layout.Find<XGraphButton>("CancelButton");
    this->OKButton = layout.Find<XGraphButton>("OKButton", optional);
    this->UpBorder = layout.Find<XControl>("UpBorder");
    this->DownLine = layout.Find<XControl>("DownLine");
}
