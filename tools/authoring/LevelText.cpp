/*
 * Turns the text form of a level into level data and a move list, builds a rule board from the
 * data and plays the moves on it. ParseLevelText reads line by line in one of three sections, then
 * checks the grid as a whole and has ReadSquare translate each pair of characters. BuildRuleBoard
 * and PlaySolution come after it in that order. Failures come back as a text: a message with a
 * line number from the parser, the offending move from the player.
 */
#include "tools/authoring/LevelText.h"

#include "game/PieceKinds.h"
#include "game/RuleBoard.h"

#include <sstream>

namespace {

// The wait before the first move and after each one ends here if the board keeps moving.
constexpr int32_t kSettleFrames = 5000;

// One character holds a value from 0 to 14, so 'c' gives 12. Other characters give -1, which
// passes on to the range check in ReadSquare.
int32_t DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'e')
        return 10 + (c - 'a');
    return -1;
}

// TypeID and ID of a square's two characters; false for an unknown token.
bool ReadSquare(char kind, char value, LevelRow& row)
{
    int32_t number = DigitValue(value);
    struct Token {
        char letter;
        int32_t type_id; // its IDs are the game's (FindPieceIdRange)
    };
    static constexpr Token kTokens[] = {
        {'#', 1}, {'s', 2}, {'U', 3}, {'o', 4}, {'T', 8}, {'t', 9}, {'d', 7},
    };
    // Empty, bubble and fire squares carry no number, so they are matched as whole pairs ahead of
    // the table and get ID 0.
    if (kind == '.' && value == '.') {
        row.type_id = 0;
        row.id = 0;
        return true;
    }
    if ((kind == 'b' && value == 'b') || (kind == 'f' && value == 'f')) {
        row.type_id = kind == 'b' ? 5 : 6;
        row.id = 0;
        return true;
    }
    for (const Token& token : kTokens) {
        const PieceIdRange* range = FindPieceIdRange(token.type_id);
        if (token.letter == kind && range != nullptr && number >= range->low && number <= range->high) {
            row.type_id = token.type_id;
            row.id = number;
            return true;
        }
    }
    return false;
}

} // namespace

std::string MoveText(const LevelMove& move)
{
    // The place of a letter is the direction's value, so 1 is written as R. The parser looks
    // letters up in the same order; change one without the other and moves no longer survive being
    // written and read back.
    const char* letters = "LRUD";
    return std::to_string(move.x) + "," + std::to_string(move.y) + " " +
           (move.direction >= 0 && move.direction < 4 ? letters[move.direction] : '?');
}

// Both outputs are cleared at the start and filled along the way, so after a false return they may
// hold part of a level.
bool ParseLevelText(const std::string& text, const std::string& name, LevelData& level, std::vector<LevelMove>& moves,
                    std::string& error)
{
    level = LevelData();
    level.name = name;
    moves.clear();
    enum class Section { Header, Grid, Moves } section = Section::Header;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> grid;
    int32_t line_number = 0;
    // Reports the line read last. Checks made after the loop therefore name the end of the text,
    // and the grid messages add the row or square themselves.
    auto fail = [&](const std::string& why) {
        error = name + " line " + std::to_string(line_number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++line_number;
        // Texts with Windows line ends leave a '\r' behind getline, which would break the section
        // names and the row widths.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Skipped in every section, so blank lines and comments may stand between grid rows
        // without counting as rows.
        if (line.empty() || line[0] == ';')
            continue;
        if (line == "grid") {
            section = Section::Grid;
        } else if (line == "moves") {
            section = Section::Moves;
        } else if (section == Section::Header) {
            std::istringstream words(line);
            std::string key;
            int32_t value = 0;
            if (!(words >> key >> value) || key != "time")
                return fail("expected \"time N\"");
            level.time = value;
        } else if (section == Section::Grid) {
            grid.push_back(line);
        } else {
            LevelMove move;
            char comma = 0, letter = 0;
            std::istringstream words(line);
            // Reading with >> skips spaces, so "1,1 R" and "1, 1 R" are the same move.
            if (!(words >> move.x >> comma >> move.y >> letter) || comma != ',')
                return fail("expected a move \"x,y L|R|D\"");
            const std::string letters = "LRUD";
            auto at = letters.find(letter);
            if (at == std::string::npos)
                return fail("unknown direction");
            move.direction = static_cast<int32_t>(at);
            moves.push_back(move);
        }
    }
    if (grid.empty())
        return fail("no grid");
    level.size_y = static_cast<int32_t>(grid.size());
    // Two characters make a square, so "#0#0#0#0" is 4 wide. An odd first row of 9 also gives 4
    // here and then fails the width check below, as 9 is not 8.
    level.size_x = static_cast<int32_t>(grid[0].size() / 2);
    if (level.size_x < 1 || level.size_x > LevelData::kMaxSize || level.size_y > LevelData::kMaxSize)
        return fail("grid size outside 1..25");
    // Has to pass before the squares are read, because the loop after it indexes every row up to
    // size_x * 2.
    for (int32_t y = 0; y < level.size_y; ++y) {
        if (static_cast<int32_t>(grid[y].size()) != level.size_x * 2)
            return fail("grid row " + std::to_string(y) + " has the wrong width");
    }
    // Column by column, as the writer stores them.
    for (int32_t x = 0; x < level.size_x; ++x)
        for (int32_t y = 0; y < level.size_y; ++y) {
            LevelRow row;
            row.x = x;
            row.y = y;
            if (!ReadSquare(grid[y][2 * x], grid[y][2 * x + 1], row))
                return fail("unknown square \"" + grid[y].substr(2 * x, 2) + "\" at " + std::to_string(x) + "," +
                            std::to_string(y));
            level.rows.push_back(row);
        }
    if (level.time < 1 || level.time > LevelData::kMaxTime)
        return fail("time outside 1..99999");
    return true;
}

// Pieces go in before the teleports are linked, since the two ends of a pair may stand anywhere in
// the rows.
void BuildRuleBoard(const LevelData& level, RuleBoard& board)
{
    board.Reset(level.size_x, level.size_y);
    for (const LevelRow& row : level.rows)
        board.PlacePiece(row.x, row.y, KindOfTypeId(row.type_id), row.id);
    board.LinkTeleports();
    board.FillDiamondIndicator();
}

// Changes the board it is given and leaves it where play stopped. An empty failure goes with
// completed being true; every other outcome sets a reason.
SolutionRun PlaySolution(RuleBoard& board, const std::vector<LevelMove>& moves)
{
    SolutionRun run;
    // Counted from here, so a board that has already run adds nothing to the result.
    int64_t start = board.GetFrame();
    if (!board.RunUntilQuiet(kSettleFrames)) {
        run.failure = "the board never comes to rest at the start";
        return run;
    }
    for (const LevelMove& move : moves) {
        // A refused move ends the run, because the moves after it assume the position it would
        // have made.
        if (!board.FrameWithMove(move.x, move.y, move.direction)) {
            run.failure = "move " + MoveText(move) + " does not start";
            return run;
        }
        if (!board.RunUntilQuiet(kSettleFrames)) {
            run.failure = "the board never comes to rest after " + MoveText(move);
            return run;
        }
    }
    // Includes the first settling. A run that breaks off earlier keeps 0 frames.
    run.frames = board.GetFrame() - start;
    run.completed = board.IsLevelComplete();
    if (!run.completed)
        run.failure = "not every diamond colour is delivered after the last move";
    return run;
}
