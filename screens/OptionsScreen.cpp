#include "screens/OptionsScreen.h"

#include "platform/ShellReady.h"
#if QM_SHELL_READY

#include "controls/XCustomListView.h"
#include "controls/XGraphButton.h"
#include "screens/ScreenPattern.h"

OptionsScreen::OptionsScreen(XControl* parent) : OptionsForm(parent)
{
    DecorateMenuList(this->MenuList);
    SetUpPanels(*this, &SlideInPanels, false);
    BindClick(this->MenuList, &OpenScreenOfClickedItem, this);
    BindClick(this->CancelButtton, &BackToMain, this);
    StartSlide(*this);
}

#endif
