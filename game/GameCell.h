// One square of the board: a picture button that shows the piece of its
// rule cell (picture by kind and parameter, the slide offset while it
// moves, the animation the rules started, the cursor-square overlays) and
// carries the mouse input on it. Every rule decision is the owning board's
// RuleBoard's; a cell's rule state lives there, under the cell's index, and
// the cell follows it (GameBoard::SyncCells). Cells are made and deleted
// by their board only; a move exchanges the cells of two squares and a
// vanished piece turns its cell into a Fly.
#pragma once

#include "controls/XGraphButton.h"
#include "game/CellPosition.h"

#include <cstdint>
#include <optional>
#include <string>

class GameBoard;
struct RuleCell;
enum class MoveState : int32_t;

class GameCell : public XGraphButton {
public:
    // Cell controls are wider and higher than the 41-pixel spacing, so
    // neighbouring pictures overlap.
    static constexpr int kWidth = 52;
    static constexpr int kHeight = 49;

    // x_owner is the board; index is the rule cell the control shows. The
    // cell starts as a Fly with bevels off and black as transparent colour.
    GameCell(GameBoard* x_owner, int32_t index, int x_z_order, int x_left, int x_top, int x_width, int x_height,
             bool x_changed);
    ~GameCell() override;

    bool MarkChanged(bool x_deep) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    // Keeps the highlight on one cell: refused while the cell is disabled
    // (moving) or its form is not the active one.
    void SetSelected(bool x_selected) override;
    void OnMouseDown() override;
    void OnMouseMove() override;
    void OnMouseUp() override;
    // Moved or switched other than by Sync: the board syncs the cell again.
    void SetLeft(int x_left) override;
    void SetTop(int x_top) override;
    void SetEnabled(bool x_enabled) override;
    void SetZOrder(int x_z_order) override;

    // The rule cell's piece; the setters go through the rules (flags, kind
    // maps) and the picture follows at once.
    void SetKind(int32_t x_kind);
    // Stores the parameter and applies the current kind again.
    void SetParam(int32_t x_param);
    int32_t GetKind() const;
    int32_t GetParam() const;
    void SetState(MoveState x_state);
    bool IsReady() const;
    bool IsMovable() const;
    int32_t GetFramesLeft() const;
    // The square as the level reader sets it (only when it is free in the
    // rules' grid: cells never share a square).
    void SetGridXY(uint32_t x, uint32_t y);
    CellPosition GetGridPosition() const;
    // SetGridXY with the position's x and y.
    void SetGridPosition(const CellPosition& position);
    // frames_left - step, truncated, never below 0.
    void DecreaseFramesLeft(double step);

    // The one-square move of the rules (gravity, roll-off, keys, drags);
    // true when it started. CanMove only asks.
    bool MoveStep(int32_t direction);
    bool CanMove(int32_t direction);
    // The rules' operations on cells by their names; each is the board's
    // RuleBoard's decision, after which the cells follow. A null cell does
    // nothing (false).
    static bool GravityStep(GameCell* cell);
    void BeginMove();
    // The cell's timer tick: the rules advance its slide or animation and
    // the cells follow. The rules keep the cells' timers and tick them in
    // the board's frame step (RuleBoard::TimerStep), so the timer manager
    // calls this only for a timer started on the cell itself.
    void OnTimer() override;
    void FinishMove();
    static void CompleteTeleport(GameCell* source);
    static void StartSphereCollapse();
    void PlayDiamondComplete(int32_t x_colour);
    static bool MatchNeighbours(GameCell* sphere);
    static bool TestSpherePair(GameCell* a, GameCell* b);
    static void StoneFireStep(GameCell* cell);
    static void TryTeleport(GameCell* source);
    static bool CollectorStep(GameCell* collector);
    static bool TakeDiamond(GameCell* collector, GameCell* diamond);
    // The drag's direction from the pointer's travel since the press:
    // vertical only when |dy| > |dx|; a release at the press point is right.
    static int32_t DragDirection(int dx, int dy);

    // Moves the cursor square and its highlight (mouse: to the hovered
    // cell; keys: to (x, y), ignored at 25 or more) and scrolls it into view.
    static void HighlightSquare(uint32_t x, uint32_t y);
    // True when any grid cell other than the one at (x, y) is selected.
    static bool IsAnotherCellSelected(uint32_t x, uint32_t y);
    // Loads the cursor-square overlay set of the piece: "selected" for a
    // sphere or diamond at rest, "pushed" for one moving, vanishing or
    // delivered, "unactive" for every other square.
    static void LoadOverlaysFor(const GameCell* cell);
    // The overlay set loaded last: "unactive", "selected", "pushed" or "".
    static const std::string& GetOverlaySet();

    int32_t GetIndex() const { return this->index; }
    GameBoard* GetBoard() const { return this->board; }
    // The rule state shown; null only while the board is being torn down.
    const RuleCell* Rule() const;
    // Brings picture, animation, place, order and enabled state to the
    // rule cell's; the board calls it after every rule step.
    void Sync();
    // The picture file of a kind and parameter (resolved); "" for a kind
    // without a picture.
    static std::string PictureOf(int32_t kind, int32_t param);
    // The animation name of a rule animation shown on a piece of the kind
    // ("Fade" on a fire is "$CurrentDir\$FireAnimation" + "\Fade");
    // "" when the name is unknown.
    static std::string AnimationPathOf(int32_t kind, const std::string& x_name);

private:
    void ShowPicture(int32_t kind, int32_t param);
    void ShowAnimation(const std::string& x_name, int32_t kind);
    void PlaceAt(int x_left, int x_top, int x_z_order, bool sliding);
    // What a move does to the layout (the absolute positions the pointer
    // is tested against): kept as it was (the surface alone moves), made
    // to follow the move, or renewed even when the cell does not move.
    enum class Layout { kKeep, kFollow, kRenew };
    void MoveTo(int x_left, int x_top, Layout layout);
    void NoteDisturbed();
    void ButtonPoint(int kind, int& x, int& y) const;

    GameBoard* board = nullptr; // the owner
    int32_t index = -1;
    bool changed = false;
    bool deep = false;
    bool created = false;
    // What the control shows, to change only what the rules changed.
    int32_t shown_kind = -1;
    int32_t shown_param = -1;
    std::string shown_animation;
    // Moved while sliding: the hit rectangle still lies where the slide began.
    bool layout_stale = false;
    bool placing = false;   // within Place
    bool disturbed = false; // told to the board, not synced since
    // What the last placement read (square, slide, board) and left behind
    // (the control's place, order and enabled state).
    struct Placement {
        // All but the slide's progress.
        struct Fixed {
            int32_t kind, x, y, direction;
            bool marked, enterable;
            int board_z_order;
            bool board_enabled;
            int left, top, z_order;
            bool enabled;
            bool operator==(const Fixed&) const = default;
        } fixed;
        int32_t frames_left;
    };
    std::optional<Placement> placed;
    Placement ReadPlacement(const RuleCell& rule) const;
    // The place, order and enabled state of the rule cell's square and
    // slide; `read` is what the placement reads, kept with its results.
    void Place(const RuleCell& rule, Placement read);
    // Moves a cell whose slide only went on since its last placement.
    void SlideOn(const Placement& read);
};
