// The small JSON subset qmdata reads and writes: objects, arrays, strings,
// integers, true, false and null. Strings are 8-bit: the escapes \u0000 to
// \u00ff stand for single bytes, and a byte above 127 is written as the
// escape of the code point of the same number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qmdata {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t number = 0;
    std::string text;
    std::vector<JsonValue> items;          // Array
    std::vector<std::string> member_names; // Object, in file order
    std::vector<JsonValue> member_values;  // beside member_names

    // The member's value, or null when there is none.
    const JsonValue* Find(const std::string& key) const;
};

// Parses the whole text; false, with a message naming the place, when it is
// not such JSON.
bool ParseJson(const std::string& text, JsonValue& out, std::string& error);

// The string as a JSON literal with its quotes.
std::string JsonString(const std::string& bytes);

} // namespace qmdata
