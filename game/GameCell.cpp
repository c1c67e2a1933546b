#include "game/GameCell.h"

#include "controls/base/MouseEvents.h"
#include "core/XPathResolver.h"
#include "game/GameBoard.h"
#include "game/GameRules.h"
#include "platform/AnimationLibrary.h"
#include "platform/XCanvas.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// What the cursor square's highlight remembers between calls; ~GameCell
// clears the cell pointers.
struct Highlight {
    // The cell HighlightSquare looked up last, and its ready, movable and
    // enabled values then.
    GameCell* looked_up = nullptr;
    bool ready = true;
    bool movable = false;
    bool enabled = true;
    // The overlay set the shared pictures show.
    std::string overlay_set;
    // The hovered cell, its square and the pointer when the cursor square
    // was last taken from it. A cell that moves under a resting pointer (a
    // piece swapped into its square, a piece falling away) stays hovered
    // until the next hit test: the square under the pointer is the one it
    // had.
    const GameCell* pointer_cell = nullptr;
    CellPosition pointer_square;
    int pointer_x = -1;
    int pointer_y = -1;

    // Remembers the cell looked up on the highlight's square; true when it
    // is another cell than last time (a new level, a teleport), or its
    // piece started or ended a move, or a collector stopped it.
    bool LookUp(GameCell* cell)
    {
        bool changed = cell != this->looked_up;
        if (cell != nullptr && !changed &&
            (cell->IsReady() != this->ready || cell->IsMovable() != this->movable ||
             cell->IsEnabled() != this->enabled))
            changed = true;
        if (changed) {
            this->looked_up = cell;
            this->ready = cell == nullptr || cell->IsReady();
            this->movable = cell != nullptr && cell->IsMovable();
            this->enabled = cell == nullptr || cell->IsEnabled();
        }
        return changed;
    }
};
Highlight highlight;

// Where the highlight goes: by keys the square asked for, by mouse the
// hovered cell's square.
struct SquareChoice {
    CellPosition square;
    bool by_mouse = false;
    // The hovered cell is moving away from under a resting pointer: its
    // square stays.
    bool kept = false;
};

// The square for a call with (x, y); none by mouse without a hovered cell,
// none by keys outside the grid.
std::optional<SquareChoice> ChooseSquare(uint32_t x, uint32_t y)
{
    if (!XControl::IsCursorShown()) {
        if (x >= static_cast<uint32_t>(GameBoard::kGridSize) || y >= static_cast<uint32_t>(GameBoard::kGridSize))
            return std::nullopt;
        return SquareChoice{CellPosition(x, y), false, false};
    }
    auto* hovered = dynamic_cast<GameCell*>(XControl::GetHoverControl());
    if (hovered == nullptr)
        return std::nullopt;
    SquareChoice choice{hovered->GetGridPosition(), true, false};
    const int px = XControl::GetCursorX();
    const int py = XControl::GetCursorY();
    const CellPosition& had = highlight.pointer_square;
    if (hovered == highlight.pointer_cell && px == highlight.pointer_x && py == highlight.pointer_y &&
        !hovered->IsEnabled() && !(choice.square.GetX() == had.GetX() && choice.square.GetY() == had.GetY())) {
        // The next frame looks up what lies under the pointer now.
        choice.square = had;
        choice.kept = true;
        XControl::SetHitTestPending(true);
    } else {
        highlight.pointer_cell = hovered;
        highlight.pointer_square = choice.square;
        highlight.pointer_x = px;
        highlight.pointer_y = py;
    }
    return choice;
}

// The cell the highlight leaves: unselected by mouse, its overlay off by keys.
void LeaveSquare(GameCell* old, bool by_mouse)
{
    if (by_mouse) {
        old->XControl::SetSelected(false);
        return;
    }
    old->SetUseSharedPicture(false);
    old->XControl::Invalidate(true);
    old->Invalidate();
}

// Only the next cell shows the highlight (none with null): a cell that took
// it along when it moved lets go of it.
void MoveOverlayTo(GameBoard& board, GameCell* next)
{
    for (int32_t i = 0; i < board.GetCellCount(); ++i) {
        GameCell* lit = board.CellOfIndex(i);
        if (lit != nullptr && lit != next && lit->GetUseSharedPicture()) {
            lit->SetUseSharedPicture(false);
            lit->XControl::SetSelected(false);
            lit->XControl::Invalidate(true);
            lit->Invalidate();
        }
    }
    if (next == nullptr)
        return;
    next->SetUseSharedPicture(true);
    GameCell::LoadOverlaysFor(next);
    next->XControl::Invalidate(true);
    next->Invalidate();
    next->XControl::SetSelected(true);
    ScrollCellIntoView(next);
}

// A square kept for a piece moving in or out of it takes no input, and its
// dark back overlay would cover the moving piece.
bool IsReservedSquare(const GameCell* cell)
{
    return cell->GetKind() == Fly && !cell->IsEnabled();
}

std::string Number(int32_t value)
{
    return std::to_string(value);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

GameCell::GameCell(GameBoard* x_owner, int32_t x_index, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                   bool x_changed)
    : XGraphButton(x_owner, x_z_order, x_left, x_top, x_width, x_height, false), board(x_owner), index(x_index),
      changed(x_changed)
{
    SetType(xct_usercontrol);
    SetBevelsShown(false);
    HoldDrawing(true);
    XWinControl::SetBevelOuter(0);
    SetTransparentColor(0);
    SetTransparent(true);
    Sync();
    Invalidate();
    HoldDrawing(false);
    this->created = true;
}

GameCell::~GameCell()
{
    if (highlight.looked_up == this)
        highlight.looked_up = nullptr;
    if (highlight.pointer_cell == this)
        highlight.pointer_cell = nullptr;
    if (TheLevel().selected_object == this)
        SetSelectedObject(nullptr);
}

bool GameCell::MarkChanged(bool x_deep)
{
    this->changed = true;
    this->deep = x_deep;
    return XGraphButton::MarkChanged(false);
}

bool GameCell::Update()
{
    this->changed = false;
    this->deep = false;
    XGraphButton::Update();
    Invalidate();
    return true;
}

bool GameCell::ClearChanged()
{
    this->changed = false;
    this->deep = false;
    XGraphButton::ClearChanged();
    return true;
}

const RuleCell* GameCell::Rule() const
{
    if (this->board == nullptr)
        return nullptr;
    // Read only: reading leaves the board known to be at rest.
    const RuleBoard& rules = this->board->GetRules();
    if (this->index < 0 || this->index >= rules.GetCellCount())
        return nullptr;
    return &rules.Cell(this->index);
}

int32_t GameCell::GetKind() const
{
    const RuleCell* rule = Rule();
    return rule != nullptr ? rule->kind : Fly;
}

int32_t GameCell::GetParam() const
{
    const RuleCell* rule = Rule();
    return rule != nullptr ? rule->param : 0;
}

bool GameCell::IsReady() const
{
    const RuleCell* rule = Rule();
    return rule == nullptr || rule->ready;
}

bool GameCell::IsMovable() const
{
    const RuleCell* rule = Rule();
    return rule != nullptr && rule->movable;
}

int32_t GameCell::GetFramesLeft() const
{
    const RuleCell* rule = Rule();
    return rule != nullptr ? rule->frames_left : 0;
}

void GameCell::SetKind(int32_t x_kind)
{
    if (Rule() == nullptr)
        return;
    MarkChanged(false);
    this->board->GetRules().SetKind(this->index, x_kind);
    SetRedrawParent(false);
    Sync();
    Update();
}

void GameCell::SetParam(int32_t x_param)
{
    if (Rule() == nullptr)
        return;
    this->board->GetRules().Cell(this->index).param = x_param;
    SetKind(GetKind());
}

void GameCell::SetState(MoveState x_state)
{
    if (Rule() != nullptr)
        this->board->GetRules().Cell(this->index).state = x_state;
}

void GameCell::SetGridXY(uint32_t x, uint32_t y)
{
    const RuleCell* rule = Rule();
    if (rule == nullptr || x >= static_cast<uint32_t>(GameBoard::kGridSize) ||
        y >= static_cast<uint32_t>(GameBoard::kGridSize))
        return;
    // A cell keeps its square in the rules' grid; only where it already is
    // can it be set.
    if (this->board->CellAt(static_cast<int32_t>(x), static_cast<int32_t>(y)) == this)
        Sync();
}

CellPosition GameCell::GetGridPosition() const
{
    const RuleCell* rule = Rule();
    if (rule == nullptr)
        return CellPosition();
    return CellPosition(static_cast<uint32_t>(rule->x), static_cast<uint32_t>(rule->y));
}

void GameCell::SetGridPosition(const CellPosition& position)
{
    SetGridXY(position.GetX(), position.GetY());
}

void GameCell::DecreaseFramesLeft(double step)
{
    if (Rule() == nullptr)
        return;
    int32_t& frames = this->board->GetRules().Cell(this->index).frames_left;
    if (frames <= 0) {
        frames = 0;
        return;
    }
    double remaining = static_cast<double>(frames) - step;
    frames = remaining > 0 ? static_cast<int32_t>(remaining) : 0;
}

bool GameCell::MoveStep(int32_t direction)
{
    if (Rule() == nullptr || direction < DirLeft || direction > DirDown)
        return false;
    bool started = this->board->GetRules().MoveStep(this->index, direction);
    this->board->SyncCells();
    return started;
}

bool GameCell::CanMove(int32_t direction)
{
    if (Rule() == nullptr)
        return false;
    return this->board->GetRules().CanMove(this->index, direction);
}

namespace {

// The board's rules for a cell's call, with the cells brought up after.
template <class Call>
auto OnRules(GameCell* cell, Call call)
{
    GameBoard* board = cell->GetBoard();
    if constexpr (std::is_void_v<decltype(call(board->GetRules(), 0))>) {
        call(board->GetRules(), cell->GetIndex());
        board->SyncCells();
    } else {
        auto result = call(board->GetRules(), cell->GetIndex());
        board->SyncCells();
        return result;
    }
}

int32_t IndexOf(const GameCell* cell)
{
    return cell != nullptr ? cell->GetIndex() : -1;
}

} // namespace

bool GameCell::GravityStep(GameCell* cell)
{
    if (cell == nullptr || cell->Rule() == nullptr)
        return false;
    return OnRules(cell, [](RuleBoard& rules, int32_t i) { return rules.GravityStep(i); });
}

void GameCell::BeginMove()
{
    if (Rule() != nullptr)
        OnRules(this, [](RuleBoard& rules, int32_t i) { rules.BeginMove(i); });
}

void GameCell::OnTimer()
{
    if (Rule() != nullptr)
        OnRules(this, [](RuleBoard& rules, int32_t i) { rules.OnTimer(i); });
}

void GameCell::FinishMove()
{
    if (Rule() != nullptr)
        OnRules(this, [](RuleBoard& rules, int32_t i) { rules.FinishMove(i); });
}

void GameCell::CompleteTeleport(GameCell* source)
{
    if (source != nullptr && source->Rule() != nullptr)
        OnRules(source, [](RuleBoard& rules, int32_t i) { rules.CompleteTeleport(i); });
}

void GameCell::StartSphereCollapse()
{
    if (GameBoard* board = TheLevel().level_board) {
        board->GetRules().StartSphereCollapse();
        board->SyncCells();
    }
}

void GameCell::PlayDiamondComplete(int32_t x_colour)
{
    if (Rule() != nullptr)
        OnRules(this, [x_colour](RuleBoard& rules, int32_t i) { rules.PlayDiamondComplete(i, x_colour); });
}

bool GameCell::MatchNeighbours(GameCell* sphere)
{
    if (sphere == nullptr || sphere->Rule() == nullptr)
        return false;
    return OnRules(sphere, [](RuleBoard& rules, int32_t i) { return rules.MatchNeighbours(i); });
}

bool GameCell::TestSpherePair(GameCell* a, GameCell* b)
{
    if (a == nullptr || b == nullptr || a->Rule() == nullptr || a->GetBoard() != b->GetBoard())
        return false;
    const int32_t other = IndexOf(b);
    return OnRules(a, [other](RuleBoard& rules, int32_t i) { return rules.TestSpherePair(i, other); });
}

void GameCell::StoneFireStep(GameCell* cell)
{
    if (cell != nullptr && cell->Rule() != nullptr)
        OnRules(cell, [](RuleBoard& rules, int32_t i) { rules.StoneFireStep(i); });
}

void GameCell::TryTeleport(GameCell* source)
{
    if (source != nullptr && source->Rule() != nullptr)
        OnRules(source, [](RuleBoard& rules, int32_t i) { rules.TryTeleport(i); });
}

bool GameCell::CollectorStep(GameCell* collector)
{
    if (collector == nullptr || collector->Rule() == nullptr)
        return false;
    return OnRules(collector, [](RuleBoard& rules, int32_t i) { return rules.CollectorStep(i); });
}

bool GameCell::TakeDiamond(GameCell* collector, GameCell* diamond)
{
    if (collector == nullptr || diamond == nullptr || collector->Rule() == nullptr ||
        collector->GetBoard() != diamond->GetBoard())
        return false;
    const int32_t other = IndexOf(diamond);
    return OnRules(collector, [other](RuleBoard& rules, int32_t i) { return rules.TakeDiamond(i, other); });
}

int32_t GameCell::DragDirection(int dx, int dy)
{
    if (std::abs(dy) > std::abs(dx))
        return dy >= 0 ? DirDown : DirUp;
    return dx < 0 ? DirLeft : DirRight;
}

std::string GameCell::PictureOf(int32_t kind, int32_t param)
{
    const std::string p = Number(param);
    switch (kind) {
    case Fly: return ResolveAliases("$CurrentDir\\$Fly") + "\\default.bmp";
    case Block: return ResolveAliases("$CurrentDir\\$Block") + "\\" + p + "\\default.bmp";
    case Sphere: return ResolveAliases("$CurrentDir\\$Sphere") + "\\" + p + "\\default.bmp";
    case Stone: return ResolveAliases("$CurrentDir\\$Stone") + "\\" + p + "\\default.bmp";
    case Fire: return ResolveAliases("$CurrentDir\\$Fire") + "\\default.bmp";
    case Bubble: return ResolveAliases("$CurrentDir\\$Bubble") + "\\default.bmp";
    case TeleportSource: return ResolveAliases("$CurrentDir\\$Teleport") + "\\Source\\" + p + "\\default.bmp";
    case TeleportDestination: return ResolveAliases("$CurrentDir\\$Teleport") + "\\Destination\\" + p + "\\default.bmp";
    case Diamond: return ResolveAliases("$CurrentDir\\$Diamond") + "\\" + p + "\\default.bmp";
    case Collector: return ResolveAliases("$CurrentDir\\$Collector") + "\\" + p + "\\default.bmp";
    default: return "";
    }
}

std::string GameCell::AnimationPathOf(int32_t kind, const std::string& x_name)
{
    const char* alias = nullptr;
    if (x_name == "Burn" || x_name == "Fade")
        alias = "$CurrentDir\\$FireAnimation";
    else if (x_name == "Compress" || x_name == "Snap")
        alias = "$CurrentDir\\$BubbleAnimation";
    else if (x_name == "TeleportProcess")
        alias = "$CurrentDir\\$TeleportProgressAnimation";
    else if (StartsWith(x_name, "Complete\\"))
        alias = "$CurrentDir\\$DiamondAnimation";
    else if (StartsWith(x_name, "Collapse\\"))
        alias = kind == Stone ? "$CurrentDir\\$StoneAnimation" : "$CurrentDir\\$SphereAnimation";
    if (alias == nullptr)
        return "";
    return ResolveAliases(alias) + "\\" + x_name;
}

void GameCell::ShowPicture(int32_t kind, int32_t param)
{
    this->shown_kind = kind;
    this->shown_param = param;
    const std::string path = PictureOf(kind, param);
    if (path.empty())
        return; // an unlisted kind keeps its picture
    if (XCanvas* surface = GetCanvas())
        surface->SetShowingFrame(false);
    ReleaseStateCanvases();
    SetColor(0);
    XGraphButton::SetTransparentColor(0);
    XGraphButton::SetTransparent(true);
    SetPicture(path);
    SetSelectedPicture(path);
    SetPushedPicture(path);
}

void GameCell::ShowAnimation(const std::string& x_name, int32_t kind)
{
    this->shown_animation = x_name;
    XCanvas* surface = GetCanvas();
    if (x_name.empty()) {
        // A vanished piece shows its new picture at once, never a late
        // frame of the animation it ended with.
        AnimationLibrary::Detach(this);
        if (surface != nullptr) {
            surface->SetAnimationName("");
            surface->SetShowingFrame(false);
            surface->SetFrameHeld(false);
            surface->SetAnimationEnded(false);
        }
        Invalidate();
        return;
    }
    const std::string path = AnimationPathOf(kind, x_name);
    if (surface == nullptr || path.empty())
        return;
    // A vanish or a transfer shows its frames once and keeps the last one
    // until the rules end it: the cell turns into a Fly, or the teleport
    // puts the carried piece above the destination.
    const bool loops = x_name == "Burn" || x_name == "Compress" || StartsWith(x_name, "Complete\\");
    surface->SetClearFrameAtEnd(false);
    surface->SetHoldLastFrame(!loops);
    surface->SetFramesShown(0);
    surface->SetAnimationName(path);
    surface->SetFrameIndex(0);
    surface->SetFrameHeld(false);
    surface->SetAnimationEnded(false);
    AnimationLibrary::Attach(this);
    AnimationLibrary::Rewind(path);
    AnimationLibrary::SetPlaying(path, true);
    if (x_name == "Burn" || x_name == "Compress")
        AnimationLibrary::SetLoop(path, true, 0);
    else if (loops)
        AnimationLibrary::SetLoop(path, true, 3000);
    if (x_name == "TeleportProcess" || StartsWith(x_name, "Complete\\"))
        AnimationLibrary::SetBackward(path);
    AnimationLibrary::StartTicking();
}

void GameCell::PlaceAt(int x_left, int x_top, int x_z_order, bool sliding)
{
    // A sliding cell only moves its surface; the layout (the absolute
    // position the pointer is tested against) follows when it comes to
    // rest, also when the slide already ended on the resting pixels.
    const bool moved = GetLeft() != x_left || GetTop() != x_top;
    const bool settle = !sliding && this->layout_stale;
    this->layout_stale = sliding && (this->layout_stale || moved);
    MoveTo(x_left, x_top, sliding ? Layout::kKeep : settle ? Layout::kRenew : Layout::kFollow);
    if (GetZOrder() != x_z_order)
        SetZOrder(x_z_order);
}

void GameCell::MoveTo(int x_left, int x_top, Layout layout)
{
    // Only the coordinates that differ are set, and only the last of them
    // updates the layout.
    const bool left_moves = GetLeft() != x_left;
    const bool top_moves = GetTop() != x_top || layout == Layout::kRenew;
    SetUpdatePositions(layout != Layout::kKeep && !top_moves);
    if (left_moves)
        SetLeft(x_left);
    SetUpdatePositions(layout != Layout::kKeep);
    if (top_moves)
        SetTop(x_top);
    SetUpdatePositions(true);
}

void GameCell::SetLeft(int x_left)
{
    XGraphButton::SetLeft(x_left);
    NoteDisturbed();
}

void GameCell::SetTop(int x_top)
{
    XGraphButton::SetTop(x_top);
    NoteDisturbed();
}

void GameCell::SetEnabled(bool x_enabled)
{
    XGraphButton::SetEnabled(x_enabled);
    NoteDisturbed();
}

void GameCell::SetZOrder(int x_z_order)
{
    XGraphButton::SetZOrder(x_z_order);
    NoteDisturbed();
}

void GameCell::NoteDisturbed()
{
    if (this->placing || this->disturbed || !this->placed.has_value() || this->board == nullptr)
        return;
    this->disturbed = true;
    this->board->NoteCellDisturbed(this->index);
}

void GameCell::Sync()
{
    const RuleCell* rule = Rule();
    if (rule == nullptr)
        return;
    this->disturbed = false;
    if (rule->kind != this->shown_kind || rule->param != this->shown_param)
        ShowPicture(rule->kind, rule->param);
    std::string_view animation = rule->animation;
    if (animation.empty() && rule->kind == Fire)
        animation = "Burn";
    else if (animation.empty() && rule->kind == Bubble)
        animation = "Compress";
    if (animation != this->shown_animation)
        ShowAnimation(std::string(animation), rule->kind);
    // The same square, slide and board as last time, and nobody moved or
    // switched the control since: placing it again would change nothing,
    // and a slide that only went on moves by the pixels covered.
    const Placement read = ReadPlacement(*rule);
    if (this->placed.has_value() && this->placed->fixed == read.fixed) {
        if (this->placed->frames_left == read.frames_left)
            return;
        if (read.fixed.direction >= DirLeft && read.fixed.direction <= DirDown && !read.fixed.marked) {
            SlideOn(read);
            return;
        }
    }
    Place(*rule, read);
}

void GameCell::SlideOn(const Placement& read)
{
    // The surface moves by the pixels covered, as a new placement would put
    // it; the layout follows when the cell comes to rest.
    const int covered = this->placed->frames_left - read.frames_left;
    this->placing = true;
    this->layout_stale = true;
    int x_left = GetLeft();
    int x_top = GetTop();
    switch (read.fixed.direction) {
    case DirLeft: x_left -= covered; break;
    case DirRight: x_left += covered; break;
    case DirUp: x_top -= covered; break;
    case DirDown: x_top += covered; break;
    default: break;
    }
    MoveTo(x_left, x_top, Layout::kKeep);
    this->placed->frames_left = read.frames_left;
    this->placed->fixed.left = GetLeft();
    this->placed->fixed.top = GetTop();
    this->placing = false;
}

GameCell::Placement GameCell::ReadPlacement(const RuleCell& rule) const
{
    return Placement{{rule.kind, rule.x, rule.y, rule.direction, rule.marked, rule.enterable, this->board->GetZOrder(),
                      this->board->IsEnabled(), GetLeft(), GetTop(), GetZOrder(), IsEnabled()},
                     rule.frames_left};
}

void GameCell::Place(const RuleCell& rule, Placement read)
{
    this->placing = true;
    CellPosition square(static_cast<uint32_t>(rule.x), static_cast<uint32_t>(rule.y));
    int x_left = static_cast<int>(square.ScreenX());
    int x_top = static_cast<int>(square.ScreenY());
    int x_z_order = this->board->GetZOrder() + 1 + square.DrawOrder();
    // While it slides the piece trails its square by the pixels still to go.
    const bool sliding = rule.direction != DirNone && !rule.marked;
    if (sliding) {
        const int trail = rule.frames_left;
        switch (rule.direction) {
        case DirLeft:
            x_left += trail;
            x_z_order -= 4;
            break;
        case DirRight:
            x_left -= trail;
            x_z_order += 4;
            break;
        case DirUp: x_top += trail; break;
        case DirDown: x_top -= trail; break;
        default: break;
        }
    }
    PlaceAt(x_left, x_top, x_z_order, sliding);
    // Moving pieces and the squares reserved for them take no input.
    const bool reserved = rule.kind == Fly && !rule.enterable;
    const bool takes_input = this->board->IsEnabled() && !sliding && !reserved;
    if (takes_input != IsEnabled())
        SetEnabled(takes_input);
    read.fixed.left = GetLeft();
    read.fixed.top = GetTop();
    read.fixed.z_order = GetZOrder();
    read.fixed.enabled = IsEnabled();
    this->placed = read;
    this->placing = false;
}

bool GameCell::IsAnotherCellSelected(uint32_t x, uint32_t y)
{
    GameBoard* level = TheLevel().level_board;
    if (level == nullptr)
        return false;
    GameCell* own = level->CellAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
    for (int32_t i = 0; i < level->GetCellCount(); ++i) {
        GameCell* cell = level->CellOfIndex(i);
        if (cell != nullptr && cell != own && cell->IsSelected())
            return true;
    }
    return false;
}

const std::string& GameCell::GetOverlaySet()
{
    return highlight.overlay_set;
}

void GameCell::LoadOverlaysFor(const GameCell* cell)
{
    std::string set = "unactive";
    if (cell != nullptr && IsPlayerMovable(cell->GetKind()))
        set = cell->IsReady() && cell->IsMovable() ? "selected" : "pushed";
    if (set == highlight.overlay_set && XControl::GetSharedButtonPicture() != nullptr)
        return;
    highlight.overlay_set = set;
    XControl::SetSharedButtonPicture(ResolveAliases("$CurrentDir\\$BlockFrontBuffer") + "\\" + set + ".bmp");
    XControl::SetSharedPicture(ResolveAliases("$CurrentDir\\$BlockBackBuffer") + "\\" + set + ".bmp");
    // Every other cell that shows the shared overlay now shows the new set.
    for (int32_t x = 0; x < GameBoard::kGridSize; ++x)
        for (int32_t y = 0; y < GameBoard::kGridSize; ++y)
            if (GameCell* shown = GetCellAt(x, y); shown != nullptr && shown != cell && shown->GetUseSharedPicture()) {
                shown->XControl::Invalidate(true);
                shown->Invalidate();
            }
}

void GameCell::HighlightSquare(uint32_t x, uint32_t y)
{
    CellPosition& cursor = TheLevel().cursor_square;
    GameBoard* current = TheLevel().current_board;
    const bool piece_changed = highlight.LookUp(GetCellAt(static_cast<int32_t>(x), static_cast<int32_t>(y)));
    if (cursor.GetX() == x && cursor.GetY() == y && !piece_changed)
        return;
    const std::optional<SquareChoice> choice = ChooseSquare(x, y);
    if (!choice.has_value())
        return;
    if (current != nullptr) {
        RequestBoardRepaint(true);
        if (GameCell* old = GetCellAt(static_cast<int32_t>(cursor.GetX()), static_cast<int32_t>(cursor.GetY())))
            LeaveSquare(old, choice->by_mouse);
    }
    cursor.SetX(choice->square.GetX());
    cursor.SetY(choice->square.GetY());
    if (current == nullptr)
        return;
    GameCell* next =
        GetCellAt(static_cast<int32_t>(choice->square.GetX()), static_cast<int32_t>(choice->square.GetY()));
    // A piece still sliding into the pointer's square takes the highlight
    // when it comes to rest there.
    if (next != nullptr && (IsReservedSquare(next) || (choice->kept && !next->IsEnabled())))
        next = nullptr;
    MoveOverlayTo(*current, next);
}

void GameCell::SetSelected(bool x_selected)
{
    if (IsSelected() == x_selected || !IsEnabled() || !IsOnActiveForm())
        return;
    CellPosition square = GetGridPosition();
    if (x_selected) {
        GameCell* at_cursor =
            GetCellAt(static_cast<int32_t>(GetCursorSquareX()), static_cast<int32_t>(GetCursorSquareY()));
        if (at_cursor != nullptr && at_cursor != this)
            at_cursor->SetSelected(false);
        if (IsAnotherCellSelected(square.GetX(), square.GetY()))
            return;
        SetUseSharedPicture(true);
        HighlightSquare(square.GetX(), square.GetY());
        XGraphButton::SetSelected(true);
        return;
    }
    SetUseSharedPicture(false);
    XControl::Invalidate(true);
    XGraphButton::SetSelected(false);
    Invalidate();
}

// Where the router placed the press or release in hand: the pointer at
// its message, which a quick drag has left by the time it is routed.
void GameCell::ButtonPoint(int kind, int& x, int& y) const
{
    x = XControl::GetCursorX();
    y = XControl::GetCursorY();
    if (auto* event = dynamic_cast<XMouseEvent*>(GetEventHandler(kind))) {
        x = event->GetX();
        y = event->GetY();
    }
}

void GameCell::OnMouseDown()
{
    if (GetBoardMode() == kBoardModePlay) {
        int x = 0;
        int y = 0;
        ButtonPoint(ev_mouse_down, x, y);
        BeginDrag(x, y);
    }
    XGraphButton::OnMouseDown();
}

void GameCell::OnMouseMove()
{
    XGraphButton::OnMouseMove();
    if (XControl::IsCursorShown() && TheLevel().refresh_flag) {
        DeselectAllCells();
        SetRefreshFlag(false);
    }
}

void GameCell::OnMouseUp()
{
    if (GetBoardMode() != kBoardModePlay) {
        XGraphButton::OnMouseUp();
        return;
    }
    int dx = 0;
    int dy = 0;
    int x = 0;
    int y = 0;
    ButtonPoint(ev_mouse_up, x, y);
    EndDrag(x, y, dx, dy);
    if (!IsPlayerMovable(GetKind()))
        return;
    SetState(MoveState::Moved);
    MoveStep(DragDirection(dx, dy));
    XGraphButton::OnMouseUp();
}
