// Whole seconds counting down, shown as minutes, a colon and two-digit
// seconds, from an hour on with the hours before them (3661 s reads
// "1:01:01"). The play screen keeps one for the time left in a level.
#pragma once

#include "core/XObject.h"

#include <cstdint>
#include <string>

class XCountdown : public XObject {
public:
    explicit XCountdown(int32_t x_seconds);

    void SetSeconds(int32_t x_seconds) { this->value = x_seconds; }
    int32_t GetSeconds() const { return this->value; }
    // Counts down only while time is left, and stops at 0.
    void Subtract(int32_t n);
    bool IsZero() const { return this->value == 0; }
    // Stores the text it returns.
    std::string GetText();

private:
    std::string text;
    int32_t value;
    int32_t seconds_part = 0;
    int32_t minutes_part = 0;
    int32_t hours_part = 0;
};
