// Every text a box shows the player, in one table: the notices posted
// with PostNotice, the boxes' own texts and the questions. A "*" in a
// text stands for what its caller fills in.
#pragma once

#include <span>
#include <string>

// The one list of the texts: constant, text, question, filling (as in
// BoxTextRow). The box_text constants and BoxTexts() are both made from
// it, so no text escapes the table; the pictures of the boxes are
// numbered in this order.
#define QM_BOX_TEXTS(X)                                                                                                \
    X(kNoOptions, "NO OPTIONS CAN BE READ", false, nullptr)                                                            \
    X(kOptionsCompleted, "OPTIONS COMPLETED", false, nullptr)                                                          \
    X(kOptionsDamaged, "OPTIONS FILE DAMAGED", false, nullptr)                                                         \
    X(kOptionsUnreadable, "OPTIONS FILE CANNOT BE READ", false, nullptr)                                               \
    X(kOptionsNotSaved, "OPTIONS NOT SAVED", false, nullptr)                                                           \
    X(kScoresDamaged, "SCORES FILE DAMAGED", false, nullptr)                                                           \
    X(kScoresUnreadable, "SCORES FILE CANNOT BE READ", false, nullptr)                                                 \
    X(kScoresNotSaved, "SCORES NOT SAVED", false, nullptr)                                                             \
    X(kCannotShow, "CANNOT SHOW *", false, "key")                                                                      \
    X(kCannotShowMain, "CANNOT SHOW MAIN", false, nullptr)                                                             \
    X(kLevelNotSaved, "LEVEL NOT SAVED", false, nullptr)                                                               \
    X(kPause, "PAUSE", false, nullptr)                                                                                 \
    X(kAccessDenied, "ACCESS DENIED!", false, nullptr)                                                                 \
    X(kRetryQuestion, "Retry level?", true, nullptr)                                                                   \
    X(kLoadQuestion, "Load other level?", true, nullptr)                                                               \
    X(kMainQuestion, "Return to main menu?", true, nullptr)                                                            \
    X(kReplaceQuestion, "Replace *?", true, "name")                                                                    \
    X(kOptionsCorrected, "OPTIONS CORRECTED", false, nullptr)

namespace box_text {
#define QM_BOX_TEXT_CONSTANT(name, text, question, filling) inline constexpr const char* name = text;
QM_BOX_TEXTS(QM_BOX_TEXT_CONSTANT)
#undef QM_BOX_TEXT_CONSTANT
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
