// What the level tool reports of an authored level: its size and pieces,
// the mechanics its recorded moves use, how open it is (shortest solution,
// resting states reached), the pieces the moves never touch and whether
// each still matters, anything that happens before the first move, and
// which other level of a set it repeats. Levels that fail a check carry
// the reasons in their problems.
#pragma once

#include "game/LevelFile.h"
#include "tools/authoring/LevelText.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ReportLimits {
    // Deep enough that only the state cap ends a search: a long line of
    // play is still part of how open a level is.
    int32_t max_moves = 1000;
    int32_t max_states = 6000;
    // Take each piece and group away and search again (the lesson check).
    bool lessons = true;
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
    int32_t colours = 0; // diamond colours the indicator lists
    std::vector<std::string> mechanics; // those the recorded moves use
    int32_t moves = 0; // recorded moves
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
    std::vector<ReportPiece> idle; // untouched and not needed either
    // What can be taken away with the shortest solution just as long: single
    // pieces (untouched ones already in idle left out), and groups (every
    // piece of a kind, a sphere colour, a teleport pair, the stones with the
    // fires, the bubbles with the fires, a diamond colour with its
    // collectors). Their lesson is not needed.
    std::vector<std::string> unneeded_pieces;
    std::vector<std::string> unneeded_groups;
    std::vector<std::string> start_events; // before the first move
    std::string repeats; // the level it equals or mirrors, with how
    std::string nearest; // the most alike level of the same size
    int32_t nearest_distance = -1; // squares that differ from it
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

// The time rule: room to think everywhere (at least kRoomFactor times the
// replay, and kThinkBase seconds plus kThinkPerMove a move, a person's
// pace), not idle in the first group (at most kFirstBase seconds plus
// kFirstPerMove a move, or the room if that is more, and kIdleSlack for
// rounding), an allowance per move that tightens from group to group after
// it (at most kGroupTenthsPerMove tenths of a second of the level's group
// a move, or the room, and kIdleSlack), and still a challenge in the last
// group (at most the replay plus kChallengeBase seconds and
// kChallengePerMove a move).
// Groups are ten levels each, from level 1. Adds a problem when broken.
constexpr int32_t kRoomFactor = 4;
constexpr int32_t kThinkBase = 20;
constexpr int32_t kThinkPerMove = 3;
constexpr int32_t kChallengeBase = 30;
constexpr int32_t kChallengePerMove = 6;
constexpr int32_t kFirstBase = 20;
constexpr int32_t kFirstPerMove = 4;
constexpr int32_t kIdleSlack = 5;
constexpr int32_t kGroupSize = 10;
constexpr int32_t kGroups = 5;
// Tenths of a second a move, per group; the first group has its own rule.
constexpr int32_t kGroupTenthsPerMove[kGroups] = {0, 110, 100, 95, 90};
void CheckTime(LevelReport& report, int32_t number);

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
