// The play screen's referee: the one-second tick, the end of a level and
// what follows it, the question and pause boxes, the progress code.
#include "game/GameScreen.h"

#include "controls/ConfirmationDialog.h"
#include "controls/ControlLooks.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"
#include "core/NumberText.h"
#include "core/XPathResolver.h"
#include "game/DiamondIndicator.h"
#include "game/GameBoard.h"
#include "game/GameRules.h"
#include "game/HighScoreTable.h"
#include "game/LevelCodeTable.h"
#include "platform/AlignmentBox.h"
#include "platform/BoxTexts.h"
#include "platform/OptionsStore.h"
#include "platform/UpwardCalls.h"
#include "platform/XCountdown.h"
#include "platform/XEnvironment.h"
#include "platform/XSoundRegistry.h"
#include "platform/XTimerManager.h"

namespace {

// The countdown while no level is played, so no tick reads it as a
// time-out.
constexpr int32_t kIdleSeconds = 1000;

void PlayEffect(const char* name)
{
    XSoundRegistry::Play(XSoundRegistry::kEffect, XPathResolver().ResolvePath("$CurrentDir\\$Sound") + name, 0, true,
                         false);
}

// Stops the timers, then shows the box with the question; nothing waits here for the answer.
// OnConfirmationClosed takes it up later and tells the three questions apart by the box's text, so
// the question must be one of the constants it compares with.
void Ask(GameScreen* screen, XGraphButton* button, ConfirmationDialog* box, const char* question)
{
    if (screen == nullptr || button == nullptr || box == nullptr) {
        return;
    }
    XTimerManager::SetPaused(true);
    box->SetText(question);
    box->Show();
}

using box_text::kLoadQuestion;
using box_text::kMainQuestion;
using box_text::kRetryQuestion;
const char* const kPauseText = box_text::kPause;

} // namespace

void GameScreen::RequestScreen(const std::string& key)
{
    Upward().SwitchScreen(key);
}

bool GoToNameFormIfQualifies(GameScreen* screen)
{
    (void)screen;
    if (!HighScoreTable::Qualifies(GetCurrentScore())) {
        return false;
    }
    GameScreen::RequestScreen("NAME FORM");
    return true;
}

// Works in one of two states: while level_finished is set it waits for the end message to run out,
// otherwise it counts one second down and judges the level. FinishLevel enters the first state and
// DecideAfterEndMessage leaves it.
void GameScreen::OnSecondTick(void* context)
{
    auto* screen = static_cast<GameScreen*>(context);
    if (screen == nullptr) {
        return;
    }
    // Each tick takes 50 off the hold, so a hold of 100 would last two ticks.
    if (screen->end_hold > 0) {
        screen->end_hold -= 50;
    }
    // This comes before the branch on level_finished, so the time bonus added by FinishLevel shows
    // at the next tick although the level is over.
    if (int32_t score = GetCurrentScore(); score != screen->last_score_shown) {
        if (screen->score_label != nullptr) {
            screen->score_label->SetCaption(IntToStr(score));
        }
        screen->last_score_shown = score;
    }
    // While the end message is up the level is over: the countdown and the
    // end tests stay off until the decision.
    if (screen->level_finished) {
        // The decision needs both: the drop-down has stopped and the hold is used up. Without a
        // label the hold alone counts.
        bool dropping = screen->end_label != nullptr && screen->end_label->IsDropDownRunning();
        if (!dropping && screen->end_hold <= 0) {
            screen->DecideAfterEndMessage();
        }
        return;
    }
    if (screen->end_hold != 0 || screen->countdown == nullptr) {
        return;
    }
    // The second is taken off before judging, so a countdown at 1 reaches zero and can end the
    // level in this same tick.
    screen->countdown->Subtract(1);
    screen->ShowTime();
    DiamondIndicator* indicator = screen->diamond_indicator;
    // Without an indicator or an end label the level never counts as delivered and can end only by
    // time.
    bool all_delivered = indicator != nullptr && screen->end_label != nullptr && indicator->AllDelivered();
    LevelEnd end = JudgeLevel(all_delivered, screen->countdown->IsZero(), screen->tries, TheLevel().current_level);
    if (end != LevelEnd::None) {
        screen->FinishLevel(end);
    }
}

// Settles score, tries, level and message in one go, then has PresentEnd show the message. The
// countdown must not be null: OnSecondTick has tested it before calling.
void GameScreen::FinishLevel(LevelEnd end)
{
    bool completed = end == LevelEnd::Complete || end == LevelEnd::GameComplete;
    if (completed) {
        PlayEffect("LevelComplete\\track.ogg");
        // Each second left is worth one point: a score of 200 with 35 seconds left becomes 235.
        SetCurrentScore(GetCurrentScore() + this->countdown->GetSeconds());
    } else {
        // JudgeLevel was given the count before this step and has already allowed for it; the new
        // value is what DecideAfterEnd sees.
        this->tries -= 1;
        PlayEffect("Over\\track.ogg");
    }
    if (this->board != nullptr) {
        this->board->SetEnabled(false);
    }
    SetButtonsEnabled(false);
    if (this->end_label != nullptr) {
        SetBigFont(this->end_label->GetFont(), completed ? "\\all_colors.bmp" : "\\red1.bmp");
        this->end_label->SetCaption(EndMessage(end));
    }
    if (completed) {
        // The level moves on first, because StoreProgressCode and later DecideAfterEnd read the
        // new current_level.
        SetCurrentLevel(TheLevel().current_level + 1);
        StoreProgressCode();
    }
    this->level_finished = true;
    PresentEnd();
}

void GameScreen::PresentEnd()
{
    SetBoardMode(kBoardModeLevelOver);
    if (this->board != nullptr) {
        this->board->SetEnabled(false);
    }
    // Set before the label test, so a screen without a label still waits out the hold before the
    // decision.
    this->end_hold = kEndHold;
    if (this->end_label == nullptr) {
        return;
    }
    bool small = XEnvironment::GetScreenWidth() == 800;
    // A message wider than the board's area is centred on the screen.
    const int area = small ? 600 : 800;
    // At a screen width of 800 a 650 wide message exceeds 600 and is centred over 800; a 500 wide
    // one stays within the 600.
    const int across = this->end_label->GetWidth() > area ? XEnvironment::GetScreenWidth() : area;
    this->alignment_box->SetMode(al_center);
    this->alignment_box->SetBounds(0, 85, across, small ? 465 : 665);
    this->alignment_box->SetContentRect(0, 0, this->end_label->GetWidth(), this->end_label->GetHeight());
    this->alignment_box->Calculate();
    this->end_label->SetLeft(this->alignment_box->GetX());
    this->end_label->SetTop(this->alignment_box->GetY());
    this->end_label->MarkChanged(false);
    this->end_label->SetVisible(true);
    this->end_label->Update();
    // The drop-down starts last, once the label has its text, place and visibility; OnSecondTick
    // then waits for it to stop.
    this->end_label->SetLabelStyle(XLabel::xls_drop_down);
}

void GameScreen::DecideAfterEndMessage()
{
    if (this->end_label != nullptr) {
        this->end_label->SetVisible(false);
        this->end_label->SetLabelStyle(XLabel::xls_default);
    }
    if (this->tries == 1) {
        HideRetry();
    }
    // A time-out leaves the countdown at zero, so it is refilled before level_finished is cleared
    // and ticks judge again.
    this->countdown->SetSeconds(kIdleSeconds);
    this->level_finished = false;
    // After a completed level current_level is already the next one, so completing level
    // kLevelCount gives kLevelCount + 1 and leaves the game.
    if (DecideAfterEnd(this->tries, TheLevel().current_level) == AfterEnd::LoadLevel) {
        RestartLevel();
        return;
    }
    LeaveGame();
}

void GameScreen::HideRetry()
{
    if (this->RetryButton == nullptr) {
        return;
    }
    this->RetryButton->SetVisible(false);
    // The panel keeps the button's last picture until it paints again.
    if (this->DownPanel != nullptr) {
        this->DownPanel->Paint();
    }
}

void GameScreen::LeaveGame()
{
    SetRoundRunning(false);
    if (!GoToNameFormIfQualifies(this)) {
        GameScreen::RequestScreen("MAIN");
    }
}

void GameScreen::StoreProgressCode()
{
    if (this->level_codes == nullptr) {
        return;
    }
    // No matching code gives 0, so without AutoSave the first code is stored at level 5.
    int32_t stored = this->level_codes->LevelOf(OptionsStore::GetOption("Main\\Load\\Code"));
    if (ShouldStoreProgressCode(this->auto_save, TheLevel().current_level, stored)) {
        OptionsStore::SetOption("Main\\Load\\Code", this->level_codes->CodeOf(TheLevel().current_level));
        OptionsStore::Save();
    }
}

void GameScreen::AskRetry(void* context)
{
    auto* screen = static_cast<GameScreen*>(context);
    if (screen != nullptr) {
        Ask(screen, screen->RetryButton, screen->confirmation_box, kRetryQuestion);
    }
}

void GameScreen::AskLoadOther(void* context)
{
    auto* screen = static_cast<GameScreen*>(context);
    if (screen != nullptr) {
        Ask(screen, screen->LoadButton, screen->confirmation_box, kLoadQuestion);
    }
}

void GameScreen::AskMainMenu(void* context)
{
    auto* screen = static_cast<GameScreen*>(context);
    if (screen != nullptr) {
        Ask(screen, screen->MainButton, screen->confirmation_box, kMainQuestion);
    }
}

void GameScreen::Pause(GameScreen* screen)
{
    if (screen == nullptr || screen->pause_box == nullptr || XForm::GetActiveForm() != screen->form) {
        return;
    }
    XTimerManager::SetPaused(true);
    screen->pause_box->SetText(kPauseText);
    if (screen->board != nullptr) {
        screen->pause_box->CoverAcross(screen->board->GetLeft(), screen->board->GetLeft() + screen->board->GetWidth());
    }
    screen->pause_box->Show();
}

void GameScreen::CloseBox(ConfirmationDialog* box)
{
    // OnConfirmationClosed and OnPauseClosed may already have run ReturnFromBox for a hidden box;
    // the second run passes the same values again.
    this->ReturnFromBox();
    box->HideQuietly();
}

// Activating the form focuses its first tab stop, which is not the board:
// the board takes the keys back, and what lies under the pointer is looked
// up again now that the box is gone.
void GameScreen::ReturnFromBox()
{
    XTimerManager::SetPaused(false);
    XForm::SetActiveForm(this->form);
    if (this->board != nullptr) {
        XControl::ChangeKeyboardControl(this->board);
    }
    XControl::SetHitTestPending(true);
}

void GameScreen::OnConfirmationClosed(void* context)
{
    auto* screen = static_cast<GameScreen*>(context);
    if (screen == nullptr || screen->confirmation_box == nullptr) {
        return;
    }
    ConfirmationDialog* box = screen->confirmation_box;
    if (!box->IsShown()) {
        screen->ReturnFromBox();
    }
    if (box->GetResult() != ConfirmationDialog::result_yes) {
        return;
    }
    // One box serves all three questions, so its text tells which was asked; it is copied before
    // CloseBox touches the box.
    std::string question = box->GetText();
    if (question == kMainQuestion) {
        screen->CloseBox(box);
        screen->LeaveGame();
    } else if (question == kLoadQuestion) {
        screen->CloseBox(box);
        SetRoundRunning(false);
        GameScreen::RequestScreen("LOAD GAME");
    } else if (question == kRetryQuestion) {
        // A retry spends a try: from 3 to 2 the button stays, from 2 to 1 it goes.
        screen->tries -= 1;
        if (screen->tries == 1) {
            screen->HideRetry();
        }
        screen->CloseBox(box);
        // The answer may come from the board's own step or timer.
        screen->RestartLevel();
    }
}

void GameScreen::OnPauseClosed(void* context)
{
    auto* screen = static_cast<GameScreen*>(context);
    if (screen == nullptr || screen->pause_box == nullptr) {
        return;
    }
    ConfirmationDialog* box = screen->pause_box;
    if (!box->IsShown()) {
        screen->ReturnFromBox();
    }
    if (box->GetText() == kPauseText && box->GetResult() == ConfirmationDialog::result_ok) {
        screen->CloseBox(box);
    }
}
