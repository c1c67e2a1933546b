/*
 * Loads the layout "NewForm" under the given owner and fills the member pointers by control name;
 * the loader is local to the constructor and the desktop owns the controls, so the pointers
 * outlast it.
 */
#include "game/NewForm.h"

#include "controls/FormLayoutLoader.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"

// RegisterEdit is the one optional lookup, so it needs a null test before use.
NewForm::NewForm(XControl* owner)
{
    FormLayoutLoader layout("NewForm", owner);
    this->form = layout.GetForm();
    this->DownPanel = layout.Find<XPanel>("DownPanel");
    this->UpPanel = layout.Find<XPanel>("UpPanel");
    // The shipped form has no edit.
    this->RegisterEdit = layout.Find<XControl>("RegisterEdit", ControlPresence::Optional);
    this->CaptionLabel = layout.Find<XLabel>("CaptionLabel");
    this->CaptionTime = layout.Find<XLabel>("CaptionTime");
    this->CaptionScore = layout.Find<XLabel>("CaptionScore");
    this->DownBorder = layout.Find<XControl>("DownBorder");
    this->UpLine = layout.Find<XControl>("UpLine");
    this->RetryButton = layout.Find<XGraphButton>("RetryButton");
    this->LoadButton = layout.Find<XGraphButton>("LoadButton");
    this->MainButton = layout.Find<XGraphButton>("MainButton");
    this->UpBorder = layout.Find<XControl>("UpBorder");
    this->DownLine = layout.Find<XControl>("DownLine");
}
