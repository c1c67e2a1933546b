// The shipped options, made by the build from the data tree's
// "Options\defaults.xml": what the game starts with when no options file
// gives it anything, and what fills a row that the files it reads lack.
#pragma once

#include <cstddef>

struct ShippedOption {
    const char* name;
    const char* value;
};
extern const ShippedOption kShippedOptions[];
extern const size_t kShippedOptionCount;
