// The editor's Create, Save and Load buttons and the load's timer tick.
// A typed level name becomes a file name, so only plain names are taken;
// Save and Create wait while a load reads the level row by row.
#include "screens/EditorScreen.h"

#include "controls/ConfirmationDialog.h"
#include "controls/XDesktop.h"
#include "controls/XEdit.h"
#include "controls/XForm.h"
#include "controls/XGraphButton.h"
#include "controls/base/EventHandler.h"
#include "core/NumberText.h"
#include "game/GameBoard.h"
#include "game/GameRules.h"
#include "game/LevelFile.h"
#include "game/LevelLoader.h"
#include "host/FileBytes.h"
#include "host/Paths.h"
#include "platform/BoxTexts.h"
#include "platform/PlayerNotices.h"
#include "platform/XEnvironment.h"
#include "platform/XTimerManager.h"

#include <cstdio>
#include <utility>

namespace {

constexpr int32_t kLoadPeriod = 20; // ms, one row per tick

int32_t NumberOf(XEdit* edit, int32_t fallback)
{
    return edit != nullptr ? StrToInt(edit->GetTextOrEmpty()) : fallback;
}

EditorScreen* ScreenWithBoard(void* context)
{
    auto* screen = static_cast<EditorScreen*>(context);
    return screen != nullptr && screen->board != nullptr ? screen : nullptr;
}

// Save and Create would act on a half-read board (and Save would replace
// the file being read), so they wait for the end of a load.
bool RefusedWhileLoading(EditorScreen* screen)
{
    if (!screen->IsLoading()) {
        return false;
    }
    screen->ShowStatus("Wait until the level has loaded");
    return true;
}

// The typed name, or "" (with the reason shown) when it is not a plain
// name that stays inside the level folder.
std::string PlainLevelName(EditorScreen* screen)
{
    std::string name = screen->level_name_edit->GetTextOrEmpty();
    // The edit takes a longer name whole: cut, it would name another level.
    if (name.size() > 32) {
        screen->ShowStatus("At most 32 characters in a name");
        return "";
    }
    if (!IsValidLevelName(name)) {
        screen->ShowStatus("Use only letters, digits, _ and -");
        return "";
    }
    return name;
}

// The edits show the level just loaded, so a Save writes it back as it
// was read; a Time typed while the load ran stays (true then).
bool FillEditsFromLevel(EditorScreen* screen, bool loaded_in_ticks)
{
    bool typed =
        loaded_in_ticks && screen->time_edit != nullptr && screen->time_edit->GetTextOrEmpty() != screen->time_at_load;
    const std::pair<XEdit*, std::string> fills[] = {
        {typed ? nullptr : screen->time_edit, IntToStr(GetLevelTime())},
        {screen->gravitation_edit, EditorGravitationWord(TheLevel().gravitation)},
        {screen->checksum_edit, IntToStr(TheLevel().checksum)},
        {screen->size_x_edit, IntToStr(GetLevelSizeX())},
        {screen->size_y_edit, IntToStr(GetLevelSizeY())},
    };
    for (const auto& [edit, text] : fills) {
        if (edit != nullptr) {
            edit->SetText(text);
        }
    }
    return typed;
}

// True when the board holds a cell at every square of the level size:
// the level a Save would write is the one the player sees. Play or a
// load that stopped part-way leave a size whose squares the board lacks.
bool BoardShowsWholeLevel(const GameBoard& board)
{
    int32_t width = GetLevelSizeX();
    int32_t height = GetLevelSizeY();
    if (width < 1 || height < 1 || width > GameBoard::kGridSize || height > GameBoard::kGridSize) {
        return false;
    }
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (board.CellAt(x, y) == nullptr) {
                return false;
            }
        }
    }
    return true;
}

// The level time typed, or -1 (with the reason shown) unless it is a
// whole number of seconds the level reader takes: digits only, 1..99999.
int32_t TypedLevelTime(EditorScreen* screen)
{
    std::string text = screen->time_edit->GetTextOrEmpty();
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    std::string digits = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    bool plain = !digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string::npos;
    int32_t seconds = plain ? StrToInt(digits) : 0;
    if (seconds < 1 || seconds > LevelData::kMaxTime) {
        screen->ShowStatus("Time: 1 to " + std::to_string(LevelData::kMaxTime) + " seconds");
        return -1;
    }
    return seconds;
}

// A file may leave squares of its size without a row: they become empty
// cells, so the level can be mended and saved. Tells how many there were.
void FinishLoad(EditorScreen* screen, const std::string& name, bool loaded_in_ticks)
{
    int32_t added = screen->board->FillGaps(false);
    bool typed = FillEditsFromLevel(screen, loaded_in_ticks);
    screen->ShowStatus(
        "Loaded " + name +
        (added > 0 ? ", " + std::to_string(added) + (added == 1 ? " square was" : " squares were") + " missing" : "") +
        (typed ? ", Time kept as typed (the file's: " + IntToStr(GetLevelTime()) + ")" : ""));
}

void StopLoad(EditorScreen* screen)
{
    if (screen->load_timer_id != 0) {
        XTimerManager::KillById(screen->load_timer_id);
        screen->SetLoading(0);
    }
}

// The status line and stderr name the level and why it did not load, as
// the play screen says it.
void ShowReadFailure(EditorScreen* screen, const std::string& name, const std::string& why)
{
    std::fprintf(stderr, "quellmark: the editor cannot read %s: %s\n", name.c_str(),
                 why.empty() ? "the file went away" : why.c_str());
    // The status line has room for the reason, not for the file's path.
    std::string reason = why;
    const std::string file = host::NativePath(LevelFilePath(name)) + ": ";
    if (reason.compare(0, file.size(), file) == 0)
        reason.erase(0, file.size());
    screen->ShowStatus("Cannot read " + name + (reason.empty() ? "" : ": " + reason));
}

// True when the file of the name exists and the player has not yet said
// Yes to replacing it: the question is shown, naming the level.
bool AskedBeforeReplacing(EditorScreen* screen, const std::string& name)
{
    bool confirmed = screen->replace_confirmed && screen->replace_name == name;
    screen->replace_confirmed = false;
    if (confirmed || !host::FileExists(host::NativePath(LevelFilePath(name)))) {
        return false;
    }
    if (screen->replace_box == nullptr) {
        screen->replace_box = new ConfirmationDialog(XEnvironment::GetDesktop(), "", ConfirmationDialog::kind_question);
        screen->replace_box->SetKeysStartOnNo(true);
        if (XForm* box_form = screen->replace_box->GetForm()) {
            box_form->SetEventHandler(ev_change, new EventHandler(&EditorReplaceAnswered, screen), nullptr);
        }
    }
    if (screen->replace_box->GetForm() == nullptr) {
        screen->ShowStatus("Not saved: " + name + " exists");
        return true;
    }
    screen->replace_name = name;
    screen->replace_box->SetText(FilledBoxText(box_text::kReplaceQuestion, name));
    screen->replace_box->Show();
    screen->ShowStatus("Replace " + name + "? Yes or No");
    return true;
}

} // namespace

void EditorReplaceAnswered(void* context)
{
    auto* screen = static_cast<EditorScreen*>(context);
    if (screen == nullptr || screen->replace_box == nullptr) {
        return;
    }
    ConfirmationDialog* box = screen->replace_box;
    if (box->GetResult() == ConfirmationDialog::result_yes) {
        // Closed quietly, so the hide is not read as No.
        XForm::SetActiveForm(screen->form);
        box->HideQuietly();
        screen->replace_confirmed = true;
        EditorSaveLevel(screen);
        return;
    }
    if (!box->IsShown()) {
        XForm::SetActiveForm(screen->form);
        screen->ShowStatus("Not saved: " + screen->replace_name + " kept as it was");
    }
}

void EditorCreateLevel(void* context)
{
    EditorScreen* screen = ScreenWithBoard(context);
    if (screen == nullptr || RefusedWhileLoading(screen)) {
        return;
    }
    int32_t width = NumberOf(screen->size_x_edit, 10);
    int32_t height = NumberOf(screen->size_y_edit, 10);
    // The board refuses sizes outside 1..25 and deletes every old cell, so
    // none stays beyond a smaller size unsaved.
    if (!screen->board->CreateEmpty(width, height, false)) {
        screen->ShowStatus("Width and height: 1 to 25");
        return;
    }
    screen->ShowLevelGrid();
    screen->ShowStatus("Empty board " + std::to_string(width) + " x " + std::to_string(height));
}

void EditorSaveLevel(void* context)
{
    EditorScreen* screen = ScreenWithBoard(context);
    if (screen == nullptr || RefusedWhileLoading(screen) || screen->level_name_edit == nullptr) {
        return;
    }
    std::string name = PlainLevelName(screen);
    if (name.empty()) {
        return;
    }
    if (!BoardShowsWholeLevel(*screen->board)) {
        screen->ShowStatus("Create or Load a level first");
        return;
    }
    // A time the reader would refuse writes nothing.
    int32_t seconds = screen->time_edit != nullptr ? TypedLevelTime(screen) : GetLevelTime();
    if (seconds < 0 || AskedBeforeReplacing(screen, name)) {
        return;
    }
    SetLevelName(name);
    SetLevelTime(seconds);
    // Another word keeps the gravitation of the last save or load.
    bool gravitation_kept = false;
    if (screen->gravitation_edit != nullptr) {
        int32_t code = EditorGravitationCode(screen->gravitation_edit->GetTextOrEmpty());
        if (code >= 0) {
            SetLevelGravitation(code);
        }
        gravitation_kept = code < 0;
    }
    if (screen->checksum_edit != nullptr) {
        SetLevelCheckSum(NumberOf(screen->checksum_edit, 0));
    }
    if (const host::WriteResult saved = SaveLevelFile(); !saved) {
        screen->ShowStatus("Not saved: " + saved.refusal);
        PostNotice(box_text::kLevelNotSaved,
                   host::NotSavedWords("the level " + name, LevelFilePath(name), saved.refusal));
        return;
    }
    // Save writes the computed check value.
    if (screen->checksum_edit != nullptr) {
        screen->checksum_edit->SetText(IntToStr(TheLevel().checksum));
    }
    screen->ShowStatus("Saved " + name + (gravitation_kept ? ", gravitation kept" : ""));
}

void EditorLoadLevel(void* context)
{
    EditorScreen* screen = ScreenWithBoard(context);
    if (screen == nullptr || screen->level_name_edit == nullptr) {
        return;
    }
    std::string name = PlainLevelName(screen);
    if (name.empty()) {
        return;
    }
    // A level that cannot be read is refused before the board is emptied.
    LevelReader probe;
    LevelOpenResult opened = probe.Open(LevelFilePath(name));
    if (opened == LevelOpenResult::Missing) {
        screen->ShowStatus("No level " + name);
        return;
    }
    if (opened != LevelOpenResult::Opened) {
        ShowReadFailure(screen, name, probe.GetError());
        return;
    }
    SetCurrentBoard(nullptr);
    SetBoardMode(kBoardModeEditorLoad);
    // Only the earlier load stops: every other timer (the pointer's
    // animation, the edits' caret, the panel's slide) goes on.
    StopLoad(screen);
    SetLevelName(name);
    SetRoundRunning(false);
    if (screen->load_button == nullptr) {
        return;
    }
    bool complete = LoadLevelFile(true);
    screen->ShowLevelGrid();
    if (complete) {
        FinishLoad(screen, name, false);
        return;
    }
    if (GetLevelLoadState() == LevelLoadState::Failed) {
        // Nothing more can be read: no timer that ticks for ever.
        ShowReadFailure(screen, name, GetLevelFileError());
        return;
    }
    screen->SetLoading(XTimerManager::StartTimer(screen->load_button, kLoadPeriod, true, true, true));
    screen->loading_name = name;
    screen->time_at_load = screen->time_edit != nullptr ? screen->time_edit->GetTextOrEmpty() : "";
    screen->ShowStatus("Loading " + name + " ...");
}

void EditorLoadTick(void* context)
{
    EditorScreen* screen = ScreenWithBoard(context);
    if (screen == nullptr || screen->load_button == nullptr) {
        return;
    }
    if (!LoadLevelFile(false)) {
        if (GetLevelLoadState() == LevelLoadState::Failed) {
            // The file went away under the load, or a row is refused: stop,
            // so Save and Create are usable again.
            StopLoad(screen);
            ShowReadFailure(screen, screen->loading_name, GetLevelFileError());
        }
        return;
    }
    // The board mode stays the editor's: with play input on, a click on a
    // sphere or diamond would first move it.
    LinkTeleports();
    SetBoardSizeX(GetLevelSizeX());
    SetBoardSizeY(GetLevelSizeY());
    SetCurrentBoard(screen->board);
    StopLoad(screen);
    FinishLoad(screen, screen->loading_name, true);
}
