// The values the game can use for its stored options: five different key
// codes 1..255 for the controller, a resolution the display screen offers,
// volumes 0..100, switches that are "true" or "false". A value outside its
// rule is replaced by the shipped one when the options are read.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct OddOption {
    std::string name;
    std::string value;       // as stored
    std::string replacement; // the shipped value
    std::string why;         // "not a key code 1..255", ...
};

// The options whose values break their rule, switches first, then the
// volumes, the keys and the resolution, each
// with its shipped value. A controller key equal to an earlier one is odd;
// when the shipped keys would still collide with the others kept, all five
// take their shipped values. value_of and shipped_of give a key's text.
std::vector<OddOption> FindOddOptions(const std::function<std::string(const std::string&)>& value_of,
                                      const std::function<std::string(const std::string&)>& shipped_of);

// A value for a line of text: up to 40 letters as it stands, a longer one
// cut there and followed by its length ("aaa... (1000000 letters)").
std::string ShownValue(const std::string& value);
