/*
 * Checks how the splitters cut text at a separator character and that empty pieces are kept.
 * Tokens walks a splitter from its first piece to the null that ends the walk, and the tests
 * compare the result with the expected pieces. GetLastIndex is checked beside it and is one less
 * than the number of pieces. The list splitter is walked in the same way, and its groups go
 * through Tokens in their turn.
 */
#include "core/NumberText.h"
#include "core/XStringSplitter.h"
#include "core/XStringSplitterList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(XStringSplitter& splitter)
{
    std::vector<std::string> out;
    // Next(true) restarts the cursor, so the result does not depend on how far the splitter was
    // walked before.
    for (std::string* token = splitter.Next(true); token != nullptr; token = splitter.Next(false))
        out.push_back(*token);
    return out;
}

TEST(XStringSplitterTest, KSeparatorsGiveKPlusOneTokens)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        char separator;
        V tokens;
    };
    const Case cases[] = {
        {"800 X 600", 'X', V{"800 ", " 600"}},
        {"a;;b", ';', V{"a", "", "b"}},
        {"a;", ';', V{"a", ""}},
        {";a", ';', V{"", "a"}},
        {"", ';', V{""}},
        {";", ';', V{"", ""}},
        {"abc", ';', V{"abc"}},
    };
    for (const auto& c : cases) {
        XStringSplitter splitter(c.text, c.separator);
        EXPECT_EQ(Tokens(splitter), c.tokens) << c.text;
        // "a;;b" gives three tokens and last index 2; empty text still gives one empty token, so
        // its last index is 0, not -1.
        EXPECT_EQ(splitter.GetLastIndex(), static_cast<int32_t>(c.tokens.size()) - 1) << c.text;
    }
    // The blanks around the X stay in the tokens "800 " and " 600", and StrToInt has to accept
    // both.
    XStringSplitter resolution("800 X 600", 'X');
    EXPECT_EQ(StrToInt(*resolution.Next(true)), 800);
    EXPECT_EQ(StrToInt(*resolution.Next(false)), 600);
}

TEST(XStringSplitterTest, CursorRestartsAndStaysAtTheEnd)
{
    XStringSplitter splitter("a;b", ';');
    EXPECT_EQ(*splitter.Next(false), "a");
    EXPECT_EQ(*splitter.Next(false), "b");
    EXPECT_EQ(splitter.Next(false), nullptr);
    EXPECT_EQ(splitter.Next(false), nullptr);
    EXPECT_EQ(*splitter.Next(true), "a");
}

TEST(XStringSplitterTest, ManyTokens)
{
    XStringSplitter splitter(std::string(12000, ';'), ';');
    EXPECT_EQ(splitter.GetLastIndex(), 12000);
    size_t count = Tokens(splitter).size();
    EXPECT_EQ(count, 12001u);
}

TEST(XStringSplitterListTest, GroupsThenItems)
{
    XStringSplitterList list("ID;Width|1;5;2;7||x", '|', ';');
    EXPECT_EQ(list.GetLastIndex(), 3);
    std::vector<std::vector<std::string>> groups;
    // Walking a group to its end inside the loop must not move the list's own cursor.
    for (XStringSplitter* group = list.Next(true); group != nullptr; group = list.Next(false))
        groups.push_back(Tokens(*group));
    using V = std::vector<std::string>;
    // The empty group between two separators is kept.
    EXPECT_EQ(groups, (std::vector<V>{V{"ID", "Width"}, V{"1", "5", "2", "7"}, V{""}, V{"x"}}));
    EXPECT_EQ(list.Next(false), nullptr);
    EXPECT_NE(list.Next(true), nullptr);

    XStringSplitterList empty("", '|', ';');
    EXPECT_EQ(empty.GetLastIndex(), 0);
    XStringSplitterList many(std::string(6000, '|'), '|', ';');
    EXPECT_EQ(many.GetLastIndex(), 6000);
}

} // namespace
