// mklevel SRC_DIR OUT_DIR [--solve]
// mklevel --report SRC_DIR [--states N] [--level N]
// mklevel --rest SRC_DIR
// Reads SRC_DIR/level_N.txt for N = 1, 2, ... up to the first missing one
// and writes OUT_DIR/level_N.xml through the level writer. Each level's
// move list is played first; a level whose moves do not complete it is
// reported and not written. --solve prints a shortest move list instead.
// --rest prints each board as it lies once it has come to rest at the
// start, in the authoring form. --report writes nothing: it prints what each level holds and uses, how
// open it is and what it repeats, and fails when any level breaks a check;
// with --level N it reports level N alone.
// Its summary sets each group beside the figures in SRC_DIR/report_before.txt.
#include "game/RuleBoard.h"
#include "tools/authoring/LevelReport.h"
#include "tools/authoring/LevelSolver.h"
#include "tools/authoring/LevelText.h"

#include "host/Paths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

#ifndef QM_REPORT_STATES
// Default for the search cap of --report; a build may define another value, and --states overrides
// both at run time.
#define QM_REPORT_STATES 6000
#endif
#ifndef QM_REPORT_LESSONS
#define QM_REPORT_LESSONS 1
#endif

// Reads a whole file unchanged. False means it could not be opened, which the callers take as
// absent: ReadLevels ends its list there and ReadBaseline returns no groups.
bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

// One level text as read. Entries that did not parse stay in the list, so callers have to look at
// read before they count a level as good.
struct Authored {
    LevelData level;
    std::vector<LevelMove> moves;
    bool read = false; // false: the text does not parse (the reason is printed)
};

// The authored levels in order, up to the first missing number.
std::vector<Authored> ReadLevels(const std::string& source)
{
    std::vector<Authored> levels;
    for (int n = 1;; ++n) {
        std::string name = "level_" + std::to_string(n);
        std::string text;
        // A gap ends the list: with level_1, level_2 and level_4 present, only the first two are
        // read.
        if (!ReadText(source + "/" + name + ".txt", text))
            break;
        Authored a;
        std::string error;
        a.read = ParseLevelText(text, name, a.level, a.moves, error);
        if (!a.read)
            std::fprintf(stderr, "%s\n", error.c_str());
        // Pushed even when parsing failed, so that index n - 1 always holds level n; Report
        // derives its level numbers from the position.
        levels.push_back(std::move(a));
    }
    return levels;
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text.empty() ? "-" : text;
}

// Prints one level's report as a block of lines. A negative shortest means that no solution was
// found: it prints as "beyond the cap" if the search was cut off, otherwise as "not found". The
// line on the shortest solution appears only for a positive length, since there are no steps to
// describe otherwise.
void PrintReport(const LevelReport& r)
{
    std::string pieces;
    for (const auto& [kind, count] : r.pieces)
        pieces += (pieces.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    std::vector<std::string> untouched;
    for (const ReportPiece& piece : r.untouched)
        untouched.push_back(PieceText(piece));
    // A capped search gives lower bounds only, and says so.
    std::printf("%s: %dx%d %s, time %d s, %d moves (shortest %s), replay %.1f s, %s%d rest states%s\n", r.name.c_str(),
                r.size_x, r.size_y, r.gravitation.c_str(), r.time, r.moves,
                r.shortest >= 0   ? std::to_string(r.shortest).c_str()
                : r.states_capped ? "beyond the cap"
                                  : "not found",
                static_cast<double>(r.replay_frames) * RuleBoard::kFrameMs / 1000.0, r.states_capped ? "at least " : "",
                r.rest_states, r.states_capped ? " (search capped)" : "");
    std::printf("  pieces: %s\n", pieces.empty() ? "-" : pieces.c_str());
    if (r.shortest > 0)
        std::printf("  shortest solution: %d pieces moved, directions %s, %d plain steps (longest run %d)\n",
                    r.pieces_moved, r.directions.c_str(), r.plain_steps, r.longest_plain_run);
    std::printf("  greedy player: %s\n", r.greedy_completes ? "completes it" : "fails");
    std::vector<std::string> inert;
    for (const ReportPiece& piece : r.inert)
        inert.push_back(PieceText(piece));
    // These figures are printed only if r.measured is set; otherwise a line says they are missing,
    // so zeros are not mistaken for results.
    if (r.measured)
        std::printf("  play: %d of %d states dead (%d%%), aimless player wins %d%%, %.0f shortest move orders\n",
                    r.dead_states, r.live_states, DeadPercent(r), r.aimless_percent, r.shortest_orders);
    else
        std::printf("  play: not measured (the search did not reach its end)\n");
    std::printf("  along the shortest solution: %s; open squares %d, never entered %d (%s)\n",
                Joined(r.shortest_mechanics).c_str(), r.open_squares, r.unentered, Joined(r.unentered_squares).c_str());
    std::printf("  inert (a block in their place, the shortest solution as long): %s\n", Joined(inert).c_str());
    std::printf("  without a job (a block or an empty square in their place, as long): %s\n",
                Joined(r.jobless).c_str());
    std::printf("  taken away with the shortest solution as long: pieces %s; groups %s\n",
                Joined(r.unneeded_pieces).c_str(), Joined(r.unneeded_groups).c_str());
    std::printf("  mechanics: %s\n", Joined(r.mechanics).c_str());
    std::printf("  untouched: %s\n", Joined(untouched).c_str());
    std::printf("  before the first move: %s\n", Joined(r.start_events).c_str());
    std::printf("  repeats: %s; most alike: %s\n", r.repeats.empty() ? "none" : r.repeats.c_str(),
                r.nearest.empty()
                    ? "none of its size"
                    : (r.nearest + " (" + std::to_string(r.nearest_distance) + " squares differ)").c_str());
    for (const std::string& problem : r.problems)
        std::printf("  FAILS: %s\n", problem.c_str());
}

// A group's curve: means of the dead-state share, the aimless player's
// wins, the rules beyond dragging and falling along the shortest solution,
// the shortest length, the never-entered squares and the plain-step share;
// the inert pieces, the one-direction levels and the most shortest move
// orders of a level. Read and written as "FIRST-LAST name value ...".
constexpr const char* kCurveNames[] = {"dead%",  "aimless%",  "rules",  "inert",  "moves",
                                       "orders", "unentered", "plain%", "one-way"};
// Follows the name list. The position of a name is also its slot in CurveOf and its index in
// CurveText, so a new or moved name has to be changed in all three places.
constexpr size_t kCurveSize = sizeof kCurveNames / sizeof *kCurveNames;
using Curve = std::array<double, kCurveSize>;

// Gathers the reports in [first, end), end excluded. Most slots are means, built by adding each
// level's value already divided by count; slots 3 and 8 are plain totals and slot 5 is a maximum,
// so these three are not divided.
Curve CurveOf(const std::vector<LevelReport>& reports, size_t first, size_t end)
{
    Curve c{};
    double count = static_cast<double>(end - first);
    for (size_t i = first; i < end; ++i) {
        const LevelReport& r = reports[i];
        c[0] += DeadPercent(r) / count;
        c[1] += r.aimless_percent / count;
        double rules = 0;
        // Dragging, falling and the down move count for nothing here: a solution using "drag",
        // "fall" and one other mechanic scores 1.
        for (const std::string& m : r.shortest_mechanics)
            rules += m != "drag" && m != "fall" && m != "down move" ? 1 : 0;
        c[2] += rules / count;
        c[3] += static_cast<double>(r.inert.size());
        // Without a known shortest solution the length of the authored move list stands in, so the
        // mean still covers every level of the group.
        c[4] += (r.shortest < 0 ? r.moves : r.shortest) / count;
        c[5] = std::max(c[5], r.shortest_orders);
        c[6] += r.unentered / count;
        // The share of plain steps in percent: 3 of 12 give 25. The test keeps unsolved and
        // zero-move levels from dividing by zero or a negative length; they add 0.
        c[7] += (r.shortest > 0 ? 100.0 * r.plain_steps / r.shortest : 0.0) / count;
        // Counts a level whose directions text is a single character.
        c[8] += r.directions.size() == 1 ? 1 : 0;
    }
    return c;
}

// Writes the curve as "name value" pairs on one line, the same form the baseline file holds after
// its range, so an output line can be compared with a recorded one by eye.
std::string CurveText(const Curve& c)
{
    std::string text;
    for (size_t i = 0; i < kCurveSize; ++i) {
        char value[32];
        // Slots 2, 4 and 6 (rules, moves, unentered) are small means and keep one decimal; the
        // others are rounded to whole numbers.
        std::snprintf(value, sizeof value, i == 2 || i == 4 || i == 6 ? "%.1f" : "%.0f", c[i]);
        text += std::string(i == 0 ? "" : " ") + kCurveNames[i] + " " + value;
    }
    return text;
}

// The groups' curves recorded earlier, one line a group.
std::map<std::string, std::string> ReadBaseline(const std::string& path)
{
    std::map<std::string, std::string> groups;
    std::string text;
    // Without the file the map stays empty and the summary shows "?" for each group.
    if (!ReadText(path, text))
        return groups;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        // Splits at the first space: "1-10 dead% 40" is stored as "dead% 40" under "1-10". Lines
        // starting with ';' and lines without a space are skipped, and a repeated range replaces
        // the earlier one.
        if (!line.empty() && line[0] != ';' && space != std::string::npos)
            groups[line.substr(0, space)] = line.substr(space + 1);
    }
    return groups;
}

// Prints the totals, where each mechanic first appears, how often each gravitation word occurs,
// and two tables in groups of ten levels. It takes the position in reports as the level number, so
// it needs the full list in order; Report calls it only when no single level was asked for.
void PrintSummary(const std::vector<LevelReport>& reports, int32_t max_states, const std::string& baseline)
{
    std::map<std::string, int> first_use;
    std::map<std::string, int> gravitations;
    int failing = 0;
    int capped = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        capped += reports[i].states_capped ? 1 : 0;
        for (const std::string& mechanic : reports[i].mechanics) {
            // Mechanics that start with "colours" share one key, so their variants show up as a
            // single entry.
            std::string key = mechanic.rfind("colours", 0) == 0 ? "several colours" : mechanic;
            // emplace leaves an existing key alone. As the levels come in ascending order, the
            // number kept is the first level that uses the mechanic.
            first_use.emplace(key, static_cast<int>(i) + 1);
        }
        ++gravitations[reports[i].gravitation];
        failing += reports[i].problems.empty() ? 0 : 1;
    }
    std::printf("\nsummary: %zu levels, %d failing, %d searched only up to the cap of %d states\n", reports.size(),
                failing, capped, max_states);
    std::printf("  first level using each mechanic:");
    for (const auto& [mechanic, level] : first_use)
        std::printf(" %s %d;", mechanic.c_str(), level);
    std::printf("\n  gravitation words:");
    for (const auto& [word, count] : gravitations)
        std::printf(" %s %d;", word.c_str(), count);
    std::printf("\n  per group (levels, mean shortest, mean rest states):\n");
    // Tens by position: 23 levels give 1-10, 11-20 and 21-23. The inner loop counts its levels, so
    // the short last group is divided by 3 and not by 10.
    for (size_t group = 0; group * 10 < reports.size(); ++group) {
        double shortest = 0, states = 0;
        size_t count = 0;
        bool bound = false;
        for (size_t i = group * 10; i < reports.size() && i < group * 10 + 10; ++i, ++count) {
            shortest += reports[i].shortest < 0 ? reports[i].moves : reports[i].shortest;
            states += reports[i].rest_states;
            // One capped search makes the group's mean a lower bound, which is then printed with
            // "at least".
            bound = bound || reports[i].states_capped;
        }
        std::printf("    %zu-%zu: %.1f moves, %s%.0f states\n", group * 10 + 1, group * 10 + count, shortest / count,
                    bound ? "at least " : "", states / count);
    }
    std::map<std::string, std::string> before = ReadBaseline(baseline);
    std::printf("  per group, the curve (before, then now):\n");
    for (size_t first = 0; first < reports.size(); first += 10) {
        size_t end = std::min(reports.size(), first + 10);
        // This text must equal the first word of a baseline line. If the number of levels changes
        // from 23 to 25, the last group turns from 21-23 into 21-25 and finds no earlier figures.
        std::string range = std::to_string(first + 1) + "-" + std::to_string(end);
        auto found = before.find(range);
        std::printf("    %-6s before %s\n", range.c_str(), found == before.end() ? "?" : found->second.c_str());
        std::printf("    %-6s now    %s\n", "", CurveText(CurveOf(reports, first, end)).c_str());
    }
}

// Every level, or with only > 0 that level alone (still compared with
// the others), without the summary.
int Report(const std::string& source, int32_t max_states, int32_t only)
{
    std::vector<Authored> authored = ReadLevels(source);
    ReportLimits limits;
    limits.max_states = max_states;
    limits.lessons = QM_REPORT_LESSONS != 0;
    bool good = true;
    std::vector<LevelData> levels;
    std::vector<LevelReport> reports;
    for (const Authored& a : authored) {
        // Taken before the single-level test, so a text that does not parse makes the run fail
        // even when another level was asked for.
        good = good && a.read;
        levels.push_back(a.level);
        int32_t number = static_cast<int32_t>(levels.size());
        if (only > 0 && number != only) {
            // An empty report holds the place of a skipped level, so reports and levels stay
            // parallel and the index still gives the level number.
            reports.emplace_back();
            continue;
        }
        reports.push_back(ReportLevel(a.level, a.moves, limits));
        CheckTime(reports.back(), number);
        CheckQuestion(reports.back(), number);
        CheckPlay(reports.back(), number);
    }
    // Comes after the loop because it takes both lists whole, and before the printing, which shows
    // the repeats and the nearest level.
    CompareLevels(levels, reports);
    bool failing = !good;
    for (size_t i = 0; i < reports.size(); ++i) {
        if (only > 0 && static_cast<int32_t>(i) + 1 != only)
            continue;
        PrintReport(reports[i]);
        // A single problem in a printed report is enough for exit status 1; the remaining levels
        // are still printed.
        failing = failing || !reports[i].problems.empty();
    }
    if (only <= 0)
        PrintSummary(reports, max_states, source + "/report_before.txt");
    return failing ? 1 : 0;
}

// The square in the authoring form ("..", "#3", "o2", ...).
std::string SquareText(const RuleCell* cell)
{
    // A missing cell prints as two spaces. Each result is two characters wide, which keeps the
    // columns of a printed board aligned.
    if (cell == nullptr)
        return "  ";
    // Indexed by the cell's kind, so the letters must follow the order of the kind values up to
    // Collector. A kind outside that range prints as '?'.
    const char* letters = ".#osfbTt??dU";
    char letter = cell->kind >= 0 && cell->kind <= Collector ? letters[cell->kind] : '?';
    // For these three kinds the letter is doubled and param is not shown.
    if (cell->kind == Fly || cell->kind == Fire || cell->kind == Bubble)
        return std::string(2, letter);
    // param becomes one digit from 0 to e: 12 gives 'c', while 20 is clamped to 14 and gives 'e'.
    return std::string(1, letter) + "0123456789abcde"[std::clamp(cell->param, 0, 14)];
}

// Builds each board, lets it run without any move, and prints it row by row. A board that does not
// come to rest is marked and printed as it stands, and the exit status is 0 either way.
int PrintRest(const std::string& source)
{
    for (const Authored& a : ReadLevels(source)) {
        RuleBoard board;
        BuildRuleBoard(a.level, board);
        bool rests = board.RunUntilQuiet(5000);
        std::printf("%s%s\n", a.level.name.c_str(), rests ? "" : " (never at rest)");
        for (int32_t y = 0; y < board.GetSizeY(); ++y) {
            for (int32_t x = 0; x < board.GetSizeX(); ++x)
                std::printf("%s", SquareText(board.CellAt(x, y)).c_str());
            std::printf("\n");
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The two flag modes are tested first; otherwise "--report" would be taken for SRC_DIR and its
    // argument for OUT_DIR.
    if (argc >= 3 && std::string(argv[1]) == "--report") {
        int32_t states = QM_REPORT_STATES;
        int32_t only = 0;
        // Options are read as name and value pairs. An unknown name is skipped with its value, and
        // a last name without a value is ignored.
        for (int i = 3; i + 1 < argc; i += 2) {
            if (std::string(argv[i]) == "--states")
                states = std::max(1, std::atoi(argv[i + 1]));
            else if (std::string(argv[i]) == "--level")
                only = std::max(1, std::atoi(argv[i + 1]));
        }
        return Report(argv[2], states, only);
    }
    if (argc >= 3 && std::string(argv[1]) == "--rest")
        return PrintRest(argv[2]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: mklevel SRC_DIR OUT_DIR [--solve]\n       mklevel --report SRC_DIR [--states N] "
                             "[--level N]\n       mklevel --rest SRC_DIR\n");
        return 2;
    }
    std::string source = argv[1];
    std::string out = argv[2];
    // Recognised only as the third argument, so OUT_DIR must be given even though this mode writes
    // no file.
    bool solve = argc > 3 && std::string(argv[3]) == "--solve";
    std::vector<Authored> authored = ReadLevels(source);
    int failures = 0;
    for (Authored& a : authored) {
        const std::string& name = a.level.name;
        std::string error;
        // ReadLevels has already printed the reason, so the level is only counted here.
        if (!a.read) {
            ++failures;
            continue;
        }
        RuleBoard board;
        BuildRuleBoard(a.level, board);
        if (solve) {
            // A level without a solution is reported in the output but does not add to failures,
            // so it leaves the exit status alone.
            auto found = SolveLevel(board, SolverLimits{40, 200000});
            std::printf("%s:", name.c_str());
            if (!found)
                std::printf(" no solution found");
            else
                for (const LevelMove& move : *found)
                    std::printf(" [%s]", MoveText(move).c_str());
            std::printf("\n");
            continue;
        }
        // The authored moves are played on a freshly built board, and only a completed run lets
        // the level through to the writer below. A failure skips this level and the loop goes on,
        // so one run reports the trouble in all of them.
        SolutionRun run = PlaySolution(board, a.moves);
        if (!run.completed) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), run.failure.c_str());
            ++failures;
            continue;
        }
        if (!WriteLevelDataAt(host::BackslashPath(out + "/" + name + ".xml"), a.level, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        std::printf("%s: %zu moves, %lld frames, time %d s\n", name.c_str(), a.moves.size(),
                    static_cast<long long>(run.frames), a.level.time);
    }
    std::printf("%zu levels read, %d failed\n", authored.size(), failures);
    // 1 if any level failed to parse, complete or be written; 2 is kept for wrong arguments.
    return failures == 0 ? 0 : 1;
}
