// The rules frame by frame on small boards drawn as level texts.
#include "game/CellPosition.h"
#include "game/PieceKinds.h"
#include "game/RuleBoard.h"
#include "tools/authoring/LevelText.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps the name of every sound the board reports, in order and with repeats, so a test can assert
// how often a sound was played as well as that it was played at all.
class Recorder : public RuleObserver {
public:
    void OnSound(const std::string& name) override { this->sounds.push_back(name); }
    // Adds each comparison as 0 or 1. The name has to match in full, folder and extension
    // included, and a name that was not played counts 0.
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& sound : this->sounds)
            n += sound == name;
        return n;
    }
    std::vector<std::string> sounds;
};

// A board drawn as strings, one per row from the top, with two characters per square: in "o1.."
// the sphere is at (0, 0) and the empty square at (1, 0). The board is given the address of the
// recorder beside it, so build a Fixture in place rather than copying it.
struct Fixture {
    explicit Fixture(const std::vector<std::string>& rows)
    {
        std::string text = "time 60\ngrid\n";
        for (const std::string& row : rows)
            text += row + "\n";
        LevelData level;
        std::vector<LevelMove> moves;
        std::string error;
        // A failed parse is recorded but does not stop the constructor, because GoogleTest's
        // ASSERT macros return from the function and cannot be used in one. The board is then
        // built from whatever was parsed, so later failures in the same test may follow from this
        // one.
        EXPECT_TRUE(ParseLevelText(text, "t", level, moves, error)) << error;
        BuildRuleBoard(level, this->board);
        // Set after the build, so the recorder holds nothing but the sounds of the steps a test
        // runs.
        this->board.SetObserver(&this->recorder);
    }
    // Dereferences what CellAt returns without a check, so x and y must name a square of the drawn
    // grid. A piece takes its cell along when it moves, so look the square up again after a step
    // instead of keeping the reference.
    const RuleCell& At(int x, int y) const { return *this->board.CellAt(x, y); }
    int KindAt(int x, int y) const { return this->board.CellAt(x, y)->kind; }

    RuleBoard board;
    Recorder recorder;
};

TEST(PieceKinds, FlagsPerKind)
{
    struct Row {
        int32_t kind;
        bool movable, falls, enterable;
        KindMap map;
    };
    const Row rows[] = {
        {Fly, false, false, true, KindMap::None},
        {Block, false, false, false, KindMap::None},
        {Sphere, true, true, false, KindMap::Spheres},
        {Stone, true, true, false, KindMap::StonesAndFires},
        {Fire, true, true, false, KindMap::StonesAndFires},
        {Bubble, true, false, false, KindMap::None},
        {TeleportSource, true, true, false, KindMap::Teleports},
        {TeleportDestination, true, true, false, KindMap::Teleports},
        {Diamond, true, true, false, KindMap::None},
        {Collector, true, true, false, KindMap::Collectors},
    };
    for (const Row& row : rows) {
        const PieceFlags* flags = FindPieceFlags(row.kind);
        ASSERT_NE(flags, nullptr) << row.kind;
        EXPECT_EQ(flags->movable, row.movable) << flags->name;
        EXPECT_EQ(flags->falls, row.falls) << flags->name;
        EXPECT_EQ(flags->enterable, row.enterable) << flags->name;
        // Both fields are held to the same column; a kind for which they differ would need a
        // column of its own.
        EXPECT_EQ(flags->enterable_by_default, row.enterable) << flags->name;
        EXPECT_EQ(flags->map, row.map) << flags->name;
        // The round trip alone would still pass if two ids were swapped in both functions. The
        // fixed pairs after the loop pin some of the ids themselves.
        EXPECT_EQ(KindOfTypeId(TypeIdOfKind(row.kind)), row.kind) << flags->name;
    }
    for (int32_t unlisted : {8, 9, 12, -1})
        EXPECT_EQ(FindPieceFlags(unlisted), nullptr);
    EXPECT_EQ(KindOfTypeId(2), Stone);
    EXPECT_EQ(KindOfTypeId(7), Diamond);
    EXPECT_EQ(KindOfTypeId(10), Fly);
    EXPECT_EQ(TypeIdOfKind(8), -1);
    EXPECT_TRUE(IsPlayerMovable(Sphere));
    EXPECT_TRUE(IsPlayerMovable(Diamond));
    // A Stone has the movable flag in the table above and is still refused here: the flag lets the
    // board move a piece, while this function decides what the player may move.
    EXPECT_FALSE(IsPlayerMovable(Stone));
}

// Kind 8 has no flags, so SetKind leaves the Stone's kind and flags as they were, yet makes the
// cell ready again. That is why ready is cleared first: otherwise the last check would pass
// without SetKind doing anything.
TEST(PieceKinds, UnlistedKindKeepsFlagsAndParamRegistersAgain)
{
    Fixture f({"s1o1"});
    int32_t stone = f.board.CellIndexAt(0, 0);
    f.board.Cell(stone).ready = false;
    f.board.SetKind(stone, 8);
    EXPECT_EQ(f.At(0, 0).kind, Stone);
    EXPECT_TRUE(f.At(0, 0).movable);
    EXPECT_TRUE(f.At(0, 0).falls);
    EXPECT_TRUE(f.At(0, 0).ready);
}

TEST(CellPosition, DrawOrderAndBounds)
{
    struct Row {
        uint32_t x, y;
        int32_t order;
    };
    // The six orders fit 1325 + 50d + d(d + 1)/2 + y with d = x - y. For (0, 24), d is -24 and the
    // order 1325 - 1200 + 276 + 24 = 425; for (24, 24), d is 0 and the order 1349. One step right
    // from (0, 0) adds 51.
    for (const Row& row : {Row{0, 0, 1325}, {24, 0, 2825}, {0, 24, 425}, {0, 49, 100}, {1, 0, 1376}, {24, 24, 1349}})
        EXPECT_EQ(CellPosition(row.x, row.y).DrawOrder(), row.order) << row.x << "," << row.y;
    CellPosition position(3, 4);
    // Both calls are ignored and x stays 3: 50 is out of range, and -1 turns into 4294967295 as a
    // uint32_t, which is out of range as well.
    position.SetX(50);
    position.SetX(static_cast<uint32_t>(-1));
    EXPECT_EQ(position.GetX(), 3u);
    position.SetX(24);
    // 24 x 41 = 984, with the same 41 pixels a square that a slide counts down from.
    EXPECT_EQ(position.ScreenX(), 984u);
}

// The move's own frame already takes 4 of the slide's 41 pixels. Eleven frames cover 44 and use
// the slide up, and the twelfth makes the piece ready, so the move and ten more frames are still
// one too few.
TEST(Movement, PlayerMoveTakesTwelveFrames)
{
    Fixture f({"o1.."});
    ASSERT_TRUE(f.board.FrameWithMove(0, 0, DirRight));
    for (int i = 0; i < 10; ++i)
        f.board.Frame();
    EXPECT_FALSE(f.At(1, 0).ready);
    f.board.Frame();
    EXPECT_TRUE(f.At(1, 0).ready);
    EXPECT_EQ(f.KindAt(1, 0), Sphere);
    EXPECT_EQ(f.At(1, 0).state, MoveState::Idle);
    // The square left behind can be entered again once the slide has ended.
    EXPECT_TRUE(f.At(0, 0).enterable);
}

// The fall gains a pixel a tick with each square: 41 pixels take 14 ticks at 3, 11 at 4 and 9 at
// 5. The last frame ends the final slide. A stop between two squares would make the sum larger
// than 35.
TEST(Movement, ThreeSquareFallChainsWithoutStopping)
{
    Fixture f({"s1", "..", "..", ".."});
    int frames = 0;
    // The lower square holds the Stone from the moment its slide starts, so the kind alone would
    // end the wait too early; ready tells that the stone has arrived.
    while (f.board.CellAt(0, 3)->kind != Stone || !f.At(0, 3).ready) {
        f.board.Frame();
        // The frame is counted inside the assertion, which also ends the test if the stone never
        // arrives.
        ASSERT_LT(++frames, 100);
    }
    EXPECT_EQ(frames, 14 + 11 + 9 + 1);
}

// Cells added one by one, as the level reader adds them, in any order and
// wherever the squares seen before ended: the sweep finds each falling
// piece, also after a quiet sweep on the smaller board.
TEST(Movement, GravityFindsPiecesOnSquaresAddedAfterAQuietSweep)
{
    struct Case {
        const char* name;
        int32_t x, y; // the stone; a Fly is added below it
    };
    const Case cases[] = {
        {"inside", 0, 0},
        {"a new column", 3, 0},
        {"a new row", 0, 2},
        {"the far corner", 23, 23},
    };
    for (const Case& c : cases) {
        RuleBoard board;
        board.Clear(25, 25);
        // These three cells make a board that ends at x = 1 and y = 1, and the step over it finds
        // nothing to move. The cases then place the stone inside that extent, just past it or far
        // away.
        board.AddCell(0, 0);
        board.AddCell(0, 1);
        board.AddCell(1, 1);
        board.GameStep(25, 25);
        int32_t stone = board.CellIndexAt(c.x, c.y);
        // A square that already has a cell is reused, as in the case "inside"; adding one there
        // would put two cells on the same square.
        if (stone < 0)
            stone = board.AddCell(c.x, c.y);
        if (board.CellIndexAt(c.x, c.y + 1) < 0)
            board.AddCell(c.x, c.y + 1);
        board.SetParam(stone, 1);
        board.SetKind(stone, Stone);
        board.GameStep(25, 25);
        // The index follows the piece: the same cell stands one row lower as soon as the fall
        // begins, long before the slide ends.
        EXPECT_EQ(board.Cell(stone).direction, DirDown) << c.name;
        EXPECT_EQ(board.Cell(stone).y, c.y + 1) << c.name;
    }
}

// A step that changed nothing is not repeated until the board changes;
// every change that reaches the board, by its operations, by a cell
// written through Cell() or by a wider sweep, is acted on at the next step.
TEST(Movement, ABoardAtRestActsOnTheNextChange)
{
    struct Case {
        const char* name;
        void (*change)(RuleBoard& board, int32_t support);
        int32_t sweep_width; // of the step after the change
    };
    const Case cases[] = {
        {"the support becomes empty", [](RuleBoard& b, int32_t support) { b.SetKind(support, Fly); }, 3},
        {"the support written through Cell()", [](RuleBoard& b, int32_t support) { b.Cell(support).enterable = true; },
         3},
        {"a wider sweep", [](RuleBoard&, int32_t) {}, 4},
    };
    for (const Case& c : cases) {
        // Column 1: a stone on a block between blocks; column 3: a stone
        // above an empty square, outside a sweep three columns wide.
        Fixture f({"#0s1#0s2", "#0#0#0.."});
        // Sweeps three columns wide leave columns 0 to 2 at rest, while the stone at (3, 0) stays
        // hanging over its empty square because no sweep has reached it.
        for (int frame = 0; frame < 5; ++frame)
            f.board.GameStep(3, 2);
        ASSERT_FALSE(f.board.HasTimers()) << c.name;
        const uint64_t at_rest = f.board.GetChangeCount();
        f.board.GameStep(3, 2);
        EXPECT_EQ(f.board.GetChangeCount(), at_rest) << c.name;
        // The index is taken before the change, while the stone is still on its starting square.
        // The first two cases open the support below (1, 0); the third changes no cell and reaches
        // the stone at (3, 0) through the fourth column alone.
        const int32_t stone = c.sweep_width == 3 ? f.board.CellIndexAt(1, 0) : f.board.CellIndexAt(3, 0);
        c.change(f.board, f.board.CellIndexAt(1, 1));
        f.board.GameStep(c.sweep_width, 2);
        EXPECT_EQ(f.board.Cell(stone).direction, DirDown) << c.name;
        EXPECT_EQ(f.board.Cell(stone).y, 1) << c.name;
    }
}

// After one frame the stones already stand on rows 1 to 3, all in mid-slide: a stone may start
// into a square whose own stone leaves in that same frame. If each waited for the one below, gaps
// would open in the column. The params show that the order is kept.
TEST(Movement, ColumnOfStonesStartsInOneFrame)
{
    Fixture f({"s1", "s2", "s3", ".."});
    f.board.Frame();
    for (int y = 1; y <= 3; ++y)
        EXPECT_FALSE(f.At(0, y).ready) << y;
    EXPECT_TRUE(f.board.RunUntilQuiet(500));
    EXPECT_EQ(f.At(0, 1).param, 1);
    EXPECT_EQ(f.At(0, 3).param, 3);
}

// Frames of `elapsed` ms with the timer manager's step count for them.
TEST(Movement, SlidesKeepTheirSpeedAtLongerFrames)
{
    struct Row {
        int32_t elapsed, step_count;
        int move_frames; // until the moved sphere is ready on its square
        int fall_frames; // until a stone has fallen three squares
    };
    // The ticks for a square are 41 divided by the pixels a tick, rounded up, and one more frame
    // ends the slide. At 100 ms a move makes 8 pixels a tick, so 6 + 1 = 7 frames; a fall makes 7,
    // 8 and 9, so 6 + 6 + 5 + 1 = 18.
    const Row rows[] = {
        {20, 2, 12, 14 + 11 + 9 + 1}, // 4 px a tick; a fall 3, 4, 5
        {40, 3, 10, 11 + 9 + 7 + 1},  // 5 px; 4, 5, 6
        {60, 4, 8, 9 + 7 + 6 + 1},    // 6 px; 5, 6, 7
        {100, 6, 7, 6 + 6 + 5 + 1},   // 8 px; 7, 8, 9
        // Shorter than the slide period: the timer fires every other frame.
        {5, 2, 24, 2 * (14 + 11 + 9 + 1)},
    };
    for (const Row& row : rows) {
        const std::string name = std::to_string(row.elapsed) + " ms";
        Fixture move({"o1.."});
        // The parts of a frame are called by hand, with the move between them, so that TimerStep
        // can be given the row's elapsed time and step count.
        move.board.GameStep();
        ASSERT_TRUE(move.board.PlayerMove(0, 0, DirRight)) << name;
        move.board.TimerStep(row.elapsed, row.step_count);
        // The frame with the move has already run, so this count starts at 1, while the fall below
        // starts at 0.
        int frames = 1;
        while (!move.At(1, 0).ready) {
            move.board.GameStep();
            move.board.TimerStep(row.elapsed, row.step_count);
            ASSERT_LT(++frames, 100) << name;
        }
        EXPECT_EQ(frames, row.move_frames) << name;
        EXPECT_EQ(move.KindAt(1, 0), Sphere) << name;

        Fixture fall({"s1", "..", "..", ".."});
        frames = 0;
        while (fall.KindAt(0, 3) != Stone || !fall.At(0, 3).ready) {
            fall.board.GameStep();
            fall.board.TimerStep(row.elapsed, row.step_count);
            ASSERT_LT(++frames, 200) << name;
        }
        EXPECT_EQ(frames, row.fall_frames) << name;
    }
}

TEST(Movement, OneSlowFrameAdvancesTheSlideByItsStepCount)
{
    Fixture f({"o1.."});
    ASSERT_TRUE(f.board.FrameWithMove(0, 0, DirRight));
    f.board.Frame();
    // frames_left counts pixels here: two frames of 4 leave 33 of the 41.
    EXPECT_EQ(f.At(1, 0).frames_left, 41 - 2 * 4);
    // 100 ms: one tick of the slide, however long the frame, but 8 pixels.
    f.board.GameStep();
    f.board.TimerStep(100, 6);
    // 33 becomes 25. Six ticks of the usual 4 pixels would have left 9 instead.
    EXPECT_EQ(f.At(1, 0).frames_left, 41 - 2 * 4 - 8);
    f.board.Frame();
    EXPECT_EQ(f.At(1, 0).frames_left, 41 - 3 * 4 - 8);
    EXPECT_TRUE(f.board.RunUntilQuiet(100));
    EXPECT_EQ(f.KindAt(1, 0), Sphere);
}

TEST(Movement, PushesAndRefusals)
{
    struct Row {
        const char* name;
        std::vector<std::string> grid;
        int32_t x, y, direction;
        bool starts;
        std::vector<std::string> after; // kinds after settling, as a grid
    };
    // starts tells whether the move did something, not whether the piece left its square: the
    // sphere that pushes a bubble into fire gets true and stays put, while bubble and fire both
    // vanish. One bubble gives way into an empty square; two in a row do not.
    const Row rows[] = {
        {"sphere pushes a bubble", {"o1bb..", "#0#0#0"}, 0, 0, DirRight, true, {"..o1bb", "#0#0#0"}},
        {"two bubbles block", {"o1bbbb..", "#0#0#0#0"}, 0, 0, DirRight, false, {"o1bbbb..", "#0#0#0#0"}},
        {"bubble into fire acts without moving", {"o1bbff", "#0#0#0"}, 0, 0, DirRight, true, {"o1....", "#0#0#0"}},
        {"up is refused", {"..", "o1"}, 0, 1, DirUp, false, {"..", "o1"}},
        {"bottom row cannot go down", {"o1"}, 0, 0, DirDown, false, {"o1"}},
        {"left edge", {"o1.."}, 0, 0, DirLeft, false, {"o1.."}},
        {"a block stops a move", {"d1#0"}, 0, 0, DirRight, false, {"d1#0"}},
    };
    for (const Row& row : rows) {
        Fixture f(row.grid);
        // The board settles first, so a refusal comes from the rule under test and not from a
        // piece still sliding.
        ASSERT_TRUE(f.board.RunUntilQuiet(500)) << row.name;
        EXPECT_EQ(f.board.FrameWithMove(row.x, row.y, row.direction), row.starts) << row.name;
        ASSERT_TRUE(f.board.RunUntilQuiet(500)) << row.name;
        // This grid is parsed but not stepped, so it has to be drawn as the board looks at rest.
        // Only kinds are compared; a wrong colour or number would go unnoticed.
        Fixture expected(row.after);
        for (int y = 0; y < f.board.GetSizeY(); ++y)
            for (int x = 0; x < f.board.GetSizeX(); ++x)
                EXPECT_EQ(f.KindAt(x, y), expected.KindAt(x, y)) << row.name << " at " << x << "," << y;
        if (!row.starts) {
            // The kinds cannot show a move left half begun, so the state of the refused piece is
            // checked separately.
            EXPECT_EQ(f.At(row.x, row.y).state, MoveState::Idle) << row.name;
        }
    }
}

TEST(Movement, BubbleIntoFirePlaysOneSound)
{
    Fixture f({"o1bbff", "#0#0#0"});
    f.board.FrameWithMove(0, 0, DirRight);
    f.board.RunUntilQuiet(500);
    EXPECT_EQ(f.recorder.Count("Bubble\\track.ogg"), 1);
    EXPECT_EQ(f.KindAt(0, 0), Sphere);
}

// The stone falls to (0, 1) and pushes the bubble at (0, 2) down into the fire at (0, 3). Both
// vanish with one sound, and the stone falls on until the block in the last row holds it.
TEST(Movement, FallingStonePushesBubbleIntoFire)
{
    Fixture f({"s1", "..", "bb", "ff", "#0"});
    EXPECT_TRUE(f.board.RunUntilQuiet(500));
    EXPECT_EQ(f.KindAt(0, 2), Fly);
    EXPECT_EQ(f.KindAt(0, 3), Stone);
    EXPECT_EQ(f.recorder.Count("Bubble\\track.ogg"), 1);
}

TEST(Movement, BubbleDoesNotPutOutASlidingFire)
{
    // The fire falls past the bubble's square; a push meeting it mid-slide
    // is blocked, and the fire ends its move whole.
    Fixture f({"bbff", "....", "#0#0"});
    f.board.Frame(); // the fire starts falling
    ASSERT_FALSE(f.At(1, 1).ready);
    // MoveStep is called directly, so the bubble is pushed without a sphere or stone beside it,
    // towards the square the fire has just begun to leave.
    f.board.MoveStep(f.board.CellIndexAt(0, 0), DirRight);
    EXPECT_TRUE(f.board.RunUntilQuiet(500));
    EXPECT_EQ(f.KindAt(1, 1), Fire);
    EXPECT_EQ(f.KindAt(0, 0), Bubble);
    EXPECT_EQ(f.recorder.Count("Bubble\\track.ogg"), 0);
}

TEST(Spheres, MatchScores)
{
    struct Row {
        const char* name;
        std::vector<std::string> grid;
        int32_t score;
        int sounds;
    };
    // Each pair of touching spheres gives 100 points and two sounds. The L has two such pairs, so
    // 200 and 4; the square has four, so 400 and 8, although it has just four spheres.
    const Row rows[] = {
        {"pair", {"o1o1"}, 100, 2},
        {"L triple", {"o2..", "o2o2"}, 200, 4},
        {"square", {"o3o3", "o3o3"}, 400, 8},
        {"other colour between", {"o1o2o1"}, 0, 0},
    };
    for (const Row& row : rows) {
        Fixture f(row.grid);
        // One frame is enough to score. The second check, after the board has settled, shows that
        // the collapsing spheres are not counted again.
        f.board.Frame();
        EXPECT_EQ(f.board.GetScore(), row.score) << row.name;
        EXPECT_EQ(f.recorder.Count("Ball\\track.ogg"), row.sounds) << row.name;
        EXPECT_TRUE(f.board.RunUntilQuiet(500)) << row.name;
        EXPECT_EQ(f.board.GetScore(), row.score) << row.name;
    }
}

TEST(Spheres, CollapseEndsAsFlyAndNoMatchWhileSliding)
{
    Fixture f({"o1....o1"});
    f.board.FrameWithMove(0, 0, DirRight);
    // The first move ends on (1, 0), with an empty square still between the spheres, so its twelve
    // frames have to pass without points.
    for (int i = 0; i < 11; ++i) {
        f.board.Frame();
        EXPECT_EQ(f.board.GetScore(), 0);
    }
    f.board.FrameWithMove(1, 0, DirRight);
    int frames = 0;
    // The second move ends beside the other sphere. The loop allows 30 frames for a slide of 12
    // and then gives up, which leaves the score check to fail.
    while (f.board.GetScore() == 0 && frames < 30) {
        f.board.Frame();
        ++frames;
    }
    EXPECT_EQ(f.board.GetScore(), 100);
    EXPECT_TRUE(f.board.RunUntilQuiet(500));
    EXPECT_EQ(f.KindAt(2, 0), Fly);
    EXPECT_EQ(f.KindAt(3, 0), Fly);
    // The square is an ordinary Fly again, but collapsed stays set on it.
    EXPECT_TRUE(f.At(2, 0).collapsed);
}

TEST(StonesAndFire, BurnAndRoll)
{
    struct Row {
        const char* name;
        std::vector<std::string> grid;
        std::vector<std::string> after;
    };
    // A piece on top of another rolls sideways and then falls, to the left when both sides are
    // free. In the last row, the upper stone at (2, 0) rolls left, pushes the bubble from (1, 0)
    // to (0, 0) and drops to (1, 1). A stone that lands on fire is gone, while the fire remains.
    const Row rows[] = {
        {"stone burns, fire stays", {"s1", "ff", "#0"}, {"..", "ff", "#0"}},
        {"rolls left first", {"..s1..", "..#0..", "#0#0#0"}, {"......", "s1#0..", "#0#0#0"}},
        {"rolls right only", {"#0s1..", "#0#0..", "#0#0#0"}, {"#0....", "#0#0s1", "#0#0#0"}},
        {"bottom row never rolls", {"..s1.."}, {"..s1.."}},
        {"fire rolls off a sphere, burns nothing", {"..ff", "..o1", "#0#0"}, {"....", "ffo1", "#0#0"}},
        {"stone on a stone pushes a bubble", {"..bbs1", "#0..s2", "#0#0#0"}, {"bb....", "#0s1s2", "#0#0#0"}},
    };
    for (const Row& row : rows) {
        Fixture f(row.grid);
        EXPECT_TRUE(f.board.RunUntilQuiet(1000)) << row.name;
        Fixture expected(row.after);
        for (int y = 0; y < f.board.GetSizeY(); ++y)
            for (int x = 0; x < f.board.GetSizeX(); ++x)
                EXPECT_EQ(f.KindAt(x, y), expected.KindAt(x, y)) << row.name << " at " << x << "," << y;
    }
}

TEST(StonesAndFire, BurningPlaysStoneSound)
{
    Fixture f({"s2", "ff"});
    f.board.RunUntilQuiet(500);
    EXPECT_EQ(f.recorder.Count("Stone\\track.ogg"), 1);
}

TEST(Teleports, CarryAndLinks)
{
    struct Row {
        const char* name;
        std::vector<std::string> grid;
        std::vector<std::string> after;
    };
    // A carried piece appears on the square above the destination and follows the usual rules from
    // there. With two sources, one stone arrives at (3, 0), rolls left and drops to (2, 1); the
    // other then has no free way down and stays on the destination. A Block on a source is not
    // carried, a Collector is.
    const Row rows[] = {
        {"sphere carried", {"o1....", "T1..t1", "#0#0#0"}, {"....o1", "T1..t1", "#0#0#0"}},
        {"carried stone rolls off", {"s1......", "T1#0..t1", "#0#0#0#0"}, {"........", "T1#0s1t1", "#0#0#0#0"}},
        {"block not carried", {"#0....", "T1..t1", "#0#0#0"}, {"#0....", "T1..t1", "#0#0#0"}},
        {"collector carried", {"U1....", "T1..t1", "#0#0#0"}, {"....U1", "T1..t1", "#0#0#0"}},
        {"two sources feed one destination",
         {"s1s2....", "T2T2..t2", "#0#0#0#0"},
         {"......s2", "T2T2s1t2", "#0#0#0#0"}},
    };
    for (const Row& row : rows) {
        Fixture f(row.grid);
        EXPECT_TRUE(f.board.RunUntilQuiet(2000)) << row.name;
        Fixture expected(row.after);
        for (int y = 0; y < f.board.GetSizeY(); ++y)
            for (int x = 0; x < f.board.GetSizeX(); ++x)
                EXPECT_EQ(f.KindAt(x, y), expected.KindAt(x, y)) << row.name << " at " << x << "," << y;
    }
}

TEST(Teleports, SphereArrivesAboveDestinationAfterTransfer)
{
    Fixture f({"o1....", "T1..t1", "#0#0#0"});
    f.board.Frame();
    // The sphere is claimed in the very first frame and is not ready from then on, though it stays
    // on its square until the transfer.
    EXPECT_FALSE(f.At(0, 0).ready);
    int frames = 1;
    while (f.KindAt(2, 0) != Sphere) {
        f.board.Frame();
        ASSERT_LT(++frames, 200);
    }
    EXPECT_NEAR(frames, 53, 2);
    EXPECT_EQ(f.recorder.Count("Teleport\\track.ogg"), 1);
}

TEST(Teleports, DestinationIsFreeAgainAfterATransfer)
{
    // The destination loses its support after the transfer and must fall.
    Fixture f({"s1....", "T1..t1", "#0#0bb", "#0#0.."});
    ASSERT_TRUE(f.board.RunUntilQuiet(2000));
    EXPECT_FALSE(f.At(2, 1).marked);
    EXPECT_EQ(f.At(2, 1).timer_id, 0);
    EXPECT_FALSE(f.board.HasTimers());
}

TEST(Collectors, TakeDiamonds)
{
    struct Row {
        const char* name;
        std::vector<std::string> grid;
        int32_t score;
        bool complete;
    };
    // A collector takes a diamond of its colour from directly above, for 250 points. Points and
    // completion go by colour, not by diamond: the fourth row delivers two diamonds of colour 3
    // and still scores 250, while two colours give 2 x 250 = 500. A board without diamonds does
    // not count as complete.
    const Row rows[] = {
        {"same colour from above", {"d3", "U3"}, 250, true},
        {"other colour", {"d2", "U3"}, 0, false},
        {"beside is not taken", {"d3U3", "#0#0"}, 0, false},
        {"second diamond of a colour gives nothing", {"d3..", "U3..", "#0d3", "#0U3"}, 250, true},
        {"two colours", {"d1d2", "U1U2"}, 500, true},
        {"no diamond never completes", {"U1"}, 0, false},
    };
    for (const Row& row : rows) {
        Fixture f(row.grid);
        EXPECT_TRUE(f.board.RunUntilQuiet(500)) << row.name;
        EXPECT_EQ(f.board.GetScore(), row.score) << row.name;
        EXPECT_EQ(f.board.IsLevelComplete(), row.complete) << row.name;
    }
}

TEST(Collectors, WithoutIndicatorNoPoints)
{
    Fixture f({"d3", "U3"});
    f.board.SetIndicatorPresent(false);
    f.board.RunUntilQuiet(500);
    EXPECT_EQ(f.board.GetScore(), 0);
    // Without the indicator there are no points and no sound, but the diamond is still taken and
    // can no longer be moved.
    EXPECT_FALSE(f.At(0, 0).movable);
    EXPECT_EQ(f.recorder.Count("DiamondComplete\\track.ogg"), 0);
}

TEST(Collectors, DeliveredDiamondIsFrozen)
{
    Fixture f({"d1..", "U1#0"});
    f.board.RunUntilQuiet(500);
    // The square to the right is empty, so the refusal comes from the delivery alone. This extra
    // frame must not play the sound a second time either.
    EXPECT_FALSE(f.board.FrameWithMove(0, 0, DirRight));
    EXPECT_EQ(f.recorder.Count("DiamondComplete\\track.ogg"), 1);
}

// The cells a step lists as changed, by the squares they stood on before it.
std::set<std::pair<int, int>> ListedSquares(RuleBoard& board, const std::function<void(RuleBoard&)>& step)
{
    std::vector<int32_t> taken;
    board.TakeChangedCells(taken);
    std::vector<std::pair<int, int>> squares;
    for (int32_t i = 0; i < board.GetCellCount(); ++i)
        squares.emplace_back(board.Cell(i).x, board.Cell(i).y);
    // Cell() on a non-const board hands out a writable cell, so the reads above may themselves be
    // listed. Taking the list again empties it, and what follows comes from the step alone.
    board.TakeChangedCells(taken);
    step(board);
    board.TakeChangedCells(taken);
    // A cell keeps its index when its piece moves, so the index leads back to the square from
    // before the step. The set would hide a cell listed twice, hence the comparison of sizes.
    std::set<std::pair<int, int>> listed;
    for (int32_t index : taken)
        listed.insert(squares[static_cast<size_t>(index)]);
    EXPECT_EQ(listed.size(), taken.size()) << "a cell listed twice";
    return listed;
}

TEST(ChangedCells, EachStepListsTheCellsItChanged)
{
    struct Row {
        const char* name;
        std::vector<std::string> grid;
        std::function<void(RuleBoard&)> before; // not listed
        std::function<void(RuleBoard&)> step;
        std::set<std::pair<int, int>> listed;
    };
    const auto nothing = [](RuleBoard&) {};
    const auto game_step = [](RuleBoard& b) { b.GameStep(); };
    const auto timers = [](RuleBoard& b) { b.TimerStep(); };
    // A move concerns two cells, the piece and the empty one it trades places with, so a fall or
    // roll lists both. Later ticks list the piece alone, by then on its new square. A taken
    // diamond is listed without its collector, and a teleport lists the piece, the source and the
    // destination, but not the square above the destination.
    const Row rows[] = {
        {"pieces at rest only try to fall", {"o1s1d1", "#0#0#0"}, nothing, game_step, {}},
        {"a fall begins", {"o1", ".."}, nothing, game_step, {{0, 0}, {0, 1}}},
        {"a slide's tick moves the piece alone", {"o1", ".."}, game_step, timers, {{0, 1}}},
        {"the slide's end frees the square left",
         {"o1", "..", "#0"},
         [](RuleBoard& b) {
             // Ticks until no pixels are left, so that the step under test is exactly the one that
             // ends the slide and opens (0, 0) again.
             b.GameStep();
             while (b.CellAt(0, 1)->frames_left > 0)
                 b.TimerStep();
         },
         timers,
         {{0, 0}, {0, 1}}},
        {"a match", {"o1o1s1", "#0#0#0"}, nothing, game_step, {{0, 0}, {1, 0}}},
        {"a stone rolls off", {"s1..", "#0.."}, nothing, game_step, {{0, 0}, {1, 0}}},
        {"a collector takes a diamond", {"d1", "U1"}, nothing, game_step, {{0, 0}}},
        {"a diamond taken before", {"d1", "U1"}, game_step, game_step, {}},
        {"a teleport starts", {"o1....", "T1..t1", "#0#0#0"}, nothing, game_step, {{0, 0}, {0, 1}, {2, 1}}},
        {"a refused player move", {"o1", "#0"}, nothing, [](RuleBoard& b) { b.PlayerMove(0, 0, DirUp); }, {}},
        {"a player move",
         {"o1..", "#0#0"},
         nothing,
         [](RuleBoard& b) { b.PlayerMove(0, 0, DirRight); },
         {{0, 0}, {1, 0}}},
    };
    for (const Row& row : rows) {
        Fixture f(row.grid);
        row.before(f.board);
        EXPECT_EQ(ListedSquares(f.board, row.step), row.listed) << row.name;
    }
}

// Random levels played with random moves: after every step, each cell that
// is not listed is as it was, apart from its move state.
TEST(ChangedCells, EveryOtherChangeIsListed)
{
    const char* tokens[] = {"..", "..", "..", "..", "#0", "o1", "o2", "s1", "d1", "U1", "bb", "ff", "T1", "t1"};
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // The standard fixes what mt19937 yields for a seed, and the draws are reduced with %
        // instead of a library distribution, so a failing seed and frame can be played again.
        std::mt19937 random(seed);
        std::vector<std::string> grid;
        for (int y = 0; y < 7; ++y) {
            std::string row;
            // The bottom row is all blocks and uses no draw. Elsewhere 4 of the 14 tokens are
            // empty squares, which leaves the pieces room to move.
            for (int x = 0; x < 7; ++x)
                row += y == 6 ? "#0" : tokens[random() % std::size(tokens)];
            grid.push_back(row);
        }
        Fixture f(grid);
        RuleBoard& board = f.board;
        std::vector<int32_t> taken;
        board.TakeChangedCells(taken);
        size_t listings = 0;
        for (int frame = 0; frame < 400; ++frame) {
            std::vector<RuleCell> before;
            for (int32_t i = 0; i < board.GetCellCount(); ++i)
                before.push_back(std::as_const(board).Cell(i));
            const auto pieces = board.PlayerPieces();
            if (!pieces.empty() && random() % 4 == 0) {
                const auto [x, y] = pieces[random() % pieces.size()];
                // Any of the four directions may be drawn, so many of these moves are refused;
                // their frames are checked like the others.
                board.FrameWithMove(x, y, static_cast<int32_t>(random() % 4));
            } else {
                board.Frame();
            }
            board.TakeChangedCells(taken);
            listings += taken.size();
            const std::set<int32_t> listed(taken.begin(), taken.end());
            for (int32_t i = 0; i < board.GetCellCount(); ++i) {
                if (listed.count(i) != 0)
                    continue;
                RuleCell now = std::as_const(board).Cell(i);
                // The move state may change without being listed, so the old one is put back
                // before the whole cells are compared.
                now.state = before[static_cast<size_t>(i)].state;
                EXPECT_EQ(now, before[static_cast<size_t>(i)])
                    << "seed " << seed << " frame " << frame << " cell " << i;
            }
        }
        // A level at rest lists nothing and would pass every comparison above. More than 50
        // listings over the 400 frames show that the seed gave the check something to do.
        EXPECT_GT(listings, 50u) << "seed " << seed << ": the level hardly moved";
    }
}

} // namespace
