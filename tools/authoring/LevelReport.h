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
    std::vector<ReportPiece> untouched; // never moved or used by the moves
    std::vector<ReportPiece> idle; // untouched and not needed either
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
// pace), and still a challenge in the last group (at most the replay plus
// kChallengeBase seconds and kChallengePerMove a move). Adds a problem
// when broken.
constexpr int32_t kRoomFactor = 4;
constexpr int32_t kThinkBase = 20;
constexpr int32_t kThinkPerMove = 3;
constexpr int32_t kChallengeBase = 30;
constexpr int32_t kChallengePerMove = 6;
void CheckTime(LevelReport& report, bool last_group);

std::string PieceText(const ReportPiece& piece);
