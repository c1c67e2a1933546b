/*
 * Builds the main menu from the shared screen steps and adds two things of its own: the computed
 * place of the list and the game's title in the desktop's caption bar. A click on the list reads
 * the pushed item's caption and queues it as the key of the next screen.
 */
#include "screens/MainScreen.h"

int MainMenuListTop(int screen_height, int list_height)
{
    // With a screen of 768 and a list of 300, half is 109 and the top 234, the same as (768 - 300)
    // / 2. With 600 and 400, half is -25, so the list starts at 125.
    int half = (screen_height - 250 - list_height) / 2;
    return half > 0 ? 125 + half : 125;
}

#include "controls/XCustomListView.h"
#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XPanel.h"
#include "controls/XToolBar.h"
#include "game/GameRules.h"
#include "platform/XEnvironment.h"
#include "screens/ScreenManager.h"
#include "screens/ScreenPattern.h"

namespace {

void PlaceList(XCustomListView* list)
{
    list->SetTop(MainMenuListTop(XEnvironment::GetScreenHeight(), list->GetHeight()));
}

void WriteTitle()
{
    XDesktop* desktop = XEnvironment::GetDesktop();
    XControl* area = desktop != nullptr ? desktop->GetClientArea() : nullptr;
    XForm* client = dynamic_cast<XForm*>(area);
    XToolBar* bar = client != nullptr ? client->GetCaptionBar() : nullptr;
    if (bar == nullptr || bar->GetItems() == nullptr) {
        return;
    }
    XListItems* items = bar->GetItems();
    items->First();
    // An empty item list leaves the title unwritten, but the bar is still redrawn and painted
    // below.
    if (XListItem* first = items->AtEnd() ? nullptr : items->Current()) {
        first->SetCaption(kDesktopTitle);
        first->ReleaseStateCanvases(true);
        first->Update();
    }
    items->Redraw();
    bar->Paint();
}

} // namespace

MainScreen::MainScreen(XControl* parent) : MainForm(parent)
{
    DecorateMenuList(this->MenuList, &PlaceList);
    SetUpPanels(*this, &SlideInMainPanels, true);
    BindClick(this->MenuList, &MainMenuItemClick, this);
    if (this->DownPanel != nullptr) {
        this->DownPanel->SetVisible(false);
    }
    WriteTitle();
    StartSlide(*this);
}

MainScreen::~MainScreen()
{
    if (this->form != nullptr) {
        this->form->SetVisible(false);
    }
}

void MainMenuItemClick(void* context)
{
    auto* screen = static_cast<MenuFormControls*>(context);
    if (screen == nullptr) {
        return;
    }
    std::string caption = PushedCaption(screen->MenuList);
    if (caption.empty()) {
        return;
    }
    // The switch is only queued, so the screen built for this choice already finds level 1.
    SetCurrentLevel(1);
    ScreenManager::SwitchTo(caption);
}
