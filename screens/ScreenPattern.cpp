/*
 * Holds the steps that screen constructors share: DecorateMenuList dresses the list, SetUpPanels
 * moves the panels out of view and binds the slide handler, BindClick attaches click handlers, and
 * StartSlide sets the timer going. Each tick then moves the panels by one step until a tick finds
 * nothing to move, which stops the timer and shows the caption. The click handlers here only queue
 * a key with the screen manager.
 */
#include "screens/ScreenPattern.h"

#include "controls/ControlLooks.h"
#include "controls/XCustomListView.h"
#include "controls/XForm.h"
#include "controls/XLabel.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XPanel.h"
#include "controls/base/EventHandler.h"
#include "controls/base/XWinControl.h"
#include "platform/XEnvironment.h"
#include "platform/XTimerManager.h"
#include "screens/ScreenManager.h"

namespace {

void DressItem(XListItem* item)
{
    SetBorderPictures(item);
    item->InvalidateStateCanvases();
    item->SetArrangeOnUpdate(false);
    item->Update();
    item->SetArrangeOnUpdate(true);
}

// One tick of the standard slide; true when neither panel moved.
bool SlidePanelsOnce(MenuFormControls& c)
{
    int step = XTimerManager::GetStepCount();
    int bottom_line = XEnvironment::GetScreenHeight();
    int top_line = XForm::GetTitleBarHeight();
    bool moved = false;
    if (XPanel* down = c.DownPanel; down != nullptr && down->GetTop() + down->GetHeight() > bottom_line) {
        int top = down->GetTop() - step;
        // The last step is cut short to land on the edge. With a screen of 600, a height of 100, a
        // top of 505 and a step of 10, a top of 495 would overshoot, so it becomes 500.
        down->SetTop(top + down->GetHeight() > bottom_line ? top : bottom_line - down->GetHeight());
        moved = true;
    }
    if (XPanel* up = c.UpPanel; up != nullptr && up->GetTop() < top_line) {
        int top = up->GetTop() + step;
        up->SetTop(top < top_line ? top : top_line);
        return false;
    }
    // True comes on the tick after the last movement, not on the one that brings a panel home.
    return !moved;
}

void FinishSlide(MenuFormControls& c)
{
    // Stops the slide timer; otherwise every later tick would find nothing to move and finish
    // again.
    XTimerManager::KillByTarget(c.DownPanel);
    if (c.CaptionLabel != nullptr) {
        c.CaptionLabel->SetVisible(true);
        c.CaptionLabel->SetLabelStyle(XLabel::xls_drop_down);
    }
}

} // namespace

void DecorateMenuList(XCustomListView* list, void (*place)(XCustomListView* list))
{
    if (list == nullptr) {
        return;
    }
    list->MarkChanged(false);
    list->SetAutoSize(true);
    GiveHoverLook(list);
    list->SetBevelOuter(0);
    list->SetBevelInner(0);
    list->SetBorderWidth(0);
    list->SetBevelWidth(0);
    if (place != nullptr) {
        place(list);
    }
    if (XListItems* items = list->GetItems()) {
        for (items->First(); !items->AtEnd(); items->Next()) {
            if (XListItem* item = items->Current()) {
                DressItem(item);
            }
        }
        items->Redraw();
    }
    list->Update();
}

void SetUpPanels(MenuFormControls& c, ScreenHandler slide, bool freeze)
{
    if (c.CaptionLabel != nullptr) {
        c.CaptionLabel->SetVisible(false);
        c.CaptionLabel->SetLabelStyle(XLabel::xls_default);
    }
    if (XPanel* down = c.DownPanel) {
        if (freeze) {
            down->SetUpdatePositions(false);
        }
        down->SetTop(down->GetTop() + down->GetHeight());
        // The handler keeps the address of c, so the screen must outlive the panel's events. The
        // manager clears the controls before it deletes the screen.
        down->SetEventHandler(kTimerEvent, new EventHandler(slide, &c), nullptr);
    }
    if (XPanel* up = c.UpPanel) {
        if (freeze) {
            up->SetUpdatePositions(false);
        }
        // A panel at 0 that is 80 high, with a title bar of 30, starts at -50, its lower edge
        // level with the bar's.
        up->SetTop(up->GetTop() - up->GetHeight() + XForm::GetTitleBarHeight());
    }
}

void StartSlide(MenuFormControls& c)
{
    if (c.DownPanel != nullptr) {
        XTimerManager::StartTimer(c.DownPanel, 20, true, true, true);
    }
}

// The context is typed so that a screen is converted to its MenuFormControls base before it
// becomes a void pointer; the handlers cast back to exactly that type.
void BindClick(XControl* control, ScreenHandler handler, MenuFormControls* context)
{
    if (control != nullptr) {
        control->SetEventHandler(kClickEvent, new EventHandler(handler, context), nullptr);
    }
}

void SlideInPanels(void* context)
{
    auto* c = static_cast<MenuFormControls*>(context);
    if (c != nullptr && c->DownPanel != nullptr && SlidePanelsOnce(*c)) {
        FinishSlide(*c);
    }
}

void SlideInMainPanels(void* context)
{
    auto* c = static_cast<MenuFormControls*>(context);
    if (c == nullptr || c->DownPanel == nullptr || !SlidePanelsOnce(*c)) {
        return;
    }
    if (c->UpPanel != nullptr) {
        c->UpPanel->SetUpdatePositions(true);
    }
    c->DownPanel->SetUpdatePositions(true);
    FinishSlide(*c);
}

std::string PushedCaption(XCustomListView* list)
{
    if (list == nullptr || list->GetItems() == nullptr) {
        return "";
    }
    XListItem* item = list->GetItems()->GetPushedItem();
    return item == nullptr ? "" : item->GetCaption();
}

void OpenScreenOfClickedItem(void* context)
{
    auto* c = static_cast<MenuFormControls*>(context);
    if (c == nullptr) {
        return;
    }
    std::string caption = PushedCaption(c->MenuList);
    // An empty key would make the manager show the main menu, so a click without a pushed item is
    // dropped.
    if (!caption.empty()) {
        ScreenManager::SwitchTo(caption);
    }
}

void BackToMain(void* context)
{
    if (context != nullptr) {
        ScreenManager::SwitchTo("MAIN");
    }
}

void BackToOptions(void* context)
{
    if (context != nullptr) {
        ScreenManager::SwitchTo("OPTIONS");
    }
}
