/*
 * Checks that levels 1 to 100 have distinct codes of 32 capitals or digits, that each code leads
 * back to its level, and that a miss gives 0 or an empty string.
 */
#include "game/LevelCodeTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace {

TEST(LevelCodeTable, CodesAreFixedDistinctAndMapBack)
{
    LevelCodeTable table;
    std::set<std::string> seen;
    for (int32_t level = 1; level <= 100; ++level) {
        std::string code = table.CodeOf(level);
        ASSERT_EQ(code.size(), 32u) << level;
        for (char c : code)
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)));
        // insert reports false for a code already in the set, so a repeat fails at its second
        // level.
        EXPECT_TRUE(seen.insert(code).second) << level;
        EXPECT_EQ(table.LevelOf(code), level);
    }
}

TEST(LevelCodeTable, MissesGiveZeroAndEmpty)
{
    LevelCodeTable table;
    std::string code = table.CodeOf(37);
    std::string lower = code;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Row {
        const char* name;
        std::string text;
    };
    // Only the exact code matches: another case, one blank more or one character less gives level
    // 0.
    for (const Row& row :
         {Row{"small letters", lower}, {"trailing blank", code + " "}, {"empty", ""}, {"prefix", code.substr(0, 31)}})
        EXPECT_EQ(table.LevelOf(row.text), 0) << row.name;
    for (int32_t level : {0, -1, 101})
        EXPECT_EQ(table.CodeOf(level), "") << level;
}

} // namespace
