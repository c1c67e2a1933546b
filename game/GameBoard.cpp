#include "game/GameBoard.h"

#include "controls/XScrollBar.h"
#include "controls/base/ControlLinks.h"
#include "controls/base/EventHandler.h"
#include "core/XPathResolver.h"
#include "game/GameCell.h"
#include "game/GameRules.h"
#include "game/LevelLoader.h"
#include "platform/AnimationLibrary.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XSoundRegistry.h"
#include "platform/XTimerManager.h"

#include <algorithm>

namespace {

// The level state.
GameBoard* level_board = nullptr;
int32_t level_width = 0;
int32_t level_height = 0;
int32_t level_time = 0;
int32_t level_gravitation = DirDown;
int32_t level_checksum = 0;
std::string level_name;
int32_t key_left = 0;
int32_t key_right = 0;
int32_t key_up = 0;
int32_t key_down = 0;
int32_t key_select = 0;
bool select_held = false;
GameScreen* game_screen = nullptr;
PauseHook pause_hook = nullptr;
int32_t editor_tool = 0;
int32_t editor_variant = 0;
bool repaint_requested = false;
IndicatorLink indicator_link;
// The mouse drag and the key carry.
bool drag_in_progress = false;
int press_x = 0;
int press_y = 0;
bool carrying = false;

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

    void OnMoveBegun(int32_t cell) override
    {
        if (XControl::IsCursorShown())
            return;
        GameCell* mover = this->board->CellOfIndex(cell);
        const bool select_down = XDirectInputKeyboard::IsKeyDown(GetSelectKey());
        if (select_down && mover != nullptr && mover == GetSelectedObject()) {
            // The highlight follows the carried piece square by square.
            CellPosition to = mover->GetGridPosition();
            GameCell::HighlightSquare(to.GetX(), to.GetY());
            carrying = true;
        } else if (!select_down && carrying) {
            DeselectAllCells();
            if (GameCell* at_cursor = CursorCell()) {
                at_cursor->SetSelected(false);
                at_cursor->Invalidate();
            }
            carrying = false;
        }
    }

    void OnMoveFinished(int32_t cell) override
    {
        GameCell* mover = this->board->CellOfIndex(cell);
        if (mover == nullptr)
            return;
        mover->Sync();
        if (const RuleCell* rule = mover->Rule(); rule != nullptr && rule->swap_partner >= 0)
            if (GameCell* partner = this->board->CellOfIndex(rule->swap_partner))
                partner->Sync();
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
        if (GetDiamondIndicator() != nullptr && indicator_link.set_delivered)
            indicator_link.set_delivered(colour);
    }

    // The game's score is the rules' points over the whole game.
    void OnScored(int32_t points) override
    {
        SetCurrentScore(static_cast<int32_t>(static_cast<uint32_t>(GetCurrentScore()) + static_cast<uint32_t>(points)));
    }

private:
    GameBoard* board;
};

GameBoard::GameBoard(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                     bool x_changed)
    : XScrollBox(x_owner, x_z_order, x_left, x_top, x_width, x_height, false),
      presenter(std::make_unique<Presenter>(this))
{
    level_board = this;
    this->created = false;
    SetHorzScrollStep(kScrollStep);
    SetVertScrollStep(kScrollStep);
    this->changed = x_changed;
    this->checksum_ok = false;
    this->deep = false;
    this->rules.SetObserver(this->presenter.get());
    this->rules.Clear(std::max(level_width, 1), std::max(level_height, 1));
    this->rules.SetIndicatorPresent(false);
    editor_tool = 0;
    editor_variant = 0;
    SetColor(0);
    SetTransparent(true);
    XControl::Invalidate(true);
    AnimationLibrary::SetBoardRepaintHook(&RequestBoardRepaint);
    StartRuleTimer();
    this->created = true;
}

GameBoard::~GameBoard()
{
    XControl::UnregisterKeyListener(this);
    XTimerManager::KillAllByTarget(this);
    DeleteCells();
    if (level_board == this) {
        level_board = nullptr;
        CloseLevelFile();
        AnimationLibrary::SetBoardRepaintHook(nullptr);
    }
    if (GetCurrentBoard() == this)
        SetCurrentBoard(nullptr);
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
    this->synced.reset();
    for (GameCell* cell : this->cells)
        cell->SetEnabled(x_enabled);
    XScrollBox::SetEnabled(x_enabled);
}

void GameBoard::Invalidate()
{
    XControl::Invalidate(true);
    if (XControl::IsPaintPass() && !this->changed)
        XScrollingControl::Invalidate();
}

void GameBoard::SyncFonts()
{
    XControl::SyncFonts();
}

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

GameCell* GameBoard::AddCell(int32_t x, int32_t y)
{
    int32_t index = this->rules.AddCell(x, y);
    if (index < 0)
        return nullptr;
    CellPosition square(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    auto* cell = new GameCell(this, index, GetZOrder() + 1 + square.DrawOrder(), static_cast<int>(square.ScreenX()),
                              static_cast<int>(square.ScreenY()), GameCell::kWidth, GameCell::kHeight, false);
    this->cells.push_back(cell);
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
        AnimationLibrary::ResetControlFrame(cell);
        delete cell;
    }
    this->cells.clear();
    this->alone.reset();
    this->rules.Clear(std::max(level_width, 1), std::max(level_height, 1));
    this->rules.SetIndicatorPresent(false);
    drag_in_progress = false;
    carrying = false;
}

bool GameBoard::CreateEmpty(int32_t size_x, int32_t size_y, bool no_handlers)
{
    if (size_x < 1 || size_y < 1 || size_x > kGridSize || size_y > kGridSize)
        return false;
    DeleteCells();
    SetLevelSize(size_x, size_y);
    FillGaps(no_handlers);
    RequestBoardRepaint(true);
    return true;
}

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
            if (!no_handlers)
                cell->SetEventHandler(ev_click, new EventHandler(&OnEditorCellClick, cell), nullptr);
        }
    if (added > 0)
        RequestBoardRepaint(true);
    return added;
}

void GameBoard::ScrollLeft()
{
    if (XScrollBar* bar = GetHorzScrollBar()) {
        bar->StepBack();
        XScrollingControl::OnHorzScroll(this);
    }
}

void GameBoard::ScrollRight()
{
    if (XScrollBar* bar = GetHorzScrollBar()) {
        bar->StepForward();
        XScrollingControl::OnHorzScroll(this);
    }
}

void GameBoard::ScrollUp()
{
    if (XScrollBar* bar = GetVertScrollBar()) {
        bar->StepBack();
        XScrollingControl::OnVertScroll(this);
    }
}

void GameBoard::ScrollDown()
{
    if (XScrollBar* bar = GetVertScrollBar()) {
        bar->StepForward();
        XScrollingControl::OnVertScroll(this);
    }
}

void GameBoard::StartLevel()
{
    LinkTeleports();
    FillDiamondIndicator();
    StartRuleTimer();
    SyncCells();
}

void GameBoard::SyncCells()
{
    // The cells show their rule cells, the board's order and enabled state:
    // while none of them changed, the cells show what they showed.
    const Synced now{this->rules.GetChangeCount(), GetZOrder(), IsEnabled(), this->cells.size()};
    if (this->synced.has_value() && *this->synced == now)
        return;
    for (GameCell* cell : this->cells)
        cell->Sync();
    this->synced = now;
}

void GameBoard::GameStep()
{
    if (XControl::IsHitTestPending())
        XControl::RouteInput(XControl::GetCursorX(), XControl::GetCursorY());
    StartRuleTimer();
    this->rules.GameStep(GetBoardSizeX(), GetBoardSizeY());
    SyncCells();
    if (!drag_in_progress) {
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
    RepaintBoardIfRequested();
}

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
    if (!XDirectInputKeyboard::IsKeyDown(GetSelectKey()))
        return;
    select_held = true;
    if (GameCell* cell = CursorCell())
        SetSelectedObject(cell);
}

void GameBoard::OnKeyUp()
{
    XScrollBox::OnKeyUp();
    if (!IsEnabled() || GetOwnerForm() != ControlLinks::ActiveForm())
        return;
    int32_t x = static_cast<int32_t>(GetCursorSquareX());
    int32_t y = static_cast<int32_t>(GetCursorSquareY());
    GameCell* c = GetCellAt(x, y);
    SetRefreshFlag(true);
    if (XDirectInputKeyboard::IsKeyClicked(kPauseKey) && c != nullptr && game_screen != nullptr &&
        pause_hook != nullptr) {
        pause_hook(game_screen);
        return;
    }
    if (XDirectInputKeyboard::IsKeyClicked(GetSelectKey()))
        select_held = false;
    const int32_t keys[] = {key_left, key_right, key_up, key_down};
    for (int32_t direction = DirLeft; direction <= DirDown; ++direction) {
        if (!XDirectInputKeyboard::IsKeyClicked(keys[direction]))
            continue;
        if (select_held && c != nullptr && IsPlayerMovable(c)) {
            // A piece at rest is moved by the player: it may not go up.
            if (c->IsReady())
                c->SetState(MoveState::Moved);
            if (!c->MoveStep(direction))
                return;
        }
        int32_t nx = x, ny = y;
        StepInDirection(direction, nx, ny);
        if (nx < 0 || ny < 0 || nx >= level_width || ny >= level_height)
            continue;
        GameCell* next = GetCellAt(nx, ny);
        if (direction != DirLeft && next == nullptr)
            continue;
        DeselectAllCells();
        x = nx;
        y = ny;
        GameCell::HighlightSquare(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        if (next != nullptr)
            next->SetSelected(true);
    }
}

// The level state.

void GameStep()
{
    if (GameBoard* board = GetCurrentBoard())
        board->GameStep();
}

namespace {

void OnCurrentRules(void (RuleBoard::*pass)())
{
    if (GameBoard* board = GetCurrentBoard()) {
        (board->GetRules().*pass)();
        board->SyncCells();
    }
}

} // namespace

void GravitySweep()
{
    if (GameBoard* board = GetCurrentBoard()) {
        board->GetRules().GravitySweep(GetBoardSizeX(), GetBoardSizeY());
        board->SyncCells();
    }
}
void SphereMatchPass() { OnCurrentRules(&RuleBoard::SphereMatchPass); }
void RemoveCollapsedSpheres() { OnCurrentRules(&RuleBoard::RemoveCollapsedSpheres); }
void StoneFirePass() { OnCurrentRules(&RuleBoard::StoneFirePass); }
void TeleportPass() { OnCurrentRules(&RuleBoard::TeleportPass); }
void CollectorPass() { OnCurrentRules(&RuleBoard::CollectorPass); }

GameBoard* GetLevelBoard()
{
    return level_board;
}

GameCell* GetCellAt(int32_t x, int32_t y)
{
    return level_board != nullptr ? level_board->CellAt(x, y) : nullptr;
}

void ClearGrid()
{
    if (level_board == nullptr)
        return;
    level_board->DeleteCells();
    SetSelectedObject(nullptr);
}

void FreeKindMaps()
{
    if (level_board != nullptr)
        level_board->GetRules().ClearKindMaps();
}

void SetLevelSize(int32_t width, int32_t height)
{
    level_width = width;
    level_height = height;
    if (level_board != nullptr)
        level_board->GetRules().SetSize(width, height);
}

int32_t GetLevelSizeX() { return level_width; }
int32_t GetLevelSizeY() { return level_height; }
void SetLevelTime(int32_t seconds) { level_time = seconds; }
int32_t GetLevelTime() { return level_time; }
void SetLevelGravitation(int32_t code) { level_gravitation = code; }
int32_t GetLevelGravitation() { return level_gravitation; }
void SetLevelCheckSum(int32_t value) { level_checksum = value; }
int32_t GetLevelCheckSum() { return level_checksum; }
void SetLevelName(const std::string& name) { level_name = name; }
const std::string& GetLevelName() { return level_name; }

void SetControllerKeys(int32_t left, int32_t right, int32_t up, int32_t down, int32_t select)
{
    key_left = left;
    key_right = right;
    key_up = up;
    key_down = down;
    key_select = select;
}

int32_t GetLeftKey() { return key_left; }
int32_t GetRightKey() { return key_right; }
int32_t GetUpKey() { return key_up; }
int32_t GetDownKey() { return key_down; }
int32_t GetSelectKey() { return key_select; }
void SetSelectHeld(bool held) { select_held = held; }
bool IsSelectHeld() { return select_held; }

void SetGameScreen(GameScreen* screen, PauseHook pause)
{
    game_screen = screen;
    pause_hook = screen != nullptr ? pause : nullptr;
}

GameScreen* GetGameScreen() { return game_screen; }
void SetEditorTool(int32_t tool) { editor_tool = tool; }
int32_t GetEditorTool() { return editor_tool; }
void SetEditorToolVariant(int32_t variant) { editor_variant = variant; }
int32_t GetEditorToolVariant() { return editor_variant; }

void OnEditorCellClick(void* context)
{
    auto* cell = static_cast<GameCell*>(context);
    if (cell == nullptr)
        return;
    cell->MarkChanged(false);
    if (editor_tool >= 0 && editor_tool <= 9)
        cell->SetKind(KindOfTypeId(editor_tool));
    cell->SetParam(editor_variant);
    cell->SetRedrawParent(true);
    RequestBoardRepaint(true);
    cell->Update();
}

void RequestBoardRepaint(bool repaint)
{
    repaint_requested = repaint;
    if (level_board != nullptr)
        level_board->XControl::Invalidate(true);
}

void RepaintBoardIfRequested()
{
    if (level_board == nullptr || !repaint_requested)
        return;
    level_board->Invalidate();
    repaint_requested = false;
}

bool IsPlayerMovable(const GameCell* cell)
{
    return cell != nullptr && IsPlayerMovable(cell->GetKind());
}

void LinkTeleports()
{
    if (level_board != nullptr)
        level_board->GetRules().LinkTeleports();
}

void SetIndicatorLink(IndicatorLink link)
{
    indicator_link = std::move(link);
}

bool FillDiamondIndicator()
{
    GameBoard* board = GetCurrentBoard();
    if (GetDiamondIndicator() == nullptr || board == nullptr)
        return false;
    RuleBoard& rules = board->GetRules();
    for (int32_t x = 0; x < std::min(level_width, GameBoard::kGridSize); ++x)
        for (int32_t y = 0; y < std::min(level_height, GameBoard::kGridSize); ++y) {
            const RuleCell* cell = rules.CellAt(x, y);
            if (cell != nullptr && cell->kind == Diamond && indicator_link.add_entry)
                indicator_link.add_entry(cell->param);
        }
    rules.SetIndicatorPresent(true);
    rules.FillDiamondIndicator();
    return true;
}

void DeselectAllCells()
{
    if (level_board != nullptr)
        for (int32_t i = 0; i < level_board->GetCellCount(); ++i)
            level_board->CellOfIndex(i)->SetSelected(false);
    XControl::SetHitTestPending(true);
}

bool ScrollCellIntoView(GameCell* cell)
{
    GameBoard* board = GetCurrentBoard();
    if (cell == nullptr || board == nullptr)
        return false;
    for (int32_t step = 0; step < kMaxHighlightScrolls; ++step) {
        // The cell's square, as the view shows it now.
        CellPosition square = cell->GetGridPosition();
        const int left = board->GetAbsLeft() + static_cast<int>(square.ScreenX()) - cell->GetScrollOffsetX();
        const int top = board->GetAbsTop() + static_cast<int>(square.ScreenY()) - cell->GetScrollOffsetY();
        const int right = left + cell->GetWidth();
        const int bottom = top + cell->GetHeight();
        // The view ends where a shown scroll bar begins.
        XScrollBar* vertical = board->GetVertScrollBar();
        XScrollBar* horizontal = board->GetHorzScrollBar();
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
    GameBoard* board = GetCurrentBoard();
    if (board == nullptr)
        return;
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
    press_x = x;
    press_y = y;
    GameCell* cell = CursorCell();
    if (cell == nullptr || !cell->IsReady() || !IsPlayerMovable(cell))
        return;
    SetSelectedObject(cell);
    drag_in_progress = true;
    if (GetCurrentBoard() != nullptr)
        RequestBoardRepaint(true);
}

void EndDrag(int x, int y, int& dx, int& dy)
{
    drag_in_progress = false;
    dx = x - press_x;
    dy = y - press_y;
}

bool IsDragInProgress()
{
    return drag_in_progress;
}
