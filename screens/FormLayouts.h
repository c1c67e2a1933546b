// Form layouts: each ties one form file ("$Forms\form_<Name>.xml") to code.
// Building one loads the form into the desktop and looks every named
// control up, so the screen derived from it reaches its controls through
// plain fields; a control the file lacks (or of another type) leaves its
// field null and, unless the layout marks it optional, is named on stderr.
// The layout owns none of them: the desktop does.
#pragma once

#include "controls/FormLayoutLoader.h"
#include "core/XObject.h"

#include <string>
#include <utility>

class XControl;
class XCustomListView;
class XForm;
class XGraphButton;
class XLabel;
class XPanel;

// The nine controls of a menu form, in lookup order.
struct MenuFormControls {
    XPanel* DownPanel = nullptr;
    XPanel* UpPanel = nullptr;
    XCustomListView* MenuList = nullptr;
    XControl* DownBorder = nullptr;
    XControl* UpLine = nullptr;
    XGraphButton* CancelButtton = nullptr;
    XControl* UpBorder = nullptr;
    XControl* DownLine = nullptr;
    XLabel* CaptionLabel = nullptr;
};

class MainForm : public XObject, public MenuFormControls {
public:
    explicit MainForm(XControl* owner);
    ~MainForm() override = default;
    XForm* form = nullptr;
};

class OptionsForm : public XObject, public MenuFormControls {
public:
    explicit OptionsForm(XControl* owner);
    ~OptionsForm() override = default;
    XForm* form = nullptr;
};

class QuitForm : public XObject, public MenuFormControls {
public:
    explicit QuitForm(XControl* owner);
    ~QuitForm() override = default;
    XForm* form = nullptr;
};

// Audio, controller and display setup forms.
class XCheckBox;
class XProgressBar;

class AudioForm : public XObject, public MenuFormControls {
public:
    explicit AudioForm(XControl* owner);
    ~AudioForm() override = default;
    XForm* form = nullptr;
    XGraphButton* OKButton = nullptr;
    XGraphButton* ApplyButton = nullptr;
    XCheckBox* SoundCheck = nullptr;
    XProgressBar* SoundProgress = nullptr;
    XGraphButton* SoundLeftButton = nullptr;
    XGraphButton* SoundRightButton = nullptr;
    XCheckBox* MusicCheck = nullptr;
    XProgressBar* MusicProgress = nullptr;
    XGraphButton* MusicLeftButton = nullptr;
    XGraphButton* MusicRightButton = nullptr;
};

class ControllerForm : public XObject, public MenuFormControls {
public:
    explicit ControllerForm(XControl* owner);
    ~ControllerForm() override = default;
    XForm* form = nullptr;
    XGraphButton* OKButton = nullptr;
    XGraphButton* ApplyButton = nullptr;
};

class DisplayForm : public XObject, public MenuFormControls {
public:
    explicit DisplayForm(XControl* owner);
    ~DisplayForm() override = default;
    XForm* form = nullptr;
    XGraphButton* OKButton = nullptr;
    XGraphButton* ApplyButton = nullptr;
    XCheckBox* FullCheck = nullptr;
};

// Level chooser, high scores and name entry: LoadForm, ScoresForm, NameForm.
// They reuse the menu-form fields so the shared slide and navigation
// handlers serve them; a field their form does not look up stays null
// (LoadForm and NameForm spell their cancel button `CancelButton`, and
// NameForm has no list).

class XEdit;

class LoadForm : public XObject, public MenuFormControls {
public:
    // Every list box its form file creates takes the creation default 1;
    // the default is 0 again afterwards.
    explicit LoadForm(XControl* owner);
    ~LoadForm() override = default;
    XForm* form = nullptr;
    XGraphButton* CancelButton = nullptr;
    XGraphButton* OKButton = nullptr;
};

class ScoresForm : public XObject, public MenuFormControls {
public:
    explicit ScoresForm(XControl* owner);
    ~ScoresForm() override = default;
    XForm* form = nullptr;
};

class NameForm : public XObject, public MenuFormControls {
public:
    explicit NameForm(XControl* owner);
    ~NameForm() override = default;
    XForm* form = nullptr;
    XEdit* RegisterEdit = nullptr;
    XLabel* WarningLabel = nullptr;
    XGraphButton* CancelButton = nullptr;
    XGraphButton* OKButton = nullptr;
    XGraphButton* ApplyButton = nullptr;
};

// GameForm, Help1Form .. Help5Form
class XHyperButton;

// The nine menu controls and the two buttons that store a setting.
struct GameFormControls : MenuFormControls {
    XGraphButton* OKButton = nullptr;
    XGraphButton* ApplyButton = nullptr;
};

class GameForm : public XObject, public GameFormControls {
public:
    explicit GameForm(XControl* owner);
    ~GameForm() override = default;
    XForm* form = nullptr;
};

// The nine menu controls and the page buttons of a help page.
struct HelpFormControls : MenuFormControls {
    XGraphButton* NextButton = nullptr;
    XGraphButton* PrevButton = nullptr;
};

class Help1Form : public XObject, public HelpFormControls {
public:
    explicit Help1Form(XControl* owner);
    ~Help1Form() override = default;
    XForm* form = nullptr;
};

class Help2Form : public XObject, public HelpFormControls {
public:
    explicit Help2Form(XControl* owner);
    ~Help2Form() override = default;
    XForm* form = nullptr;
};

class Help3Form : public XObject, public HelpFormControls {
public:
    explicit Help3Form(XControl* owner);
    ~Help3Form() override = default;
    XForm* form = nullptr;
};

class Help4Form : public XObject, public HelpFormControls {
public:
    explicit Help4Form(XControl* owner);
    ~Help4Form() override = default;
    XForm* form = nullptr;
    XHyperButton* TarvineHyperButton = nullptr;
    XHyperButton* TarvineGamesHyperButton = nullptr;
    XHyperButton* TarvineSupportHyperButton = nullptr;
    XHyperButton* TarvineInfoHyperButton = nullptr;
};

class Help5Form : public XObject, public HelpFormControls {
public:
    explicit Help5Form(XControl* owner);
    ~Help5Form() override = default;
    XForm* form = nullptr;
    XHyperButton* OstrelTrialHyperButton = nullptr;
};

// EditorForm: the level editor's form.
class XEdit;

class EditorForm : public XObject {
public:
    explicit EditorForm(XControl* owner);
    ~EditorForm() override = default;
    XForm* form = nullptr;
    XPanel* DownPanel = nullptr;
    XPanel* UpPanel = nullptr;
    XEdit* RegisterEdit = nullptr;
    XLabel* CaptionLabel = nullptr;
    XControl* DownBorder = nullptr;
    XControl* UpLine = nullptr;
    XGraphButton* CancelButton = nullptr;
    XGraphButton* OKButton = nullptr;
    XControl* UpBorder = nullptr;
    XControl* DownLine = nullptr;
};
