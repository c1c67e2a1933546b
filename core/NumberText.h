// The one conversion between numbers and their decimal text; every number
// in files, options and properties goes through these two.
#pragma once

#include <cstdint>
#include <string>

// Leading white space, one optional sign, then decimal digits up to the
// first non-digit; no digits give 0. A number beyond 32 bits is clamped to
// the nearest end of the range, never wrapped.
int32_t StrToInt(const std::string& text);

// As StrToInt; false when the number had to be clamped, for readers that
// say so.
bool StrToIntInRange(const std::string& text, int32_t& value);

// "-" before negative values, no "+", no leading zeros.
std::string IntToStr(int32_t value);
