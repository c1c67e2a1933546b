// The one conversion between numbers and their decimal text; every number
// in files, options and properties goes through these two.
#pragma once

#include <cstdint>
#include <string>

// Leading white space, one optional sign, then decimal digits up to the
// first non-digit; no digits give 0. Values beyond 32 bits wrap modulo 2^32.
int32_t StrToInt(const std::string& text);

// "-" before negative values, no "+", no leading zeros.
std::string IntToStr(int32_t value);
