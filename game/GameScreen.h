// The play screen ("NEW GAME"): the heads-up display (tries, time, score,
// level, diamond colours), the level loaded row by row under a loading
// bar, and the referee: a one-second tick that counts the time down, ends
// the level on a time-out or once every diamond colour is delivered, and
// then loads the next (or the same) level or leaves the game. Its Retry,
// Load and Main buttons ask first; the board's Pause key shows a pause box.
// Both boxes pause the framework timers while they are up.
//
// The screen owns its boxes, indicator, countdown and code table; the
// controls it makes (and the board) belong to the desktop.
#pragma once

#include "game/GameScreenRules.h"
#include "game/NewForm.h"

#include <cstdint>
#include <string>

class AlignmentBox;
class ConfirmationDialog;
class DiamondIndicator;
class GameBoard;
class LevelCodeTable;
class XCountdown;
class XImage;
class XLabel;
class XProgressBar;

class GameScreen : public NewForm {
public:
    static constexpr int32_t kStartTries = 3;
    // Digits of the highest score a game of the 50 levels can reach (under
    // 40,000: each sphere scores at most four pairs of 50, each colour's
    // diamond 250, a completed level its seconds left; three tries).
    static constexpr int kScoreDigits = 5;
    // Pixels between the widest score and the gravity arrow.
    static constexpr int kArrowGap = 8;
    // The end message stays up three ticks (lowered by 50 a tick).
    static constexpr int32_t kEndHold = 150;

    explicit GameScreen(XControl* parent);
    // Stops the second tick and forgets every shared value that names the
    // screen, its board or its indicator.
    ~GameScreen() override;

    // The one-second tick.
    void OnTimer() override;

    // The screen manager's switch, through Upward().SwitchScreen (the
    // screens sit above the game); nothing until the program installs it.
    static void RequestScreen(const std::string& key);

    static void OnPanelSlide(void* screen);
    static void OnLoadingTick(void* screen);
    static void OnSecondTick(void* screen);
    static void AskRetry(void* screen);
    static void AskLoadOther(void* screen);
    static void AskMainMenu(void* screen);
    // The board's Pause key; nothing while a box is up.
    static void Pause(GameScreen* screen);
    static void OnConfirmationClosed(void* screen);
    static void OnPauseClosed(void* screen);

    // Asks for current_level to be loaded at the frame's end: every timer
    // stops now (the tick in progress ends after its callback), and the
    // board goes when no handler, timer or step of it is running.
    void RequestLoad();
    // Ends the round and asks for current_level anew (a level over, a
    // Retry).
    void RestartLevel();
    // Carries out the level load asked for, if any. Called once per frame
    // after every handler, timer callback and the board's step have
    // returned: the board it replaces is on no stack then.
    static void PerformPendingLoad();
    void UpdateLevelLabel();
    // The countdown's text in the clock; a Time of an hour or more, which
    // shows hours, takes a smaller font so that it fits its place.
    void ShowTime();
    // After a completed level, current_level already raised.
    void StoreProgressCode();

    int32_t GetTries() const { return this->tries; }
    bool IsLevelFinished() const { return this->level_finished; }
    GameBoard* GetBoard() const { return this->board; }
    DiamondIndicator* GetDiamondIndicator() const { return this->diamond_indicator; }
    ConfirmationDialog* GetConfirmationBox() const { return this->confirmation_box; }
    ConfirmationDialog* GetPauseBox() const { return this->pause_box; }
    XCountdown* GetCountdown() const { return this->countdown; }
    XLabel* GetTimeLabel() const { return this->time_label; }
    // The score's place beside the gravity arrow, for the tests.
    XLabel* GetScoreLabel() const { return this->score_label; }
    XImage* GetGravityImage() const { return this->gravity_image; }
    XLabel* GetLevelLabel() const { return this->level_label; }
    XLabel* GetLoadingLabel() const { return this->loading_label; }
    XLabel* GetEndLabel() const { return this->end_label; }
    XProgressBar* GetLoadingBar() const { return this->loading_bar; }
    // True while the loading timer runs; false once play started or the
    // level could not be read.
    bool IsLoading() const { return this->loading_timer_id >= 0; }

private:
    void BuildLoadingControls(int screen_width, int screen_height);
    void BuildHud();
    void BuildBoxes();
    XLabel* MakeBigLabel(XControl* owner, int z_order, int left, int top, const std::string& fill,
                         const std::string& caption);
    void SetButtonsEnabled(bool enabled);
    // Board and indicator of a level whose header has been read.
    void MakeBoard(const BoardRect& place);
    void MakeIndicator();
    void StartPlay();
    // The level file is missing, damaged or fails its check value: the
    // loading stops, the reason shows and the buttons stay usable.
    void ShowLoadFailure(const std::string& text);
    void FinishLevel(LevelEnd end);
    void PresentEnd();
    void DecideAfterEndMessage();
    // Stops the round being played (a Retry, a level over): its timers, the
    // board's input and look, the indicator; a load is asked for after it.
    void EndRound();
    // Tears the previous level down and starts reading current_level.
    void LoadLevel();
    void LeaveGame();
    // Retry is never offered with one try left.
    void HideRetry();
    void CloseBox(ConfirmationDialog* box);
    // After a box: the clocks run again, the layout's form is active and the
    // board has the keys.
    void ReturnFromBox();
    void StopSecondTick();
    void StopLoadingTick();

    int32_t tries = kStartTries;
    ConfirmationDialog* confirmation_box = nullptr; // owned
    ConfirmationDialog* pause_box = nullptr;        // owned
    DiamondIndicator* diamond_indicator = nullptr;  // owned; replaced at every level load
    AlignmentBox* alignment_box = nullptr;          // owned
    XCountdown* countdown = nullptr;                // owned
    bool auto_save = false;
    LevelCodeTable* level_codes = nullptr; // owned
    int32_t second_timer_id = -1;
    GameBoard* board = nullptr; // the desktop's; null before the first load
    int32_t loading_timer_id = -1;
    XLabel* loading_label = nullptr; // the desktop's, as the controls below
    XProgressBar* loading_bar = nullptr;
    XLabel* tries_label = nullptr;
    XLabel* time_label = nullptr;
    XLabel* score_label = nullptr;
    XLabel* level_label = nullptr;
    XImage* gravity_image = nullptr;
    XLabel* end_label = nullptr;
    // The referee's state: set when a level ends, the hold of the end
    // message, the score the label shows.
    bool level_finished = false;
    // A load was asked for; it waits for the frame's end.
    bool load_pending = false;
    int32_t end_hold = 0;
    int32_t last_score_shown = -1;
};

// Switches to "NAME FORM" when the current score earns a place in the
// high-score table (true); otherwise does nothing (false).
bool GoToNameFormIfQualifies(GameScreen* screen);
