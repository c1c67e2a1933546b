#include "game/NewForm.h"

#include "controls/FormLayoutLoader.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"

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
