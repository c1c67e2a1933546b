#include "screens/DisplaySetupScreen.h"

#include "controls/XCheckBox.h"
#include "controls/XCustomListView.h"
#include "controls/XGraphButton.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "core/XPathResolver.h"
#include "platform/OptionsStore.h"
#include "platform/RestartRequest.h"
#include "platform/StartupOptions.h"
#include "platform/XFont.h"
#include "screens/ScreenManager.h"
#include "screens/ScreenPattern.h"

#include <cstdio>

namespace {

const char* const kResolutionOption = "Main\\Options\\Display\\Resolution";

DisplaySetupScreen* ScreenOf(void* context)
{
    return static_cast<DisplaySetupScreen*>(static_cast<MenuFormControls*>(context));
}

// Every row whose caption is the stored resolution shows pushed.
void PushStoredRow(XCustomListView* list, const std::string& stored)
{
    XListItems* items = list == nullptr ? nullptr : list->GetItems();
    if (items == nullptr) {
        return;
    }
    for (items->First(); !items->AtEnd(); items->Next()) {
        XListItem* item = items->Current();
        if (item == nullptr || item->GetCaption() != stored) {
            continue;
        }
        item->ReleaseStateCanvases(true);
        item->SetArrangeOnUpdate(false);
        item->SetPushed(true);
        item->SetArrangeOnUpdate(true);
    }
    items->Redraw();
    list->Update();
}

// The pushed row is the size that is set; it has a fill of its own, so it
// does not look like the row under the pointer or the keyboard.
void MarkChosenRowApart(XCustomListView* list)
{
    XFont* pushed = list == nullptr ? nullptr : list->GetPushedFont();
    if (pushed == nullptr) {
        return;
    }
    pushed->SetTexture(ResolveAliases("$CurrentDir\\$Fill") + "\\red1.bmp");
    list->SyncFonts();
}

} // namespace

DisplaySetupScreen::DisplaySetupScreen(XControl* parent) : DisplayForm(parent)
{
    std::string stored = OptionsStore::GetOption(kResolutionOption);
    DecorateMenuList(this->MenuList);
    MarkChosenRowApart(this->MenuList);
    PushStoredRow(this->MenuList, stored);
    if (this->FullCheck != nullptr) {
        this->FullCheck->SetVisible(false);
    }
    SetUpPanels(*this, &SlideInPanels, false);
    BindClick(this->MenuList, &DisplayItemClick, this);
    BindClick(this->CancelButtton, &BackToOptions, this);
    BindClick(this->ApplyButton, &DisplayApplyAndStay, this);
    BindClick(this->OKButton, &DisplayOk, this);
    StartSlide(*this);
}

void DisplaySetupScreen::DisplayApply()
{
    std::string stored = OptionsStore::GetOption(kResolutionOption);
    const std::string& choice = this->resolution_choice;
    if (choice.empty() || choice == stored) {
        OptionsStore::Save();
        return;
    }
    // Only the sizes the program can start at are stored: any other text
    // would make every later start fall back to 800 by 600.
    if (!IsUsableResolution(choice)) {
        std::fprintf(stderr, "quellmark: the resolution \"%s\" is not offered; the display is not changed\n",
                     choice.c_str());
        OptionsStore::Save();
        return;
    }
    OptionsStore::SetOption(kResolutionOption, choice);
    if (OptionsStore::Save()) {
        SetRestartRequested(true);
        return;
    }
    // The store reported the failed save. Without the new value on disk a
    // restart would come back at the old size, so none is requested and
    // the running screens keep reading the size they were built for.
    OptionsStore::SetOption(kResolutionOption, stored);
    std::fprintf(stderr, "quellmark: the options were not saved; the display stays at %s\n", stored.c_str());
}

void DisplayItemClick(void* context)
{
    DisplaySetupScreen* screen = ScreenOf(context);
    if (screen == nullptr) {
        return;
    }
    std::string caption = PushedCaption(screen->MenuList);
    if (!caption.empty()) {
        screen->resolution_choice = caption;
    }
}

void DisplayApplyAndStay(void* context)
{
    DisplaySetupScreen* screen = ScreenOf(context);
    if (screen != nullptr && screen->ApplyButton != nullptr) {
        screen->DisplayApply();
        SetStartScreenName("DISPLAY SETUP");
    }
}

void DisplayOk(void* context)
{
    DisplaySetupScreen* screen = ScreenOf(context);
    if (screen != nullptr && screen->OKButton != nullptr) {
        screen->DisplayApply();
        SetStartScreenName("OPTIONS");
    }
}
