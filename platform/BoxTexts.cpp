#include "platform/BoxTexts.h"

namespace {

const BoxTextRow kRows[] = {
    {box_text::kNoOptions, false, nullptr},
    {box_text::kOptionsCompleted, false, nullptr},
    {box_text::kOptionsCorrected, false, nullptr},
    {box_text::kOptionsDamaged, false, nullptr},
    {box_text::kOptionsUnreadable, false, nullptr},
    {box_text::kOptionsNotSaved, false, nullptr},
    {box_text::kScoresDamaged, false, nullptr},
    {box_text::kScoresUnreadable, false, nullptr},
    {box_text::kScoresNotSaved, false, nullptr},
    {box_text::kCannotShow, false, "key"},
    {box_text::kCannotShowMain, false, nullptr},
    {box_text::kLevelNotSaved, false, nullptr},
    {box_text::kPause, false, nullptr},
    {box_text::kAccessDenied, false, nullptr},
    {box_text::kRetryQuestion, true, nullptr},
    {box_text::kLoadQuestion, true, nullptr},
    {box_text::kMainQuestion, true, nullptr},
    {box_text::kReplaceQuestion, true, "name"},
};

} // namespace

std::span<const BoxTextRow> BoxTexts()
{
    return kRows;
}

std::string FilledBoxText(const char* x_text, const std::string& x_filling)
{
    std::string text = x_text != nullptr ? x_text : "";
    if (std::size_t at = text.find('*'); at != std::string::npos)
        text.replace(at, 1, x_filling);
    return text;
}
