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

// The play screen's form: NewForm.
NewForm::NewForm(XControl* owner)
{
    XControl* down = nullptr;
    XControl* up = nullptr;
    XControl* caption = nullptr;
    XControl* caption_time = nullptr;
    XControl* retry = nullptr;
    XControl* load = nullptr;
    XControl* main_button = nullptr;
    this->form = LoadFormLayout("NewForm", owner,
                                {{"DownPanel", &down},
                                 {"UpPanel", &up},
                                 {"RegisterEdit", &this->RegisterEdit},
                                 {"CaptionLabel", &caption},
                                 {"CaptionTime", &caption_time},
                                 {"DownBorder", &this->DownBorder},
                                 {"UpLine", &this->UpLine},
                                 {"RetryButton", &retry},
                                 {"LoadButton", &load},
                                 {"MainButton", &main_button},
                                 {"UpBorder", &this->UpBorder},
                                 {"DownLine", &this->DownLine}});
    this->DownPanel = dynamic_cast<XPanel*>(down);
    this->UpPanel = dynamic_cast<XPanel*>(up);
    this->CaptionLabel = dynamic_cast<XLabel*>(caption);
    this->CaptionTime = dynamic_cast<XLabel*>(caption_time);
    this->RetryButton = dynamic_cast<XGraphButton*>(retry);
    this->LoadButton = dynamic_cast<XGraphButton*>(load);
    this->MainButton = dynamic_cast<XGraphButton*>(main_button);
}
