/*
 * Judges puzzle levels: replays the recorded moves, searches for the shortest solution and turns
 * what it finds into a LevelReport with a list of problems. ReportLevel does the measuring, by
 * playing on a RuleBoard with watchers attached and by solving changed copies of the level again.
 * CompareLevels, CheckTime, CheckPlay and CheckQuestion then add to the problems; the three checks
 * read what ReportLevel measured, so they come after it. A watcher that ends before its board is
 * detached with SetObserver(nullptr) first.
 */
#include "tools/authoring/LevelReport.h"

#include "game/PieceKinds.h"
#include "game/RuleBoard.h"
#include "tools/authoring/LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

// A board still moving after this many frames counts as one that never rests; the plays below give
// up there instead of running on.
constexpr int32_t kSettleFrames = 5000;

// The mechanics in the order the report lists them.
constexpr const char* kMechanicOrder[] = {
    "drag",        "down move", "fall",     "sphere match",    "stone on fire",  "fire put out",
    "bubble push", "roll-off",  "teleport", "collector falls", "teleport falls",
};

// A kind without flags still gets a name: an unknown 99 would read "Kind99".
std::string KindName(int32_t kind)
{
    const PieceFlags* flags = FindPieceFlags(kind);
    return flags != nullptr ? flags->name : "Kind" + std::to_string(kind);
}

bool IsPiece(int32_t kind)
{
    return kind != Fly && kind != Block;
}

// Watches the rules: which cells the moves use, which of them act by their
// own rule (a sphere matches; a stone, fire or bubble moves, burns, fades
// or snaps; a fire burns a stone; a teleport end carries), which mechanics
// act, and what happens at all (for the start, before any move).
class UseTracker : public PlayWatcher {
public:
    // Keeps a pointer and reads cells through it during the callbacks, so it must be given the
    // board whose cell numbers it will hear, and that board has to outlive it.
    explicit UseTracker(const RuleBoard& x_board) { this->board = &x_board; }

    void OnSound(const std::string& name) override
    {
        // "delivery" is not in kMechanicOrder, so it shows up among the events but not among the
        // reported mechanics. Sounds missing from this table are ignored.
        static const std::pair<const char*, const char*> kSounds[] = {
            {"Ball\\track.ogg", "sphere match"},        {"Stone\\track.ogg", "stone on fire"},
            {"Bubble\\track.ogg", "fire put out"},      {"Teleport\\track.ogg", "teleport"},
            {"DiamondComplete\\track.ogg", "delivery"},
        };
        for (auto [sound, mechanic] : kSounds)
            if (name == sound) {
                this->mechanics.insert(mechanic);
                this->events.push_back(mechanic);
            }
    }

    void OnAnimation(int32_t cell, const std::string& name) override
    {
        this->used.insert(cell);
        const RuleCell& c = this->board->Cell(cell);
        // The piece under the animated one took part: the fire under a
        // burning stone, the collector under a delivered diamond, the
        // teleport end under the piece it carries or the square it fills.
        bool burning = c.kind == Stone && name.rfind("Collapse", 0) == 0;
        bool carried = name == "TeleportProcess";
        // The square below is marked in three cases, but a delivery marks its collector as used
        // only, while the fire under a burning stone and a teleport end have also acted.
        if (burning || name.rfind("Complete", 0) == 0 || carried)
            UseAt(c.x, c.y + 1, burning || carried);
        // A diamond and a carried piece are passive here, since the collector or the teleport end
        // does the work. Other animated pieces count as acting themselves.
        if (c.kind != Diamond && !carried)
            this->acted.insert(cell);
    }

    void OnMoveBegun(int32_t cell) override
    {
        this->used.insert(cell);
        // By now the cell holds the square it moves into, not the one it leaves.
        const RuleCell& c = this->board->Cell(cell);
        this->entered.insert({c.x, c.y});
        // Moving is no rule of its own for a piece the player can move, so such a piece is used
        // but has not acted.
        if (!IsPlayerMovable(c.kind))
            this->acted.insert(cell);
        // The first test that fits wins: a bubble's move is a push whatever its direction, and a
        // stone or fire going sideways rolls off. A movable piece going down counts as a fall
        // whether or not the player sent it, which is why callers add "down move" from the move
        // list.
        bool sideways = c.direction == DirLeft || c.direction == DirRight;
        if (c.kind == Bubble)
            this->mechanics.insert("bubble push");
        else if ((c.kind == Stone || c.kind == Fire) && sideways)
            this->mechanics.insert("roll-off");
        else if (IsPlayerMovable(c.kind) && sideways)
            this->mechanics.insert("drag");
        else if (c.direction == DirDown)
            this->mechanics.insert("fall");
        if (c.kind == Collector)
            this->mechanics.insert("collector falls");
        if (c.kind == TeleportSource || c.kind == TeleportDestination)
            this->mechanics.insert("teleport falls");
        // One event per piece: where its first move began.
        if (this->moved.insert(cell).second) {
            // The start is one step back against the direction: a piece now at 4,2 and going left
            // came from 5,2. A direction other than left or right is undone by a step up.
            int32_t x = c.x, y = c.y;
            StepInDirection(c.direction == DirLeft ? DirRight : c.direction == DirRight ? DirLeft : DirUp, x, y);
            this->events.push_back(KindName(c.kind) + " moves from " + std::to_string(x) + "," + std::to_string(y));
        }
    }

    void OnTeleported(int32_t cell, int32_t, int32_t) override { this->used.insert(cell); }

    std::set<int32_t> used;
    std::set<int32_t> acted;
    std::set<int32_t> moved;
    std::set<std::pair<int32_t, int32_t>> entered; // squares moved into
    std::set<std::string> mechanics;
    std::vector<std::string> events;

private:
    void UseAt(int32_t x, int32_t y, bool acts)
    {
        // A negative index means that no cell is on that square, and nothing is marked.
        int32_t index = this->board->CellIndexAt(x, y);
        if (index < 0)
            return;
        this->used.insert(index);
        if (acts)
            this->acted.insert(index);
    }
};

// Notes whether anything but the moved piece's own slide happens.
class StepWatcher : public RuleObserver {
public:
    void OnSound(const std::string&) override { this->other = true; }
    void OnAnimation(int32_t, const std::string&) override { this->other = true; }
    void OnMoveBegun(int32_t) override { ++this->begun; }
    void OnTeleported(int32_t, int32_t, int32_t) override { this->other = true; }

    // Exactly one move may have begun: a step that sets a second piece moving, or the same piece
    // moving again, has begun at 2 and is not quiet. The counts are not reset, so a watcher serves
    // one move.
    bool Quiet() const { return !this->other && this->begun == 1; }

    int32_t begun = 0;
    bool other = false;
};

// Adds to what entered already holds. Called at each rest along a solution, it gathers the squares
// where pieces stood between the moves.
void MarkStanding(const RuleBoard& board, std::set<std::pair<int32_t, int32_t>>& entered)
{
    for (int32_t y = 0; y < board.GetSizeY(); ++y)
        for (int32_t x = 0; x < board.GetSizeX(); ++x) {
            const RuleCell* c = board.CellAt(x, y);
            if (c != nullptr && IsPiece(c->kind))
                entered.insert({x, y});
        }
}

// The pieces, directions and plain steps of a solution, the rules that act
// along it and the open squares it never uses, played from the level's
// start.
void MeasureSolution(const LevelData& level, const std::vector<LevelMove>& moves, LevelReport& report)
{
    // The level is played twice from the same rest: first on a copy, for the mechanics and the
    // squares used, then on board itself, for the plain steps. The copy has to be taken before the
    // second pass moves the pieces.
    RuleBoard board;
    BuildRuleBoard(level, board);
    if (!board.RunUntilQuiet(kSettleFrames))
        return;
    std::set<std::pair<int32_t, int32_t>> entered;
    MarkStanding(board, entered);
    {
        RuleBoard again = board;
        UseTracker tracker(again);
        again.SetObserver(&tracker);
        for (const LevelMove& move : moves) {
            // A move that fails ends this pass but keeps what it has gathered, and the measures
            // below still run.
            if (!again.FrameWithMove(move.x, move.y, move.direction) || !again.RunUntilQuiet(kSettleFrames))
                break;
            MarkStanding(again, entered);
        }
        again.SetObserver(nullptr);
        // Resting squares alone would miss those a piece only passes through, which the tracker
        // saw in OnMoveBegun.
        entered.insert(tracker.entered.begin(), tracker.entered.end());
        if (std::any_of(moves.begin(), moves.end(), [](const LevelMove& m) { return m.direction == DirDown; }))
            tracker.mechanics.insert("down move");
        for (const char* mechanic : kMechanicOrder)
            if (tracker.mechanics.count(mechanic) != 0)
                report.shortest_mechanics.push_back(mechanic);
    }
    // Only squares that have a row are counted. With 40 of them open and 34 stood on or crossed,
    // unentered becomes 6.
    for (const LevelRow& row : level.rows)
        if (KindOfTypeId(row.type_id) != Block) {
            ++report.open_squares;
            if (entered.count({row.x, row.y}) == 0)
                report.unentered_squares.push_back(std::to_string(row.x) + "," + std::to_string(row.y));
        }
    report.unentered = static_cast<int32_t>(report.unentered_squares.size());
    std::set<int32_t> pieces;
    std::set<char> directions;
    int32_t last_cell = -1, last_direction = DirNone, run = 0;
    bool last_quiet = false;
    for (const LevelMove& move : moves) {
        // The index stays with a piece as it moves, so equal indices mean the same piece again,
        // and the set counts a piece once however often it is moved.
        int32_t cell = board.CellIndexAt(move.x, move.y);
        pieces.insert(cell);
        // The move's text ends in its direction, so the set holds one character for each direction
        // used.
        directions.insert(MoveText(move).back());
        // A step is plain when it repeats the piece and direction of a move that set nothing else
        // off, so the first of a row is not: four quiet moves of one piece to the left give 3
        // plain steps and a longest run of 3. What this move sets off matters only for the next
        // one.
        bool plain = last_quiet && cell == last_cell && move.direction == last_direction;
        report.plain_steps += plain ? 1 : 0;
        run = plain ? run + 1 : 0;
        report.longest_plain_run = std::max(report.longest_plain_run, run);
        StepWatcher watcher;
        board.SetObserver(&watcher);
        bool played = board.FrameWithMove(move.x, move.y, move.direction) && board.RunUntilQuiet(kSettleFrames);
        board.SetObserver(nullptr);
        // Leaving here skips pieces_moved and directions, which need the whole solution played;
        // the plain steps counted so far stay in the report.
        if (!played)
            return;
        last_cell = cell;
        last_direction = move.direction;
        last_quiet = watcher.Quiet();
    }
    report.pieces_moved = static_cast<int32_t>(pieces.size());
    report.directions.assign(directions.begin(), directions.end());
}

// Plays the moves on a board that has come to rest; false at the first
// move that does not start or a board that never rests.
bool PlayMoves(RuleBoard& board, const std::vector<LevelMove>& moves)
{
    // An empty list makes no move and answers whether the board is complete as it rests.
    for (const LevelMove& move : moves)
        if (!board.FrameWithMove(move.x, move.y, move.direction) || !board.RunUntilQuiet(kSettleFrames))
            return false;
    return board.IsLevelComplete();
}

int32_t ShortestLength(const LevelData& level, const ReportLimits& limits)
{
    RuleBoard board;
    BuildRuleBoard(level, board);
    LevelExploration found = ExploreLevel(board, SolverLimits{limits.max_moves, limits.max_states}, true);
    // -1 stands for no solution within the limits, so a caller that compares lengths must first
    // know that its own is a real one.
    return found.shortest ? static_cast<int32_t>(found.shortest->size()) : -1;
}

// A level's squares as tokens, cropped to the squares that are not walls,
// so a level shifted inside its frame reads the same.
struct Shape {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::string> squares; // row by row

    // Unchecked, so x and y must lie inside the shape. Square 2,1 of a shape 5 wide is squares[7].
    const std::string& At(int32_t x, int32_t y) const { return this->squares[static_cast<size_t>(y * width + x)]; }
};

// A token longer than one character ends in a colour or pair number, and Transformed relies on
// that to rename it. Walls, stones, fires, bubbles and empty squares have one character and
// compare by kind alone.
std::string RawToken(const LevelRow& row)
{
    switch (KindOfTypeId(row.type_id)) {
    case Block: return "#";
    case Stone: return "s"; // variants are pictures only
    case Fire: return "f";
    case Bubble: return "b";
    case Sphere: return "o" + std::to_string(row.id);
    case Diamond: return "d" + std::to_string(row.id);
    case Collector: return "U" + std::to_string(row.id);
    case TeleportSource: return "T" + std::to_string(row.id);
    case TeleportDestination: return "t" + std::to_string(row.id);
    default: return ".";
    }
}

// What the lesson check takes away: one piece, or a group of them.
struct Removal {
    // Goes into the problem text and is also the key under which ReportLevel stores the result, so
    // removals that take different squares need different texts.
    std::string what;
    std::function<bool(const LevelRow&)> takes;
    // A colour taken away leaves walls where its collectors stood, so the
    // rest of the level keeps its floors.
    bool collectors_to_walls = false;
};

// Lists the removals to try: with each_piece, single pieces and groups of at least two; without
// it, groups alone, even where a group is one piece. ReportLevel tries both lists and judges a
// removal by solving what is left.
std::vector<Removal> Removals(const LevelData& level, const std::vector<ReportPiece>& idle, bool each_piece)
{
    // One piece of a kind is its kind's group, taken away already.
    int32_t group_from = each_piece ? 2 : 1;
    std::vector<Removal> removals;
    std::map<int32_t, int32_t> kinds;                        // kind -> count
    std::map<std::pair<int32_t, int32_t>, int32_t> coloured; // kind, colour -> count
    for (const LevelRow& row : level.rows) {
        int32_t kind = KindOfTypeId(row.type_id);
        if (!IsPiece(kind))
            continue;
        ++kinds[kind];
        if (kind == Sphere || kind == Diamond || kind == Collector || kind == TeleportSource)
            ++coloured[{kind, row.id}];
        // Idle pieces are already reported as not mattering, so they are not tried one by one
        // again.
        bool untouched_idle =
            std::any_of(idle.begin(), idle.end(), [&](const ReportPiece& p) { return p.x == row.x && p.y == row.y; });
        if (untouched_idle || !each_piece)
            continue;
        // Copied by value because the test is called after this loop has ended, when row is gone.
        int32_t x = row.x, y = row.y;
        removals.push_back(
            {PieceText(ReportPiece{x, y, kind, row.id}), [x, y](const LevelRow& r) { return r.x == x && r.y == y; }});
    }
    auto of_kinds = [](std::set<int32_t> taken) {
        return [taken](const LevelRow& r) { return taken.count(KindOfTypeId(r.type_id)) != 0; };
    };
    for (int32_t kind : {Stone, Fire, Bubble})
        if (kinds[kind] >= group_from)
            removals.push_back({"every " + KindName(kind), of_kinds({kind})});
    // Two kinds taken together are a trial of their own: losing one of them may change the
    // solution while losing both leaves it as long.
    if (kinds[Stone] > 0 && kinds[Fire] > 0)
        removals.push_back({"the stones and fires", of_kinds({Stone, Fire})});
    if (kinds[Bubble] > 0 && kinds[Fire] > 0)
        removals.push_back({"the bubbles and fires", of_kinds({Bubble, Fire})});
    // With one colour the colour's group is every sphere already, and taking the diamonds would
    // leave none, so those removals need a second colour. Spheres numbered 1, 1 and 2 give "the
    // spheres 1" and "every Sphere" in both lists, and "the spheres 2" only in the list without
    // single pieces.
    int32_t sphere_colours = 0, diamond_colours = 0;
    for (const auto& [key, count] : coloured) {
        int32_t kind = key.first, colour = key.second;
        sphere_colours += kind == Sphere ? 1 : 0;
        diamond_colours += kind == Diamond ? 1 : 0;
        std::string number = std::to_string(colour);
        if (kind == Sphere && count >= group_from)
            removals.push_back({"the spheres " + number, [colour](const LevelRow& r) {
                                    return KindOfTypeId(r.type_id) == Sphere && r.id == colour;
                                }});
        // The pair is found through its source, which is why destinations are not counted by
        // colour above; the test then takes both ends.
        if (kind == TeleportSource)
            removals.push_back({"the teleport pair " + number, [colour](const LevelRow& r) {
                                    int32_t k = KindOfTypeId(r.type_id);
                                    return (k == TeleportSource || k == TeleportDestination) && r.id == colour;
                                }});
    }
    if (sphere_colours > 1)
        removals.push_back({"every Sphere", of_kinds({Sphere})});
    if (diamond_colours > 1)
        for (const auto& [key, count] : coloured)
            if (key.first == Diamond) {
                int32_t colour = key.second;
                removals.push_back({"the diamonds and collectors " + std::to_string(colour),
                                    [colour](const LevelRow& r) {
                                        int32_t k = KindOfTypeId(r.type_id);
                                        return (k == Diamond || k == Collector) && r.id == colour;
                                    },
                                    true});
            }
    return removals;
}

LevelData Without(const LevelData& level, const std::function<bool(const LevelRow&)>& takes,
                  bool collectors_to_walls = false)
{
    // Works on a copy and keeps the row, so the size and the other squares stay as they are. A
    // taken square becomes type 0, an empty one, unless it is to be a wall.
    LevelData without = level;
    for (LevelRow& row : without.rows)
        if (takes(row)) {
            // Must be read before type_id is overwritten, after which the square's kind is lost.
            bool wall = collectors_to_walls && KindOfTypeId(row.type_id) == Collector;
            row.type_id = wall ? TypeIdOfKind(Block) : 0;
            row.id = 0;
        }
    return without;
}

Shape CroppedShape(const LevelData& level)
{
    // Squares that no row names stay empty, and rows outside the level's size are ignored.
    std::vector<std::string> grid(static_cast<size_t>(level.size_x * level.size_y), ".");
    for (const LevelRow& row : level.rows)
        if (row.x >= 0 && row.y >= 0 && row.x < level.size_x && row.y < level.size_y)
            grid[static_cast<size_t>(row.y * level.size_x + row.x)] = RawToken(row);
    // The bounds start inside out, so the first open square sets all four: open squares from x 2
    // to 5 and y 1 to 3 give a shape 4 wide and 3 high.
    int32_t left = level.size_x, right = -1, top = level.size_y, bottom = -1;
    for (int32_t y = 0; y < level.size_y; ++y)
        for (int32_t x = 0; x < level.size_x; ++x)
            if (grid[static_cast<size_t>(y * level.size_x + x)] != "#") {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Shape shape;
    // A level of walls alone gives an empty shape, which CompareLevels passes over.
    if (right < 0)
        return shape;
    shape.width = right - left + 1;
    shape.height = bottom - top + 1;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x)
            shape.squares.push_back(grid[static_cast<size_t>(y * level.size_x + x)]);
    return shape;
}

// The shape mirrored and/or flipped, with colours and pair numbers renamed
// in reading order, so a level with its colours swapped reads the same.
Shape Transformed(const Shape& shape, bool mirror, bool flip)
{
    Shape out;
    out.width = shape.width;
    out.height = shape.height;
    std::map<std::string, std::string> names;
    std::map<char, int32_t> next;
    for (int32_t y = 0; y < shape.height; ++y)
        for (int32_t x = 0; x < shape.width; ++x) {
            // The source square is turned while the result is filled in order, so numbers follow
            // the new reading order. That is why the names start afresh for each variant.
            std::string token = shape.At(mirror ? shape.width - 1 - x : x, flip ? shape.height - 1 - y : y);
            if (token.size() > 1) {
                // Diamonds share their colours with collectors, sources
                // their pairs with destinations.
                char family = token[0] == 'U' ? 'd' : token[0] == 't' ? 'T' : token[0];
                // Numbers count from 1 within a family: d3, U3, d1 read in a row become d1, U1,
                // d2. A key seen before keeps its new number.
                std::string key = std::string(1, family) + token.substr(1);
                auto found = names.find(key);
                if (found == names.end())
                    found = names.emplace(key, std::to_string(++next[family])).first;
                token = token.substr(0, 1) + found->second;
            }
            out.squares.push_back(token);
        }
    return out;
}

// Both shapes must have the same width and height, since the loop runs to a's size without a look
// at b's.
int32_t Difference(const Shape& a, const Shape& b)
{
    int32_t count = 0;
    for (size_t i = 0; i < a.squares.size(); ++i)
        count += a.squares[i] != b.squares[i] ? 1 : 0;
    return count;
}

} // namespace

std::string PieceText(const ReportPiece& piece)
{
    return KindName(piece.kind) + " " + std::to_string(piece.param) + " at " + std::to_string(piece.x) + "," +
           std::to_string(piece.y);
}

// One dead state to 8 live ones is 12.5 and rounds to 13. With no live states the result is 0
// instead of a division by zero.
int32_t DeadPercent(const LevelReport& report)
{
    return report.live_states > 0 ? static_cast<int32_t>(std::lround(100.0 * report.dead_states / report.live_states))
                                  : 0;
}

// Fills the report in stages that build on each other: the replay gives completed and the touched
// pieces, the search gives shortest, the lesson checks compare changed levels with shortest, and
// the removals need the idle list. The problems are written last, from the finished fields, so a
// stage moved up would read values that are not there yet.
LevelReport ReportLevel(const LevelData& level, const std::vector<LevelMove>& moves, const ReportLimits& limits)
{
    LevelReport report;
    report.name = level.name;
    report.size_x = level.size_x;
    report.size_y = level.size_y;
    report.gravitation = GravitationWord(level.gravitation);
    report.time = level.time;
    report.moves = static_cast<int32_t>(moves.size());
    std::set<int32_t> colours;
    for (const LevelRow& row : level.rows) {
        PieceKind kind = KindOfTypeId(row.type_id);
        if (IsPiece(kind))
            ++report.pieces[KindName(kind)];
        // Colours are counted from the diamonds alone; spheres and collectors add none.
        if (kind == Diamond)
            colours.insert(row.id);
    }
    report.colours = static_cast<int32_t>(colours.size());

    RuleBoard board;
    BuildRuleBoard(level, board);
    std::vector<ReportPiece> start_pieces;
    // Taken before the board settles, so the positions still match the level's rows, which Without
    // searches by place further down. The list index equals the cell index, and that is how
    // tracker.used is read.
    for (int32_t i = 0; i < board.GetCellCount(); ++i) {
        const RuleCell& c = board.Cell(i);
        start_pieces.push_back(ReportPiece{c.x, c.y, c.kind, c.param});
    }
    UseTracker start_tracker(board);
    board.SetObserver(&start_tracker);
    bool rests = board.RunUntilQuiet(kSettleFrames);
    report.start_events = start_tracker.events;
    if (!rests)
        report.start_events.push_back("the board never comes to rest");

    // A second tracker, so that pieces which moved while the board settled do not count as touched
    // by the moves.
    UseTracker tracker(board);
    board.SetObserver(&tracker);
    // Counting from here leaves the settling out of replay_frames. Moves that fail still give the
    // frames played up to that point.
    int64_t first_frame = board.GetFrame();
    report.completed = rests && PlayMoves(board, moves);
    report.replay_frames = board.GetFrame() - first_frame;
    board.SetObserver(nullptr);
    if (std::any_of(moves.begin(), moves.end(), [](const LevelMove& m) { return m.direction == DirDown; }))
        tracker.mechanics.insert("down move");
    // The mechanics of a failed replay are left out, as they would belong to a line of play that
    // does not complete the level.
    if (report.completed) {
        for (const char* mechanic : kMechanicOrder)
            if (tracker.mechanics.count(mechanic) != 0)
                report.mechanics.push_back(mechanic);
        if (report.colours > 1)
            report.mechanics.push_back("colours " + std::to_string(report.colours));
    }

    RuleBoard fresh;
    BuildRuleBoard(level, fresh);
    LevelGraph graph;
    UseTracker everywhere(fresh);
    // This search alone hands over a graph and a tracker, so everywhere gathers what acts across
    // the search and not just along one solution. ShortestLength and the greedy run below use only
    // the solution found.
    LevelExploration explored =
        ExploreLevel(fresh, SolverLimits{limits.max_moves, limits.max_states}, false, {}, &graph, &everywhere);
    report.shortest = explored.shortest ? static_cast<int32_t>(explored.shortest->size()) : -1;
    report.rest_states = explored.rest_states;
    report.states_capped = explored.capped;
    if (explored.shortest)
        MeasureSolution(level, *explored.shortest, report);
    // Shares taken from a graph that was cut off would be misleading, so measured is set only for
    // a whole one. A shortest of 0 has no moves to judge.
    if (graph.whole && report.shortest > 0) {
        // A longer solution gives the aimless player more moves, with a floor for short levels.
        int32_t aimless_moves = std::max(kAimlessMinMoves, kAimlessMoveFactor * report.shortest);
        GraphMeasures measures = MeasureGraph(graph, limits.aimless_runs, aimless_moves, kAimlessSeed);
        report.measured = true;
        report.live_states = measures.states;
        report.dead_states = measures.dead;
        report.shortest_orders = measures.shortest_orders;
        // 37 wins in 200 runs are 18.5 and round to 19; with no runs the share is 0.
        report.aimless_percent =
            measures.aimless_runs > 0
                ? static_cast<int32_t>(std::lround(100.0 * measures.aimless_wins / measures.aimless_runs))
                : 0;
    }
    // A piece that a block can stand in for, and whose rule acts in no line
    // of play (not even one that leads to a dead end), plays no part.
    if (limits.lessons && report.shortest > 0)
        for (const LevelRow& row : level.rows) {
            int32_t kind = KindOfTypeId(row.type_id);
            // A piece that acted somewhere in the search is passed over here, which also saves
            // solving the level again for it.
            if ((kind != Stone && kind != Fire && kind != Bubble && kind != Sphere && kind != TeleportSource &&
                 kind != TeleportDestination) ||
                everywhere.acted.count(fresh.CellIndexAt(row.x, row.y)) != 0)
                continue;
            LevelData walled = level;
            for (LevelRow& r : walled.rows)
                if (r.x == row.x && r.y == row.y) {
                    r.type_id = TypeIdOfKind(Block);
                    r.id = 0;
                }
            // shortest is above 0 here, so a walled level without a solution, which gives -1,
            // cannot match.
            if (ShortestLength(walled, limits) == report.shortest)
                report.inert.push_back(ReportPiece{row.x, row.y, kind, row.id});
        }
    // A piece has a job when a block, and an empty square, in its place
    // each change whether or in how many moves the level solves.
    if (limits.lessons && report.shortest > 0)
        for (const LevelRow& row : level.rows) {
            int32_t kind = KindOfTypeId(row.type_id);
            if (kind != Stone && kind != Fire && kind != Bubble && kind != Sphere && kind != TeleportSource &&
                kind != TeleportDestination)
                continue;
            for (int32_t instead : {static_cast<int32_t>(Block), static_cast<int32_t>(Fly)}) {
                LevelData changed = level;
                for (LevelRow& r : changed.rows)
                    if (r.x == row.x && r.y == row.y) {
                        r.type_id = instead == Block ? TypeIdOfKind(Block) : 0;
                        r.id = 0;
                    }
                if (ShortestLength(changed, limits) == report.shortest)
                    report.jobless.push_back(PieceText(ReportPiece{row.x, row.y, kind, row.id}) +
                                             (instead == Block ? " as a block" : " as an empty square"));
            }
        }
    // The same kind of search with IsGreedyMove handed in; a solution found this way means that
    // greedy play is enough.
    RuleBoard greedy;
    BuildRuleBoard(level, greedy);
    report.greedy_completes =
        ExploreLevel(greedy, SolverLimits{limits.max_moves, limits.max_states}, true, IsGreedyMove)
            .shortest.has_value();

    // An untouched piece matters when the moves fail without it, or when
    // the shortest solution changes without it (it blocks a shorter way).
    for (int32_t i = 0; i < static_cast<int32_t>(start_pieces.size()); ++i) {
        const ReportPiece& piece = start_pieces[static_cast<size_t>(i)];
        if (!IsPiece(piece.kind) || tracker.used.count(i) != 0)
            continue;
        report.untouched.push_back(piece);
        // Without a completed replay there is nothing to compare with, so the piece stays in
        // untouched and is not called idle.
        if (!report.completed)
            continue;
        LevelData without = Without(level, [&piece](const LevelRow& r) { return r.x == piece.x && r.y == piece.y; });
        RuleBoard other;
        BuildRuleBoard(without, other);
        // The changed board has to come to rest before the recorded moves are played, as in the
        // main replay, and it may settle differently without the piece.
        bool still = other.RunUntilQuiet(kSettleFrames) && PlayMoves(other, moves);
        // ShortestLength gives -1 for no solution, so without the test for shortest >= 0 two
        // unsolved levels would look like an unchanged length.
        if (still && report.shortest >= 0 && ShortestLength(without, limits) == report.shortest)
            report.idle.push_back(piece);
    }

    // A piece or group whose removal leaves the shortest solution as long
    // teaches nothing the level needs.
    if (limits.lessons && report.completed && report.shortest > 0) {
        // A group in both lists is searched once.
        std::map<std::string, bool> as_long;
        auto still_as_long = [&](const Removal& removal) {
            // try_emplace leaves an existing entry alone and sets searched_now to false, so the
            // answer stored under the same text is returned.
            auto [found, searched_now] = as_long.try_emplace(removal.what, false);
            if (searched_now)
                found->second = ShortestLength(Without(level, removal.takes, removal.collectors_to_walls), limits) ==
                                report.shortest;
            return found->second;
        };
        // The idle list must be complete by now, as Removals leaves those pieces out of the single
        // trials.
        for (const Removal& removal : Removals(level, report.idle, true))
            if (still_as_long(removal))
                report.unneeded_pieces.push_back(removal.what);
        for (const Removal& removal : Removals(level, report.idle, false))
            if (still_as_long(removal))
                report.unneeded_groups.push_back(removal.what);
    }

    if (!report.completed)
        report.problems.push_back("the recorded moves do not complete it");
    for (const std::string& event : report.start_events)
        report.problems.push_back("before the first move: " + event);
    for (const ReportPiece& piece : report.idle)
        report.problems.push_back("does not matter: " + PieceText(piece));
    return report;
}

// reports[i] must belong to levels[i], and the order of the levels decides which of two copies
// gets the problem. Levels are compared pair by pair, so the work grows with the square of their
// number.
void CompareLevels(const std::vector<LevelData>& levels, std::vector<LevelReport>& reports)
{
    struct Forms {
        Shape plain;
        Shape variants[4]; // as is, mirrored, flipped, both
    };
    static const char* kHow[] = {"equal", "mirrored", "flipped", "mirrored and flipped"};
    std::vector<Forms> forms(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        forms[i].plain = CroppedShape(levels[i]);
        // Bit 0 of v mirrors and bit 1 flips, so v = 3 does both. kHow is indexed by the same v
        // and has to keep this order.
        for (int32_t v = 0; v < 4; ++v)
            forms[i].variants[v] = Transformed(forms[i].plain, (v & 1) != 0, (v & 2) != 0);
    }
    for (size_t i = 0; i < levels.size() && i < reports.size(); ++i) {
        LevelReport& report = reports[i];
        // A near copy is the later level's fault.
        std::string earlier;
        int32_t earlier_distance = -1;
        for (size_t j = 0; j < levels.size(); ++j) {
            // Difference needs shapes of one size. Mirroring and flipping keep width and height,
            // so comparing the plain shapes covers all the variants.
            if (j == i || forms[j].plain.width != forms[i].plain.width ||
                forms[j].plain.height != forms[i].plain.height || forms[i].plain.squares.empty())
                continue;
            for (int32_t v = 0; v < 4; ++v) {
                // variants[0] is used and not plain, since both sides need their numbers renamed
                // in reading order. Turning one side is enough, because a mirroring or a flip
                // undoes itself.
                int32_t distance = Difference(forms[i].variants[0], forms[j].variants[v]);
                // The first exact match is kept and v = 0 is tried first, so a copy of a symmetric
                // level is called equal and not mirrored.
                if (distance == 0 && j < i && report.repeats.empty())
                    report.repeats = levels[j].name + " (" + kHow[v] + ")";
                if (j < i && (earlier_distance < 0 || distance < earlier_distance)) {
                    earlier_distance = distance;
                    earlier = levels[j].name;
                }
                // nearest takes in later levels too, while earlier leaves them out, so the two can
                // name different levels. The strict comparison keeps the first of equally near
                // ones.
                if (report.nearest_distance < 0 || distance < report.nearest_distance) {
                    report.nearest_distance = distance;
                    report.nearest = levels[j].name;
                }
            }
        }
        // An exact repeat also has an earlier_distance of 0; testing repeats first gives it one
        // message and not two.
        if (!report.repeats.empty())
            report.problems.push_back("repeats " + report.repeats);
        else if (earlier_distance >= 0 && earlier_distance <= kNearCopy)
            report.problems.push_back("nearly a copy of " + earlier + " (" + std::to_string(earlier_distance) +
                                      " squares differ)");
    }
}

namespace {

// Level numbers count from 1, so the first kGroupSize levels are group 0. The clamp puts all
// numbers past the last group into that group, which keeps the result usable as an index into the
// tables by group.
int32_t GroupOf(int32_t number)
{
    return std::clamp((number - 1) / kGroupSize, 0, kGroups - 1);
}

} // namespace

// Adds the seconds the replay itself runs, a fixed base and thinking time for each recorded move.
double TimeBudget(const LevelReport& report, int32_t number)
{
    double replay = static_cast<double>(report.replay_frames) * RuleBoard::kFrameMs / 1000.0;
    double dead = report.live_states > 0 ? static_cast<double>(report.dead_states) / report.live_states : 0.0;
    // Dead ends raise the thinking time by their share and aimless wins lower it by half of
    // theirs: dead 0.3 and 20 percent give 1 + 0.3 - 0.1 = 1.2. A table entry of 25 tenths would
    // then become 2.5 * 1.2 = 3 seconds a move.
    double difficulty = 1.0 + dead - report.aimless_percent / 200.0;
    double per_move = kThinkTenthsPerMove[GroupOf(number)] / 10.0 * difficulty;
    // From kPlanningFrom on a move gets at least this many seconds, however easy the measures make
    // the level look.
    if (number >= kPlanningFrom)
        per_move = std::max(per_move, static_cast<double>(kPlanningSecondsPerMove));
    return replay + kThinkBase + per_move * report.moves;
}

void CheckTime(LevelReport& report, int32_t number)
{
    // The dead states and the aimless share go into the budget, so an unmeasured report has none
    // to be held to.
    if (!report.measured)
        return;
    double budget = TimeBudget(report, number);
    // The larger allowance counts, so short budgets keep a usable margin: with 10 seconds and 20
    // percent, say, a budget of 60 allows 12 and one of 30 allows 10.
    double slack = std::max(static_cast<double>(kTimeSlackSeconds), budget * kTimeSlackPercent / 100.0);
    double least = budget - slack;
    if (number >= kPlanningFrom) {
        double replay = static_cast<double>(report.replay_frames) * RuleBoard::kFrameMs / 1000.0;
        // The slack may not eat into the planning time: the lower bound is raised to the replay
        // plus the full planning seconds for each move.
        least = std::max(least, replay + static_cast<double>(kPlanningSecondsPerMove) * report.moves);
    }
    if (report.time >= least && report.time <= budget + slack)
        return;
    // The printed bounds are rounded inwards, so the whole seconds they name pass the check: a
    // range of 41.2 to 58.7 reads 42-58.
    report.problems.push_back("Time " + std::to_string(report.time) + " s is " +
                              (report.time < budget ? "short of" : "beyond") + " its budget of " +
                              std::to_string(static_cast<int32_t>(std::lround(budget))) + " s (" +
                              std::to_string(static_cast<int32_t>(std::ceil(least))) + "-" +
                              std::to_string(static_cast<int32_t>(std::floor(budget + slack))) + ")");
}

void CheckPlay(LevelReport& report, int32_t number)
{
    // Inert pieces are reported whatever the level's number; what follows the return below is
    // asked of later levels only.
    for (const ReportPiece& piece : report.inert)
        report.problems.push_back("inert: a block in the place of " + PieceText(piece) +
                                  " leaves the shortest solution as long");
    if (number < kPlanningFrom)
        return;
    // The limit depends on the level's group, and a share equal to it still passes.
    int32_t most = kAimlessMaxPercent[GroupOf(number)];
    if (report.measured && report.aimless_percent > most)
        report.problems.push_back("the aimless player wins " + std::to_string(report.aimless_percent) + "% (at most " +
                                  std::to_string(most) + "%)");
    // A fixed number and a share of the open squares both limit the unused ones. The share is
    // multiplied out to stay in whole numbers: a divisor of 4 would let 5 of 20 pass, as 20 > 20
    // is false, and report 6.
    if (report.unentered > kMaxUnentered || report.unentered * kUnenteredDivisor > report.open_squares)
        report.problems.push_back(std::to_string(report.unentered) + " of " + std::to_string(report.open_squares) +
                                  " open squares are never entered along the shortest solution");
    // At most one of these two messages is given: a count over the general limit is not also held
    // to the limit for several colours.
    if (report.measured && report.shortest_orders > kMaxShortestOrders)
        report.problems.push_back(std::to_string(static_cast<int64_t>(report.shortest_orders)) +
                                  " shortest move orders: the parts do not depend on each other");
    else if (report.measured && report.colours > 1 && report.shortest_orders > kMaxColourOrders)
        report.problems.push_back(std::to_string(static_cast<int64_t>(report.shortest_orders)) +
                                  " shortest move orders: the colours do not depend on each other");
    for (const std::string& piece : report.jobless)
        report.problems.push_back("no job: " + piece + " leaves the shortest solution as long");
}

void CheckQuestion(LevelReport& report, int32_t number)
{
    auto unneeded = [&report](const std::vector<std::string>& taken) {
        for (const std::string& what : taken)
            report.problems.push_back("not needed: without " + what + " the shortest solution is still " +
                                      std::to_string(report.shortest) + " moves");
    };
    // Unneeded groups count against a level of any number, single pieces only before
    // kPlanningFrom; from there on CheckPlay reports the jobless pieces instead.
    unneeded(report.unneeded_groups);
    if (number < kPlanningFrom)
        unneeded(report.unneeded_pieces);
    if (number >= kQuestionFrom && report.greedy_completes)
        report.problems.push_back("a greedy player completes it (diamonds dragged only toward their collectors)");
    // The number of moves makes no difference: one piece dragged nine times to the right is still
    // one piece and one direction.
    if (number >= kQuestionFrom && report.pieces_moved == 1 && report.directions.size() == 1)
        report.problems.push_back("the shortest solution moves one piece one way only");
    // The share below needs a real length: with shortest at -1, even 0 plain steps would give 0 >
    // -1 and be reported.
    if (number < kPlanningFrom || report.shortest <= 0)
        return;
    // With a divisor of 2, 4 plain steps in 7 moves give 8 > 7 and are reported, while 3 give 6
    // and pass.
    if (report.plain_steps * kPlainShareDivisor > report.shortest)
        report.problems.push_back(std::to_string(report.plain_steps) + " of the shortest solution's " +
                                  std::to_string(report.shortest) + " moves are plain steps");
    // Checked apart from the share, since a long solution can have few plain steps overall and
    // still hold them in one run. A run of exactly kMaxPlainRun passes.
    if (report.longest_plain_run > kMaxPlainRun)
        report.problems.push_back("a run of " + std::to_string(report.longest_plain_run) + " plain steps");
}
