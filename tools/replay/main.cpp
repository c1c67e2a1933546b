// qmreplay LEVEL_TEXT mouse|keys [RESOLUTION] [retry]
// Writes, for quellmark-run --input, the script that plays the level's
// recorded moves from the main menu as a player does: NEW GAME clicked,
// then for each move, by mouse, a press on the square where the piece is
// drawn, a short drag and the release; by keys, the arrows to the piece,
// Select held and the arrow of the move. The level runs as level 1. Each
// move waits until the rules' own model of the level says the board is at
// rest again. The last line is "# frames N": how long to run.
// RESOLUTION is the option's text, "800 X 600" (default) or "1024 X 768".
// With "retry" (at 800 X 600), after half the moves RETRY is clicked and
// the question answered YES (by a click, or by Return with keys); the
// reloaded level is then played from its first move.
#include "game/GameScreenRules.h"
#include "game/PieceKinds.h"
#include "game/RuleBoard.h"
#include "host/FileBytes.h"
#include "host/Paths.h"
#include "tools/authoring/LevelText.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kSquare = 41;
// The board's cells start this far inside its rectangle.
constexpr int kCellsLeft = 0;
constexpr int kCellsTop = 0;
// Frames a level of the size takes to appear: the menu and the switch,
// then one square per 20 ms loading tick (the runner's frames are 10 to
// 20 ms apart), with room to spare.
int StartFrame(const LevelData& level)
{
    return 170 + 2 * level.size_x * level.size_y;
}
// Frames to wait for what the model does in `model` frames of 20 ms.
int WaitFrames(int model)
{
    return 2 * model + 12;
}
// Scan codes of the default controls.
constexpr int kSelect = 57;
constexpr int kReturn = 28;
constexpr int kArrow[4] = {203, 205, 200, 208}; // left, right, up, down
constexpr int kDragStep = 5;                    // pixels per frame, three frames

struct Script {
    std::string text;
    void Line(int frame, const std::string& verb) { this->text += std::to_string(frame) + " " + verb + "\n"; }
    void Move(int frame, int x, int y) { Line(frame, "move " + std::to_string(x) + " " + std::to_string(y)); }
    void Tap(int frame, int code)
    {
        Line(frame, "keydown " + std::to_string(code));
        Line(frame + 2, "keyup " + std::to_string(code));
    }
};

// Frames the model needs to come to rest; -1 when it never does.
int SettleFrames(RuleBoard& board)
{
    int64_t start = board.GetFrame();
    if (!board.RunUntilQuiet(5000))
        return -1;
    return static_cast<int>(board.GetFrame() - start);
}

// The play screen's RETRY button and the question's YES at 800 x 600.
constexpr int kRetryX = 148;
constexpr int kRetryY = 553;
constexpr int kYesX = 293;
constexpr int kYesY = 352;

// Writes the moves [first, last) from frame t on; false (with the reason on
// stderr) when the level's record does not play. Advances the model with
// them.
class MoveWriter {
public:
    MoveWriter(Script& out, RuleBoard& model, const BoardRect& board_place, bool mouse)
        : script(out), board(model), place(board_place), by_mouse(mouse)
    {}
    // The cursor is wherever the level put it: the next move by keys takes
    // it into the top-left corner first.
    void ForgetCursor() { this->cursor_known = false; }
    bool Write(const std::vector<LevelMove>& moves, size_t first, size_t last, int& t);

private:
    bool WriteOne(const LevelMove& move, int& t);

    Script& script;
    RuleBoard& board;
    BoardRect place;
    bool by_mouse;
    int cursor_x = 0;
    int cursor_y = 0;
    bool cursor_known = false; // it starts under the pointer, or at 0,0
};

bool MoveWriter::Write(const std::vector<LevelMove>& moves, size_t first, size_t last, int& t)
{
    for (size_t i = first; i < last; ++i) {
        if (!WriteOne(moves[i], t))
            return false;
    }
    return true;
}

bool MoveWriter::WriteOne(const LevelMove& move, int& t)
{
    const int dx = move.direction == DirLeft ? -1 : move.direction == DirRight ? 1 : 0;
    const int dy = move.direction == DirDown ? 1 : move.direction == DirUp ? -1 : 0;
    if (by_mouse) {
        const int x = place.left + kCellsLeft + move.x * kSquare + kSquare / 2;
        const int y = place.top + kCellsTop + move.y * kSquare + kSquare / 2;
        if (x >= place.left + place.width || y >= place.top + place.height) {
            std::fprintf(stderr, "qmreplay: square %d,%d lies outside the shown board\n", move.x, move.y);
            return false;
        }
        script.Move(t, x, y);
        script.Line(t + 2, "press left");
        for (int step = 1; step <= 3; ++step)
            script.Move(t + 2 + step, x + dx * kDragStep * step, y + dy * kDragStep * step);
        script.Line(t + 7, "release left");
        t += 9;
    } else {
        if (!cursor_known) {
            // Into the top-left corner first: the cursor stops at the edges.
            for (int i = 1; i < board.GetSizeX(); ++i, t += 4)
                script.Tap(t, kArrow[DirLeft]);
            for (int i = 1; i < board.GetSizeY(); ++i, t += 4)
                script.Tap(t, kArrow[DirUp]);
            cursor_x = 0;
            cursor_y = 0;
        }
        while (cursor_x != move.x || cursor_y != move.y) {
            int arrow = cursor_x > move.x   ? DirLeft
                        : cursor_x < move.x ? DirRight
                        : cursor_y > move.y ? DirUp
                                            : DirDown;
            script.Tap(t, kArrow[arrow]);
            cursor_x += arrow == DirLeft ? -1 : arrow == DirRight ? 1 : 0;
            cursor_y += arrow == DirUp ? -1 : arrow == DirDown ? 1 : 0;
            t += 4;
        }
        // Select held while the piece starts: the cursor goes along one
        // square, then stays when Select is let go (unless the piece
        // goes on by teleport or the square changes, see below).
        script.Line(t, "keydown " + std::to_string(kSelect));
        script.Tap(t + 2, kArrow[move.direction]);
        script.Line(t + 6, "keyup " + std::to_string(kSelect));
        cursor_x += dx;
        cursor_y += dy;
        t += 8;
    }
    const int32_t moved = board.CellIndexAt(move.x, move.y);
    const int32_t kind = moved >= 0 ? board.Cell(moved).kind : Fly;
    if (!board.FrameWithMove(move.x, move.y, move.direction)) {
        std::fprintf(stderr, "qmreplay: move %s does not start in the model\n", MoveText(move).c_str());
        return false;
    }
    int settle = SettleFrames(board);
    if (settle < 0) {
        std::fprintf(stderr, "qmreplay: the board never comes to rest after %s\n", MoveText(move).c_str());
        return false;
    }
    t += WaitFrames(settle);
    // The cursor is where the script put it only when the piece rests
    // on the square it was moved to; else the game moved it along.
    const RuleCell& piece = board.Cell(moved);
    cursor_known = piece.kind == kind && piece.x == move.x + dx && piece.y == move.y + dy;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::string(argv[2]) != "mouse" && std::string(argv[2]) != "keys")) {
        std::fprintf(stderr, "usage: qmreplay LEVEL_TEXT mouse|keys [RESOLUTION] [retry]\n");
        return 2;
    }
    const bool by_mouse = std::string(argv[2]) == "mouse";
    std::string resolution = "800 X 600";
    bool retry = false;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "retry")
            retry = true;
        else
            resolution = argv[i];
    }
    const int screen_width = resolution.rfind("1024", 0) == 0 ? 1024 : 800;
    if (retry && screen_width != 800) {
        std::fprintf(stderr, "qmreplay: retry is written for 800 X 600 only\n");
        return 2;
    }
    std::string text;
    if (!host::ReadFileBytes(host::BackslashPath(argv[1]), text)) {
        std::fprintf(stderr, "qmreplay: cannot read %s\n", argv[1]);
        return 1;
    }
    LevelData level;
    std::vector<LevelMove> moves;
    std::string error;
    if (!ParseLevelText(text, "level", level, moves, error)) {
        std::fprintf(stderr, "qmreplay: %s\n", error.c_str());
        return 1;
    }
    RuleBoard board;
    BuildRuleBoard(level, board);
    const BoardRect place = PlaceBoard(level.size_x, level.size_y, screen_width, resolution);

    Script script;
    // NEW GAME, the first item of the main menu.
    const int menu_x = screen_width / 2;
    const int menu_y = screen_width == 800 ? 130 : 217;
    script.Move(60, menu_x, menu_y);
    script.Line(62, "press left");
    script.Line(64, "release left");
    int t = StartFrame(level) + WaitFrames(SettleFrames(board));
    MoveWriter writer(script, board, place, by_mouse);
    if (retry) {
        const size_t half = moves.size() / 2;
        if (!writer.Write(moves, 0, half, t))
            return 1;
        script.Move(t, kRetryX, kRetryY);
        script.Line(t + 2, "press left");
        script.Line(t + 4, "release left");
        // The question is up: YES.
        t += 20;
        if (by_mouse) {
            script.Move(t, kYesX, kYesY);
            script.Line(t + 2, "press left");
            script.Line(t + 4, "release left");
        } else {
            script.Tap(t, kReturn);
        }
        // The level loads again, as after NEW GAME.
        board = RuleBoard();
        BuildRuleBoard(level, board);
        t += StartFrame(level) - 60 + WaitFrames(SettleFrames(board));
        writer.ForgetCursor();
    }
    if (!writer.Write(moves, 0, moves.size(), t))
        return 1;
    std::fputs(script.text.c_str(), stdout);
    // The level's end is judged on the play screen's one-second tick.
    std::printf("# frames %d\n", t + 150);
    return 0;
}
