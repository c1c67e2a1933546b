#include "core/NumberText.h"

#include <gtest/gtest.h>

TEST(NumberText, StrToIntReadsTheLeadingNumber)
{
    struct Case { const char* text; int32_t value; };
    const Case cases[] = {
        {"  -12ab", -12}, {"+7", 7}, {"a1", 0}, {"", 0}, {"-", 0}, {"+-3", 0},
        {"\t\n\v\f\r 42", 42}, {"0012", 12}, {"12 34", 12}, {" - 5", 0},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        // Beyond 32 bits the value wraps modulo 2^32.
        {"2147483648", INT32_MIN}, {"4294967295", -1}, {"4294967296", 0},
        {"-4294967297", -1}, {"99999999999999999999", 1661992959},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, IntToStrAndRoundTrip)
{
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
    for (int32_t v : {INT32_MIN, -1, 0, 1, 800, INT32_MAX})
        EXPECT_EQ(StrToInt(IntToStr(v)), v);
}
