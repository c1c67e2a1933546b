// The board's rules without any control: a 25 by 25 grid of piece cells,
// the four kind maps, the cells' timers and the game step's passes, frame
// by frame. The board control and its cells drive the same decisions; the
// headless model here runs them for tests, the level checker and the
// solution player. Cells are values addressed by index, so a board copies
// as a whole (the solver branches on copies).
#pragma once

#include "game/PieceKinds.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// How a cell's move began: a fall slides faster as its chain grows and
// finishes without snapping to the grid.
enum class MoveState : int32_t {
    Idle = 1,
    Moved = 2,   // moved by the player or pushed
    Falling = 3, // under gravity
};

// One square's piece and its move state, with the fields of a board cell.
struct RuleCell {
    int32_t kind = Fly;
    int32_t param = 0;
    bool falls = false;
    MoveState state = MoveState::Idle;
    bool movable = false;
    bool ready = true;       // at rest and may act
    int32_t frames_left = 0; // slide pixels, or animation frames, still to go
    bool enterable = true;
    bool enterable_by_default = true;
    int32_t entering_direction = DirNone;
    int32_t direction = DirNone;
    int32_t x = 0;
    int32_t y = 0;
    int32_t swap_partner = -1; // cell index, not owned
    bool marked = false;       // the timer drives an animation, not a slide
    bool collapsed = false;
    bool snap_at_finish = true;
    int32_t fall_chain = 0;
    int32_t timer_id = 0;            // 0 = none
    int32_t linked_destination = -1; // cell index of a source's destination
    std::string animation;           // name of the animation shown, "" for none

    bool operator==(const RuleCell&) const = default;
};

// What the rules tell the presentation; the headless model records it.
class RuleObserver {
public:
    virtual ~RuleObserver() = default;
    // name is the effect's file under the sound folder ("Ball\\track.ogg").
    virtual void OnSound(const std::string& name) {}
    // name is the animation's folder under its alias ("Collapse\\3").
    virtual void OnAnimation(int32_t cell, const std::string& name) {}
    // A one-square move has begun: the grid entries are exchanged already.
    virtual void OnMoveBegun(int32_t cell) {}
    // A slide has covered its square (also between the squares of a fall).
    virtual void OnMoveFinished(int32_t cell) {}
    // A teleport carried the cell from the square (x, y) above its source.
    virtual void OnTeleported(int32_t cell, int32_t x, int32_t y) {}
    // A colour of the indicator was delivered for the first time.
    virtual void OnDelivered(int32_t colour) {}
    // Points scored (a sphere pair, a first delivery).
    virtual void OnScored(int32_t points) {}
};

class RuleBoard {
public:
    static constexpr int32_t kGridSize = 25;
    static constexpr int32_t kFrameMs = 20;
    static constexpr int32_t kSlidePixels = 41;
    static constexpr int32_t kSlidePeriod = 10;
    static constexpr int32_t kVanishPeriod = 40;
    static constexpr int32_t kTeleportPeriod = 32;
    static constexpr int32_t kCollapseFrames = 23;
    static constexpr int32_t kFadeFrames = 16;
    static constexpr int32_t kTeleportFrames = 32;
    static constexpr int32_t kSpherePoints = 50;
    static constexpr int32_t kDiamondPoints = 250;

    // An empty level of the size (clamped to 1..25) with a Fly cell on
    // every square; the kind maps, timers and indicator start empty.
    void Reset(int32_t size_x, int32_t size_y);
    // The same without any cell: the level reader adds them one by one.
    // The observer stays.
    void Clear(int32_t size_x, int32_t size_y);
    // The level size (clamped to 1..25) that the passes sweep; cells stay.
    void SetSize(int32_t size_x, int32_t size_y);
    // A new Fly cell on a square of 0..24 that has none; its index, or -1.
    int32_t AddCell(int32_t x, int32_t y);
    int32_t GetCellCount() const { return static_cast<int32_t>(this->cells.size()); }
    // Empties the four kind maps; the cells stay, and the passes find none.
    void ClearKindMaps();
    int32_t GetSizeX() const { return this->size_x; }
    int32_t GetSizeY() const { return this->size_y; }

    // The cell index at the square, -1 outside the level.
    int32_t CellIndexAt(int32_t x, int32_t y) const;
    RuleCell* CellAt(int32_t x, int32_t y);
    const RuleCell* CellAt(int32_t x, int32_t y) const;
    // A cell to change: the board is no longer known to be at rest, and the
    // cell is listed as changed.
    RuleCell& Cell(int32_t index)
    {
        Touch();
        NoteChanged(index);
        return this->cells[static_cast<size_t>(index)];
    }
    const RuleCell& Cell(int32_t index) const { return this->cells[static_cast<size_t>(index)]; }
    // The cells changed since the list was last taken, each once: every
    // cell taken to change, and every new one. A change of the move state
    // alone (a refused move, the gravity mark) lists no cell. The list
    // starts again empty.
    void TakeChangedCells(std::vector<int32_t>& taken);

    // Sets kind, flags and kind-map entry; an unlisted kind only sets ready.
    void SetKind(int32_t index, int32_t kind);
    // Stores the parameter and applies the current kind again (so a mapped
    // cell is listed a second time, as the cell control does).
    void SetParam(int32_t index, int32_t param);
    // Puts a piece on a square as the level reader does (param, then kind).
    void PlacePiece(int32_t x, int32_t y, int32_t kind, int32_t param);

    // After a level is placed: teleport pairing and the indicator's colours.
    void LinkTeleports();
    void FillDiamondIndicator();
    void SetIndicatorPresent(bool present)
    {
        Touch();
        this->has_indicator = present;
    }
    bool IsDelivered(int32_t colour) const;
    // False with no colours: a level without diamonds never completes.
    bool AllDelivered() const;
    bool IsLevelComplete() const { return AllDelivered(); }

    // The game step's passes, in their order. The gravity sweep covers the
    // first width columns and height rows (play gives the board size it
    // published); without them, the level.
    void GameStep() { GameStep(this->size_x, this->size_y); }
    void GameStep(int32_t sweep_width, int32_t sweep_height);
    void GravitySweep() { GravitySweep(this->size_x, this->size_y); }
    void GravitySweep(int32_t sweep_width, int32_t sweep_height);
    bool GravityStep(int32_t cell);
    bool MoveStep(int32_t cell, int32_t direction);
    bool CanMove(int32_t cell, int32_t direction);
    void SphereMatchPass();
    void RemoveCollapsedSpheres();
    bool MatchNeighbours(int32_t sphere);
    bool TestSpherePair(int32_t a, int32_t b)
    {
        // Most pairs do not match: that test stays inline.
        if (a < 0 || b < 0 || a == b)
            return false;
        const RuleCell& second = ReadCounted(b);
        if (!second.ready || second.kind != Sphere || second.param != ReadCounted(a).param)
            return false;
        return ScoreSpherePair(a, b);
    }
    void StoneFirePass();
    void StoneFireStep(int32_t cell);
    void TeleportPass();
    void TryTeleport(int32_t source);
    void CollectorPass();
    bool CollectorStep(int32_t collector);
    bool TakeDiamond(int32_t collector, int32_t diamond);

    // Movement and animation bookkeeping of a cell.
    void BeginMove(int32_t cell);
    void OnTimer(int32_t cell);
    void FinishMove(int32_t cell);
    void CompleteTeleport(int32_t source);
    void StartSphereCollapse();
    void PlayDiamondComplete(int32_t diamond, int32_t colour);

    // The player's move of the piece on the square (a ready sphere or
    // diamond), after the game step of a frame; true when it started.
    bool PlayerMove(int32_t x, int32_t y, int32_t direction);
    // The timers' step for a frame of `elapsed` ms: every due timer fires
    // once, in ascending id order; slides advance by `step_count` + 2
    // pixels (the timer manager's step count, 2 at 20 ms frames), so they
    // keep their speed in wall time when frames are slow.
    void TimerStep(int32_t elapsed = kFrameMs, int32_t step_count = 2);
    // One 20 ms frame: game step, the optional player move, timers.
    // Returns whether the game step or the move started a timer.
    bool Frame();
    // A frame with the player's move after the game step; true when the
    // move started or acted (a bubble pushed into fire).
    bool FrameWithMove(int32_t x, int32_t y, int32_t direction);
    // Frames until nothing moves and a game step starts nothing; false when
    // the board is still busy after max_frames.
    bool RunUntilQuiet(int32_t max_frames);
    bool HasTimers() const { return !this->timers.empty(); }
    // Grows with every change to the board from outside the game step, and
    // with every game step that changed something; equal counts mean an
    // unchanged board.
    uint64_t GetChangeCount() const { return this->changes; }

    int32_t GetScore() const { return this->score; }
    int64_t GetFrame() const { return this->frame; }
    void SetObserver(RuleObserver* x_observer) { this->observer = x_observer; }
    // The squares of the pieces the player may move now.
    std::vector<std::pair<int32_t, int32_t>> PlayerPieces() const;

private:
    struct RuleTimer {
        int32_t id;
        int32_t cell;
        int32_t period;
        int32_t accumulated;
    };

    // A kind map: (key, cell) entries by ascending key; a new entry gets
    // the last key + 1, so entries are only ever added at the end.
    using KindEntries = std::vector<std::pair<int32_t, int32_t>>;
    KindEntries* MapOf(KindMap map);
    static void AddToMap(KindEntries& map, int32_t cell);
    // Calls step with the cell of every entry in key order, entries that a
    // step adds included.
    template <class Step>
    static void EachOf(const KindEntries& map, Step step)
    {
        for (size_t i = 0; i < map.size(); ++i)
            step(map[i].second);
    }
    void SwapSquares(int32_t ax, int32_t ay, int32_t bx, int32_t by);
    // A cell is on the square: the used columns and rows reach it.
    void Occupy(int32_t x, int32_t y);
    void StartTimer(int32_t cell, int32_t period);
    void StopTimer(int32_t cell);
    // The timer with the id, or the end.
    std::vector<RuleTimer>::iterator FindTimer(int32_t id);
    void StartVanish(int32_t cell, int32_t frames, const std::string& animation);
    void PutOutFire(int32_t bubble, int32_t fire);
    // A matching pair: the sound, the points and both marked; true.
    bool ScoreSpherePair(int32_t a, int32_t b);
    void AnimationTick(int32_t cell);
    void SlideTick(int32_t cell);
    void Sound(const std::string& name);
    void Animate(int32_t cell, const std::string& name);
    void AddScore(int32_t points);
    void Touch() { ++this->changes; }
    void NoteChanged(int32_t index)
    {
        uint8_t& flag = this->listed[static_cast<size_t>(index)];
        if (flag == 0) {
            flag = 1;
            this->changed_cells.push_back(index);
        }
    }
    // A cell the step reads: counted as a change like Cell, but not listed.
    const RuleCell& ReadCounted(int32_t index)
    {
        Touch();
        return this->cells[static_cast<size_t>(index)];
    }
    const RuleCell* ReadCountedAt(int32_t x, int32_t y);
    // Sets the move state only, which lists no cell.
    void SetMoveState(int32_t index, MoveState state)
    {
        Touch();
        this->cells[static_cast<size_t>(index)].state = state;
    }
    // The state the game step reads and writes, equal for both boards.
    bool SameStepState(const RuleBoard& other) const;

    int32_t size_x = 0;
    int32_t size_y = 0;
    std::vector<RuleCell> cells;
    std::vector<int32_t> changed_cells;      // in the order they were first changed
    std::vector<uint8_t> listed;             // by cell: 1 when in changed_cells
    int32_t grid[kGridSize][kGridSize] = {}; // [x][y], cell index + 1, 0 = none
    // Every cell lies in the first used_x columns and used_y rows.
    int32_t used_x = 0;
    int32_t used_y = 0;
    KindEntries sphere_map;
    KindEntries stone_fire_map;
    KindEntries teleport_map;
    KindEntries collector_map;
    std::vector<RuleTimer> timers;     // by ascending id: a new one gets the last id + 1
    std::map<int32_t, bool> delivered; // the indicator's rows: colour -> delivered
    bool has_indicator = true;
    bool started_timer = false;
    int32_t score = 0;
    int32_t slide_steps = 2; // of the timer step in progress
    int64_t frame = 0;
    RuleObserver* observer = nullptr; // not owned
    uint64_t changes = 0;
    // The game step last changed nothing at this change count and sweep: it
    // changes nothing again until the count moves.
    uint64_t rest_changes = ~uint64_t{0};
    int32_t rest_width = 0;
    int32_t rest_height = 0;
};
