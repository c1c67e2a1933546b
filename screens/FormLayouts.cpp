#include "screens/FormLayouts.h"

#include "controls/XCustomListView.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"
#include "controls/base/XControl.h"
#include "controls/base/XDesktop.h"
#include "controls/base/XForm.h"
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

XForm* LoadFormLayout(const std::string& form_name, XControl* owner, std::initializer_list<LayoutField> fields)
{
    XDesktop* desktop = XEnvironment::GetDesktop();
    XControl* container = owner;
    if (container == nullptr && desktop != nullptr) {
        container = desktop->GetClientArea();
    }
    if (container == nullptr) {
        for (const LayoutField& f : fields) {
            *f.field = nullptr;
        }
        return nullptr;
    }
    container->LoadFormFile(form_name, container, -1, false);
    XForm* form = Find<XForm>(form_name.c_str());
    if (desktop != nullptr) {
        form = desktop;
    }
    for (const LayoutField& f : fields) {
        *f.field = Find<XControl>(f.name);
    }
    return form;
}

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

// EditorForm: the level editor's form.
#include "controls/XEdit.h"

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
