// Text forms of property values, shared by every exchange in both
// directions: booleans (only the exact text "true" is true), decimal
// integers, and one {value, "name"} table per enumeration.
#pragma once

#include <string>
#include <string_view>

namespace property_text {

struct EnumName {
    int value;
    const char* name;
};

template <std::size_t N>
using EnumTable = EnumName[N];

inline const char* const bool_list = "true;false";

inline std::string FromBool(bool value)
{
    return value ? "true" : "false";
}
inline bool ToBool(const std::string& text)
{
    return text == "true";
}

std::string FromInt(int value);
int ToInt(const std::string& text);

// The name of a value, or the empty text when the table has none.
std::string NameOf(const EnumName* table, std::size_t count, int value);
// The value of a name compared exactly, or the fallback.
int ValueOf(const EnumName* table, std::size_t count, std::string_view name, int fallback);
// True when the table holds the name.
bool HasName(const EnumName* table, std::size_t count, std::string_view name);

template <std::size_t N>
std::string NameOf(const EnumName (&table)[N], int value)
{
    return NameOf(table, N, value);
}
template <std::size_t N>
int ValueOf(const EnumName (&table)[N], std::string_view name, int fallback)
{
    return ValueOf(table, N, name, fallback);
}
template <std::size_t N>
bool HasName(const EnumName (&table)[N], std::string_view name)
{
    return HasName(table, N, name);
}

// Control type keywords ("xct_label" 1 ...) and their value list.
extern const EnumName type_keywords[23];
extern const char* const type_list;
// Alignment names ("xaNone" 0 ...) and the value list in its own order.
extern const EnumName align_names[9];
extern const char* const align_list;
// Bevel styles ("xbcNone" 0 ...).
extern const EnumName bevel_names[4];
extern const char* const bevel_list;

} // namespace property_text
