// Every text a box shows the player, in one table: the notices posted
// with PostNotice, the boxes' own texts and the questions. A "*" in a
// text stands for what its caller fills in.
#pragma once

#include <span>
#include <string>

namespace box_text {
inline constexpr const char* kNoOptions = "NO OPTIONS CAN BE READ";
inline constexpr const char* kOptionsDamaged = "OPTIONS FILE DAMAGED";
inline constexpr const char* kOptionsUnreadable = "OPTIONS FILE CANNOT BE READ";
inline constexpr const char* kOptionsNotSaved = "OPTIONS NOT SAVED";
inline constexpr const char* kOptionsCompleted = "OPTIONS COMPLETED";
inline constexpr const char* kOptionsCorrected = "OPTIONS CORRECTED";
inline constexpr const char* kScoresDamaged = "SCORES FILE DAMAGED";
inline constexpr const char* kScoresUnreadable = "SCORES FILE CANNOT BE READ";
inline constexpr const char* kScoresNotSaved = "SCORES NOT SAVED";
inline constexpr const char* kCannotShow = "CANNOT SHOW *"; // a screen's key
inline constexpr const char* kCannotShowMain = "CANNOT SHOW MAIN";
inline constexpr const char* kLevelNotSaved = "LEVEL NOT SAVED";
inline constexpr const char* kPause = "PAUSE";
inline constexpr const char* kAccessDenied = "ACCESS DENIED!";
inline constexpr const char* kRetryQuestion = "Retry level?";
inline constexpr const char* kLoadQuestion = "Load other level?";
inline constexpr const char* kMainQuestion = "Return to main menu?";
inline constexpr const char* kReplaceQuestion = "Replace *?"; // a level's name
} // namespace box_text

struct BoxTextRow {
    const char* text;
    bool question;
    // What the "*" stands for: "key" (a screen's key), "name" (a level's
    // name); null without one.
    const char* filling;
};

// Every row of the table.
std::span<const BoxTextRow> BoxTexts();
// The text with its "*" replaced by the filling.
std::string FilledBoxText(const char* text, const std::string& filling);
