// Form layouts: each ties one form file ("$Forms\form_<Name>.xml") to code.
// Building one loads the form into the desktop and looks every named
// control up, so the screen derived from it reaches its controls through
// plain fields; a control the file lacks (or of another type) leaves its
// field null. The layout owns none of them: the desktop does.
#pragma once

#include "core/XObject.h"

#include <initializer_list>
#include <string>
#include <utility>

class XControl;
class XCustomListView;
class XForm;
class XGraphButton;
class XLabel;
class XPanel;

// One named control and where its lookup goes.
struct LayoutField {
    const char* name;
    XControl** field;
};

// Loads the form into the owner (null: the desktop) and fills the fields;
// returns the form, the desktop whenever one exists.
XForm* LoadFormLayout(const std::string& form_name, XControl* owner,
                      std::initializer_list<LayoutField> fields);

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
