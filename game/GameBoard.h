// The board control of the level played or edited (at most one exists),
// and the free functions over the level state (LevelState.h). The board is a scroll box whose content is one
// GameCell per square; it owns the RuleBoard that makes every rule
// decision, drives the rules' cell timers from one framework timer (so a
// paused timer manager stops slides and animations while the game step
// goes on), turns the player's keys into cursor moves, carries and the
// pause, and tells the sound registry and the animation library what the
// rules asked for.
//
// The board owns its cells: ClearGrid, CreateEmpty and the destructor
// delete them, each exactly once; they are not listed among the owner
// form's controls.
#pragma once

#include "controls/XScrollBox.h"
#include "game/LevelState.h"
#include "game/RuleBoard.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CanvasOwner;
class GameCell;
class GameScreen;

class GameBoard : public XScrollBox {
public:
    static constexpr int32_t kGridSize = RuleBoard::kGridSize;
    static constexpr int kScrollStep = 11;
    // The Pause key's scan code.
    static constexpr int32_t kPauseKey = 197;

    // Registers itself as the level board and empties the grid.
    GameBoard(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    // Deletes the cells, stops being a key listener, and clears every
    // shared value that names the board or one of its cells.
    ~GameBoard() override;

    bool MarkChanged(bool x_deep) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    // Passes a change on to every cell.
    void SetEnabled(bool x_enabled) override;
    void Invalidate();
    void Paint() override { Invalidate(); }
    // Select held: the cell at the cursor square becomes the selected object.
    void OnKeyDown() override;
    // Pause, Select and the arrows, each acting once per release.
    void OnKeyUp() override;
    void SyncFonts() override;
    // The rules' cell timers, one 20 ms step per call.
    void OnTimer() override;

    // A new empty level of Fly cells; the old cells are deleted. Sizes
    // outside 1..25 change nothing (false).
    bool CreateEmpty(int32_t size_x, int32_t size_y, bool no_handlers);
    // An empty cell on every square of the level size that has none, with
    // the editor's click handler unless no_handlers; returns how many.
    int32_t FillGaps(bool no_handlers);
    void SetCheckSumOk(bool ok) { this->checksum_ok = ok; }
    bool IsCheckSumOk() const { return this->checksum_ok; }
    // One small step of a scroll bar, then the content is laid out again.
    void ScrollLeft();
    void ScrollRight();
    void ScrollUp();
    void ScrollDown();

    // Cells by square; null outside 0..24 or where no cell was made.
    GameCell* CellAt(int32_t x, int32_t y) const;
    GameCell* CellOfIndex(int32_t index) const;
    // A new Fly cell on a square that has none (the level reader's and
    // CreateEmpty's); null when the square is taken or outside 0..24.
    GameCell* AddCell(int32_t x, int32_t y);
    // Deletes every cell and empties the rules' grid and kind maps.
    void DeleteCells();
    int32_t GetCellCount() const;
    RuleBoard& GetRules() { return this->rules; }
    const RuleBoard& GetRules() const { return this->rules; }

    // Starts play of the level read onto this board, in one call: board
    // mode play, the level's size as the board size, this board as the
    // current board, LinkTeleports, FillDiamondIndicator (which fills
    // nothing without an indicator), the timer that drives the rules'
    // cells, the cells brought up to their rule cells, and the
    // level-running flag. The play screen starts every level with it.
    void StartLevel();
    // One game step (the passes, the highlight, the repaint).
    void GameStep();
    // Brings every cell control to its rule cell's state: the cells whose
    // rule cells changed, and those moved or switched from outside, when
    // the board's order, enabled state and cells are as they were; else all.
    void SyncCells();
    // The cell's control was moved or switched other than by its Sync.
    void NoteCellDisturbed(int32_t index);
    // The indices below count, ascending and each once; a long list is
    // ordered through the marks (one per index) instead of sorted.
    static constexpr size_t kSortedSyncLimit = 32;
    static void InIndexOrder(std::vector<int32_t>& indices, size_t count, std::vector<uint8_t>& marks);

private:
    class Presenter;
    void StartRuleTimer();

    bool created = false;
    bool changed = false;
    bool deep = false;
    bool checksum_ok = false;
    RuleBoard rules;
    std::vector<GameCell*> cells; // by rule index, owned
    std::unique_ptr<Presenter> presenter;
    int32_t rule_timer = 0; // framework timer id, 0 = none
    // What the cells were last brought up to; the cells moved or switched
    // from outside since.
    std::vector<int32_t> disturbed;
    // SyncCells' list of cells and its marks, kept for their room.
    std::vector<int32_t> sync_list;
    std::vector<uint8_t> sync_marks;
    struct Synced {
        uint64_t changes;
        int z_order;
        bool enabled;
        size_t cell_count;
        bool operator==(const Synced&) const = default;
    };
    std::optional<Synced> synced;
    // The pick a game step last found selected with no other cell beside
    // it, and the selection changes then.
    struct Alone {
        const GameCell* pick;
        uint64_t selection_changes;
        bool operator==(const Alone&) const = default;
    };
    std::optional<Alone> alone;
    bool IsSelectedAlone(const GameCell* pick);
};

// The game step the main loop runs while the level-running flag is set:
// the current board's GameBoard::GameStep; nothing without a board.
void GameStep();

// The game step's passes by name, on the current board (nothing without one).
void GravitySweep();
void SphereMatchPass();
void RemoveCollapsedSpheres();
void StoneFirePass();
void TeleportPass();
void CollectorPass();

// The level state (LevelState.h) through the functions the game names;
// other reads go to TheLevel() directly.

// The cell at the square of the level board; null outside 0..24.
GameCell* GetCellAt(int32_t x, int32_t y);
// Deletes the level board's cells (nothing without a level board) and
// clears the selected object.
void ClearGrid();
// Empties the level board's kind maps (its cells stay; the rule passes
// find none of them until the cells take their kinds again).
void FreeKindMaps();
void SetLevelSize(int32_t width, int32_t height);
int32_t GetLevelSizeX();
int32_t GetLevelSizeY();
void SetLevelTime(int32_t seconds);
int32_t GetLevelTime();
void SetLevelGravitation(int32_t code);
void SetLevelCheckSum(int32_t value);
void SetLevelName(const std::string& name);
// The Select key's code, from the options the level reader read.
int32_t GetSelectKey();
void SetSelectHeld(bool held);
// The play screen the Pause key pauses, with the call that pauses it;
// the screen sets both when it is built and clears them (null) when it
// goes.
void SetGameScreen(GameScreen* screen, PauseHook pause);
void SetEditorTool(int32_t tool);
void SetEditorToolVariant(int32_t variant);
// The editor's click handler (context: the clicked cell): places the
// tool's piece with the variant.
void OnEditorCellClick(void* cell);
void RequestBoardRepaint(bool repaint);
// The animation library's hook: a frame drawn on a control within the
// level board asks for its repaint.
void RepaintBoardForFrame(CanvasOwner* drawn);
void RepaintBoardIfRequested();
bool IsPlayerMovable(const GameCell* cell);

// After a level is read (the play screen and the editor): the level
// board's teleport pairing.
void LinkTeleports();
// False without a diamond indicator or a current board; otherwise fills
// the indicator (through the level state's indicator link) and the rules'
// colours.
bool FillDiamondIndicator();

// The highlight and selection of the board's cells.
void DeselectAllCells();
// Scrolls the current board toward the cell, axis by axis, until the cell
// is wholly in view (true); false when that cannot be (a bar at its end, a
// view smaller than the cell) or there is no cell or board.
bool ScrollCellIntoView(GameCell* cell);
// Keyboard focus on the board, the highlight on square (0, 0).
void FocusFirstCell();
// The mouse drag: a press (board mode 1) at the pointer position takes
// the ready sphere or diamond at the cursor square as the selected object;
// the release ends the drag with the travel since the press.
void BeginDrag(int x, int y);
void EndDrag(int x, int y, int& dx, int& dy);
