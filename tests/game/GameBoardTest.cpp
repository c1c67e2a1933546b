// The board control on a headless desktop: its cells follow the rules'
// state (pictures, slides, enabled state, overlays), the mouse drag and
// the keys act through the rules, the rules' timers stop while the
// framework's are paused, and the level files load square by square.
#include "controls/ControlsHarness.h"

#include "controls/XPanel.h"
#include "controls/base/StandInCalls.h"

#include "controls/base/XControl.h"
#include "core/XPathResolver.h"
#include "game/CellPosition.h"
#include "game/GameBoard.h"
#include "game/GameCell.h"
#include "game/GameRules.h"
#include "game/LevelFile.h"
#include "game/LevelLoader.h"
#include "host/Paths.h"
#include "platform/AnimationLibrary.h"
#include "platform/XCanvas.h"
#include "platform/XPicture.h"
#include "platform/XSoundRegistry.h"
#include "platform/XTimerManager.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// Scan codes of the controller keys the tests use.
constexpr int kLeft = 203;
constexpr int kRight = 205;
constexpr int kUp = 200;
constexpr int kDown = 208;
constexpr int kSelect = 57;

// One map character per square: '.' empty, '#' block, 'a'..'f' sphere of
// colour 1..6, 'A'..'D' diamond 1..4, 'S' stone, 'F' fire, 'B' bubble,
// '1'..'4' collector, '<' and '>' teleport source and destination of pair 1.
void Put(GameCell* cell, char c)
{
    struct Piece {
        char c;
        int32_t kind;
        int32_t param;
    };
    static const Piece pieces[] = {{'.', Fly, 0},
                                   {'#', Block, 0},
                                   {'S', Stone, 1},
                                   {'F', Fire, 1},
                                   {'B', Bubble, 1},
                                   {'<', TeleportSource, 1},
                                   {'>', TeleportDestination, 1}};
    int32_t kind = Fly, param = 0;
    if (c >= 'a' && c <= 'f')
        kind = Sphere, param = c - 'a' + 1;
    else if (c >= 'A' && c <= 'D')
        kind = Diamond, param = c - 'A' + 1;
    else if (c >= '1' && c <= '4')
        kind = Collector, param = c - '0';
    for (const Piece& piece : pieces)
        if (piece.c == c)
            kind = piece.kind, param = piece.param;
    cell->SetParam(param);
    cell->SetKind(kind);
}

// The frames of an animation folder of the tree, 1.bmp to count.bmp.
std::vector<std::unique_ptr<XPicture>> LoadFrames(const std::string& folder, int count)
{
    std::vector<std::unique_ptr<XPicture>> frames;
    for (int i = 1; i <= count; ++i) {
        frames.push_back(std::make_unique<XPicture>());
        EXPECT_TRUE(frames.back()->LoadFromFile(folder + "\\" + std::to_string(i) + ".bmp"));
    }
    return frames;
}

bool SamePixels(XCanvas* a, XCanvas* b)
{
    if (a == nullptr || b == nullptr || a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight())
        return false;
    for (int y = 0; y < a->GetHeight(); ++y)
        for (int x = 0; x < a->GetWidth(); ++x)
            if (a->GetPixel(x, y) != b->GetPixel(x, y))
                return false;
    return true;
}

// What a cell shows: "f<i>" for frame i of the animation, the piece's name
// for the picture of its piece ("fly" for an empty square), "?" for
// anything else.
std::string Shown(GameCell* cell, const std::vector<std::unique_ptr<XPicture>>& frames)
{
    for (size_t i = 0; i < frames.size(); ++i)
        if (SamePixels(cell->GetCanvas(), frames[i]->GetCanvas()))
            return "f" + std::to_string(i);
    XPicture own;
    if (!own.LoadFromFile(GameCell::PictureOf(cell->GetKind(), cell->GetParam())) ||
        !SamePixels(cell->GetCanvas(), own.GetCanvas()))
        return "?";
    switch (cell->GetKind()) {
    case Fly: return "fly";
    case Sphere: return "sphere";
    case Stone: return "stone";
    case Bubble: return "bubble";
    default: return "kind " + std::to_string(cell->GetKind());
    }
}

// The trace without repeats: "f0 f1 f1 own" is "f0 f1 own".
std::string Changes(const std::vector<std::string>& trace)
{
    std::string text;
    for (size_t i = 0; i < trace.size(); ++i)
        if (i == 0 || trace[i] != trace[i - 1])
            text += (text.empty() ? "" : " ") + trace[i];
    return text;
}

// The harness's calls and, as the program answers, a frame drawn on a
// square asks for the board's repaint.
class BoardCalls : public qmtest::StandInCalls<ControlCalls> {
public:
    using StandInCalls::StandInCalls;
    void FrameDrawn(CanvasOwner* x_drawn) override { RepaintBoardForFrame(x_drawn); }
};

class BoardTest : public ctest::ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        this->stage_desktop = Desktop();
        this->calls_before = InstallUpwardCalls(&this->board_calls);
        this->animations = std::make_unique<AnimationLibrary>();
        TheLevel().Reset();
        SetBoardMode(kBoardModePlay);
        TheLevel().keys = {kLeft, kRight, kUp, kDown, kSelect};
    }
    void TearDown() override
    {
        DeleteBoard();
        SetGameScreen(nullptr, nullptr);
        this->animations.reset();
        XTimerManager::SetPaused(false);
        InstallUpwardCalls(this->calls_before);
        ControlsTest::TearDown();
    }

    XControl* stage_desktop = nullptr;
    BoardCalls board_calls{&this->stage_desktop};
    UpwardCalls* calls_before = nullptr;

    // Ends the level and deletes its board (a table test builds the next).
    void DeleteBoard()
    {
        SetRoundRunning(false);
        SetCurrentBoard(nullptr);
        delete this->board;
        this->board = nullptr;
    }
    // A board at (50, 40) with the level drawn from the rows.
    GameBoard* Build(const std::vector<std::string>& rows, int width = 600, int height = 520)
    {
        this->board = new GameBoard(Desktop(), 1, 50, 40, width, height, false);
        this->board->SetVisible(true);
        this->board->SetEnabled(true);
        const auto size_x = static_cast<int32_t>(rows[0].size());
        const auto size_y = static_cast<int32_t>(rows.size());
        EXPECT_TRUE(this->board->CreateEmpty(size_x, size_y, true));
        for (int32_t y = 0; y < size_y; ++y)
            for (int32_t x = 0; x < size_x; ++x)
                Put(this->board->CellAt(x, y), rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
        XControl::RegisterKeyListener("board", this->board);
        this->board->StartLevel();
        FocusFirstCell();
        return this->board;
    }
    void GameStepOfFrame() override
    {
        if (IsRoundRunning())
            GameStep();
    }
    // Main-loop frames: polls, the game step, then input, paint and timers.
    void Play(int count = 1) { Frame(count); }
    char KindAt(int32_t x, int32_t y) const
    {
        GameCell* cell = this->board->CellAt(x, y);
        if (cell == nullptr)
            return '?';
        switch (cell->GetKind()) {
        case Fly: return '.';
        case Block: return '#';
        case Sphere: return static_cast<char>('a' + cell->GetParam() - 1);
        case Diamond: return static_cast<char>('A' + cell->GetParam() - 1);
        case Stone: return 'S';
        default: return '*';
        }
    }
    // A key pressed in one frame and released in the next.
    void Tap(int code)
    {
        KeyDown(code);
        KeyUp(code);
    }
    // The press and release of a drag by (dx, dy) from the middle of the
    // square as the player sees it: from the board's place, not from the
    // cell's own position, which is what a stale hit rectangle keeps.
    void Drag(int32_t x, int32_t y, int dx, int dy)
    {
        const CellPosition square(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        const int px = this->board->GetAbsLeft() + static_cast<int>(square.ScreenX()) + 20;
        const int py = this->board->GetAbsTop() + static_cast<int>(square.ScreenY()) + 28;
        MoveTo(px, py);
        Play();
        Press();
        MoveTo(px + dx, py + dy);
        Release();
    }

    GameBoard* board = nullptr;
    std::unique_ptr<AnimationLibrary> animations;
};

TEST_F(BoardTest, EveryKindShowsItsPictureFromTheTree)
{
    Build({"...."});
    struct Case {
        int32_t kind;
        int32_t param;
        const char* tail; // the file below the tree root
    };
    const Case cases[] = {
        {Fly, 0, "Fly/default.bmp"},
        {Block, 14, "Block/14/default.bmp"},
        {Sphere, 3, "Sphere/3/default.bmp"},
        {Stone, 2, "Stone/2/default.bmp"},
        {Fire, 1, "Fire/default.bmp"},
        {Bubble, 1, "Bubble/default.bmp"},
        {TeleportSource, 2, "Teleport/Source/2/default.bmp"},
        {TeleportDestination, 3, "Teleport/Destination/3/default.bmp"},
        {Diamond, 4, "Diamond/4/default.bmp"},
        {Collector, 1, "Collector/1/default.bmp"},
    };
    GameCell* cell = this->board->CellAt(0, 0);
    for (const Case& c : cases) {
        cell->SetParam(c.param);
        cell->SetKind(c.kind);
        const std::string native = host::NativePath(cell->GetPicture());
        EXPECT_NE(native.find(c.tail), std::string::npos) << native;
        EXPECT_TRUE(fs::exists(native)) << native;
        EXPECT_EQ(cell->GetSelectedPicture(), cell->GetPicture());
        EXPECT_EQ(cell->GetPushedPicture(), cell->GetPicture());
    }
    // An unlisted kind keeps flags and picture.
    cell->SetKind(Stone);
    const std::string stone = cell->GetPicture();
    cell->SetKind(8);
    EXPECT_EQ(cell->GetKind(), Stone);
    EXPECT_EQ(cell->GetPicture(), stone);
    EXPECT_TRUE(cell->IsMovable());
    // Fire and bubble loop their animations from the tree.
    cell->SetKind(Fire);
    ASSERT_NE(cell->GetCanvas(), nullptr);
    EXPECT_NE(host::NativePath(cell->GetCanvas()->GetAnimationName()).find("FireAnimation/Burn"), std::string::npos);
    EXPECT_TRUE(AnimationLibrary::IsAttached(cell));
    cell->SetKind(Fly);
    EXPECT_FALSE(AnimationLibrary::IsAttached(cell));
}

TEST_F(BoardTest, CreateEmptyMakesFlyCellsAtTheSpacing)
{
    Build({"."});
    ASSERT_TRUE(this->board->CreateEmpty(3, 2, false));
    EXPECT_EQ(this->board->GetCellCount(), 6);
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 2; ++y) {
            GameCell* cell = this->board->CellAt(x, y);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->GetKind(), Fly);
            EXPECT_EQ(cell->GetLeft(), 41 * x);
            EXPECT_EQ(cell->GetTop(), 41 * y);
            EXPECT_EQ(cell->GetWidth(), 52);
            EXPECT_EQ(cell->GetHeight(), 49);
            EXPECT_EQ(cell->GetName(), "block_" + std::to_string(x) + std::to_string(y));
            EXPECT_EQ(cell->GetType(), xct_usercontrol);
        }
    EXPECT_EQ(this->board->CellAt(3, 0), nullptr);
    // The editor's click places its tool's piece with the variant.
    SetEditorTool(4);
    SetEditorToolVariant(6);
    OnEditorCellClick(this->board->CellAt(1, 1));
    EXPECT_EQ(this->board->CellAt(1, 1)->GetKind(), Sphere);
    EXPECT_EQ(this->board->CellAt(1, 1)->GetParam(), 6);
    // Sizes the grid cannot hold change nothing.
    EXPECT_FALSE(this->board->CreateEmpty(26, 3, true));
    EXPECT_FALSE(this->board->CreateEmpty(0, 3, true));
    EXPECT_EQ(this->board->GetCellCount(), 6);
    EXPECT_EQ(GetLevelSizeX(), 3);
    // Disabling the board disables every cell.
    this->board->SetEnabled(false);
    EXPECT_FALSE(this->board->CellAt(2, 1)->IsEnabled());
    this->board->SetEnabled(true);
    EXPECT_TRUE(this->board->CellAt(2, 1)->IsEnabled());
}

TEST_F(BoardTest, CellsFollowTheSlideAndTheFall)
{
    Build({"a..", "#.S", "#.#"});
    GameCell* sphere = this->board->CellAt(0, 0);
    GameCell* stone = this->board->CellAt(2, 1);
    sphere->SetState(MoveState::Moved);
    ASSERT_TRUE(sphere->MoveStep(DirRight));
    // The cells traded squares at once; the piece slides from its old place.
    EXPECT_EQ(this->board->CellAt(1, 0), sphere);
    EXPECT_EQ(this->board->CellAt(0, 0)->GetKind(), Fly);
    EXPECT_FALSE(sphere->IsEnabled());
    EXPECT_FALSE(this->board->CellAt(0, 0)->IsEnabled()); // the reserved square
    int last = sphere->GetLeft();
    EXPECT_LT(last, 41);
    for (int frame = 0; frame < 11; ++frame) {
        Play();
        EXPECT_GE(sphere->GetLeft(), last);
        last = sphere->GetLeft();
        if (frame == 4) {
            // Halfway: the sphere is drawn between its two squares.
            ScreenSnapshot("game_board_slide");
            EXPECT_NE(ScreenPixel(50 + 20 + 20, 40 + 8 + 20), ScreenPixel(50 + 20, 40 + 8 + 2));
        }
    }
    Play();
    EXPECT_EQ(sphere->GetLeft(), 41);
    EXPECT_EQ(sphere->GetTop(), 0);
    EXPECT_TRUE(sphere->IsEnabled());
    EXPECT_TRUE(this->board->CellAt(0, 0)->IsEnabled());
    // The stone on the block rolled off to the left in the first frame and
    // fell to the bottom; the sphere falls onto it.
    Play(40);
    EXPECT_EQ(this->board->CellAt(1, 2), stone);
    EXPECT_EQ(stone->GetLeft(), 41);
    EXPECT_EQ(stone->GetTop(), 82);
    EXPECT_EQ(this->board->CellAt(1, 1), sphere);
    EXPECT_EQ(sphere->GetTop(), 41);
    EXPECT_EQ(sphere->GetLeft(), 41);
}

// A cell at rest follows whatever changed since the last sync, in its rule
// cell (each change taken from the rules anew), the board or the control
// itself.
TEST_F(BoardTest, ACellAtRestFollowsEveryLaterChange)
{
    struct Case {
        const char* name;
        std::function<void(GameBoard*, GameCell*, RuleCell&)> change;
        int left, top, z_step; // z_step: the control's order minus the board's, minus 1
        bool enabled;
    };
    const CellPosition home(1, 0), moved(1, 1);
    const int rest_z = home.DrawOrder();
    const Case cases[] = {
        {"nothing", [](GameBoard*, GameCell*, RuleCell&) {}, 41, 0, rest_z, true},
        {"another square", [](GameBoard*, GameCell*, RuleCell& r) { r.y = 1; }, 41, 41, moved.DrawOrder(), true},
        {"a slide",
         [](GameBoard*, GameCell*, RuleCell& r) {
             r.direction = DirDown;
             r.frames_left = 30;
         },
         41, -30, rest_z, false},
        {"a slide to the right",
         [](GameBoard*, GameCell*, RuleCell& r) {
             r.direction = DirRight;
             r.frames_left = 12;
         },
         29, 0, rest_z + 4, false},
        {"a marked cell does not slide",
         [](GameBoard*, GameCell*, RuleCell& r) {
             r.direction = DirDown;
             r.frames_left = 30;
             r.marked = true;
         },
         41, 0, rest_z, true},
        {"a reserved square", [](GameBoard*, GameCell*, RuleCell& r) { r.enterable = false; }, 41, 0, rest_z, false},
        {"a piece on a reserved square",
         [](GameBoard* b, GameCell* c, RuleCell& r) {
             r.enterable = false;
             b->SyncCells();
             b->GetRules().Cell(c->GetIndex()).kind = Block;
         },
         41, 0, rest_z, true},
        {"the board's order", [](GameBoard* b, GameCell*, RuleCell&) { b->SetZOrder(b->GetZOrder() + 7); }, 41, 0,
         rest_z, true},
        {"the control moved",
         [](GameBoard*, GameCell* c, RuleCell&) {
             c->SetLeft(3);
             c->SetTop(9);
         },
         41, 0, rest_z, true},
        {"the control's order", [](GameBoard*, GameCell* c, RuleCell&) { c->SetZOrder(2); }, 41, 0, rest_z, true},
        {"the control disabled", [](GameBoard*, GameCell* c, RuleCell&) { c->SetEnabled(false); }, 41, 0, rest_z, true},
    };
    for (const Case& c : cases) {
        Build({"...", "###"});
        GameCell* cell = this->board->CellAt(1, 0);
        Play(3);
        ASSERT_EQ(cell->GetLeft(), 41) << c.name;
        c.change(this->board, cell, this->board->GetRules().Cell(cell->GetIndex()));
        this->board->SyncCells();
        EXPECT_EQ(cell->GetLeft(), c.left) << c.name;
        EXPECT_EQ(cell->GetTop(), c.top) << c.name;
        EXPECT_EQ(cell->GetZOrder() - this->board->GetZOrder() - 1, c.z_step) << c.name;
        EXPECT_EQ(cell->IsEnabled(), c.enabled) << c.name;
        DeleteBoard();
    }
}

// A cell moved, reordered or switched from outside takes its place again
// with the next sync after any rule change, also another cell's.
TEST_F(BoardTest, ACellDisturbedFromOutsideIsPlacedAgainAfterAnotherCellChanged)
{
    struct Case {
        const char* name;
        std::function<void(GameCell*)> disturb;
    };
    const Case cases[] = {
        {"moved",
         [](GameCell* c) {
             c->SetLeft(3);
             c->SetTop(9);
         }},
        {"reordered", [](GameCell* c) { c->SetZOrder(2); }},
        {"disabled", [](GameCell* c) { c->SetEnabled(false); }},
    };
    const int rest_z = CellPosition(1, 0).DrawOrder();
    for (const Case& c : cases) {
        Build({"...", "###"});
        Play(3);
        GameCell* cell = this->board->CellAt(1, 0);
        c.disturb(cell);
        this->board->GetRules().Cell(this->board->CellAt(2, 0)->GetIndex()).param = 0;
        this->board->SyncCells();
        EXPECT_EQ(cell->GetLeft(), 41) << c.name;
        EXPECT_EQ(cell->GetTop(), 0) << c.name;
        EXPECT_EQ(cell->GetZOrder() - this->board->GetZOrder() - 1, rest_z) << c.name;
        EXPECT_TRUE(cell->IsEnabled()) << c.name;
        DeleteBoard();
    }
}

// The cells to sync come in index order, each once, whether the list is
// sorted (short) or read back from marks (long); the marks of one call
// leave nothing behind for the next.
TEST(BoardSyncOrder, LongAndShortListsComeInIndexOrder)
{
    const size_t count = 100;
    std::mt19937 random(5);
    std::vector<uint8_t> marks;
    for (size_t length : {size_t{0}, size_t{3}, GameBoard::kSortedSyncLimit - 1, GameBoard::kSortedSyncLimit,
                          size_t{90}, size_t{250}, size_t{7}, size_t{60}}) {
        SCOPED_TRACE(length);
        std::vector<int32_t> indices;
        for (size_t i = 0; i < length; ++i)
            indices.push_back(static_cast<int32_t>(random() % (count + 20)) - 10);
        std::set<int32_t> expected;
        for (int32_t index : indices)
            if (index >= 0 && index < static_cast<int32_t>(count))
                expected.insert(index);
        GameBoard::InIndexOrder(indices, count, marks);
        EXPECT_EQ(indices, std::vector<int32_t>(expected.begin(), expected.end()));
    }
}

// Random levels played by random drags: after every frame the cells that
// were synced leave nothing for a sync of every cell to change.
TEST_F(BoardTest, SyncingTheChangedCellsLeavesEveryCellSynced)
{
    const char pieces[] = "....#aabSSFB1A<>";
    auto look = [](GameCell* c) {
        const XCanvas* canvas = c->GetCanvas();
        return std::make_tuple(c->GetLeft(), c->GetTop(), c->GetZOrder(), c->IsEnabled(), canvas,
                               canvas != nullptr ? canvas->GetAnimationName() : std::string());
    };
    for (unsigned seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::vector<std::string> rows;
        for (int y = 0; y < 6; ++y) {
            std::string row;
            for (int x = 0; x < 8; ++x)
                row += y == 5 ? '#' : pieces[random() % (sizeof(pieces) - 1)];
            rows.push_back(row);
        }
        Build(rows);
        for (int frame = 0; frame < 120; ++frame) {
            if (random() % 3 == 0) {
                const int d = random() % 2 == 0 ? 45 : -45;
                const bool across = random() % 2 == 0;
                Drag(static_cast<int32_t>(random() % 8), static_cast<int32_t>(random() % 5), across ? d : 0,
                     across ? 0 : d);
            }
            Play();
            for (int32_t i = 0; i < this->board->GetCellCount(); ++i) {
                GameCell* cell = this->board->CellOfIndex(i);
                const auto before = look(cell);
                cell->Sync();
                ASSERT_EQ(look(cell), before) << "frame " << frame << " cell " << i;
            }
        }
        DeleteBoard();
    }
}

// The game step keeps the highlight on the cursor square's cell alone; it
// looks at the other cells again only after a selected flag changed.
TEST_F(BoardTest, TheGameStepLeavesThePickSelectedAloneAfterEveryChange)
{
    struct Case {
        const char* name;
        std::function<void(GameBoard*)> change;
    };
    const Case cases[] = {
        {"nothing", [](GameBoard*) {}},
        {"another cell's flag set", [](GameBoard* b) { b->CellAt(2, 0)->XControl::SetSelected(true); }},
        {"another cell selected as a button", [](GameBoard* b) { b->CellAt(1, 0)->XGraphButton::SetSelected(true); }},
        {"the pick's flag cleared", [](GameBoard* b) { b->CellAt(0, 0)->XControl::SetSelected(false); }},
        {"two cells' flags set and one cleared again",
         [](GameBoard* b) {
             b->CellAt(1, 1)->XControl::SetSelected(true);
             b->CellAt(2, 1)->XControl::SetSelected(true);
             b->CellAt(2, 1)->XControl::SetSelected(false);
         }},
        {"the cells made again", [](GameBoard* b) { b->CreateEmpty(3, 2, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({"...", "###"});
        Play(3);
        ASSERT_TRUE(this->board->CellAt(0, 0)->IsSelected());
        c.change(this->board);
        Play();
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(this->board->CellAt(x, y)->IsSelected(), x == 0 && y == 0) << x << "," << y;
        DeleteBoard();
    }
}

TEST_F(BoardTest, GravitySweepsTheBoardSizePlayPublished)
{
    struct Case {
        const char* name;
        int32_t width, height;
        bool a_falls, b_falls;
    };
    const Case cases[] = {
        {"the level", 2, 3, true, true},
        {"the first column", 1, 3, true, false},
        {"the top row only", 2, 1, false, false},
    };
    for (const Case& c : cases) {
        Build({"..", "ab", ".."});
        SetBoardSizeX(c.width);
        SetBoardSizeY(c.height);
        Play();
        EXPECT_EQ(KindAt(0, 2) == 'a', c.a_falls) << c.name;
        EXPECT_EQ(KindAt(1, 2) == 'b', c.b_falls) << c.name;
        SetCurrentBoard(nullptr);
        delete this->board;
        this->board = nullptr;
    }
}

// The play screen starts its levels the same way.
TEST_F(BoardTest, StartingALevelPublishesTheBoardAndItsSizeAndRunsTheGameStep)
{
    SetBoardMode(kBoardModeEditorLoad);
    Build({"a..", "###"});
    EXPECT_EQ(GetBoardMode(), kBoardModePlay);
    EXPECT_EQ(TheLevel().current_board, this->board);
    EXPECT_EQ(TheLevel().board_size_x, 3);
    EXPECT_EQ(TheLevel().board_size_y, 2);
    EXPECT_TRUE(IsRoundRunning());
}

TEST_F(BoardTest, PausedTimersHoldTheSlidesWhileTheGameStepRuns)
{
    Build({"a.", "##"});
    GameCell* sphere = this->board->CellAt(0, 0);
    sphere->SetState(MoveState::Moved);
    ASSERT_TRUE(sphere->MoveStep(DirRight));
    Play(3);
    const int left = sphere->GetLeft();
    XTimerManager::SetPaused(true);
    Play(20);
    EXPECT_EQ(sphere->GetLeft(), left);
    EXPECT_EQ(sphere->GetFramesLeft(), 41 - 3 * 4);
    XTimerManager::SetPaused(false);
    Play(20);
    EXPECT_EQ(sphere->GetLeft(), 41);
    EXPECT_TRUE(sphere->IsReady());
}

// The cell's own timer tick is its rule tick: each one slides the piece on
// by a step, the cell follows at once, and the tick after the last step
// ends the move on the next square.
TEST_F(BoardTest, ACellsTimerTickAdvancesItsSlide)
{
    Build({"a.", "##"});
    GameCell* sphere = this->board->CellAt(0, 0);
    sphere->SetState(MoveState::Moved);
    ASSERT_TRUE(sphere->MoveStep(DirRight));
    int ticks = 0;
    for (int last = 41; sphere->GetFramesLeft() > 0 && ticks < 41; ++ticks) {
        sphere->OnTimer();
        EXPECT_LT(sphere->GetFramesLeft(), last);
        EXPECT_EQ(sphere->GetLeft(), 41 - sphere->GetFramesLeft()) << "tick " << ticks;
        last = sphere->GetFramesLeft();
    }
    EXPECT_GT(ticks, 1);
    EXPECT_FALSE(sphere->IsReady());
    sphere->OnTimer();
    EXPECT_TRUE(sphere->IsReady());
    EXPECT_EQ(sphere->GetLeft(), 41);
    EXPECT_EQ(this->board->CellAt(1, 0), sphere);
}

// The slide's frames count down by a step, truncated and never below 0;
// a cell set to the square it holds is placed there again, to another
// square not at all; the level's Select key is the options' one.
TEST_F(BoardTest, FramesLeftGridPositionAndTheSelectKey)
{
    Build({"a.", "##"});
    GameCell* sphere = this->board->CellAt(0, 0);
    sphere->SetState(MoveState::Moved);
    ASSERT_TRUE(sphere->MoveStep(DirRight));
    ASSERT_EQ(sphere->GetFramesLeft(), 41);
    const struct {
        double step;
        int32_t left;
    } steps[] = {{4.0, 37}, {35.5, 1}, {4.0, 0}, {4.0, 0}};
    for (const auto& row : steps) {
        sphere->DecreaseFramesLeft(row.step);
        EXPECT_EQ(sphere->GetFramesLeft(), row.left) << row.step;
    }
    DeleteBoard();

    Build({"a.", "##"});
    GameCell* piece = this->board->CellAt(0, 0);
    piece->SetLeft(3);
    piece->SetGridPosition(CellPosition(1, 1));
    EXPECT_EQ(piece->GetLeft(), 3) << "not its square";
    EXPECT_EQ(piece->GetGridPosition().GetX() + piece->GetGridPosition().GetY(), 0u);
    piece->SetGridPosition(CellPosition(0, 0));
    EXPECT_EQ(piece->GetLeft(), 0);
    EXPECT_EQ(GetSelectKey(), kSelect);
}

TEST_F(BoardTest, SlidesTakeEachFramesLengthFromTheTimerManager)
{
    Build({"a.", "##"});
    GameCell* sphere = this->board->CellAt(0, 0);
    sphere->SetState(MoveState::Moved);
    ASSERT_TRUE(sphere->MoveStep(DirRight));
    struct Step {
        std::uint32_t frame_ms;
        int frames_left; // after the frame
    };
    // 5 pixels a frame at 40 ms, 8 in one frame of 100 ms, 4 at 20 ms.
    const Step steps[] = {{40, 36}, {40, 31}, {40, 26}, {100, 18}, {20, 14}, {40, 9}, {20, 5}, {20, 1}, {20, 0}};
    for (const Step& step : steps) {
        this->frame_ms = step.frame_ms;
        Play();
        EXPECT_EQ(sphere->GetFramesLeft(), step.frames_left) << step.frame_ms;
        EXPECT_EQ(sphere->GetLeft(), 41 - step.frames_left) << step.frame_ms;
        EXPECT_FALSE(sphere->IsReady());
    }
    this->frame_ms = 40;
    Play();
    EXPECT_TRUE(sphere->IsReady());
    EXPECT_EQ(sphere->GetLeft(), 41);
    EXPECT_EQ(this->board->CellAt(1, 0), sphere);
}

TEST_F(BoardTest, TheHoveredCellFollowsAFinishedMoveInTheSameFrame)
{
    Build({"a.", "##"});
    GameCell* sphere = this->board->CellAt(0, 0);
    const CellPosition square(0, 0);
    MoveTo(this->board->GetAbsLeft() + static_cast<int>(square.ScreenX()) + 20,
           this->board->GetAbsTop() + static_cast<int>(square.ScreenY()) + 28);
    ASSERT_EQ(XControl::GetHoverControl(), sphere);
    sphere->SetState(MoveState::Moved);
    ASSERT_TRUE(sphere->MoveStep(DirRight));
    int frames = 0;
    while (!sphere->IsReady()) {
        Play();
        ASSERT_LT(++frames, 50);
    }
    // The pointer rests on the square the sphere left.
    EXPECT_EQ(XControl::GetHoverControl(), this->board->CellAt(0, 0));
}

TEST_F(BoardTest, TheGameStepLooksUnderThePointerAgainWhenAHitTestIsPending)
{
    // The pointer rests where the board is about to be built.
    XControl::SetMouseInWindow(true);
    const CellPosition square(1, 0);
    MoveTo(50 + static_cast<int>(square.ScreenX()) + 20, 40 + static_cast<int>(square.ScreenY()) + 28);
    Build({"a.b", "###"});
    ASSERT_TRUE(XControl::IsCursorShown());
    XControl::SetHitTestPending(true);
    GameStep();
    EXPECT_EQ(XControl::GetHoverControl(), this->board->CellAt(1, 0));
    EXPECT_TRUE(this->board->CellAt(1, 0)->IsSelected());
    EXPECT_FALSE(this->board->CellAt(0, 0)->IsSelected());
}

// A key listener beside the board that counts what it is handed.
class KeyProbe : public XPanel {
public:
    explicit KeyProbe(XControl* x_owner) : XPanel(x_owner, 1, 0, 0, 1, 1, false) {}
    void OnKeyDown() override { ++this->downs; }
    void OnKeyUp() override { ++this->ups; }
    int downs = 0;
    int ups = 0;
};

TEST_F(BoardTest, AKeyReachesTheBoardOncePerPollAlsoInTheFrameAMoveEnds)
{
    // The end of a move looks under the pointer again at once, inside the
    // timers' step: the keys of that frame's poll were handed out already.
    auto* probe = Own(new KeyProbe(Desktop()));
    for (std::uint32_t ms : {20u, 40u}) {
        SCOPED_TRACE(std::to_string(ms) + " ms frames");
        this->frame_ms = ms;
        bool met_the_end = false;
        for (int frames = 1; frames <= 14; ++frames) {
            TheLevel().cursor_square.SetX(0);
            TheLevel().cursor_square.SetY(0);
            Build({"a...", "####"});
            XControl::RegisterKeyListener("probe", probe);
            GameCell* sphere = this->board->CellAt(0, 0);
            sphere->SetState(MoveState::Moved);
            ASSERT_TRUE(sphere->MoveStep(DirRight));
            // Right is held for some frames of the slide, then let go.
            probe->downs = probe->ups = 0;
            SetKeyHeld(kRight, true);
            Play(frames);
            EXPECT_EQ(probe->downs, frames) << "held for " << frames << " frames";
            const bool moving = !sphere->IsReady();
            SetKeyHeld(kRight, false);
            Play();
            met_the_end = met_the_end || (moving && sphere->IsReady());
            Play(14);
            EXPECT_EQ(probe->ups, 1) << "let go after " << frames << " frames";
            EXPECT_EQ(GetCursorSquareX(), 1u) << "let go after " << frames << " frames";
            DeleteBoard();
        }
        EXPECT_TRUE(met_the_end) << "no row let go of the key in the frame the move ended";
    }
}

TEST_F(BoardTest, ArrowsLetGoInConsecutiveFramesEachMoveTheCursorOnce)
{
    // Per frame the keys pressed (upper case) and let go (lower case), in
    // order: "Rr" is a tap that begins and ends between two frames.
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        uint32_t x, y;
    };
    const Case cases[] = {
        {"one tap", {"R", "r", "", ""}, 1, 0},
        {"two arrows let go one frame apart", {"RD", "", "r", "d", "", ""}, 1, 1},
        {"three arrows let go one frame apart", {"RDL", "", "r", "d", "l", "", ""}, 0, 1},
        {"a tap within one frame", {"Rr", "", ""}, 1, 0},
        {"taps within two frames in a row", {"Rr", "Rr", ""}, 2, 0},
        {"pressed again in the frame after its release", {"R", "r", "R", "", "r", ""}, 2, 0},
        {"held over four frames", {"R", "", "", "", "r", "", ""}, 1, 0},
        {"let go and pressed again within one frame", {"R", "rR", "", "r", ""}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheLevel().cursor_square.SetX(0);
        TheLevel().cursor_square.SetY(0);
        Build({"#...", "#...", "#...", "####"});
        for (const std::string& frame : c.frames) {
            for (char key : frame) {
                const int code = key == 'R' || key == 'r' ? kRight : key == 'D' || key == 'd' ? kDown : kLeft;
                SetKeyHeld(code, key >= 'A' && key <= 'Z');
            }
            Play();
        }
        EXPECT_EQ(GetCursorSquareX(), c.x);
        EXPECT_EQ(GetCursorSquareY(), c.y);
        DeleteBoard();
    }
}

// An arrow carries the piece when Select was held at the arrow's press,
// whenever either is let go: frames as above, S Select, R Right.
TEST_F(BoardTest, AnArrowCarriesThePieceWhenSelectWasHeldAtItsPress)
{
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        const char* row;
    };
    const Case cases[] = {
        {"Select let go first", {"S", "R", "s", "r"}, ".a.."},
        {"Select let go first, one frame", {"SRsr"}, ".a.."},
        {"Right let go first", {"S", "R", "r", "s"}, ".a.."},
        {"Right let go first, one frame", {"SRrs"}, ".a.."},
        {"Right pressed before Select", {"R", "S", "r", "s"}, "a..."},
        {"Right pressed before Select, one frame", {"RSrs"}, "a..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheLevel().cursor_square.SetX(0);
        TheLevel().cursor_square.SetY(0);
        Build({"a...", "####"});
        for (const std::string& frame : c.frames) {
            for (char key : frame)
                SetKeyHeld(key == 'S' || key == 's' ? kSelect : kRight, key >= 'A' && key <= 'Z');
            Play();
        }
        Play(30);
        std::string row;
        for (int32_t x = 0; x < 4; ++x)
            row += KindAt(x, 0);
        EXPECT_EQ(row, c.row);
        DeleteBoard();
    }
}

TEST_F(BoardTest, SoundsAndVanishGoThroughTheRegistryAndTheLibrary)
{
    XPathResolver resolver;
    const std::string collapse = resolver.ResolvePath("$CurrentDir\\$SphereAnimation") + "\\Collapse\\1";
    AnimationLibrary::Add(collapse, 1, 23);
    SetCurrentScore(7);
    Build({"aa.", "###"});
    Play();
    // Both spheres are marked and collapse with their colour's animation.
    GameCell* left = this->board->CellAt(0, 0);
    ASSERT_NE(left->GetCanvas(), nullptr);
    EXPECT_NE(host::NativePath(left->GetCanvas()->GetAnimationName()).find("SphereAnimation/Collapse/1"),
              std::string::npos);
    EXPECT_EQ(this->board->GetRules().GetScore(), 100);
    EXPECT_EQ(GetCurrentScore(), 107); // the game's score takes the points
    const std::string ball = resolver.ResolvePath("$CurrentDir\\$Sound") + "Ball\\track.ogg";
    EXPECT_NE(XSoundRegistry::Find(XSoundRegistry::kEffect, ball), nullptr);
    // 24 ticks of 40 ms, about a second; the frames draw meanwhile.
    Play(12);
    EXPECT_TRUE(left->GetCanvas()->IsShowingFrame());
    EXPECT_FALSE(ScreenSnapshot("game_board_collapse").empty());
    Play(18);
    EXPECT_EQ(KindAt(0, 0), 'a');
    Play(30);
    EXPECT_EQ(KindAt(0, 0), '.');
    EXPECT_EQ(KindAt(1, 0), '.');
    EXPECT_FALSE(AnimationLibrary::IsAttached(left));
    EXPECT_FALSE(left->GetCanvas()->IsShowingFrame());
    EXPECT_NE(host::NativePath(left->GetPicture()).find("Fly/default.bmp"), std::string::npos);
}

TEST_F(BoardTest, ATeleportedPieceAppearsAboveTheDestination)
{
    Build({"a...", "<#.>", "####"});
    GameCell* sphere = this->board->CellAt(0, 0);
    // 33 ticks of 32 ms.
    Play(70);
    EXPECT_EQ(this->board->CellAt(3, 0), sphere);
    EXPECT_EQ(sphere->GetLeft(), 3 * 41);
    EXPECT_EQ(sphere->GetTop(), 0);
    EXPECT_TRUE(sphere->IsEnabled());
    EXPECT_EQ(KindAt(0, 0), '.');
}

TEST_F(BoardTest, AVanishShowsEachFrameOnceAndKeepsTheLastUntilTheSquareEmpties)
{
    // Every vanish of the rules: a sphere pair, a stone on fire, a bubble
    // pushed into fire (the fire's fade runs beside it).
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int32_t x, y; // the vanishing cell
        const char* alias;
        const char* animation;
        int frames;
        bool push; // the bubble at (x, y) is pushed right by the sphere left of it
    };
    const Case cases[] = {
        {"sphere", {"#aa.", "####"}, 1, 0, "$SphereAnimation", "\\Collapse\\1", 23, false},
        {"stone", {"#S.", "#F#", "###"}, 1, 0, "$StoneAnimation", "\\Collapse\\1", 16, false},
        {"bubble", {"#aBF", "####"}, 2, 0, "$BubbleAnimation", "\\Snap", 16, true},
    };
    XPathResolver resolver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = resolver.ResolvePath(std::string("$CurrentDir\\") + c.alias) + c.animation;
        AnimationLibrary::Add(folder, 1, c.frames);
        const auto frames = LoadFrames(folder, c.frames);
        Build(c.rows);
        GameCell* cell = this->board->CellAt(c.x, c.y);
        if (c.push) {
            this->board->CellAt(c.x - 1, c.y)->SetState(MoveState::Moved);
            this->board->CellAt(c.x - 1, c.y)->MoveStep(DirRight);
        }
        // A repaint in every frame, as a moving pointer or the HUD gives:
        // the kept frame must survive it.
        std::vector<std::string> trace;
        for (int frame = 0; frame < 80 && cell->GetKind() != Fly; ++frame) {
            XControl::MarkAllForRepaint();
            Play();
            trace.push_back(Shown(cell, frames));
        }
        ASSERT_EQ(cell->GetKind(), Fly);
        std::string once;
        for (int i = 0; i < c.frames; ++i)
            once += "f" + std::to_string(i) + " ";
        // The piece never comes back: one pass, the last frame kept, then
        // the empty square.
        EXPECT_EQ(Changes(trace), once + "fly");
        EXPECT_GE(std::count(trace.begin(), trace.end(), "f" + std::to_string(c.frames - 1)), 3)
            << "the last frame stays until the rules end the vanish";
        EXPECT_FALSE(AnimationLibrary::IsAttached(cell));
        DeleteBoard();
    }
}

TEST_F(BoardTest, ATransferShowsItsFramesOnBothSquaresUntilThePieceArrives)
{
    XPathResolver resolver;
    const std::string folder = resolver.ResolvePath("$CurrentDir\\$TeleportProgressAnimation") + "\\TeleportProcess";
    AnimationLibrary::Add(folder, 1, 32);
    const auto frames = LoadFrames(folder, 32);
    Build({"#a...", "#<#.>", "#####"});
    GameCell* sphere = this->board->CellAt(1, 0);
    GameCell* arrival = this->board->CellAt(4, 0); // the square above the destination
    std::vector<std::string> at_source, at_arrival;
    for (int frame = 0; frame < 80; ++frame) {
        XControl::MarkAllForRepaint();
        Play();
        at_source.push_back(Shown(this->board->CellAt(1, 0), frames));
        at_arrival.push_back(Shown(this->board->CellAt(4, 0), frames));
    }
    ASSERT_EQ(this->board->CellAt(4, 0), sphere);
    ASSERT_EQ(this->board->CellAt(1, 0), arrival);
    // The piece shows its own picture until the transfer starts, then the
    // transfer's frames, once each with the last one kept, until it stands
    // above the destination: it is never seen on its source again.
    std::string once;
    for (int i : {0,  31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                  16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1})
        once += "f" + std::to_string(i) + " ";
    EXPECT_EQ(Changes(at_source), "sphere " + once + "fly");
    EXPECT_EQ(Changes(at_arrival), "fly " + once + "sphere");
}

TEST_F(BoardTest, TheHighlightStaysWholeOverAPieceThatPlaysAnAnimation)
{
    // A burning fire and an idle bubble loop for ever; the cursor square's
    // front overlay lies over every frame they draw, as over a still piece.
    struct Case {
        const char* name;
        char piece;
        const char* alias;
        const char* animation;
        int frames;
    };
    const Case cases[] = {
        {"fire", 'F', "$FireAnimation", "\\Burn", 16},
        {"bubble", 'B', "$BubbleAnimation", "\\Compress", 32},
    };
    XPathResolver resolver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationLibrary::Add(resolver.ResolvePath(std::string("$CurrentDir\\") + c.alias) + c.animation, 1, c.frames);
        Build({std::string(1, c.piece) + ".", "##"});
        GameCell* cell = this->board->CellAt(0, 0); // the cursor square
        XCanvas* front = XControl::GetSharedButtonPicture();
        ASSERT_NE(front, nullptr);
        int drawn = 0, whole = 0;
        for (int frame = 0; frame < 20; ++frame) {
            Play();
            XCanvas* canvas = cell->GetCanvas();
            if (!canvas->IsShowingFrame())
                continue;
            ++drawn;
            bool covered = true;
            for (int y = 0; y < std::min(front->GetHeight(), canvas->GetHeight()); ++y)
                for (int x = 0; x < std::min(front->GetWidth(), canvas->GetWidth()); ++x)
                    if (front->GetPixel(x, y) != 0 && canvas->GetPixel(x, y) != front->GetPixel(x, y))
                        covered = false;
            whole += covered ? 1 : 0;
        }
        EXPECT_GT(drawn, 10);
        EXPECT_EQ(whole, drawn) << "frames drawn without the highlight's front";
        DeleteBoard();
    }
}

int board_paints = 0;
void CountBoardPaints(XControl* control, int kind)
{
    if (kind == ev_paint && control == TheLevel().level_board)
        ++board_paints;
}

TEST_F(BoardTest, OnlyFramesDrawnOnTheBoardRepaintIt)
{
    // A looping animation beside the board (as the drawn cursor and the
    // diamond indicator have) leaves the board alone; one on a square
    // repaints it.
    XPathResolver resolver;
    const std::string burn = resolver.ResolvePath("$CurrentDir\\$FireAnimation") + "\\Burn";
    AnimationLibrary::Add(burn, 1, 16);
    ASSERT_TRUE(AnimationLibrary::LoadFrames(burn));
    struct Case {
        const char* name;
        bool on_board;
    };
    const Case cases[] = {{"beside the board", false}, {"on a square", true}};
    XControl::SetEventObserver(&CountBoardPaints);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({"..", "##"});
        auto* beside = Own(new XControl(Desktop(), 20, 700, 10, 40, 40));
        XControl* animated = c.on_board ? this->board->CellAt(0, 0) : beside;
        animated->GetCanvas()->SetAnimationName(burn);
        AnimationLibrary::SetPlaying(burn, true);
        AnimationLibrary::Attach(animated);
        AnimationLibrary::StartTicking();
        Play(4);
        board_paints = 0;
        std::set<std::uint64_t> shown;
        for (int frame = 0; frame < 20; ++frame) {
            Play();
            shown.insert(animated->GetCanvas()->GetVersion());
        }
        EXPECT_GE(shown.size(), 5u) << "the animation draws on";
        if (c.on_board)
            EXPECT_GT(board_paints, 0);
        else
            EXPECT_EQ(board_paints, 0);
        AnimationLibrary::Detach(animated);
        DeleteBoard();
    }
    XControl::SetEventObserver(nullptr);
}

TEST_F(BoardTest, DragDirectionTable)
{
    struct Case {
        int dx, dy;
        int32_t direction;
    };
    const Case cases[] = {{30, 30, DirRight}, {-30, 30, DirLeft}, {10, -11, DirUp}, {0, 0, DirRight},
                          {3, 40, DirDown},   {-5, -5, DirLeft},  {0, -1, DirUp}};
    for (const Case& c : cases)
        EXPECT_EQ(GameCell::DragDirection(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
}

TEST_F(BoardTest, MouseDragMovesTheTakenPieceOneSquare)
{
    Build({"..a..S", "######"});
    Drag(2, 0, 60, 5);
    Play(14);
    EXPECT_EQ(KindAt(3, 0), 'a');
    EXPECT_EQ(KindAt(2, 0), '.');
    EXPECT_FALSE(TheLevel().drag_in_progress);
    // A drag up is refused; the piece stays.
    Drag(3, 0, 0, -40);
    Play(14);
    EXPECT_EQ(KindAt(3, 0), 'a');
    // A stone is never dragged.
    Drag(5, 0, -40, 0);
    Play(14);
    EXPECT_EQ(KindAt(5, 0), 'S');
    // With the level over, cells only act as buttons.
    SetBoardMode(kBoardModeLevelOver);
    Drag(3, 0, -40, 0);
    Play(14);
    EXPECT_EQ(KindAt(3, 0), 'a');
}

TEST_F(BoardTest, APieceThatMovedIsTakenWhereItIsDrawn)
{
    // The diamond falls at the start, then is dragged twice from where it lies.
    Build({"A...", "....", "####"});
    Play(40);
    ASSERT_EQ(KindAt(0, 1), 'A');
    Drag(0, 1, 60, 5);
    Play(20);
    ASSERT_EQ(KindAt(1, 1), 'A');
    Drag(1, 1, 60, 5);
    Play(20);
    EXPECT_EQ(KindAt(2, 1), 'A');
    // The square it left takes no drag.
    Drag(1, 1, 60, 5);
    Play(20);
    EXPECT_EQ(KindAt(2, 1), 'A');
    EXPECT_EQ(KindAt(3, 1), '.');
}

TEST_F(BoardTest, KeysMoveTheCursorAndCarryWithSelectHeld)
{
    Build({"a.#.", "####"});
    // Without Select the arrows move the cursor within the level.
    Tap(kLeft);
    EXPECT_EQ(GetCursorSquareX(), 0u);
    Tap(kRight);
    EXPECT_EQ(GetCursorSquareX(), 1u);
    Tap(kDown);
    EXPECT_EQ(GetCursorSquareY(), 1u);
    Tap(kDown); // the level's last row
    EXPECT_EQ(GetCursorSquareY(), 1u);
    Tap(kUp);
    Tap(kLeft);
    ASSERT_EQ(GetCursorSquareX(), 0u);
    ASSERT_EQ(GetCursorSquareY(), 0u);
    // Select held on the sphere: Right carries it and the cursor along.
    KeyDown(kSelect);
    EXPECT_EQ(TheLevel().selected_object, this->board->CellAt(0, 0));
    Tap(kRight);
    EXPECT_EQ(KindAt(1, 0), 'a');
    EXPECT_EQ(GetCursorSquareX(), 1u);
    Play(14);
    // Up is refused for a carried piece; a block to the right stops the
    // carry and the cursor.
    Tap(kUp);
    Play(2);
    EXPECT_EQ(GetCursorSquareY(), 0u);
    Tap(kRight);
    Play(2);
    EXPECT_EQ(KindAt(1, 0), 'a');
    EXPECT_EQ(GetCursorSquareX(), 1u);
}

TEST_F(BoardTest, SelectOnABlockMovesOnlyTheCursorAndPauseCallsThePlayScreen)
{
    Build({"#a..", "####"});
    KeyDown(kSelect);
    Tap(kRight);
    EXPECT_EQ(GetCursorSquareX(), 1u);
    EXPECT_EQ(KindAt(0, 0), '#');
    EXPECT_EQ(KindAt(1, 0), 'a');
    static int pauses = 0;
    pauses = 0;
    auto* screen = reinterpret_cast<GameScreen*>(this);
    SetGameScreen(screen, [](GameScreen*) { ++pauses; });
    Tap(GameBoard::kPauseKey);
    EXPECT_EQ(pauses, 1);
    // A tap within one frame pauses once too.
    SetKeyHeld(GameBoard::kPauseKey, true);
    SetKeyHeld(GameBoard::kPauseKey, false);
    Play(3);
    EXPECT_EQ(pauses, 2);
    SetGameScreen(nullptr, nullptr);
    Tap(GameBoard::kPauseKey);
    EXPECT_EQ(pauses, 2);
}

TEST_F(BoardTest, TheCursorSquareShowsWhetherItsPieceCanBeTaken)
{
    Build({"a#", "##"});
    Tap(kSelect); // a key hides the pointer: the keys lead the highlight
    Play();
    EXPECT_EQ(GameCell::GetOverlaySet(), "selected");
    EXPECT_TRUE(this->board->CellAt(0, 0)->GetUseSharedPicture());
    Tap(kRight);
    Play();
    EXPECT_EQ(GameCell::GetOverlaySet(), "unactive");
    EXPECT_FALSE(this->board->CellAt(0, 0)->GetUseSharedPicture());
    EXPECT_TRUE(this->board->CellAt(1, 0)->GetUseSharedPicture());
}

// The board takes no input for a while and then again, the pointer
// resting on a piece: when the piece moves away, the highlight stays on
// the pointer's square, kept for the piece and shown on nothing, rather
// than travel with the piece.
TEST_F(BoardTest, AfterTheBoardTakesInputAgainTheHighlightStaysOnThePointersSquare)
{
    Build({"a.", "##"});
    MoveTo(this->board->GetAbsLeft() + 20, this->board->GetAbsTop() + 28);
    Play();
    GameCell* sphere = this->board->CellAt(0, 0);
    ASSERT_TRUE(sphere->GetUseSharedPicture());
    this->board->SetEnabled(false);
    Play();
    this->board->SetEnabled(true);
    Play();
    sphere->SetState(MoveState::Moved);
    ASSERT_TRUE(sphere->MoveStep(DirRight));
    Play();
    EXPECT_EQ(GetCursorSquareX(), 0u);
    EXPECT_FALSE(sphere->GetUseSharedPicture()) << "the highlight went with the moving piece";
    EXPECT_FALSE(this->board->CellAt(0, 0)->GetUseSharedPicture());
}

TEST_F(BoardTest, ADeliveredDiamondUnderTheCursorShowsThatItCannotBeTaken)
{
    // The diamond rests on its collector from the start: the cursor square
    // first shows it can be taken, then the collector stops it.
    Build({"A#", "1#"});
    EXPECT_EQ(GameCell::GetOverlaySet(), "selected");
    Tap(kSelect);
    Play(3);
    EXPECT_FALSE(this->board->CellAt(0, 0)->IsMovable());
    EXPECT_EQ(GameCell::GetOverlaySet(), "pushed");
}

TEST_F(BoardTest, TheHighlightScrollsABigLevelIntoViewAndEnds)
{
    std::vector<std::string> rows(25, std::string(25, '#'));
    Build(rows, 300, 260);
    for (int i = 0; i < 20; ++i)
        Tap(kRight);
    for (int i = 0; i < 12; ++i)
        Tap(kDown);
    Play();
    ASSERT_EQ(GetCursorSquareX(), 20u);
    ASSERT_EQ(GetCursorSquareY(), 12u);
    GameCell* cell = this->board->CellAt(20, 12);
    EXPECT_TRUE(ScrollCellIntoView(cell));
    EXPECT_FALSE(ScreenSnapshot("game_board_scrolled").empty());
    for (int i = 0; i < 12; ++i)
        Tap(kUp);
    EXPECT_TRUE(ScrollCellIntoView(this->board->CellAt(20, 0)));
}

TEST_F(BoardTest, DeletingTheBoardClearsTheSharedValuesThatNameIt)
{
    Build({"a."});
    SetSelectedObject(this->board->CellAt(0, 0));
    delete this->board;
    this->board = nullptr;
    EXPECT_EQ(TheLevel().current_board, nullptr);
    EXPECT_EQ(TheLevel().level_board, nullptr);
    EXPECT_EQ(TheLevel().selected_object, nullptr);
    EXPECT_EQ(GetCellAt(0, 0), nullptr);
    GameStep(); // no board: nothing happens
}

TEST_F(BoardTest, ShowsTheTestBoard)
{
    Build({"#..a.b..#", "#.BcS.F.#", "#A.##.1.#", "#########"});
    Play(3);
    const std::string path = ScreenSnapshot("game_board");
    EXPECT_FALSE(path.empty());
    // A piece's front face is drawn at its square (a sphere's colour is
    // not the black background).
    GameCell* sphere = this->board->CellAt(3, 1);
    EXPECT_NE(ScreenPixel(sphere->GetAbsLeft() + 20, sphere->GetAbsTop() + 28), 0);
    // The key cursor on the blue sphere: the selected overlay around it.
    for (int i = 0; i < 3; ++i)
        Tap(kRight);
    Tap(kDown);
    Play(3);
    EXPECT_EQ(GameCell::GetOverlaySet(), "selected");
    EXPECT_FALSE(ScreenSnapshot("game_board_cursor").empty());
}

// Level files through the board.
class LevelLoadTest : public BoardTest {
protected:
    std::string LevelPath(const std::string& name) const { return LevelFilePath(name); }
};

TEST_F(LevelLoadTest, SaveWritesTheBoardColumnByColumnAndLoadRebuildsItRowByRow)
{
    Build({"a.", "#1"});
    SetLevelTime(90);
    SetLevelGravitation(2);
    SetLevelName("Test");
    ASSERT_TRUE(SaveLevelFile().written);
    const std::string text = qmtest::ReadWholeFile(host::NativePath(LevelPath("Test")));
    EXPECT_NE(text.find("<Database Name=\"Test\">"), std::string::npos);
    EXPECT_NE(text.find("<Record ID=\"1\" TypeID=\"4\" X=\"0\" Y=\"0\" />\r\n"
                        "<Record ID=\"0\" TypeID=\"1\" X=\"0\" Y=\"1\" />\r\n"
                        "<Record ID=\"0\" TypeID=\"0\" X=\"1\" Y=\"0\" />\r\n"
                        "<Record ID=\"1\" TypeID=\"3\" X=\"1\" Y=\"1\" />\r\n"
                        "</Table>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("CheckSum=\"" + std::to_string(TheLevel().checksum) +
                        "\" Gravitation=\"gb_up\" SizeX=\"2\" SizeY=\"2\" Time=\"90\" />"),
              std::string::npos)
        << text;

    // The loader rebuilds it one cell per call.
    SetLevelTime(0);
    SetLevelGravitation(3);
    EXPECT_FALSE(LoadLevelFile(true));
    EXPECT_EQ(this->board->GetCellCount(), 1);
    EXPECT_EQ(GetLoadedCellCount(), 1);
    EXPECT_EQ(GetLevelTime(), 90);
    EXPECT_EQ(TheLevel().gravitation, 2);
    for (int32_t call = 2; call <= 4; ++call) {
        EXPECT_FALSE(LoadLevelFile(false));
        EXPECT_EQ(GetLoadedCellCount(), call);
    }
    EXPECT_TRUE(LoadLevelFile(false));
    EXPECT_TRUE(LoadLevelFile(false));
    EXPECT_EQ(GetLevelLoadState(), LevelLoadState::Complete);
    EXPECT_TRUE(this->board->IsCheckSumOk());
    EXPECT_EQ(KindAt(0, 0), 'a');
    EXPECT_EQ(KindAt(0, 1), '#');
    EXPECT_EQ(this->board->CellAt(1, 1)->GetKind(), Collector);
    EXPECT_EQ(this->board->CellAt(0, 0)->GetName(), "block_00");

    // Loaded in the editor's mode, every cell places the editor's piece.
    SetBoardMode(kBoardModeEditorLoad);
    LoadLevelFile(true);
    while (!LoadLevelFile(false)) {
    }
    SetBoardMode(kBoardModePlay);
    SetEditorTool(7);
    SetEditorToolVariant(3);
    GameCell* empty = this->board->CellAt(1, 0);
    Click(empty->GetAbsLeft() + 20, empty->GetAbsTop() + 28);
    EXPECT_EQ(KindAt(1, 0), 'C');
}

TEST_F(LevelLoadTest, AnEditedFileLoadsWithTheCheckValueRefused)
{
    Build({"a.", "##"});
    SetLevelTime(60);
    SetLevelName("edited");
    ASSERT_TRUE(SaveLevelFile().written);
    std::string text = qmtest::ReadWholeFile(host::NativePath(LevelPath("edited")));
    const std::string sphere = "<Record ID=\"1\" TypeID=\"4\"";
    ASSERT_NE(text.find(sphere), std::string::npos);
    text.replace(text.find(sphere), sphere.size(), "<Record ID=\"2\" TypeID=\"4\"");
    std::ofstream(host::NativePath(LevelPath("edited")), std::ios::binary | std::ios::trunc) << text;
    LoadLevelFile(true);
    int calls = 0;
    while (!LoadLevelFile(false) && calls < 10)
        ++calls;
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(this->board->IsCheckSumOk());
    EXPECT_EQ(this->board->CellAt(0, 0)->GetParam(), 2);
}

TEST_F(LevelLoadTest, MissingBadAndRefusedLevelsFailClearly)
{
    Build({"a."});
    struct Case {
        const char* name;
        const char* contents; // null: no file is written
        const char* why;      // part of the reason
        LevelOpenResult result = LevelOpenResult::Damaged;
    };
    const std::string oversize =
        "<?xml version=\"1.0\" ?><Root>\r\n<Database Name=\"big\">\r\n"
        "<Table Name=\"Level\" ID=\"0\">\r\n<Structure Name=\"LevelStructure\">\r\n"
        "<Field Name=\"X\" Type=\"xdtInteger\"/>\r\n</Structure>\r\n</Table>\r\n"
        "<Table Name=\"LevelOptions\" ID=\"0\">\r\n<Structure Name=\"LevelOptionsStructure\">\r\n"
        "<Field Name=\"SizeX\" Type=\"xdtInteger\"/>\r\n</Structure>\r\n"
        "<Record CheckSum=\"0\" Gravitation=\"gb_down\" SizeX=\"40\" SizeY=\"3\" Time=\"9\" />\r\n"
        "</Table>\r\n</Database>\r\n</Root>";
    const Case cases[] = {
        {"nowhere", nullptr, "missing", LevelOpenResult::Missing},
        {"big", oversize.c_str(), "SizeX"},
        {"cut", "<?xml version=\"1.0\" ?><Root>\r\n<Database Name=\"cut\">\r\n<Table Na", "does not read"},
        {"../outside", nullptr, "plain name"},
        {"a/b", nullptr, "plain name"},
        {"level.xml", nullptr, "plain name"},
        {"abcdefghijklmnopqrstuvwxyz0123456", nullptr, "plain name"},
    };
    for (const Case& c : cases) {
        if (c.contents != nullptr)
            std::ofstream(host::NativePath(LevelPath(c.name)), std::ios::binary | std::ios::trunc) << c.contents;
        SetLevelName(c.name);
        EXPECT_FALSE(LoadLevelFile(true)) << c.name;
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(LoadLevelFile(false)) << c.name;
        EXPECT_EQ(GetLevelLoadState(), LevelLoadState::Failed) << c.name;
        EXPECT_NE(GetLevelFileError().find(c.why), std::string::npos) << c.name << ": " << GetLevelFileError();
        EXPECT_EQ(GetLevelOpenResult(), c.result) << c.name;
        EXPECT_EQ(this->board->GetCellCount(), 0) << c.name;
    }
    // The writer refuses the same names and writes nothing.
    this->board->CreateEmpty(2, 1, true);
    for (const char* name : {"../outside", "a\\b", "abcdefghijklmnopqrstuvwxyz0123456", "x y"}) {
        SetLevelName(name);
        const host::WriteResult saved = SaveLevelFile();
        EXPECT_FALSE(saved.written) << name;
        EXPECT_NE(saved.refusal.find("not a plain name"), std::string::npos) << name << ": " << saved.refusal;
    }
    EXPECT_FALSE(fs::exists(fs::path(host::NativePath(LevelPath("x"))).parent_path().parent_path() / "outside.xml"));
    // An empty name writes nothing and is no failure.
    SetLevelName("");
    EXPECT_TRUE(SaveLevelFile().written);
}

} // namespace
