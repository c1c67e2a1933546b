// Fitting a text into one or two lines of a list of faces: a face of size
// s is s pixels a letter here, s / 2 a space, and s + 6 high.
#include "platform/TextFit.h"

#include <gtest/gtest.h>

namespace {

int Width(int size, const std::string& line)
{
    int width = 0;
    for (char c : line)
        width += c == ' ' ? size / 2 : size;
    return width;
}

int Height(int size)
{
    return size + 6;
}

struct Row {
    const char* text;
    LineRoom room;
    FittedLines want;
};

} // namespace

TEST(TextFit, OneLineElseTwoInTheBiggestFaceThatFits)
{
    const LineRoom fill{{14, 12, 10}, 100, 0, false};
    const LineRoom even{{20, 10}, 200, 0, true};
    const LineRoom low{{20, 10}, 100, 40, true};
    const Row rows[] = {
        // one line at the biggest face
        {"abcdefg", fill, {14, "abcdefg", ""}},
        // two lines in the biggest face; the first as full as it fits
        {"abc def ghi", fill, {14, "abc def", "ghi"}},
        // two lines in a bigger face come before one line in a smaller
        {"abcd efgh", fill, {14, "abcd", "efgh"}},
        // the first line too wide at 14: at 12; not before 10
        {"abcdefgh ijklmnop", fill, {12, "abcdefgh", "ijklmnop"}},
        {"abcdefghij klmnopqrst", fill, {10, "abcdefghij", "klmnopqrst"}},
        // the smallest face cuts a line too long, the start kept
        {"abcdefghijklmn op", fill, {10, "abcdefg...", "op"}},
        {"abcdefghijklmnopqrstuvwxyz", fill, {10, "abcdefg...", ""}},
        // even lines: the space nearest the middle
        {"ab cdefg hi jk", even, {20, "ab cdefg", "hi jk"}},
        // two lines too high for the room: the next face
        {"abcd efgh", low, {10, "abcd efgh", ""}},
        {"abcdefgh ijklmnop", low, {10, "abcdefgh", "ijklmnop"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        FittedLines got = FitLines(row.text, row.room, Width, Height);
        EXPECT_EQ(got.size, row.want.size);
        EXPECT_EQ(got.first, row.want.first);
        EXPECT_EQ(got.second, row.want.second);
        EXPECT_LE(Width(got.size, got.first), row.room.width);
        EXPECT_LE(Width(got.size, got.second), row.room.width);
    }
}

TEST(TextFit, CutKeepsTheLongestStartThatFitsWithItsDots)
{
    EXPECT_EQ(CutToWidth("abcdefghij", 10, 100, Width), "abcdefghij");
    EXPECT_EQ(CutToWidth("abcdefghijk", 10, 100, Width), "abcdefg...");
    EXPECT_EQ(CutToWidth("abcdefghijk", 10, 30, Width), "...");
    EXPECT_EQ(CutToWidth("abcd", 10, 5, Width), "...");
    EXPECT_EQ(CutToWidth("abc", 10, 5, Width), "abc");
}
