/*
 * Assembles the options menu wholly from the shared screen steps; no place function is passed, so
 * the list is not repositioned.
 */
#include "screens/OptionsScreen.h"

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
