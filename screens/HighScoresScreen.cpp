/*
 * Shows the stored records in the list the form provides. The constructor has FillTable write one
 * record into each existing item, using HighScoreRow for the text, before the panels are set up
 * and the slide starts. Records come from HighScoreTable's shared walk, so nothing else may start
 * a walk while the rows are being filled.
 */
#include "screens/HighScoresScreen.h"

#include "controls/ControlLooks.h"
#include "controls/XCustomListView.h"
#include "controls/XGraphButton.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "core/NumberText.h"
#include "core/XMLText.h"
#include "core/XRankedItem.h"
#include "game/HighScoreTable.h"
#include "platform/GlyphSet.h"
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
        // Items and records advance together and the shorter side ends the loop. No items are
        // added, so surplus records are not shown and surplus items keep the caption they had.
        for (items->First(); !items->AtEnd() && record != nullptr; items->Next()) {
            if (XListItem* item = items->Current()) {
                item->SetCaption(HighScoreRow(record->GetName(), record->GetScore()));
                item->SetEnabled(false);
                item->InvalidateStateCanvases();
                // Arranging is switched off around the item's own update, so that a single row
                // does not rearrange the list; the Redraw after the loop covers all rows at once.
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

// Only a sequence that decodes above 0xFF is consumed whole; otherwise one byte is taken and
// looked up by itself, which also guarantees progress on malformed text. A three-byte character
// without a glyph thus becomes one question mark. "Ann" with 50 gives "Ann : 50".
std::string HighScoreRow(const std::string& name, int score)
{
    std::string shown;
    for (size_t i = 0; i < name.size();) {
        uint32_t character = 0;
        size_t length = Utf8At(name, i, character);
        if (length == 0 || character <= 0xFF) {
            length = 1;
            character = static_cast<unsigned char>(name[i]);
        }
        shown += GlyphSet::GlyphFromChar(static_cast<int32_t>(character)) >= 0 ? static_cast<char>(character) : '?';
        i += length;
    }
    return shown + " : " + IntToStr(score);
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
