/*
 * Builds the play screen and carries it from the opening slide to a running level. The constructor
 * puts the panels outside their resting places; OnPanelSlide moves them in and then asks for a
 * load. RequestLoad only sets a flag: PerformPendingLoad later runs LoadLevel, which replaces the
 * board and starts the timer whose OnLoadingTick reads on until StartPlay or ShowLoadFailure.
 * RestartLevel joins the same path through RequestLoad. The level number, the score and the board
 * and indicator pointers are shared through TheLevel(), so replacing one of those objects means
 * updating the shared pointer too.
 */
#include "game/GameScreen.h"

#include "controls/ConfirmationDialog.h"
#include "controls/ControlLooks.h"
#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/XImage.h"
#include "controls/XLabel.h"
#include "controls/XPanel.h"
#include "controls/XProgressBar.h"
#include "controls/base/EventHandler.h"
#include "core/NumberText.h"
#include "core/XPathResolver.h"
#include "game/CellPosition.h"
#include "game/DiamondIndicator.h"
#include "game/GameBoard.h"
#include "game/GameRules.h"
#include "game/LevelCodeTable.h"
#include "game/LevelLoader.h"
#include "platform/AlignmentBox.h"
#include "platform/AnimationLibrary.h"
#include "platform/BoxTexts.h"
#include "platform/GlyphSet.h"
#include "platform/OptionsStore.h"
#include "platform/XCountdown.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XEnvironment.h"
#include "platform/XFont.h"
#include "platform/XSoundRegistry.h"
#include "platform/XTimerManager.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTimerEvent = 13;
constexpr int kClickEvent = 12;
constexpr int kChangeEvent = 9;
// Controls the screen makes on the desktop stand above the form's.
constexpr int kAboveForm = 1000;
constexpr int kAboveOwner = 100;
// The clock's left at 800 pixels across.
constexpr int kClockLeft = 320;

const char* const kSounds[] = {
    "Bubble\\track.ogg", "Ball\\track.ogg", "DiamondComplete\\track.ogg", "LevelComplete\\track.ogg",
    "Stone\\track.ogg",  "Over\\track.ogg", "Teleport\\track.ogg",
};

// Does nothing without a desktop or a control, so the builders can call it unconditionally.
void AddToDesktop(XControl* control)
{
    if (XDesktop* desktop = XEnvironment::GetDesktop(); desktop != nullptr && control != nullptr) {
        desktop->AddControl(control);
    }
}

// The screen travels as the handler's context, which is why the static callbacks start by casting
// a void pointer back. The null test comes before the allocation, so an absent control costs no
// handler object.
void BindHandler(XControl* control, int kind, void (*handler)(void*), GameScreen* screen)
{
    if (control != nullptr) {
        control->SetEventHandler(kind, new EventHandler(handler, screen), nullptr);
    }
}

// Registered beside the screen pointer through SetGameScreen, so that whoever holds the pair can
// pause the screen through a plain function pointer.
void PauseFromBoard(GameScreen* screen)
{
    GameScreen::Pause(screen);
}

} // namespace

GameScreen::GameScreen(XControl* parent) : NewForm(parent)
{
    // Without a form nothing is built. The owned pointers then keep their null defaults, which the
    // destructor can delete harmlessly.
    if (this->form == nullptr) {
        return;
    }
    this->second_timer_id = -1;
    this->level_codes = new LevelCodeTable();
    // Only the exact text "true" turns this on; an empty or differently spelled option counts as
    // off.
    this->auto_save = OptionsStore::GetOption("Main\\Load\\AutoSave") == "true";
    SetButtonsEnabled(false);
    // The score starts over with each new screen, not with each level: LoadLevel leaves it alone.
    // The level number is not set here, so it has to be chosen before the first load runs.
    SetCurrentScore(0);
    this->tries = kStartTries;
    this->last_score_shown = -1;
    XControl::SetSharedButtonPicture(ResolveAliases("$CurrentDir\\$BlockFrontBuffer") + "\\unactive.bmp");
    XControl::SetSharedPicture(ResolveAliases("$CurrentDir\\$BlockBackBuffer") + "\\unactive.bmp");
    this->countdown = new XCountdown(0);
    this->alignment_box = new AlignmentBox();

    if (this->DownPanel != nullptr) {
        // Starts the bottom panel one panel height below its layout place: a top of 540 and a
        // height of 60 give 600, and OnPanelSlide brings it back up.
        this->DownPanel->SetTop(this->DownPanel->GetTop() + this->DownPanel->GetHeight());
        BindHandler(this->DownPanel, kTimerEvent, &GameScreen::OnPanelSlide, this);
    }
    if (this->UpPanel != nullptr) {
        // Starts the top panel above its place but lower by the title bar's height: with a top of
        // 0, a height of 80 and a title bar of 20 it begins at -60 and slides down to 20.
        this->UpPanel->SetTop(this->UpPanel->GetTop() - this->UpPanel->GetHeight() + XForm::GetTitleBarHeight());
    }
    struct Ask {
        XGraphButton* button;
        void (*handler)(void*);
        const char* hint;
    };
    // One table drives all three buttons. A button the layout lacks is null and is skipped.
    for (const Ask& ask : {Ask{this->RetryButton, &GameScreen::AskRetry, "Retry game"},
                           Ask{this->LoadButton, &GameScreen::AskLoadOther, "Load other level"},
                           Ask{this->MainButton, &GameScreen::AskMainMenu, "Return to main menu"}}) {
        if (ask.button != nullptr) {
            BindHandler(ask.button, kClickEvent, ask.handler, this);
            ask.button->SetHint(ask.hint);
            ask.button->EnableHint(true);
        }
    }
    if (this->LoadButton != nullptr) {
        // Between the other two on any display width.
        this->LoadButton->SetLeft((XEnvironment::GetScreenWidth() - this->LoadButton->GetWidth()) / 2);
    }
    BuildLoadingControls(XEnvironment::GetScreenWidth(), XEnvironment::GetScreenHeight());
    BuildHud();
    BuildBoxes();
    // There is no indicator until a level's header has been read; MakeIndicator creates it and
    // shares it.
    this->diamond_indicator = nullptr;
    SetDiamondIndicator(nullptr);
    SetGameScreen(this, &PauseFromBoard);
    if (this->DownPanel != nullptr) {
        // Started after everything else is built, because the end of this slide is what asks for
        // the first load, and LoadLevel uses the loading bar and labels without null tests.
        XTimerManager::StartTimer(this->DownPanel, 20, true, true, true);
    }
    XForm::SetActiveForm(this->form);
}

GameScreen::~GameScreen()
{
    StopSecondTick();
    XTimerManager::KillAllByTarget(this);
    // Nothing shared may name this screen, its board or its indicator once
    // it is gone.
    if (TheLevel().game_screen == this) {
        SetGameScreen(nullptr, nullptr);
    }
    // This and the two tests around it clear a shared pointer only while it still names something
    // of this screen, so another screen's registration survives. The comparison has to come before
    // the deletes below.
    if (TheLevel().diamond_indicator == this->diamond_indicator) {
        SetDiamondIndicator(nullptr);
    }
    if (this->board != nullptr && TheLevel().current_board == this->board) {
        SetCurrentBoard(nullptr);
    }
    SetRoundRunning(false);
    delete this->level_codes;
    this->level_codes = nullptr;
    delete this->alignment_box;
    this->alignment_box = nullptr;
    delete this->confirmation_box;
    this->confirmation_box = nullptr;
    delete this->pause_box;
    this->pause_box = nullptr;
    delete this->diamond_indicator;
    this->diamond_indicator = nullptr;
    delete this->countdown;
    this->countdown = nullptr;
    // The labels, the loading bar, the gravity arrow and the board belong to the desktop, so they
    // are dropped here rather than deleted one by one.
    if (XDesktop* desktop = XEnvironment::GetDesktop()) {
        desktop->ClearControls();
    }
}

// The label goes to the desktop even when its owner is a panel. It is made with no size of its own
// and disabled, so it takes no input; the font is set before the caption so that the text is laid
// out in the big font.
XLabel* GameScreen::MakeBigLabel(XControl* owner, int z_order, int left, int top, const std::string& fill,
                                 const std::string& caption)
{
    auto* label = new XLabel(owner, z_order, left, top, 0, 0, false);
    AddToDesktop(label);
    label->SetEnabled(false);
    SetBigFont(label->GetFont(), fill);
    label->SetCaption(caption);
    label->Update();
    return label;
}

void GameScreen::BuildLoadingControls(int screen_width, int screen_height)
{
    XDesktop* desktop = XEnvironment::GetDesktop();
    XControl* owner = desktop;
    // Placed far above the form so that the loading display covers whatever the form shows.
    int z_order = this->form->GetZOrder() + kAboveForm;

    // Leaves 25 pixels on either side and centres the bar vertically: on 800 by 600 it is 750 wide
    // with its top at 275.
    this->loading_bar = new XProgressBar(owner, z_order, 25, (screen_height - 50) / 2, screen_width - 50, 50, false);
    AddToDesktop(this->loading_bar);
    this->loading_bar->SetTransparent(true);
    this->loading_bar->SetBevelsShown(false);
    // Black is the transparent colour: the corners of the frame show the
    // screen behind them, not the bar's grey (the frame's picture keeps the
    // colour it was made on).
    this->loading_bar->SetColor(0);
    GiveFramedLook(this->loading_bar);
    this->loading_bar->SetVisible(false);
    this->loading_bar->SetEnabled(false);
    this->loading_bar->SetProgress(0);
    this->loading_bar->SetBevelWidth(8);
    this->loading_bar->SetBarColor(0x3F3FFF);
    BindHandler(this->loading_bar, kTimerEvent, &GameScreen::OnLoadingTick, this);
    this->loading_bar->Update();

    // The loading and end messages share this line, above the bar: 215 for a height of 600. Both
    // start hidden, and they are meant to be seen one at a time.
    int middle = (screen_height - 170) / 2;
    this->loading_label = MakeBigLabel(owner, z_order, 25, middle, "\\golden.bmp", "Loading...");
    this->loading_label->SetVisible(false);
    this->level_label =
        MakeBigLabel(owner, z_order, screen_width - 200, screen_height - 175, "\\golden.bmp", "Loading...");
    this->level_label->SetVisible(false);
    // Level 50 and above get the message for a finished game; level 49 still reads "LEVEL
    // COMPLETE".
    bool last = TheLevel().current_level >= kLevelCount;
    this->end_label = MakeBigLabel(owner, z_order, 25, middle, "\\all_colors.bmp",
                                   last ? EndMessage(LevelEnd::GameComplete) : "LEVEL COMPLETE");
    this->end_label->SetVisible(false);
}

// Without the top panel no display is made and its label pointers stay null, which is why later
// code tests tries_label and time_label before using them.
void GameScreen::BuildHud()
{
    if (this->UpPanel == nullptr) {
        return;
    }
    int z_order = this->UpPanel->GetZOrder() + kAboveOwner;
    // Laid out for 800 pixels; a wider screen spreads the display over its width.
    const int width = XEnvironment::GetScreenWidth();
    // Multiplies before dividing to keep the precision of integer arithmetic: 130 becomes 166 on a
    // width of 1024 and stays 130 on 800.
    auto across = [width](int x) { return x * width / 800; };
    for (XLabel* caption : {this->CaptionLabel, this->CaptionTime, this->CaptionScore}) {
        if (caption != nullptr) {
            caption->SetLeft(across(caption->GetLeft()));
        }
    }
    this->tries_label =
        MakeBigLabel(this->UpPanel, z_order, across(130), 12, "\\all_colors.bmp", IntToStr(this->tries));
    this->time_label = MakeBigLabel(this->UpPanel, z_order, across(kClockLeft), 12, "\\green_gradient.bmp", "-:--");
    this->score_label =
        MakeBigLabel(this->UpPanel, z_order, across(600), 12, "\\golden.bmp", IntToStr(GetCurrentScore()));
    // The score grows to the right: the widest it can be ends before the
    // gravity arrow, and the SCORE caption moves left with it.
    const int arrow_left = width - 50;
    int widest = 0;
    // Digits may differ in width, so each is tried five times over ("00000" to "99999") and the
    // widest result is kept. The real score goes back into the label afterwards.
    for (char digit = '0'; digit <= '9'; ++digit) {
        this->score_label->SetCaption(std::string(kScoreDigits, digit));
        widest = std::max(widest, this->score_label->GetWidth());
    }
    this->score_label->SetCaption(IntToStr(GetCurrentScore()));
    // Zero when the widest score already fits. On 800 pixels the label starts at 600 and the arrow
    // at 750, so a widest score of 160 gives 600 + 160 + 8 - 750 = 18 and both label and caption
    // move left by 18.
    const int shift = std::max(0, this->score_label->GetLeft() + widest + kArrowGap - arrow_left);
    this->score_label->SetLeft(this->score_label->GetLeft() - shift);
    if (this->CaptionScore != nullptr) {
        this->CaptionScore->SetLeft(this->CaptionScore->GetLeft() - shift);
    }

    this->gravity_image = new XImage(XEnvironment::GetDesktop(), z_order, arrow_left, 25 + 35, 0, 0, false);
    AddToDesktop(this->gravity_image);
    this->gravity_image->SetSelectable(true);
    this->gravity_image->SetPicture(ResolveAliases("$CurrentDir\\$Buttons") + "\\Gravity\\down.bmp");
    this->gravity_image->SetEnabled(true);
    this->gravity_image->SetHint("Gravitation");
    this->gravity_image->EnableHint(true);
    this->gravity_image->SetTransparent(true);
    this->gravity_image->Update();
}

// Both boxes are made once and serve every level of this screen. Their closing is reported as a
// change event of the box's form, so the handlers are bound to that form and not to the box
// object.
void GameScreen::BuildBoxes()
{
    this->confirmation_box =
        new ConfirmationDialog(XEnvironment::GetDesktop(), box_text::kMainQuestion, ConfirmationDialog::kind_question);
    BindHandler(this->confirmation_box->GetForm(), kChangeEvent, &GameScreen::OnConfirmationClosed, this);
    this->pause_box =
        new ConfirmationDialog(XEnvironment::GetDesktop(), box_text::kPause, ConfirmationDialog::kind_notice);
    BindHandler(this->pause_box->GetForm(), kChangeEvent, &GameScreen::OnPauseClosed, this);
}

void GameScreen::SetButtonsEnabled(bool enabled)
{
    for (XGraphButton* button : {this->RetryButton, this->LoadButton, this->MainButton}) {
        if (button == nullptr) {
            continue;
        }
        // A button that was clicked may still look pressed, so the selection is dropped as it
        // becomes usable again.
        if (enabled) {
            button->SetSelected(false);
        }
        button->SetEnabled(enabled);
    }
}

// StartPlay starts the second tick with the screen itself as the target, so it arrives here and
// not through a bound event handler as the loading bar's does.
void GameScreen::OnTimer()
{
    OnSecondTick(this);
}

// Moves both panels by the timer's step count until each rests, and asks for the load on the first
// tick on which neither had to move. RequestLoad kills all timers, and that also ends this slide.
void GameScreen::OnPanelSlide(void* context)
{
    auto* screen = static_cast<GameScreen*>(context);
    if (screen == nullptr || screen->DownPanel == nullptr) {
        return;
    }
    int step = XTimerManager::GetStepCount();
    int bottom_line = XEnvironment::GetScreenHeight();
    int top_line = XForm::GetTitleBarHeight();
    bool moved = false;
    if (XPanel* down = screen->DownPanel; down->GetTop() + down->GetHeight() > bottom_line) {
        int top = down->GetTop() - step;
        // The last step is cut short so that the panel cannot overshoot: with the screen's bottom
        // at 600, a height of 60, a top of 543 and a step of 5, 538 would end at 598, so the top
        // becomes 540.
        down->SetTop(top + down->GetHeight() > bottom_line ? top : bottom_line - down->GetHeight());
        moved = true;
    }
    if (XPanel* up = screen->UpPanel; up != nullptr && up->GetTop() < top_line) {
        up->SetTop(std::min(up->GetTop() + step, top_line));
        // The load has to wait while the top panel is still on its way, even if the bottom one has
        // arrived.
        return;
    }
    if (!moved) {
        screen->RequestLoad();
    }
}

void GameScreen::UpdateLevelLabel()
{
    if (this->level_label == nullptr) {
        return;
    }
    this->level_label->SetCaption(LevelLabelText(TheLevel().current_level));
    // Centred under the indicator, never nearer than a margin to the edge.
    constexpr int kEdgeMargin = 12;
    int width = XEnvironment::GetScreenWidth();
    int w = this->level_label->GetWidth();
    // The indicator column is 200 wide. On 800 pixels a label of 100 is centred at 650; one of 190
    // would start at 605, but the margin limits it to 598. The margin takes over once the label is
    // wider than 176.
    this->level_label->SetLeft(std::min(width - 200 + (200 - w) / 2, width - kEdgeMargin - w));
}

// An id of -1 means no timer, so calling this twice in a row is harmless.
void GameScreen::StopSecondTick()
{
    if (this->second_timer_id != -1) {
        XTimerManager::KillById(this->second_timer_id);
    }
    this->second_timer_id = -1;
}

void GameScreen::StopLoadingTick()
{
    if (this->loading_timer_id != -1) {
        XTimerManager::KillById(this->loading_timer_id);
    }
    this->loading_timer_id = -1;
}

// Hides what belongs to the old level, resets timers and keys, deletes the old board, then reads
// only the header. The rest of the file is read by OnLoadingTick, so the screen keeps drawing
// meanwhile. It must run from PerformPendingLoad, since the board it deletes may otherwise still
// be executing.
void GameScreen::LoadLevel()
{
    if (XEnvironment::GetSoundRegistry() != nullptr) {
        std::string sounds = ResolveAliases("$CurrentDir\\$Sound");
        for (const char* sound : kSounds) {
            XSoundRegistry::Play(XSoundRegistry::kEffect, sounds + sound, 0, false, false);
        }
    }
    SetSelectHeld(false);
    StopSecondTick();
    if (this->time_label != nullptr) {
        this->time_label->SetCaption("-:--");
    }
    if (this->diamond_indicator != nullptr) {
        this->diamond_indicator->Show(false);
    }
    this->loading_bar->MarkChanged(false);
    this->loading_bar->SetMin(0);
    this->loading_bar->SetVisible(true);
    SetButtonsEnabled(false);
    this->level_label->SetVisible(false);
    SetBigFont(this->loading_label->GetFont(), "\\golden.bmp");
    this->loading_label->SetCaption("Loading...");
    this->loading_label->SetVisible(true);
    if (this->tries_label != nullptr) {
        this->tries_label->SetCaption(IntToStr(this->tries));
    }
    UpdateLevelLabel();
    // The shared pointer is cleared before the board is deleted further down, so nothing can reach
    // a dead board through it.
    SetCurrentBoard(nullptr);
    SetBoardMode(kBoardModePlay);

    // Also kills every timer and clears the keys.
    XControl::ResetForScreenChange();
    // The reset has already killed the timer; forgetting its id keeps IsLoading from reporting a
    // load that no longer runs.
    this->loading_timer_id = -1;
    SetLevelName(LevelFileBaseName(TheLevel().current_level));
    SetRoundRunning(false);
    if (this->board != nullptr) {
        // The grid is cleared while its board still exists, and the board leaves the desktop
        // before the delete so that the desktop keeps no pointer to it.
        ClearGrid();
        if (XDesktop* desktop = XEnvironment::GetDesktop()) {
            desktop->RemoveControl(this->board);
        }
        delete this->board;
        this->board = nullptr;
    }
    // The header first: the board's place and size follow the level's.
    LoadLevelFile(true);
    if (GetLevelLoadState() == LevelLoadState::Failed) {
        const LevelOpenResult result = GetLevelOpenResult();
        const char* what = result == LevelOpenResult::Missing      ? " IS MISSING"
                           : result == LevelOpenResult::Unreadable ? " CANNOT BE READ"
                                                                   : " IS DAMAGED";
        // Returning here leaves the board null and the loading timer unstarted. The failure text
        // also makes the buttons usable, so the player can still retry, choose another level or
        // leave.
        ShowLoadFailure("LEVEL " + IntToStr(TheLevel().current_level) + what);
        return;
    }
    // The progress counts from 0, so the maximum is one less than the number of cells: a level of
    // 10 by 12 gives 119.
    this->loading_bar->SetMax(static_cast<uint32_t>(GetLevelSizeX() * GetLevelSizeY() - 1));
    this->loading_bar->Update();
    MakeBoard(PlaceBoard(GetLevelSizeX(), GetLevelSizeY(), XEnvironment::GetScreenWidth(),
                         OptionsStore::GetOption("Main\\Options\\Display\\Resolution")));
    MakeIndicator();
    this->loading_timer_id = XTimerManager::StartTimer(this->loading_bar, 20, true, true, true);
}

// Needs the header's sizes. The board stays invisible until StartPlay shows it, so a half-read
// level is never seen.
void GameScreen::MakeBoard(const BoardRect& place)
{
    this->board = new GameBoard(XEnvironment::GetDesktop(), 1, place.left, place.top, place.width, place.height, true);
    // The content height is 41 per row plus 8: 12 rows give 500.
    this->board->SetContentSize(0, GetLevelSizeY() * 41 + 8);
    XControl::RegisterKeyListener(this->board->GetName(), this->board);
    SetDrawOrderBase(this->board->GetZOrder() + 100);
    // Starts as not confirmed: unless reading the level sets this to true, OnLoadingTick refuses
    // to start play.
    this->board->SetCheckSumOk(false);
    this->board->SetVisible(false);
    this->board->SetColor(0);
    this->board->SetTexture("");
    this->board->SetBevelsShown(false);
    this->board->SetTransparent(true);
    this->board->SetSizeLocked(false);
    SetLevelSize(GetLevelSizeX(), GetLevelSizeY());
    AddToDesktop(this->board);
}

// A new indicator is made for each level. Deleting a null one on the first load is harmless, and
// the shared pointer is moved to the new object at the end.
void GameScreen::MakeIndicator()
{
    delete this->diamond_indicator;
    this->diamond_indicator = new DiamondIndicator(this->form->GetClientArea());
    this->diamond_indicator->Show(false);
    // Only the top is set here, just under the indicator; UpdateLevelLabel has already chosen the
    // left edge.
    this->level_label->SetTop(this->diamond_indicator->GetTop() + this->diamond_indicator->GetHeight());
    SetDiamondIndicator(this->diamond_indicator);
}

// Each tick lets the loader read one more portion and raises the bar by one. A failure is tested
// before completion, so a damaged file is reported whatever the loader returned.
void GameScreen::OnLoadingTick(void* context)
{
    auto* screen = static_cast<GameScreen*>(context);
    if (screen == nullptr || screen->board == nullptr) {
        return;
    }
    bool done = LoadLevelFile(false);
    screen->loading_bar->SetProgress(screen->loading_bar->GetProgress() + 1);
    if (GetLevelLoadState() == LevelLoadState::Failed) {
        screen->ShowLoadFailure("LEVEL " + IntToStr(TheLevel().current_level) + " IS DAMAGED");
        return;
    }
    if (!done) {
        return;
    }
    // The check value is judged only once everything has been read, since before that the board
    // still holds its initial false.
    if (!screen->board->IsCheckSumOk()) {
        screen->ShowLoadFailure("LEVEL " + IntToStr(TheLevel().current_level) + " IS DAMAGED");
        return;
    }
    screen->StartPlay();
}

// Serves both a level that cannot be opened, when no loading timer runs yet, and one that breaks
// off while loading. The reason goes to stderr in full and to the screen in short.
void GameScreen::ShowLoadFailure(const std::string& text)
{
    StopLoadingTick();
    // An empty loader error means the file was read without complaint, which leaves the check
    // value as the cause.
    std::fprintf(stderr, "quellmark: %s cannot be played: %s\n", TheLevel().name.c_str(),
                 GetLevelFileError().empty() ? "its check value does not match" : GetLevelFileError().c_str());
    this->loading_bar->SetVisible(false);
    SetBigFont(this->loading_label->GetFont(), "\\red1.bmp");
    this->loading_label->SetCaption(text);
    this->loading_label->SetVisible(true);
    this->level_label->SetVisible(true);
    SetButtonsEnabled(true);
    AnimationLibrary::StartTicking();
    XForm::SetActiveForm(this->form);
}

void GameScreen::StartPlay()
{
    if (this->diamond_indicator != nullptr) {
        this->diamond_indicator->Show(true);
    }
    this->board->SetEnabled(true);
    SetButtonsEnabled(true);
    this->level_label->SetVisible(true);
    AnimationLibrary::StartTicking();

    XForm::SetActiveForm(this->form);
    // The loading timer has to stop here, or its next tick would call the loader again for a level
    // already in play.
    StopLoadingTick();
    XTimerManager::SetPaused(false);
    this->loading_bar->SetVisible(false);
    this->loading_bar->SetProgress(0);
    this->loading_label->SetVisible(false);
    this->board->SetVisible(true);
    this->board->StartLevel();
    if (this->diamond_indicator != nullptr) {
        this->diamond_indicator->Show(true);
    }
    this->board->Update();
    if (this->time_label != nullptr) {
        // The game's clock runs only where there is a label to show it. Its id is kept so that
        // StopSecondTick can end it.
        this->second_timer_id = XTimerManager::StartTimer(this, 1000, true, true, false);
    }
    FocusFirstCell();
    AnimationLibrary::StartTicking();
    // The level's time is set before the clock is drawn, so the full time shows at once and not
    // after the first second.
    this->countdown->SetSeconds(GetLevelTime());
    ShowTime();
}

// Chooses the font size, then a left edge that depends on the number of digits but not on their
// values, so the clock does not jitter as it counts down.
void GameScreen::ShowTime()
{
    if (this->time_label == nullptr || this->countdown == nullptr) {
        return;
    }
    constexpr int kClockTop = 12;
    constexpr int kBigSize = 58;
    constexpr int kHoursSize = 40;
    XFont* font = this->time_label->GetFont();
    // 3600 seconds takes the small font, 3599 still the big one.
    const int size = this->countdown->GetSeconds() >= 3600 ? kHoursSize : kBigSize;
    if (font != nullptr && font->GetSize() != size) {
        font->SetFontName(ResolveAliases("$CurrentDir\\$Fonts") + "\\machine_" + std::to_string(size) + ".eng");
        font->SetSize(size);
        // Keeps the smaller text vertically centred in the big one's place: size 40 gives 12 + (58
        // - 40) / 2 = 21, size 58 gives 12.
        this->time_label->SetTop(kClockTop + (kBigSize - size) / 2);
    }
    const std::string text = this->countdown->GetText();
    // The clock at its widest for as many digits (each the widest one)
    // ends before SCORE, as far left as it must.
    int left = kClockLeft * XEnvironment::GetScreenWidth() / 800;
    if (font != nullptr && this->CaptionScore != nullptr) {
        int digit = 0;
        for (char d = '0'; d <= '9'; ++d) {
            digit = std::max(digit, GlyphSet::MeasureWidthOf(font, std::string(1, d)));
        }
        int widest = 0;
        for (char c : text) {
            // Every digit counts as the widest one, while separators count at their own width.
            widest += c >= '0' && c <= '9' ? digit : GlyphSet::MeasureWidthOf(font, std::string(1, c));
        }
        const int letters = this->CaptionScore->GetLeft() + this->CaptionScore->GetCaptionLeft();
        // Moves left only when needed. On 800 pixels the usual left is 320; with SCORE starting at
        // 480 and a widest clock of 170, 480 - 8 - 170 = 302 is used instead.
        left = std::min(left, letters - kArrowGap - widest);
    }
    if (this->time_label->GetLeft() != left) {
        this->time_label->SetLeft(left);
    }
    this->time_label->SetCaption(text);
}

void GameScreen::EndRound()
{
    XTimerManager::KillAll();
    // A box may have paused the timers; without this the pause would outlast the round.
    XTimerManager::SetPaused(false);
    FreeKindMaps();
    SetRoundRunning(false);
    SetButtonsEnabled(false);
    if (this->board != nullptr) {
        // The board is only switched off and hidden, not deleted, because this can be reached from
        // one of its own handlers. LoadLevel deletes it later.
        this->board->SetEnabled(false);
        this->board->SetVisible(false);
    }
    if (this->diamond_indicator != nullptr) {
        this->diamond_indicator->Show(false);
        this->diamond_indicator->Reset();
    }
}

// Leaves tries and score as they are; only the round is ended and the current level asked for
// again.
void GameScreen::RestartLevel()
{
    EndRound();
    RequestLoad();
}

// Several requests within one frame still lead to a single load, because they set the same flag.
void GameScreen::RequestLoad()
{
    XTimerManager::KillAll();
    this->load_pending = true;
}

void GameScreen::PerformPendingLoad()
{
    GameScreen* screen = TheLevel().game_screen;
    if (screen != nullptr && screen->load_pending) {
        // Cleared before loading, so that a request made during LoadLevel is kept for the next
        // call and not wiped out.
        screen->load_pending = false;
        screen->LoadLevel();
    }
}
