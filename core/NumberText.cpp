/*
 * Converts between 32-bit integers and decimal text; StrToInt shares the parser of StrToIntInRange
 * and ignores its clamping report.
 */
#include "core/NumberText.h"

int32_t StrToInt(const std::string& text)
{
    int32_t value = 0;
    StrToIntInRange(text, value);
    return value;
}

bool StrToIntInRange(const std::string& text, int32_t& value)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The magnitude stops growing once it is past the range.
    const int64_t limit = negative ? -int64_t{INT32_MIN} : int64_t{INT32_MAX};
    int64_t magnitude = 0;
    bool clamped = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The magnitude is at most 2147483648 here, so ten times it plus a digit fits in 64 bits.
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) {
            magnitude = limit;
            clamped = true;
        }
    }
    // Negated while still 64 bits wide, so 2147483648 becomes INT32_MIN without overflow.
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return !clamped;
}

std::string IntToStr(int32_t value)
{
    return std::to_string(value);
}
