/*
 * Runs the rules of the game on plain data: a grid of cell numbers, the cells, lists of cells by
 * kind, and timers. A frame calls GameStep, whose passes start falls, matches, burning, rolling,
 * transfers and deliveries, and then TimerStep, whose ticks carry the started actions to their
 * end; a player's move comes between the two. The ready flag links both halves: starting a slide,
 * a vanish or a transfer clears it, and finishing a slide or changing the kind sets it again, so
 * the passes leave busy cells alone.
 */
#include "game/RuleBoard.h"

#include <algorithm>
#include <cstring>
#include <optional>

void RuleBoard::Reset(int32_t x_size, int32_t y_size)
{
    Clear(x_size, y_size);
    for (int32_t x = 0; x < this->size_x; ++x)
        for (int32_t y = 0; y < this->size_y; ++y)
            AddCell(x, y);
}

void RuleBoard::Clear(int32_t x_size, int32_t y_size)
{
    RuleObserver* kept = this->observer;
    const uint64_t count = this->changes;
    *this = RuleBoard();
    // The observer and the change count outlive the wipe. Counting on from the old value keeps an
    // earlier count from standing for the new, different board.
    this->observer = kept;
    this->changes = count + 1;
    SetSize(x_size, y_size);
}

void RuleBoard::SetSize(int32_t x_size, int32_t y_size)
{
    Touch();
    this->size_x = std::clamp(x_size, 1, kGridSize);
    this->size_y = std::clamp(y_size, 1, kGridSize);
}

void RuleBoard::ClearKindMaps()
{
    Touch();
    this->sphere_map.clear();
    this->stone_fire_map.clear();
    this->teleport_map.clear();
    this->collector_map.clear();
}

int32_t RuleBoard::AddCell(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize || this->grid[x][y] != 0)
        return -1;
    Touch();
    RuleCell cell;
    cell.x = x;
    cell.y = y;
    this->cells.push_back(cell);
    this->listed.push_back(0);
    // The grid holds index plus 1, so that 0 can mean no cell: the first cell has index 0 and is
    // stored as 1. CellIndexAt takes the 1 off again, which turns an empty entry into -1.
    this->grid[x][y] = static_cast<int32_t>(this->cells.size());
    Occupy(x, y);
    NoteChanged(this->grid[x][y] - 1);
    return this->grid[x][y] - 1;
}

void RuleBoard::TakeChangedCells(std::vector<int32_t>& taken)
{
    taken.clear();
    taken.swap(this->changed_cells);
    for (int32_t index : taken)
        this->listed[static_cast<size_t>(index)] = 0;
}

int32_t RuleBoard::CellIndexAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize)
        return -1;
    return this->grid[x][y] - 1;
}

RuleCell* RuleBoard::CellAt(int32_t x, int32_t y)
{
    int32_t index = CellIndexAt(x, y);
    return index < 0 ? nullptr : &Cell(index);
}

const RuleCell* RuleBoard::CellAt(int32_t x, int32_t y) const
{
    int32_t index = CellIndexAt(x, y);
    return index < 0 ? nullptr : &Cell(index);
}

const RuleCell* RuleBoard::ReadCountedAt(int32_t x, int32_t y)
{
    int32_t index = CellIndexAt(x, y);
    return index < 0 ? nullptr : &ReadCounted(index);
}

RuleBoard::KindEntries* RuleBoard::MapOf(KindMap map)
{
    switch (map) {
    case KindMap::Spheres: return &this->sphere_map;
    case KindMap::StonesAndFires: return &this->stone_fire_map;
    case KindMap::Teleports: return &this->teleport_map;
    case KindMap::Collectors: return &this->collector_map;
    default: return nullptr;
    }
}

// Keys grow by one from the last entry, so the lists stay in the order of insertion. Nothing looks
// for an earlier entry of the cell, so it is listed again each time such a kind is set.
void RuleBoard::AddToMap(KindEntries& map, int32_t cell)
{
    int32_t key = map.empty() ? 1 : map.back().first + 1;
    map.emplace_back(key, cell);
}

void RuleBoard::SetKind(int32_t index, int32_t kind)
{
    RuleCell& cell = Cell(index);
    cell.ready = true;
    cell.animation.clear();
    const PieceFlags* flags = FindPieceFlags(kind);
    if (flags == nullptr)
        return; // unlisted kinds keep their flags
    cell.kind = kind;
    cell.movable = flags->movable;
    cell.falls = flags->falls;
    cell.enterable = flags->enterable;
    cell.enterable_by_default = flags->enterable_by_default;
    if (KindEntries* map = MapOf(flags->map))
        AddToMap(*map, index);
}

void RuleBoard::SetParam(int32_t index, int32_t param)
{
    Cell(index).param = param;
    SetKind(index, Cell(index).kind);
}

void RuleBoard::PlacePiece(int32_t x, int32_t y, int32_t kind, int32_t param)
{
    int32_t index = CellIndexAt(x, y);
    if (index < 0)
        return;
    // The ID is written directly because SetParam would first set the old kind again and list the
    // cell under it.
    Cell(index).param = param;
    SetKind(index, kind);
}

// Links by cell index, not by square, so a link holds while the destination falls. It must run
// once both ends of a pair are placed; a source without a matching destination keeps the link it
// had.
void RuleBoard::LinkTeleports()
{
    for (const auto& [key, source] : this->teleport_map) {
        if (Cell(source).kind != TeleportSource)
            continue;
        // The last destination of the pair in map order wins.
        for (const auto& [other_key, destination] : this->teleport_map)
            if (Cell(destination).kind == TeleportDestination && Cell(destination).param == Cell(source).param)
                Cell(source).linked_destination = destination;
    }
}

void RuleBoard::FillDiamondIndicator()
{
    if (!this->has_indicator)
        return;
    Touch();
    for (int32_t x = 0; x < this->size_x; ++x)
        for (int32_t y = 0; y < this->size_y; ++y) {
            const RuleCell* cell = ReadCountedAt(x, y);
            // emplace keeps an existing row, so three diamonds of one colour make one row, and a
            // colour already delivered stays delivered.
            if (cell != nullptr && cell->kind == Diamond)
                this->delivered.emplace(cell->param, false);
        }
}

bool RuleBoard::IsDelivered(int32_t colour) const
{
    auto found = this->delivered.find(colour);
    return found != this->delivered.end() && found->second;
}

bool RuleBoard::AllDelivered() const
{
    // all_of is true for an empty range, so without this test a board with no rows would count as
    // fully delivered.
    if (this->delivered.empty())
        return false;
    return std::all_of(this->delivered.begin(), this->delivered.end(), [](const auto& row) { return row.second; });
}

void RuleBoard::Sound(const std::string& name)
{
    if (this->observer != nullptr)
        this->observer->OnSound(name);
}

void RuleBoard::Animate(int32_t cell, const std::string& name)
{
    Cell(cell).animation = name;
    if (this->observer != nullptr)
        this->observer->OnAnimation(cell, name);
}

void RuleBoard::AddScore(int32_t points)
{
    this->score = static_cast<int32_t>(static_cast<uint32_t>(this->score) + static_cast<uint32_t>(points));
    if (this->observer != nullptr)
        this->observer->OnScored(points);
}

void RuleBoard::StartTimer(int32_t cell, int32_t period)
{
    // Replacing: a running timer of the cell is re-armed and keeps its period.
    RuleCell& c = Cell(cell);
    if (c.timer_id != 0 && FindTimer(c.timer_id) != this->timers.end())
        return;
    // One more than the last id keeps the list ascending, which the binary search in FindTimer and
    // the walk in TimerStep rely on. An empty list starts again at 1, so 0 stays free for no
    // timer.
    int32_t id = this->timers.empty() ? 1 : this->timers.back().id + 1;
    this->timers.push_back(RuleTimer{id, cell, period, 0});
    c.timer_id = id;
    this->started_timer = true;
}

void RuleBoard::StopTimer(int32_t cell)
{
    RuleCell& c = Cell(cell);
    if (auto timer = FindTimer(c.timer_id); c.timer_id != 0 && timer != this->timers.end())
        this->timers.erase(timer);
    c.timer_id = 0;
}

// Swaps the grid entries alone; the caller must set x and y of both cells to match. One of the
// squares may be without a cell, but both must lie on the grid.
void RuleBoard::SwapSquares(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    if (CellIndexAt(ax, ay) < 0 && CellIndexAt(bx, by) < 0)
        return;
    if (ax < 0 || ay < 0 || bx < 0 || by < 0 || ax >= kGridSize || ay >= kGridSize || bx >= kGridSize ||
        by >= kGridSize)
        return;
    std::swap(this->grid[ax][ay], this->grid[bx][by]);
    Occupy(ax, ay);
    Occupy(bx, by);
}

void RuleBoard::Occupy(int32_t x, int32_t y)
{
    this->used_x = std::max(this->used_x, x + 1);
    this->used_y = std::max(this->used_y, y + 1);
}

void RuleBoard::GameStep(int32_t sweep_width, int32_t sweep_height)
{
    // The passes read nothing but the board: after a step that changed
    // nothing, the same step on the same board changes nothing either.
    if (this->changes == this->rest_changes && sweep_width == this->rest_width && sweep_height == this->rest_height)
        return;
    // Only a board without timers can be at rest, so only then is the
    // step's outcome compared.
    std::optional<RuleBoard> before;
    if (this->timers.empty())
        before.emplace(*this);
    // Gravity comes first: a piece that starts to fall is no longer ready, so it cannot match,
    // burn, roll, be transferred or be collected in the same step.
    GravitySweep(sweep_width, sweep_height);
    SphereMatchPass();
    StoneFirePass();
    TeleportPass();
    CollectorPass();
    Touch();
    if (before.has_value() && SameStepState(*before)) {
        this->rest_changes = this->changes;
        this->rest_width = sweep_width;
        this->rest_height = sweep_height;
    }
}

// Both boards must be without timers, since a started action would still change the board later.
// The change count is left out of the comparison.
bool RuleBoard::SameStepState(const RuleBoard& other) const
{
    return this->cells == other.cells && std::memcmp(this->grid, other.grid, sizeof(this->grid)) == 0 &&
           this->used_x == other.used_x && this->used_y == other.used_y && this->size_x == other.size_x &&
           this->size_y == other.size_y && this->sphere_map == other.sphere_map &&
           this->stone_fire_map == other.stone_fire_map && this->teleport_map == other.teleport_map &&
           this->collector_map == other.collector_map && this->timers.empty() && other.timers.empty() &&
           this->delivered == other.delivered && this->has_indicator == other.has_indicator &&
           this->score == other.score;
}

void RuleBoard::GravitySweep(int32_t sweep_width, int32_t sweep_height)
{
    // Squares beyond the used ones hold no cell.
    const int32_t width = std::min(sweep_width, this->used_x);
    // Bottom row first, so a stack falls together. With spheres at y 3 and 4 above an empty square
    // at 5, the lower one moves to 5 and leaves the empty cell at 4, marked as being entered
    // downward, which lets the upper one follow in the same sweep. From the top, the upper sphere
    // would be refused by the one below it.
    for (int32_t y = std::min(sweep_height, this->used_y) - 1; y >= 0; --y)
        for (int32_t x = 0; x < width; ++x) {
            int32_t index = this->grid[x][y] - 1;
            if (index >= 0)
                GravityStep(index);
        }
}

bool RuleBoard::GravityStep(int32_t cell)
{
    if (cell < 0 || !ReadCounted(cell).falls)
        return false;
    // Falling is set before the attempt, and CanMove puts it back to Idle on a refusal. A slide
    // that has counted down to 0 but is not finished is set to Falling as well, so its next tick
    // tries to fall on at once.
    if (ReadCounted(cell).frames_left == 0)
        SetMoveState(cell, MoveState::Falling);
    // MoveStep refuses a cell that is not ready at once.
    if (!ReadCounted(cell).ready)
        return false;
    return MoveStep(cell, DirDown);
}

bool RuleBoard::MoveStep(int32_t cell, int32_t direction)
{
    const RuleCell& s = ReadCounted(cell);
    // A cell that is not ready neither puts out, pushes nor moves.
    if (!s.ready)
        return false;
    int32_t nx = s.x, ny = s.y;
    StepInDirection(direction, nx, ny);
    int32_t neighbour = CellIndexAt(nx, ny);
    // s is a reference, so after PutOutFire it shows the bubble as not ready and the test below
    // ends the call.
    if (s.kind == Bubble && s.ready) {
        // Only a resting fire is put out; one still sliding blocks the bubble.
        if (neighbour >= 0 && ReadCounted(neighbour).kind == Fire && ReadCounted(neighbour).ready)
            PutOutFire(cell, neighbour);
    } else if (s.ready && s.kind != Fly && neighbour >= 0 && ReadCounted(neighbour).kind == Bubble) {
        // A pushed bubble moves first; a bubble never pushes a bubble.
        SetMoveState(cell, MoveState::Moved);
        SetMoveState(neighbour, MoveState::Moved);
        // Once the bubble has moved, the square it left is being entered in this direction, which
        // CanMove accepts, so the pusher can follow at once. The call goes one level deep, because
        // the neighbour is a bubble and takes the first branch.
        MoveStep(neighbour, direction);
    }
    // Movable and ready are tested before CanMove: a refusal would reset the
    // state of a sliding cell and break its fall chain.
    if (!s.movable || !s.ready || !CanMove(cell, direction))
        return false;
    RuleCell& mover = Cell(cell);
    mover.direction = direction;
    mover.ready = false;
    // frames_left counts pixels during a slide, but ticks during a vanish or a transfer.
    mover.frames_left = kSlidePixels;
    BeginMove(cell);
    return true;
}

// Not a pure question: a refusal also sets the state to Idle. A square is open if its cell is
// enterable or is already being entered in the same direction; a square without a cell, such as
// one off the grid, is closed. A piece in state Moved cannot go up.
bool RuleBoard::CanMove(int32_t cell, int32_t direction)
{
    const RuleCell& s = ReadCounted(cell);
    int32_t tx = s.x, ty = s.y;
    if (direction >= DirLeft && direction <= DirDown)
        StepInDirection(direction, tx, ty);
    const RuleCell* target = ReadCountedAt(tx, ty);
    const RuleCell* own = ReadCountedAt(s.x, s.y);
    bool refused = target == nullptr || (!target->enterable && target->entering_direction != direction) ||
                   own == nullptr || !own->movable || !own->ready ||
                   // A cell whose timer drives a teleport stays on its square.
                   own->marked || (own->state == MoveState::Moved && direction == DirUp);
    if (refused)
        SetMoveState(cell, MoveState::Idle);
    return !refused;
}

void RuleBoard::PutOutFire(int32_t bubble, int32_t fire)
{
    // The running timer has to go first, because StartTimer would otherwise keep it with its old
    // period.
    StopTimer(fire);
    StartVanish(fire, kFadeFrames, "Fade");
    Sound("Bubble\\track.ogg");
    StartVanish(bubble, kFadeFrames, "Snap");
}

void RuleBoard::StartVanish(int32_t cell, int32_t frames, const std::string& animation)
{
    RuleCell& c = Cell(cell);
    c.movable = false;
    // marked sends the timer's ticks to AnimationTick, which counts the frames down and then turns
    // the cell into Fly; ready is cleared to keep the passes away meanwhile.
    c.marked = true;
    c.frames_left = frames;
    c.ready = false;
    StartTimer(cell, kVanishPeriod);
    Animate(cell, animation);
}

// The squares change hands at the start of the slide, not at its end: a mover going down from 3,4
// is at 3,5 in the grid at once, and its partner at 3,4. The ticks that follow count down the
// slide's remaining pixels.
void RuleBoard::BeginMove(int32_t mover)
{
    RuleCell& m = Cell(mover);
    int32_t fx = m.x, fy = m.y, tx = m.x, ty = m.y;
    StepInDirection(m.direction, tx, ty);
    int32_t b = CellIndexAt(tx, ty);
    m.swap_partner = b;
    if (b >= 0) {
        RuleCell& partner = Cell(b);
        partner.ready = false;
        // The partner is closed to all directions but the mover's own, so a piece behind can
        // follow in line while none enters from the side.
        partner.enterable = false;
        partner.entering_direction = m.direction;
        partner.x = fx;
        partner.y = fy;
    }
    SwapSquares(fx, fy, tx, ty);
    m.x = tx;
    m.y = ty;
    if (this->observer != nullptr)
        this->observer->OnMoveBegun(mover);
    StartTimer(mover, kSlidePeriod);
}

void RuleBoard::FinishMove(int32_t cell)
{
    RuleCell& m = Cell(cell);
    if (m.swap_partner >= 0) {
        RuleCell& partner = Cell(m.swap_partner);
        if (partner.enterable_by_default)
            partner.enterable = true;
        partner.ready = true;
        partner.entering_direction = DirNone;
    }
    m.direction = DirNone;
    m.ready = true;
    m.frames_left = 0;
    m.state = MoveState::Idle;
    if (this->observer != nullptr)
        this->observer->OnMoveFinished(cell);
}

void RuleBoard::OnTimer(int32_t cell)
{
    if (ReadCounted(cell).marked)
        AnimationTick(cell);
    else
        SlideTick(cell);
}

void RuleBoard::SlideTick(int32_t cell)
{
    RuleCell& m = Cell(cell);
    // Zero means the count ran out on an earlier tick. A falling cell is finished first, since
    // GravityStep needs it ready, and then goes straight on to the next square with its timer
    // still running.
    if (m.frames_left == 0) {
        bool chained = false;
        if (m.state == MoveState::Falling) {
            m.snap_at_finish = false;
            FinishMove(cell);
            m.snap_at_finish = true;
            chained = GravityStep(cell);
        }
        if (!chained) {
            m.fall_chain = 0;
            StopTimer(cell);
            m.snap_at_finish = true;
            FinishMove(cell);
            return;
        }
        m.fall_chain = std::min(m.fall_chain + 1, 2);
    }
    const int32_t n = this->slide_steps;
    // With 1 slide step, a fall takes 2 pixels per tick in its first square, 3 in the second and 4
    // from the third on, as fall_chain stops at 2; any other slide takes 3.
    int32_t step = (m.state == MoveState::Falling && m.direction == DirDown) ? n + m.fall_chain + 1 : n + 2;
    m.frames_left = std::max(0, m.frames_left - step);
}

void RuleBoard::AnimationTick(int32_t cell)
{
    RuleCell& m = Cell(cell);
    switch (m.kind) {
    case Sphere:
    case Stone:
    case Fire:
    case Bubble:
        // The tick that finds 0 does the change: 3 frames take three ticks to count down and a
        // fourth to turn the cell into Fly. For a sphere, collapsed then tells
        // RemoveCollapsedSpheres to drop its list entry.
        if (m.frames_left == 0) {
            StopTimer(cell);
            SetKind(cell, Fly);
            m.collapsed = true;
        } else {
            --m.frames_left;
        }
        break;
    case TeleportSource:
        if (m.frames_left > 0) {
            if (m.frames_left == kTeleportFrames && CellIndexAt(m.x, m.y - 1) >= 0)
                Animate(CellIndexAt(m.x, m.y - 1), "TeleportProcess");
            if (m.linked_destination >= 0) {
                const RuleCell& d = Cell(m.linked_destination);
                int32_t reserved = CellIndexAt(d.x, d.y - 1);
                if (reserved >= 0) {
                    // The square stays reserved for the arriving piece.
                    Cell(reserved).ready = false;
                    Cell(reserved).enterable = false;
                    if (m.frames_left == kTeleportFrames) {
                        Animate(reserved, "TeleportProcess");
                        Sound("Teleport\\track.ogg");
                    }
                }
            }
            --m.frames_left;
        } else {
            StopTimer(cell);
            CompleteTeleport(cell);
            m.marked = false;
        }
        break;
    default: break; // a destination's timer only waits for its source
    }
}

// Swaps the piece above the source with the cell above the destination; the cells trade squares
// and keep their index, so lists and links stay valid.
void RuleBoard::CompleteTeleport(int32_t source)
{
    RuleCell& s = Cell(source);
    int32_t destination = s.linked_destination;
    int32_t o = CellIndexAt(s.x, s.y - 1);
    int32_t t = -1;
    if (destination >= 0) {
        // The transfer is over for the destination too: it may move again.
        StopTimer(destination);
        Cell(destination).marked = false;
        Cell(destination).frames_left = 0;
        t = CellIndexAt(Cell(destination).x, Cell(destination).y - 1);
    }
    // Both squares kept the transfer's last frame until now, also when
    // nothing is carried.
    for (int32_t shown : {o, t})
        if (shown >= 0 && Cell(shown).animation == "TeleportProcess")
            Cell(shown).animation.clear();
    // TryTeleport left the carried piece not ready, so a ready cell here is not that piece and
    // nothing is carried.
    if (o < 0 || Cell(o).ready || destination < 0 || t < 0)
        return;
    RuleCell& carried = Cell(o);
    RuleCell& swapped = Cell(t);
    int32_t ox = carried.x, oy = carried.y;
    SwapSquares(ox, oy, swapped.x, swapped.y);
    carried.x = swapped.x;
    carried.y = swapped.y;
    swapped.x = ox;
    swapped.y = oy;
    swapped.ready = true;
    swapped.enterable = true;
    carried.ready = true;
    if (this->observer != nullptr)
        this->observer->OnTeleported(o, ox, oy);
}

void RuleBoard::StartSphereCollapse()
{
    EachOf(this->sphere_map, [this](int32_t sphere) {
        if (!ReadCounted(sphere).marked || !ReadCounted(sphere).ready)
            return;
        RuleCell& c = Cell(sphere);
        c.frames_left = kCollapseFrames;
        c.ready = false;
        StartTimer(sphere, kVanishPeriod);
        Animate(sphere, "Collapse\\" + std::to_string(c.param));
    });
}

void RuleBoard::PlayDiamondComplete(int32_t diamond, int32_t colour)
{
    // The collector takes a resting diamond again step after step, so an animation is started just
    // when none is set.
    if (ReadCounted(diamond).animation.empty())
        Animate(diamond, "Complete\\" + std::to_string(colour));
}

void RuleBoard::SphereMatchPass()
{
    RemoveCollapsedSpheres();
    // The matching call stands before "|| any", here and in MatchNeighbours, so it is made for
    // every ready sphere; the other way round it would be skipped after the first match.
    // Collapsing starts once all are tested, because it clears ready, and a sphere could then no
    // longer match its other neighbours.
    bool any = false;
    // A sphere that is not ready matches nothing (MatchNeighbours refuses it).
    EachOf(this->sphere_map,
           [this, &any](int32_t sphere) { any = (ReadCounted(sphere).ready && MatchNeighbours(sphere)) || any; });
    if (any)
        StartSphereCollapse();
}

void RuleBoard::RemoveCollapsedSpheres()
{
    for (size_t i = 0; i < this->sphere_map.size();) {
        const int32_t sphere = this->sphere_map[i].second;
        if (ReadCounted(sphere).collapsed) {
            SetKind(sphere, Fly);
            this->sphere_map.erase(this->sphere_map.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool RuleBoard::MatchNeighbours(int32_t sphere)
{
    const RuleCell& s = ReadCounted(sphere);
    if (!s.ready)
        return false;
    int32_t x = s.x, y = s.y;
    bool any = false;
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        any = TestSpherePair(sphere, CellIndexAt(x + dx, y + dy)) || any;
    return any;
}

bool RuleBoard::ScoreSpherePair(int32_t a, int32_t b)
{
    Sound("Ball\\track.ogg");
    AddScore(kSpherePoints);
    Cell(a).marked = true;
    Cell(b).marked = true;
    return true;
}

void RuleBoard::StoneFirePass()
{
    EachOf(this->stone_fire_map, [this](int32_t cell) { StoneFireStep(cell); });
}

void RuleBoard::StoneFireStep(int32_t cell)
{
    const RuleCell& s = ReadCounted(cell);
    // A piece that is not ready neither burns nor rolls (MoveStep refuses it).
    if (!s.ready)
        return;
    const RuleCell* below = ReadCountedAt(s.x, s.y + 1);
    if (below != nullptr && below->kind == Fire && s.kind == Stone) {
        Sound("Stone\\track.ogg");
        StartVanish(cell, kCollapseFrames, "Collapse\\" + std::to_string(s.param));
    }
    // A vanish or a roll to the left clears ready, and MoveStep then refuses the cell, so a
    // burning stone does not roll and left wins when both sides are open.
    const RuleCell* below_left = ReadCountedAt(s.x - 1, s.y + 1);
    if (below_left != nullptr && below_left->kind == Fly)
        MoveStep(cell, DirLeft);
    const RuleCell* below_right = ReadCountedAt(s.x + 1, s.y + 1);
    if (below_right != nullptr && below_right->kind == Fly)
        MoveStep(cell, DirRight);
}

void RuleBoard::TeleportPass()
{
    EachOf(this->teleport_map, [this](int32_t cell) { TryTeleport(cell); });
}

void RuleBoard::TryTeleport(int32_t source)
{
    const RuleCell& source_cell = ReadCounted(source);
    const int32_t destination = source_cell.linked_destination;
    if (source_cell.kind != TeleportSource || destination < 0)
        return;
    const RuleCell& d = ReadCounted(destination);
    const RuleCell* above_destination = ReadCountedAt(d.x, d.y - 1);
    int32_t above = CellIndexAt(source_cell.x, source_cell.y - 1);
    if (above_destination == nullptr || !above_destination->enterable || above < 0)
        return;
    const RuleCell& a = ReadCounted(above);
    if (a.kind == Fly || a.kind == Block || !a.ready)
        return;
    Cell(source).frames_left = kTeleportFrames;
    Cell(above).ready = false;
    Cell(destination).frames_left = kTeleportFrames;
    // The mark keeps the destination from moving; its own ticks do nothing, and the source's timer
    // carries the transfer out.
    Cell(destination).marked = true;
    StartTimer(destination, kTeleportPeriod);
    Cell(source).marked = true;
    StartTimer(source, kTeleportPeriod);
}

void RuleBoard::CollectorPass()
{
    EachOf(this->collector_map, [this](int32_t cell) { CollectorStep(cell); });
}

bool RuleBoard::CollectorStep(int32_t collector)
{
    const RuleCell& c = ReadCounted(collector);
    if (!c.ready)
        return false;
    return TakeDiamond(collector, CellIndexAt(c.x, c.y - 1));
}

bool RuleBoard::TakeDiamond(int32_t collector, int32_t diamond)
{
    if (collector < 0 || diamond < 0 || collector == diamond)
        return false;
    const RuleCell& d = ReadCounted(diamond);
    if (!d.ready || d.kind != Diamond || d.param != ReadCounted(collector).param)
        return false;
    // A diamond taken before is frozen already.
    if (d.movable)
        Cell(diamond).movable = false;
    PlayDiamondComplete(diamond, d.param);
    // A colour scores once: its row turns true with the first diamond, and later ones of that
    // colour are frozen and animated without points. Without an indicator nothing is scored.
    if (this->has_indicator) {
        auto row = this->delivered.find(d.param);
        if (row != this->delivered.end() && !row->second) {
            Sound("DiamondComplete\\track.ogg");
            AddScore(kDiamondPoints);
            row->second = true;
            if (this->observer != nullptr)
                this->observer->OnDelivered(d.param);
        }
    }
    return true;
}

bool RuleBoard::PlayerMove(int32_t x, int32_t y, int32_t direction)
{
    int32_t index = CellIndexAt(x, y);
    if (index < 0 || direction < DirLeft || direction > DirDown)
        return false;
    const RuleCell& cell = ReadCounted(index);
    if (!IsPlayerMovable(cell.kind) || !cell.ready || !cell.movable)
        return false;
    // Moved makes CanMove refuse the upward direction, which the range test above lets through.
    SetMoveState(index, MoveState::Moved);
    return MoveStep(index, direction);
}

void RuleBoard::TimerStep(int32_t elapsed, int32_t step_count)
{
    if (this->timers.empty())
        return;
    Touch();
    this->slide_steps = step_count;
    std::vector<int32_t> due;
    due.reserve(this->timers.size());
    for (RuleTimer& timer : this->timers) {
        timer.accumulated += elapsed;
        // With period 20 and 70 elapsed, 50 is left over and cut to 20: one tick now, the next
        // frame is due again, and the other 30 are dropped.
        if (timer.accumulated >= timer.period) {
            // At most one call per frame, however short the period.
            timer.accumulated = std::min(timer.accumulated - timer.period, timer.period);
            due.push_back(timer.id);
        }
    }
    // Both lists ascend by id and a tick only stops timers or adds later
    // ones, so the search for each due id goes on from the last one found.
    size_t at = 0;
    for (int32_t id : due) {
        at = std::min(at, this->timers.size());
        while (at > 0 && this->timers[at - 1].id >= id)
            --at;
        while (at < this->timers.size() && this->timers[at].id < id)
            ++at;
        // A due timer that an earlier tick stopped, such as a destination's when its source
        // completes, is no longer found and is passed over.
        if (at < this->timers.size() && this->timers[at].id == id)
            OnTimer(this->timers[at].cell);
    }
}

std::vector<RuleBoard::RuleTimer>::iterator RuleBoard::FindTimer(int32_t id)
{
    auto timer = std::lower_bound(this->timers.begin(), this->timers.end(), id,
                                  [](const RuleTimer& t, int32_t x_id) { return t.id < x_id; });
    return timer != this->timers.end() && timer->id == id ? timer : this->timers.end();
}

bool RuleBoard::Frame()
{
    this->started_timer = false;
    GameStep();
    bool started = this->started_timer;
    TimerStep();
    ++this->frame;
    return started;
}

bool RuleBoard::FrameWithMove(int32_t x, int32_t y, int32_t direction)
{
    GameStep();
    // Cleared after the game step, so that only timers started by the player's move count as its
    // effect.
    this->started_timer = false;
    bool moved = PlayerMove(x, y, direction);
    // A push into fire moves nothing but acts all the same.
    moved = moved || this->started_timer;
    TimerStep();
    ++this->frame;
    return moved;
}

bool RuleBoard::RunUntilQuiet(int32_t max_frames)
{
    for (int32_t i = 0; i < max_frames; ++i) {
        bool idle = this->timers.empty();
        // Quiet takes a frame that begins without timers and whose game step starts none. idle is
        // read beforehand, because a timer ending in this frame may free a piece that falls in the
        // next.
        if (!Frame() && idle)
            return true;
    }
    return false;
}

// Lists row by row from the top; the flags leave out diamonds already taken and pieces in mid
// slide.
std::vector<std::pair<int32_t, int32_t>> RuleBoard::PlayerPieces() const
{
    std::vector<std::pair<int32_t, int32_t>> pieces;
    for (int32_t y = 0; y < this->size_y; ++y)
        for (int32_t x = 0; x < this->size_x; ++x) {
            const RuleCell* cell = CellAt(x, y);
            if (cell != nullptr && IsPlayerMovable(cell->kind) && cell->ready && cell->movable)
                pieces.emplace_back(x, y);
        }
    return pieces;
}
