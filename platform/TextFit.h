// Lays a text out in one line, else two broken at a space, in the biggest
// of a list of faces where the lines fit a width; in the smallest, a line
// still too wide ends in "...". The caller measures a line in a face.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct LineRoom {
    std::vector<int> sizes; // the faces to try, biggest first
    int width = 0;          // the widest a line may be
    // The most two lines may take up and down; 0 for no limit.
    int two_lines_height = 0;
    // Break at the space that makes the most even lines, else put as many
    // words on the first line as fit.
    bool even_break = false;
};

struct FittedLines {
    int size = 0;
    std::string first;
    std::string second; // empty on one line
};

using LineWidth = std::function<int(int size, const std::string& line)>;
using LineHeight = std::function<int(int size)>;

FittedLines FitLines(const std::string& text, const LineRoom& room, const LineWidth& width, const LineHeight& height);

class XFont;
// FitLines measured by the glyph sets of the font's faces: face names the
// font file of a size. The font is left in the face last measured.
FittedLines FitLinesInFont(const std::string& text, const LineRoom& room, XFont* font,
                           const std::function<std::string(int size)>& face);

// The text, its end replaced by "..." as far as it must be to be at most
// room wide (by the width of the face of size).
std::string CutToWidth(const std::string& text, int size, int room, const LineWidth& width);
