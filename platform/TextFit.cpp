/*
 * Fits a text into one or two lines by trying font sizes in the order given and measuring through
 * callbacks. At each size the whole text is tried first, then a break at a space; the first size
 * that fits wins. When none does, both lines are cut and end in dots. FitLinesInFont supplies
 * callbacks that measure with a real font.
 */
#include "platform/TextFit.h"

#include "platform/GlyphSet.h"
#include "platform/XFont.h"

#include <algorithm>

namespace {

// The space that splits the text into the two most even lines; npos
// without a space.
std::size_t EvenBreak(const std::string& x_text)
{
    std::size_t best = std::string::npos;
    // Length in bytes of the longer line, not counting the space. For "AB CDE FG" the spaces at 2
    // and 6 both give 6, and the strict comparison below keeps the earlier one.
    auto longer = [&x_text](std::size_t at) { return std::max(at, x_text.size() - at - 1); };
    for (std::size_t at = x_text.find(' '); at != std::string::npos; at = x_text.find(' ', at + 1)) {
        if (best == std::string::npos || longer(at) < longer(best))
            best = at;
    }
    return best;
}

// The last space before which the first line still fits (at least one
// word on it); npos when the whole text fits or has no space.
std::size_t FillingBreak(const std::string& x_text, int x_size, int x_room, const LineWidth& x_width)
{
    std::size_t best = std::string::npos;
    for (std::size_t at = x_text.find(' '); at != std::string::npos; at = x_text.find(' ', at + 1)) {
        // The first space is taken unmeasured, so even a first word that is too wide gets its own
        // line.
        if (best != std::string::npos && x_width(x_size, x_text.substr(0, at)) > x_room)
            break;
        best = at;
    }
    if (best != std::string::npos && x_width(x_size, x_text) <= x_room)
        return std::string::npos;
    return best;
}

FittedLines Broken(const std::string& x_text, int x_size, std::size_t x_at)
{
    if (x_at == std::string::npos)
        return {x_size, x_text, ""};
    return {x_size, x_text.substr(0, x_at), x_text.substr(x_at + 1)};
}

} // namespace

FittedLines FitLines(const std::string& x_text, const LineRoom& x_room, const LineWidth& x_width,
                     const LineHeight& x_height)
{
    FittedLines lines;
    for (int size : x_room.sizes) {
        if (x_width(size, x_text) <= x_room.width)
            return {size, x_text, ""};
        std::size_t at = x_room.even_break ? EvenBreak(x_text) : FillingBreak(x_text, size, x_room.width, x_width);
        lines = Broken(x_text, size, at);
        // A limit of 0 or less switches the height test off; a limit of 24 accepts a line height
        // of 12 and rejects 13.
        const bool low_enough = x_room.two_lines_height <= 0 || 2 * x_height(size) <= x_room.two_lines_height;
        if (low_enough && x_width(size, lines.first) <= x_room.width && x_width(size, lines.second) <= x_room.width)
            return lines;
    }
    // Here lines still holds the break made at the last size tried.
    lines.first = CutToWidth(lines.first, lines.size, x_room.width, x_width);
    lines.second = CutToWidth(lines.second, lines.size, x_room.width, x_width);
    return lines;
}

std::string CutToWidth(const std::string& x_text, int x_size, int x_room, const LineWidth& x_width)
{
    if (x_text.size() <= 3 || x_width(x_size, x_text) <= x_room)
        return x_text;
    // The longest start that fits with the dots after it; the widths only
    // grow with the start's length.
    std::size_t low = 0;
    // The size check above keeps this from wrapping below zero. A 10-byte text keeps at most 6
    // bytes, 9 with the dots.
    std::size_t high = x_text.size() - 4;
    while (low < high) {
        // Rounds up so the loop ends: with low 2 and high 3, rounding down would give 2 again and
        // low would never move.
        std::size_t middle = (low + high + 1) / 2;
        if (x_width(x_size, x_text.substr(0, middle) + "...") <= x_room)
            low = middle;
        else
            high = middle - 1;
    }
    return x_text.substr(0, low) + "...";
}

FittedLines FitLinesInFont(const std::string& x_text, const LineRoom& x_room, XFont* x_font,
                           const std::function<std::string(int size)>& x_face)
{
    // Runs before each measurement because both callbacks share the caller's font, which is left
    // at the last size measured.
    auto use = [x_font, &x_face](int size) {
        if (x_font != nullptr) {
            x_font->SetFontName(x_face(size));
            x_font->SetSize(size);
        }
    };
    return FitLines(
        x_text, x_room,
        [x_font, &use](int size, const std::string& line) {
            use(size);
            return GlyphSet::MeasureWidthOf(x_font, line);
        },
        [x_font, &use](int size) {
            use(size);
            return GlyphSet::MeasureLineHeight(x_font);
        });
}
