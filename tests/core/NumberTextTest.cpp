/*
 * Pins down how text becomes a 32-bit number and back. Parsing skips leading white space, takes
 * one optional sign and the digits right after it, and ignores the rest; without such digits the
 * result is 0.
 */
#include "core/NumberText.h"

#include <gtest/gtest.h>

TEST(NumberText, StrToIntReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        int32_t value;
        // Set where the number lies outside 32 bits. Surplus leading zeros do not count as
        // overflow.
        bool clamped = false;
    };
    const Case cases[] = {
        {"  -12ab", -12},
        {"+7", 7},
        {"a1", 0},
        {"", 0},
        {"-", 0},
        {"+-3", 0},
        {"\t\n\v\f\r 42", 42},
        {"0012", 12},
        {"12 34", 12},
        {" - 5", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        // Beyond 32 bits the value is clamped to the nearest end, and said.
        {"2147483648", INT32_MAX, true},
        {"4294967295", INT32_MAX, true},
        {"4294967296", INT32_MAX, true},
        {"-2147483649", INT32_MIN, true},
        {"-4294967297", INT32_MIN, true},
        {"99999999999999999999", INT32_MAX, true},
        {"-99999999999999999999x", INT32_MIN, true},
        {"000000000000002147483647", INT32_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
        int32_t value = 0;
        // A false return still stores the clamped value: "2147483648" gives false and 2147483647.
        EXPECT_EQ(StrToIntInRange(c.text, value), !c.clamped) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(NumberText, IntToStrAndRoundTrip)
{
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
    // INT32_MIN is the hard case, as its digits without the sign exceed INT32_MAX.
    for (int32_t v : {INT32_MIN, -1, 0, 1, 800, INT32_MAX})
        EXPECT_EQ(StrToInt(IntToStr(v)), v);
}
