#include "screens/HighScoresScreen.h"

#include "controls/ControlLooks.h"
#include "controls/XCustomListView.h"
#include "controls/XGraphButton.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "core/NumberText.h"
#include "core/XRankedItem.h"
#include "game/HighScoreTable.h"
#include "screens/ScreenPattern.h"

namespace {

void FillTable(XCustomListView* list)
{
    list->MarkChanged(false);
    list->SetAutoSize(true);
    GiveHoverLook(list);
    list->SetBevelOuter(0);
    list->SetBevelInner(0);
    list->SetBorderWidth(0);
    list->SetBevelWidth(0);
    list->SetEnabled(false);
    list->SetSelectable(false);
    if (XListItems* items = list->GetItems()) {
        XRankedItem* record = HighScoreTable::NextRecord(true);
        for (items->First(); !items->AtEnd() && record != nullptr; items->Next()) {
            if (XListItem* item = items->Current()) {
                item->SetCaption(HighScoreRow(record->GetName(), record->GetScore()));
                item->SetEnabled(false);
                item->InvalidateStateCanvases();
                item->SetArrangeOnUpdate(false);
                item->Update();
                item->SetArrangeOnUpdate(true);
            }
            record = HighScoreTable::NextRecord(false);
        }
        items->Redraw();
    }
    list->Update();
}

} // namespace

std::string HighScoreRow(const std::string& name, int score)
{
    return name + " : " + IntToStr(score);
}

HighScoresScreen::HighScoresScreen(XControl* parent) : ScoresForm(parent)
{
    if (this->MenuList != nullptr) {
        FillTable(this->MenuList);
    }
    SetUpPanels(*this, &SlideInPanels, false);
    BindClick(this->MenuList, &HighScoresItemClick, this);
    BindClick(this->CancelButtton, &BackToMain, this);
    StartSlide(*this);
}

void HighScoresItemClick(void* context)
{
    auto* screen = static_cast<MenuFormControls*>(context);
    if (screen != nullptr) {
        PushedCaption(screen->MenuList);
    }
}
