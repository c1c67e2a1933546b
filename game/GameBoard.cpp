/*
 * Joins the rules of a level to the cells that show it. The rule board holds the state of the
 * squares, and this board keeps one GameCell for each rule cell under the same index. GameStep and
 * OnTimer advance the rules, and SyncCells then refreshes the cells; while the rules run, sounds,
 * ticks and highlight moves come back through the Presenter. The free functions work on the shared
 * TheLevel() state: level_board is registered by the constructor, while the current board is set
 * by StartLevel, so loading and editing work before play begins.
 */
#include "game/GameBoard.h"

#include "controls/XScrollBar.h"
#include "controls/base/EventHandler.h"
#include "core/XPathResolver.h"
#include "game/DiamondIndicator.h"
#include "game/GameCell.h"
#include "game/GameRules.h"
#include "game/LevelLoader.h"
#include "platform/AnimationLibrary.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XSoundRegistry.h"
#include "platform/XTimerManager.h"

#include <algorithm>

namespace {

// Bounds the scrolling loop of ScrollCellIntoView, which therefore ends even if the view keeps
// moving without reaching the cell.
constexpr int32_t kMaxHighlightScrolls = 100;

GameCell* CursorCell()
{
    return GetCellAt(static_cast<int32_t>(GetCursorSquareX()), static_cast<int32_t>(GetCursorSquareY()));
}

} // namespace

// Carries the rules' requests to the sound registry, the indicator and the
// highlight; the pictures and animations follow in GameCell::Sync.
class GameBoard::Presenter : public RuleObserver {
public:
    explicit Presenter(GameBoard* x_board) : board(x_board) {}

    void OnSound(const std::string& name) override
    {
        XSoundRegistry::Play(XSoundRegistry::kEffect, ResolveAliases("$CurrentDir\\$Sound") + name, 0, true, false);
    }

    // Serves keyboard play; with the pointer shown it does nothing. Select held on the selected
    // piece starts or continues a carry, and a move begun with Select up ends one. A different
    // piece moving while Select is down matches neither case and leaves the highlight alone.
    void OnMoveBegun(int32_t cell) override
    {
        if (XControl::IsCursorShown())
            return;
        GameCell* mover = this->board->CellOfIndex(cell);
        const bool select_down = XDirectInputKeyboard::IsKeyDown(TheLevel().keys.select);
        if (select_down && mover != nullptr && mover == TheLevel().selected_object) {
            // The highlight follows the carried piece square by square.
            CellPosition to = mover->GetGridPosition();
            GameCell::HighlightSquare(to.GetX(), to.GetY());
            TheLevel().carrying = true;
        } else if (!select_down && TheLevel().carrying) {
            DeselectAllCells();
            if (GameCell* at_cursor = CursorCell()) {
                at_cursor->SetSelected(false);
                at_cursor->Invalidate();
            }
            TheLevel().carrying = false;
        }
    }

    void OnMoveFinished(int32_t cell) override
    {
        GameCell* mover = this->board->CellOfIndex(cell);
        if (mover == nullptr)
            return;
        // The mover is synced here instead of waiting for the SyncCells call after the step. A
        // swap moves two pieces, so the partner, if there is one, is synced as well.
        mover->Sync();
        if (const RuleCell* rule = mover->Rule(); rule != nullptr && rule->swap_partner >= 0)
            if (GameCell* partner = this->board->CellOfIndex(rule->swap_partner))
                partner->Sync();
        // With the pointer shown the mover loses its highlight. Otherwise the highlight belongs to
        // the cursor's square, whose cell need not be the mover.
        if (XControl::IsCursorShown()) {
            mover->SetSelected(false);
        } else if (GameCell* at_cursor = CursorCell()) {
            GameCell::HighlightSquare(GetCursorSquareX(), GetCursorSquareY());
            at_cursor->SetSelected(true);
        }
        // The pointer's cell is found again now, not a frame later.
        XControl::SetHitTestPending(true);
        XControl::RouteInput(XControl::GetCursorX(), XControl::GetCursorY());
    }

    // The given square is compared with the highlight, while the new place is read from the piece
    // after its sync. With the highlight on 3, 4 and a call for 3, 4, a piece now at 7, 2 takes
    // the highlight to 7, 2.
    void OnTeleported(int32_t cell, int32_t x, int32_t y) override
    {
        GameCell* carried = this->board->CellOfIndex(cell);
        if (carried == nullptr || XControl::IsCursorShown())
            return;
        carried->Sync();
        // The highlight goes with a piece it was on.
        if (GetCursorSquareX() == static_cast<uint32_t>(x) && GetCursorSquareY() == static_cast<uint32_t>(y)) {
            CellPosition to = carried->GetGridPosition();
            GameCell::HighlightSquare(to.GetX(), to.GetY());
            carried->SetSelected(true);
        } else {
            carried->SetSelected(false);
        }
    }

    void OnDelivered(int32_t colour) override
    {
        const LevelState& level = TheLevel();
        if (level.diamond_indicator != nullptr)
            level.diamond_indicator->SetDelivered(colour, true);
    }

    // The game's score is the rules' points over the whole game.
    void OnScored(int32_t points) override
    {
        // The sum is made unsigned because it then wraps around, while an overflowing signed
        // addition is undefined in C++.
        SetCurrentScore(static_cast<int32_t>(static_cast<uint32_t>(GetCurrentScore()) + static_cast<uint32_t>(points)));
    }

private:
    // Not owned: the board owns this presenter.
    GameBoard* board;
};

GameBoard::GameBoard(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : XScrollBox(x_owner, x_z_order, x_left, x_top, x_width, x_height, false),
      presenter(std::make_unique<Presenter>(this))
{
    TheLevel().level_board = this;
    this->created = false;
    SetHorzScrollStep(kScrollStep);
    SetVertScrollStep(kScrollStep);
    this->changed = x_changed;
    this->checksum_ok = false;
    this->deep = false;
    // The observer is set before the rules are first cleared. The lower limit of 1 gives them a
    // usable size even when the level has none yet.
    this->rules.SetObserver(this->presenter.get());
    this->rules.Clear(std::max(TheLevel().width, 1), std::max(TheLevel().height, 1));
    this->rules.SetIndicatorPresent(false);
    TheLevel().editor_tool = 0;
    TheLevel().editor_variant = 0;
    SetColor(0);
    SetTransparent(true);
    XControl::Invalidate(true);
    StartRuleTimer();
    this->created = true;
}

GameBoard::~GameBoard()
{
    // The key listener and the timers go first, so neither can call into a board whose cells are
    // already deleted.
    XControl::UnregisterKeyListener(this);
    XTimerManager::KillAllByTarget(this);
    DeleteCells();
    // Another board may have registered itself since; the level file is closed only by the board
    // that is still registered.
    if (TheLevel().level_board == this) {
        TheLevel().level_board = nullptr;
        CloseLevelFile();
    }
    if (TheLevel().current_board == this)
        SetCurrentBoard(nullptr);
    // The rules hold a plain pointer to the presenter, so it is taken back before the members are
    // destroyed.
    this->rules.SetObserver(nullptr);
}

bool GameBoard::MarkChanged(bool x_deep)
{
    this->changed = true;
    this->deep = x_deep;
    return x_deep;
}

bool GameBoard::Update()
{
    this->changed = false;
    this->deep = false;
    Invalidate();
    return true;
}

bool GameBoard::ClearChanged()
{
    this->changed = false;
    this->deep = false;
    return true;
}

void GameBoard::SetEnabled(bool x_enabled)
{
    if (x_enabled == IsEnabled())
        return;
    // Without the remembered state the next SyncCells takes its path for all cells. The disturbed
    // list is cleared after the loop, so entries made while the cells change their state go with
    // it.
    this->synced.reset();
    for (GameCell* cell : this->cells)
        cell->SetEnabled(x_enabled);
    // All of them are synced next.
    this->disturbed.clear();
    XScrollBox::SetEnabled(x_enabled);
}

void GameBoard::Invalidate()
{
    XControl::Invalidate(true);
    // The scrolling part is invalidated only in a paint pass with no change pending; otherwise
    // marking the control itself is enough here.
    if (XControl::IsPaintPass() && !this->changed)
        XScrollingControl::Invalidate();
}

void GameBoard::SyncFonts()
{
    // Names XControl's version, so an override in the scroll box classes is passed over.
    XControl::SyncFonts();
}

// May be called again and again: a new timer is started only when the last one is gone. GameStep
// relies on this to bring back a lost timer.
void GameBoard::StartRuleTimer()
{
    if (this->rule_timer > 0 && XTimerManager::HasTimer(this->rule_timer))
        return;
    // Every frame: the rules' timers take the frame's real length.
    this->rule_timer = XTimerManager::StartTimer(this, 1, true, true);
}

void GameBoard::OnTimer()
{
    if (!this->rules.HasTimers())
        return;
    this->rules.TimerStep(static_cast<int32_t>(XTimerManager::GetLastElapsed()), XTimerManager::GetStepCount());
    SyncCells();
}

GameCell* GameBoard::CellAt(int32_t x, int32_t y) const
{
    return CellOfIndex(this->rules.CellIndexAt(x, y));
}

// Takes an index as the rules give it: a negative one or one past the cells gives null, so callers
// test the result.
GameCell* GameBoard::CellOfIndex(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(this->cells.size()))
        return nullptr;
    return this->cells[static_cast<size_t>(index)];
}

int32_t GameBoard::GetCellCount() const
{
    return static_cast<int32_t>(this->cells.size());
}

// Adds the rule cell first, because its index names the new cell; when the rules refuse the
// square, nothing is made and the result is null.
GameCell* GameBoard::AddCell(int32_t x, int32_t y)
{
    int32_t index = this->rules.AddCell(x, y);
    if (index < 0)
        return nullptr;
    CellPosition square(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    // Square 2, 3 lies at 82, 123 in pixels. With a draw order base of 0 its number is 100 + 48 *
    // 49 / 2 + 2 = 1278, so the cell's z-order is the board's plus 1279.
    auto* cell = new GameCell(this, index, GetZOrder() + 1 + square.DrawOrder(), static_cast<int>(square.ScreenX()),
                              static_cast<int>(square.ScreenY()), GameCell::kWidth, GameCell::kHeight, false);
    // The place in this vector must equal the rule index, as CellOfIndex looks cells up by it. So
    // cells are appended in the rules' order and cleared together with the rules.
    this->cells.push_back(cell);
    // The answer remembered by IsSelectedAlone was found without this cell.
    this->alone.reset();
    cell->SetName("block_" + std::to_string(x) + std::to_string(y));
    cell->SetTabStop(false);
    cell->MarkChanged(false);
    cell->SetEnabled(IsEnabled());
    return cell;
}

void GameBoard::DeleteCells()
{
    for (GameCell* cell : this->cells) {
        // The animation library lets go of the cell while it still exists.
        AnimationLibrary::ResetControlFrame(cell);
        delete cell;
    }
    this->cells.clear();
    this->disturbed.clear();
    this->alone.reset();
    // The rule cells go with the shown ones, so that the indices of both start again together.
    this->rules.Clear(std::max(TheLevel().width, 1), std::max(TheLevel().height, 1));
    this->rules.SetIndicatorPresent(false);
    // A drag or a carry refers to a piece that is now deleted, so both end here.
    TheLevel().drag_in_progress = false;
    TheLevel().carrying = false;
}

bool GameBoard::CreateEmpty(int32_t size_x, int32_t size_y, bool no_handlers)
{
    // Tested before anything is deleted: a refused size leaves the present board as it was.
    if (size_x < 1 || size_y < 1 || size_x > kGridSize || size_y > kGridSize)
        return false;
    DeleteCells();
    SetLevelSize(size_x, size_y);
    FillGaps(no_handlers);
    RequestBoardRepaint(true);
    return true;
}

// Adds cells only where a square has none and returns how many were added; existing cells keep
// their contents and handlers.
int32_t GameBoard::FillGaps(bool no_handlers)
{
    int32_t added = 0;
    for (int32_t x = 0; x < std::min(GetLevelSizeX(), kGridSize); ++x)
        for (int32_t y = 0; y < std::min(GetLevelSizeY(), kGridSize); ++y) {
            if (CellAt(x, y) != nullptr)
                continue;
            GameCell* cell = AddCell(x, y);
            if (cell == nullptr)
                continue;
            ++added;
            // The handler carries the cell as its context, which OnEditorCellClick casts back.
            if (!no_handlers)
                cell->SetEventHandler(ev_click, new EventHandler(&OnEditorCellClick, cell), nullptr);
        }
    if (added > 0)
        RequestBoardRepaint(true);
    return added;
}

// Like the three methods after it, moves the bar one step and then has the view follow it at once.
// ScrollCellIntoView depends on that: it compares the scroll offsets before and after the call to
// notice a bar at its end.
void GameBoard::ScrollLeft()
{
    if (XScrollBar* bar = GetHorzScrollBar()) {
        bar->StepBack();
        FollowBar(Axis::Horizontal);
    }
}

void GameBoard::ScrollRight()
{
    if (XScrollBar* bar = GetHorzScrollBar()) {
        bar->StepForward();
        FollowBar(Axis::Horizontal);
    }
}

void GameBoard::ScrollUp()
{
    if (XScrollBar* bar = GetVertScrollBar()) {
        bar->StepBack();
        FollowBar(Axis::Vertical);
    }
}

void GameBoard::ScrollDown()
{
    if (XScrollBar* bar = GetVertScrollBar()) {
        bar->StepForward();
        FollowBar(Axis::Vertical);
    }
}

// The order matters: the board must be current before FillDiamondIndicator, which reads the
// current board. The cells are synced after the teleports are linked, and the round is set running
// last, when the board is ready.
void GameBoard::StartLevel()
{
    SetBoardMode(kBoardModePlay);
    SetBoardSizeX(GetLevelSizeX());
    SetBoardSizeY(GetLevelSizeY());
    SetCurrentBoard(this);
    LinkTeleports();
    FillDiamondIndicator();
    StartRuleTimer();
    SyncCells();
    SetRoundRunning(true);
}

void GameBoard::SyncCells()
{
    // The cells show their rule cells, the board's order and enabled state:
    // while none of them changed, the cells show what they showed.
    const Synced now{this->rules.GetChangeCount(), GetZOrder(), IsEnabled(), this->cells.size()};
    if (this->synced.has_value() && *this->synced == now)
        return;
    // A first sync, or a new z-order, enabled state or number of cells, concerns all cells; a
    // change in the rules alone concerns those they list.
    const bool all = !this->synced.has_value() || this->synced->z_order != now.z_order ||
                     this->synced->enabled != now.enabled || this->synced->cell_count != now.cell_count;
    // Stored before the cells are synced, so a nested call returns at once unless something moved
    // on. A rule change made meanwhile has a newer count and is picked up by the next call.
    this->synced = now;
    // The list's room is kept between calls; a sync that comes back here
    // finds an empty one.
    std::vector<int32_t> indices;
    indices.swap(this->sync_list);
    // Taken on both paths: syncing all cells also covers the listed ones.
    this->rules.TakeChangedCells(indices);
    if (all) {
        this->disturbed.clear();
        for (GameCell* cell : this->cells)
            cell->Sync();
        return;
    }
    // Every other cell shows its rule cell already. In index order, as
    // syncing them all would: equal z-orders stack in the order they came.
    indices.insert(indices.end(), this->disturbed.begin(), this->disturbed.end());
    this->disturbed.clear();
    InIndexOrder(indices, this->cells.size(), this->sync_marks);
    for (int32_t index : indices)
        if (GameCell* cell = CellOfIndex(index))
            cell->Sync();
    // A nested sync may have put back a list of its own; the one with more room is kept.
    if (this->sync_list.capacity() < indices.capacity())
        this->sync_list.swap(indices);
}

// Leaves the indices inside the range, once each and ascending: with a count of 5, the list 4, -1,
// 2, 4, 9 becomes 2, 4. Duplicates are expected, as a cell can be both changed by the rules and
// disturbed. Both ways give the same result.
void GameBoard::InIndexOrder(std::vector<int32_t>& indices, size_t count, std::vector<uint8_t>& marks)
{
    auto outside = [count](int32_t index) { return index < 0 || static_cast<size_t>(index) >= count; };
    if (indices.size() < kSortedSyncLimit) {
        indices.erase(std::remove_if(indices.begin(), indices.end(), outside), indices.end());
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        return;
    }
    // Many indices: marking them and reading the marks in order is cheaper
    // than sorting.
    marks.assign(count, 0);
    for (int32_t index : indices)
        if (!outside(index))
            marks[static_cast<size_t>(index)] = 1;
    indices.clear();
    for (size_t i = 0; i < count; ++i)
        if (marks[i] != 0)
            indices.push_back(static_cast<int32_t>(i));
}

// Notes a cell to be synced although the rules may not list it. The entry does not cause a sync by
// itself: it waits until SyncCells finds its remembered state out of date.
void GameBoard::NoteCellDisturbed(int32_t index)
{
    this->disturbed.push_back(index);
}

void GameBoard::GameStep()
{
    // DeselectAllCells and OnMoveFinished raise this flag, so the pointer's cell is found again
    // before the rules move on.
    if (XControl::IsHitTestPending()) {
        XControl::RouteInput(XControl::GetCursorX(), XControl::GetCursorY());
        // An answer routed here may have ended the round (Retry, a screen
        // change): the board plays no step after it.
        if (!IsRoundRunning())
            return;
    }
    StartRuleTimer();
    // Uses the size that StartLevel copied from the level, not the level's own fields.
    this->rules.GameStep(TheLevel().board_size_x, TheLevel().board_size_y);
    SyncCells();
    // During a drag the selection stays with the dragged piece. Otherwise the cell on the cursor's
    // square is picked, but with the pointer shown a hovered cell of this board takes its place.
    if (!TheLevel().drag_in_progress) {
        GameCell* pick = CursorCell();
        if (pick != nullptr && XControl::IsCursorShown()) {
            auto* hovered = dynamic_cast<GameCell*>(XControl::GetHoverControl());
            if (hovered != nullptr && hovered->GetBoard() == this)
                pick = hovered;
        }
        // A highlight already on the pick alone stays: moving it off and
        // back would repaint the board every frame.
        const bool settled = pick != nullptr && pick->IsSelected() && IsSelectedAlone(pick);
        if (!settled) {
            DeselectAllCells();
            if (pick != nullptr)
                pick->SetSelected(true);
        } else {
            // The piece under it may have changed alone (a collector took
            // it): the overlay follows.
            GameCell::HighlightSquare(GetCursorSquareX(), GetCursorSquareY());
        }
    }
    // Comes last, so that requests made by the rules, the sync and the selection are answered
    // together.
    RepaintBoardIfRequested();
}

// Looks at the other cells only; GameStep tests the flag of the pick itself before calling. A
// positive answer is remembered, while a negative one is searched for again on the next call.
bool GameBoard::IsSelectedAlone(const GameCell* pick)
{
    // While no selected flag changed, the pick is still the only one.
    const Alone now{pick, XControl::GetSelectionChanges()};
    if (this->alone.has_value() && *this->alone == now)
        return true;
    auto other = [pick](GameCell* cell) { return cell != pick && cell->IsSelected(); };
    if (std::any_of(this->cells.begin(), this->cells.end(), other)) {
        this->alone.reset();
        return false;
    }
    this->alone = now;
    return true;
}

void GameBoard::OnKeyDown()
{
    XScrollBox::OnKeyDown();
    if (!XDirectInputKeyboard::IsKeyDown(TheLevel().keys.select))
        return;
    // The selected object set here is what OnMoveBegun compares the mover with to recognise a
    // carried piece.
    TheLevel().select_held = true;
    if (GameCell* cell = CursorCell())
        SetSelectedObject(cell);
}

void GameBoard::OnKeyUp()
{
    XScrollBox::OnKeyUp();
    if (!IsEnabled() || !IsOnActiveForm())
        return;
    // x, y and c follow the cursor through the loop below, so a second arrow let go in the same
    // frame starts from the square the first one reached.
    int32_t x = static_cast<int32_t>(GetCursorSquareX());
    int32_t y = static_cast<int32_t>(GetCursorSquareY());
    GameCell* c = GetCellAt(x, y);
    SetRefreshFlag(true);
    LevelState& level = TheLevel();
    // A listener gets no key-down call in a frame that also lets keys go:
    // Select pressed in it is taken here, as the key-down call takes it.
    if (!level.select_held && XDirectInputKeyboard::IsKeyDown(level.keys.select)) {
        level.select_held = true;
        if (c != nullptr)
            SetSelectedObject(c);
    }
    // The place in this array is used as the direction code, so right, at place 1, gives direction
    // 1. The order must match the codes that MoveStep and StepInDirection take.
    const int32_t keys[] = {level.keys.left, level.keys.right, level.keys.up, level.keys.down};
    const auto* record = dynamic_cast<const XKeyboardState*>(GetEventHandler(ev_key_up));
    if (record == nullptr)
        return;
    // The releases in the order let go: a chord whose keys all come in
    // one frame acts as when spread over frames.
    bool stepped = false;
    std::uint64_t step_at = 0;
    for (const KeyStroke& release : record->Run()) {
        if (release.kind != StrokeKind::release)
            continue;
        const int32_t code = release.key_code;
        // Pause needs a cell under the cursor and both a screen and its hook. The return leaves
        // the later releases of this frame without effect.
        if (code == kPauseKey && c != nullptr && level.game_screen != nullptr && level.pause_hook != nullptr) {
            level.pause_hook(level.game_screen);
            return;
        }
        if (code == level.keys.select) {
            // Pressed after a step of this frame: it takes the piece under
            // the cursor there.
            if (stepped && c != nullptr && !record->WasKeyDownAt(code, step_at))
                SetSelectedObject(c);
            level.select_held = false;
            continue;
        }
        const int32_t* found = std::find(std::begin(keys), std::end(keys), code);
        if (found == std::end(keys))
            continue;
        const auto direction = static_cast<int32_t>(found - std::begin(keys));
        // Select held at the arrow's press carries the piece.
        const bool carry = record->WasKeyDownAt(level.keys.select, release.pressed);
        // Without a movable piece or without Select, the highlight steps alone.
        if (carry && c != nullptr && IsPlayerMovable(c)) {
            // A piece at rest is moved by the player: it may not go up.
            if (c->IsReady())
                c->SetState(MoveState::Moved);
            // A refused move ends the call here, before the highlight is taken off the piece's
            // square.
            if (!c->MoveStep(direction))
                return;
        }
        int32_t nx = x, ny = y;
        StepInDirection(direction, nx, ny);
        // A step off the level is skipped and the cursor stays, but later releases are still
        // handled.
        if (nx < 0 || ny < 0 || nx >= level.width || ny >= level.height)
            continue;
        GameCell* next = GetCellAt(nx, ny);
        // Only a step to the left may land on a square without a cell. c is then null, which the
        // uses of it in this loop test for.
        if (direction != DirLeft && next == nullptr)
            continue;
        DeselectAllCells();
        x = nx;
        y = ny;
        c = next;
        stepped = true;
        // Marks this step's place among the strokes, so that a later release of Select can be
        // asked whether the key was already down by then.
        step_at = release.serial;
        GameCell::HighlightSquare(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        if (next != nullptr)
            next->SetSelected(true);
    }
}

void GameStep()
{
    if (GameBoard* board = TheLevel().current_board)
        board->GameStep();
}

namespace {

// Runs one pass of the current board's rules and shows the result at once. GravitySweep stands
// apart because its pass takes the board size.
void OnCurrentRules(void (RuleBoard::*pass)())
{
    if (GameBoard* board = TheLevel().current_board) {
        (board->GetRules().*pass)();
        board->SyncCells();
    }
}

} // namespace

void GravitySweep()
{
    if (GameBoard* board = TheLevel().current_board) {
        board->GetRules().GravitySweep(TheLevel().board_size_x, TheLevel().board_size_y);
        board->SyncCells();
    }
}
void SphereMatchPass()
{
    OnCurrentRules(&RuleBoard::SphereMatchPass);
}
void RemoveCollapsedSpheres()
{
    OnCurrentRules(&RuleBoard::RemoveCollapsedSpheres);
}
void StoneFirePass()
{
    OnCurrentRules(&RuleBoard::StoneFirePass);
}
void TeleportPass()
{
    OnCurrentRules(&RuleBoard::TeleportPass);
}
void CollectorPass()
{
    OnCurrentRules(&RuleBoard::CollectorPass);
}

// Asks the registered level board rather than the current one, so it also answers before
// StartLevel.
GameCell* GetCellAt(int32_t x, int32_t y)
{
    GameBoard* board = TheLevel().level_board;
    return board != nullptr ? board->CellAt(x, y) : nullptr;
}

void ClearGrid()
{
    if (TheLevel().level_board == nullptr)
        return;
    TheLevel().level_board->DeleteCells();
    // The selected object may be one of the cells just deleted.
    SetSelectedObject(nullptr);
}

void FreeKindMaps()
{
    if (TheLevel().level_board != nullptr)
        TheLevel().level_board->GetRules().ClearKindMaps();
}

// The size is kept in the level state even without a board; the board's constructor and
// DeleteCells read it from there.
void SetLevelSize(int32_t width, int32_t height)
{
    LevelState& level = TheLevel();
    level.width = width;
    level.height = height;
    if (level.level_board != nullptr)
        level.level_board->GetRules().SetSize(width, height);
}

int32_t GetLevelSizeX()
{
    return TheLevel().width;
}
int32_t GetLevelSizeY()
{
    return TheLevel().height;
}
void SetLevelTime(int32_t seconds)
{
    TheLevel().time = seconds;
}
int32_t GetLevelTime()
{
    return TheLevel().time;
}
void SetLevelGravitation(int32_t code)
{
    TheLevel().gravitation = code;
}
void SetLevelCheckSum(int32_t value)
{
    TheLevel().checksum = value;
}
void SetLevelName(const std::string& name)
{
    TheLevel().name = name;
}
int32_t GetSelectKey()
{
    return TheLevel().keys.select;
}
void SetSelectHeld(bool held)
{
    TheLevel().select_held = held;
}

void SetGameScreen(GameScreen* screen, PauseHook pause)
{
    TheLevel().game_screen = screen;
    // The hook goes with the screen it is called with, so passing a null screen switches pausing
    // off.
    TheLevel().pause_hook = screen != nullptr ? pause : nullptr;
}

void SetEditorTool(int32_t tool)
{
    TheLevel().editor_tool = tool;
}
void SetEditorToolVariant(int32_t variant)
{
    TheLevel().editor_variant = variant;
}

void OnEditorCellClick(void* context)
{
    auto* cell = static_cast<GameCell*>(context);
    if (cell == nullptr)
        return;
    const LevelState& level = TheLevel();
    cell->MarkChanged(false);
    // Tools 0 to 9 change the cell's kind; any other value keeps the kind and sets just the
    // parameter below.
    if (level.editor_tool >= 0 && level.editor_tool <= 9)
        cell->SetKind(KindOfTypeId(level.editor_tool));
    cell->SetParam(level.editor_variant);
    cell->SetRedrawParent(true);
    RequestBoardRepaint(true);
    cell->Update();
}

// Leaves the full repaint to RepaintBoardIfRequested and marks only the control itself by naming
// XControl's version. Passing false withdraws the request but still marks the control.
void RequestBoardRepaint(bool repaint)
{
    TheLevel().repaint_requested = repaint;
    if (TheLevel().level_board != nullptr)
        TheLevel().level_board->XControl::Invalidate(true);
}

void RepaintBoardForFrame(CanvasOwner* drawn)
{
    // A frame drawn outside the board (the drawn cursor, the diamond
    // indicator) changes none of the squares it composes.
    GameBoard* board = TheLevel().level_board;
    // Climbs from the drawn control through its owners until it meets the board. If the canvas
    // owner is not a control the cast gives null and nothing is requested.
    for (XControl* c = dynamic_cast<XControl*>(drawn); c != nullptr; c = c->GetOwner()) {
        if (c == board) {
            RequestBoardRepaint(true);
            return;
        }
    }
}

void RepaintBoardIfRequested()
{
    LevelState& level = TheLevel();
    if (level.level_board == nullptr || !level.repaint_requested)
        return;
    level.level_board->Invalidate();
    // Cleared after the call, so a request raised from within it counts as answered too.
    level.repaint_requested = false;
}

bool IsPlayerMovable(const GameCell* cell)
{
    return cell != nullptr && IsPlayerMovable(cell->GetKind());
}

void LinkTeleports()
{
    if (TheLevel().level_board != nullptr)
        TheLevel().level_board->GetRules().LinkTeleports();
}

// Needs an indicator and a current board. Several diamonds of one colour share a row, since
// AddEntry keeps the row it has.
bool FillDiamondIndicator()
{
    const LevelState& level = TheLevel();
    GameBoard* board = level.current_board;
    if (level.diamond_indicator == nullptr || board == nullptr)
        return false;
    RuleBoard& rules = board->GetRules();
    for (int32_t x = 0; x < std::min(level.width, GameBoard::kGridSize); ++x)
        for (int32_t y = 0; y < std::min(level.height, GameBoard::kGridSize); ++y) {
            const RuleCell* cell = rules.CellAt(x, y);
            if (cell != nullptr && cell->kind == Diamond)
                level.diamond_indicator->AddEntry(cell->param, false);
        }
    // The rules are told of the indicator once its rows exist; the constructor and DeleteCells
    // switch this off again.
    rules.SetIndicatorPresent(true);
    rules.FillDiamondIndicator();
    return true;
}

void DeselectAllCells()
{
    if (GameBoard* board = TheLevel().level_board)
        for (int32_t i = 0; i < board->GetCellCount(); ++i)
            board->CellOfIndex(i)->SetSelected(false);
    // Makes the next GameStep route the pointer again, so the cell under it is found anew.
    XControl::SetHitTestPending(true);
}

// Scrolls one step at a time and measures again after each, so no distance has to be worked out
// beforehand. True means that the cell lies wholly inside the view.
bool ScrollCellIntoView(GameCell* cell)
{
    GameBoard* board = TheLevel().current_board;
    if (cell == nullptr || board == nullptr)
        return false;
    for (int32_t step = 0; step < kMaxHighlightScrolls; ++step) {
        // The cell's square, as the view shows it now.
        CellPosition square = cell->GetGridPosition();
        // With the board at 0, column 10 and a scroll offset of 100, the left edge is 0 + 410 -
        // 100 = 310.
        const int left = board->GetAbsLeft() + static_cast<int>(square.ScreenX()) - cell->GetScrollOffsetX();
        const int top = board->GetAbsTop() + static_cast<int>(square.ScreenY()) - cell->GetScrollOffsetY();
        const int right = left + cell->GetWidth();
        const int bottom = top + cell->GetHeight();
        // The view ends where a shown scroll bar begins.
        XScrollBar* vertical = board->GetVertScrollBar();
        XScrollBar* horizontal = board->GetHorzScrollBar();
        // A board at 0 that is 400 wide with a shown bar of 16 ends its view at 384; a hidden bar
        // takes nothing away.
        const int view_right = board->GetAbsLeft() + board->GetWidth() -
                               (vertical != nullptr && vertical->IsVisible() ? vertical->GetWidth() : 0);
        const int view_bottom = board->GetAbsTop() + board->GetHeight() -
                                (horizontal != nullptr && horizontal->IsVisible() ? horizontal->GetHeight() : 0);
        const int before_x = cell->GetScrollOffsetX();
        const int before_y = cell->GetScrollOffsetY();
        // Each axis scrolls toward the cell, and only while it is outside.
        bool outside = false;
        if (left < board->GetAbsLeft()) {
            board->ScrollLeft();
            outside = true;
        } else if (right > view_right) {
            board->ScrollRight();
            outside = true;
        }
        if (top < board->GetAbsTop()) {
            board->ScrollUp();
            outside = true;
        } else if (bottom > view_bottom) {
            board->ScrollDown();
            outside = true;
        }
        if (!outside)
            return true;
        if (cell->GetScrollOffsetX() == before_x && cell->GetScrollOffsetY() == before_y)
            return false; // a bar at its end, or a view smaller than the cell
    }
    return false;
}

void FocusFirstCell()
{
    GameBoard* board = TheLevel().current_board;
    if (board == nullptr)
        return;
    // Tested before the keyboard moves, so a board without a cell at 0, 0 leaves the focus where
    // it was.
    GameCell* first = board->CellAt(0, 0);
    if (first == nullptr)
        return;
    XControl::ChangeKeyboardControl(board);
    board->OnEnter();
    XControl::SetHoverControl(first);
    first->SetSelected(true);
    first->Invalidate();
}

void BeginDrag(int x, int y)
{
    LevelState& level = TheLevel();
    // Stored before the piece is tested, because EndDrag measures from this point even when no
    // drag began.
    level.press_x = x;
    level.press_y = y;
    GameCell* cell = CursorCell();
    // A piece must be at rest and of a kind the player may move; otherwise the selected object
    // stays as it was.
    if (cell == nullptr || !cell->IsReady() || !IsPlayerMovable(cell))
        return;
    SetSelectedObject(cell);
    level.drag_in_progress = true;
    if (level.current_board != nullptr)
        RequestBoardRepaint(true);
}

// Ends the drag and gives the distance from the press: pressed at 100, 80 and let go at 141, 80
// gives 41 and 0, one square's width to the right. The piece itself is not moved here.
void EndDrag(int x, int y, int& dx, int& dy)
{
    LevelState& level = TheLevel();
    level.drag_in_progress = false;
    dx = x - level.press_x;
    dy = y - level.press_y;
}
