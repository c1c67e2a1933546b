// What the level tool reports of an authored level: its size and pieces,
// the mechanics its recorded moves use, how open it is (shortest solution,
// resting states reached), the pieces the moves never touch and whether
// each still matters, anything that happens before the first move, and
// which other level of a set it repeats. Levels that fail a check carry
// the reasons in their problems.
//
// What the player meets, measured on the whole graph of resting states
// (every move waits until the board is at rest) and on the shortest
// solution found, and the rules a level must keep (groups of ten):
// - dead share: states not completed from which no line of play completes;
// - aimless player: kAimlessRuns random walks (fixed seed), each of at most
//   3 x the shortest length (at least 10) moves; from level 11 it wins at
//   most 25%, 15%, 8%, 4% in groups 2 to 5;
// - rules along the shortest solution (drag, fall, match, burn, ...);
// - inert pieces: a stone, fire, bubble, sphere or teleport end that a
//   block in its place leaves with the shortest solution as long, and whose
//   rule acts in no line of play; none in any level;
// - jobs: from level 11 every stone, fire, bubble, sphere and teleport end
//   has one: a block in its place, and an empty square, each change
//   whether or in how many moves the level solves;
// - shortest move orders: from level 11 at most 500 (more: parts that do
//   not depend on each other), and in a level of two or more colours at
//   most 12 (colours that do not depend on each other interleave: two of
//   three moves each already give 20 orders);
// - open squares never entered along the shortest solution: from level 11
//   at most 8, and at most a third of the open squares;
// - plain steps (corridor walks): from level 11 at most a third of the
//   shortest solution's moves, no run longer than 3;
// - Time: within 15% (at least 5 s) of replay + 20 s + moves x (4.0, 3.6,
//   3.2, 2.8, 2.4 s by group) x (1 + dead share - aimless wins / 2), and
//   60 s more where more than 80% of the states are dead.
// The constants below hold the figures.
#pragma once

#include "game/LevelFile.h"
#include "tools/authoring/LevelText.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The aimless player: kAimlessRuns runs from a generator seeded with
// kAimlessSeed, each of at most kAimlessMoveFactor times the shortest
// solution's moves (and at least kAimlessMinMoves).
constexpr int32_t kAimlessRuns = 2000;
constexpr uint32_t kAimlessSeed = 35;
constexpr int32_t kAimlessMoveFactor = 3;
constexpr int32_t kAimlessMinMoves = 10;

struct ReportLimits {
    // Deep enough that only the state cap ends a search: a long line of
    // play is still part of how open a level is.
    int32_t max_moves = 1000;
    int32_t max_states = 6000;
    // Take each piece and group away and search again (the lesson check),
    // and put a block in each piece's place (the inert check).
    bool lessons = true;
    int32_t aimless_runs = kAimlessRuns;
};

struct ReportPiece {
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0;
    int32_t param = 0;
};

struct LevelReport {
    std::string name;
    int32_t size_x = 0;
    int32_t size_y = 0;
    std::string gravitation;
    int32_t time = 0;
    std::map<std::string, int32_t> pieces; // kind name -> count
    int32_t colours = 0;                   // diamond colours the indicator lists
    std::vector<std::string> mechanics;    // those the recorded moves use
    int32_t moves = 0;                     // recorded moves
    int64_t replay_frames = 0;
    bool completed = false;
    int32_t shortest = -1; // -1: none within the limits
    int32_t rest_states = 0;
    bool states_capped = false;
    // Of the shortest solution found: the pieces it moves, the directions
    // it uses ("L", "LR", ...), its plain steps (a move of the piece the
    // move before moved, the same way, with nothing else happening in
    // between) and their longest run.
    int32_t pieces_moved = 0;
    std::string directions;
    int32_t plain_steps = 0;
    int32_t longest_plain_run = 0;
    // A player who only drags diamonds toward their collectors completes it.
    bool greedy_completes = false;
    std::vector<ReportPiece> untouched; // never moved or used by the moves
    std::vector<ReportPiece> idle;      // untouched and not needed either
    // What can be taken away with the shortest solution just as long: single
    // pieces (untouched ones already in idle left out), and groups (every
    // piece of a kind, a sphere colour, a teleport pair, the stones with the
    // fires, the bubbles with the fires, a diamond colour with its
    // collectors). Their lesson is not needed.
    std::vector<std::string> unneeded_pieces;
    std::vector<std::string> unneeded_groups;
    // What the player meets, from the whole graph of resting states (when
    // the search reached its end: measured): the share of dead states (not
    // completed, and no line of play completes from them), the aimless
    // player's wins, and the move lists of the shortest length.
    bool measured = false;
    int32_t live_states = 0;
    int32_t dead_states = 0;
    int32_t aimless_percent = 0;
    double shortest_orders = 0;
    // The rules that act along the shortest solution found.
    std::vector<std::string> shortest_mechanics;
    // Stones, fires, bubbles, spheres and teleport ends that a block in
    // their place leaves with the shortest solution just as long, and whose
    // rule acts in no line of play (a sphere never matches; a stone, fire
    // or bubble never moves, burns, fades or snaps, nor a fire burns a
    // stone; a teleport end never carries).
    std::vector<ReportPiece> inert;
    // Stones, fires, bubbles, spheres and teleport ends without a job: a
    // block or an empty square in their place leaves the level solved in
    // as many moves ("Stone 1 at 3,4 as a block").
    std::vector<std::string> jobless;
    // Squares that are not walls, and those of them no piece stands on or
    // enters along the shortest solution.
    int32_t open_squares = 0;
    int32_t unentered = 0;
    std::vector<std::string> unentered_squares; // "x,y"
    std::vector<std::string> start_events;      // before the first move
    std::string repeats;                        // the level it equals or mirrors, with how
    std::string nearest;                        // the most alike level of the same size
    int32_t nearest_distance = -1;              // squares that differ from it
    std::vector<std::string> problems;
};

// The report of one level; the comparison with the others comes after.
LevelReport ReportLevel(const LevelData& level, const std::vector<LevelMove>& moves, const ReportLimits& limits);

// Compares every level with the earlier ones (equal, mirrored left to
// right, flipped upside down or both, shifted, or with colours or picture
// variants changed) and fills repeats and nearest, adding a problem for a
// repeat or a near copy (at most kNearCopy squares differ).
constexpr int32_t kNearCopy = 2;
void CompareLevels(const std::vector<LevelData>& levels, std::vector<LevelReport>& reports);

// The time rule, by difficulty: a level's Time lies within kTimeSlackPercent
// (and at least kTimeSlackSeconds) of its budget, the replay plus
// kThinkBase seconds plus, for every move, the group's kThinkTenthsPerMove
// tenths of a second times (1 + the dead-state share - half the aimless
// player's win rate). Dead ends ask for thought before a move; a level
// that plays itself asks for none. From kPlanningFrom on a move gets at
// least kPlanningSecondsPerMove, and the Time never leaves less than that
// a move once the replay is played. Groups are ten levels each, from level
// 1; the allowance a move tightens from group to group. Only a measured
// level (the whole graph searched) is checked. Adds a problem when broken.
constexpr int32_t kGroupSize = 10;
constexpr int32_t kGroups = 5;
constexpr int32_t kThinkBase = 20;
constexpr int32_t kThinkTenthsPerMove[kGroups] = {40, 36, 32, 28, 24};
constexpr int32_t kPlanningSecondsPerMove = 8;
constexpr int32_t kTimeSlackPercent = 15;
constexpr int32_t kTimeSlackSeconds = 5;
// The budget in seconds, before rounding.
double TimeBudget(const LevelReport& report, int32_t number);
void CheckTime(LevelReport& report, int32_t number);

// What the player meets: no stone, fire, bubble, sphere or teleport end is
// inert, in any level; from kPlanningFrom on the aimless player wins at
// most kAimlessMaxPercent of the level's group, no more than
// kMaxUnentered open squares and no more than one in kUnenteredDivisor are
// never entered along the shortest solution, and there are at most
// kMaxShortestOrders shortest move orders (more, and the level's parts do
// not depend on each other), at most kMaxColourOrders in a level of two or
// more colours, and every piece that acts by its own rule has a job.
// Adds a problem for each broken rule.
constexpr int32_t kAimlessMaxPercent[kGroups] = {100, 25, 15, 8, 4};
constexpr int32_t kMaxUnentered = 8;
constexpr int32_t kUnenteredDivisor = 3;
constexpr double kMaxShortestOrders = 500;
constexpr double kMaxColourOrders = 12;
void CheckPlay(LevelReport& report, int32_t number);

// Whether the level asks a question: from kQuestionFrom on the greedy
// player must fail and the shortest solution must move more than one
// piece or go more than one way; from kPlanningFrom on at most one move in
// kPlainShareDivisor is a plain step and no run of them is longer than
// kMaxPlainRun. Every level needs each group of pieces it holds (the
// shortest solution is not as long without it); up to kPlanningFrom it
// needs each single piece too, since a teaching level shows nothing that
// plays no part, while a later level may hold a decoy beside the pieces of
// a kind that are needed. Adds a problem for each broken rule.
constexpr int32_t kQuestionFrom = 2;
constexpr int32_t kPlanningFrom = 11;
constexpr int32_t kPlainShareDivisor = 3;
constexpr int32_t kMaxPlainRun = 3;
void CheckQuestion(LevelReport& report, int32_t number);

std::string PieceText(const ReportPiece& piece);
// The share of dead states in percent, rounded.
int32_t DeadPercent(const LevelReport& report);
