/*
 * Turns the list of texts into one array of rows, and puts a caller's words into a text.
 */
#include "platform/BoxTexts.h"

namespace {

const BoxTextRow kRows[] = {
#define QM_BOX_TEXT_ROW(name, text, question, filling) {box_text::name, question, filling},
    QM_BOX_TEXTS(QM_BOX_TEXT_ROW)
#undef QM_BOX_TEXT_ROW
};

} // namespace

std::span<const BoxTextRow> BoxTexts()
{
    return kRows;
}

std::string FilledBoxText(const char* x_text, const std::string& x_filling)
{
    std::string text = x_text != nullptr ? x_text : "";
    // Only the first "*" is replaced, so one inside the filling stays.
    if (std::size_t at = text.find('*'); at != std::string::npos)
        text.replace(at, 1, x_filling);
    return text;
}
