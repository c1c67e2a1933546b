#include "screens/QuitScreen.h"

#include "platform/MainWindow.h"
#include "screens/ScreenManager.h"
#include "controls/XCustomListView.h"
#include "controls/XGraphButton.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "screens/ScreenPattern.h"

QuitScreen::QuitScreen(XControl* parent) : QuitForm(parent)
{
    DecorateMenuList(this->MenuList);
    // The keys start on "NO": a second Enter must not end the game.
    if (XListItems* items = this->MenuList != nullptr ? this->MenuList->GetItems() : nullptr) {
        for (items->First(); items->Current() != nullptr; items->Next()) {
            if (items->Current()->GetCaption() == "NO") {
                items->SetSelectedItem(items->Current());
                break;
            }
        }
    }
    SetUpPanels(*this, &SlideInPanels, false);
    BindClick(this->MenuList, &QuitMenuItemClick, this);
    BindClick(this->CancelButtton, &BackToMain, this);
    StartSlide(*this);
}

void QuitMenuItemClick(void* context)
{
    auto* screen = static_cast<MenuFormControls*>(context);
    if (screen == nullptr) {
        return;
    }
    std::string caption = PushedCaption(screen->MenuList);
    if (caption == "NO") {
        ScreenManager::SwitchTo("MAIN");
    } else if (caption == "YES") {
        // Queued, not sent: the window procedure shuts down (and posts the
        // quit message) only after this event's dispatch has returned.
        PostMainWindowClose();
    }
}
