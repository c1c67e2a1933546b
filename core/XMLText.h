// Text rules of the XML data store shared by its writer and its reader:
// attribute escaping, the field type names, and the decoding of the
// tokens that the query sheets emit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The store holds text as bytes: a character up to U+00FF is its one byte,
// a character beyond that the bytes of its UTF-8 sequence.

// An attribute value as the writer puts it between quotes: "&", "<" and
// '"' as entity references; a valid UTF-8 sequence of a character above
// U+00FF as one numeric character reference of that character; other
// bytes above 127, TAB, LF, CR and DEL as numeric character references of
// the byte's value (so every byte that XML can hold reads back as itself);
// the other control bytes, which XML cannot hold at all, are dropped.
std::string EscapeAttribute(const std::string& text);

// The store's bytes as UTF-8 by the same rule: a valid UTF-8 sequence of
// a character above U+00FF stays, every other byte above 127 is the
// character of its value. Field names go into record lines this way,
// since an attribute name cannot hold a character reference.
std::string Utf8FromStoreBytes(const std::string& text);

// True when the field name, written as Utf8FromStoreBytes gives it, is an
// attribute name the parser takes (XML's name characters, no colon, not
// "xmlns"): only such a field can keep values in a file.
bool IsKeptFieldName(const std::string& field_name);

// "xdtUnknown" .. "xdtTable" for the codes 0 .. 9; the empty text for any
// other code.
std::string FieldTypeText(int32_t type_code);

// The code of an exact, case-sensitive type text; 6 ("xdtString") for any
// other text, the empty one included.
int32_t FieldTypeCode(const std::string& type_text);

// The length of the valid UTF-8 sequence at the position, with the
// character it encodes; 0 when none starts there.
size_t Utf8At(const std::string& text, size_t at, uint32_t& character);

// The store's bytes of UTF-8 text (query outputs are UTF-8): characters up
// to U+00FF become one byte, others keep their sequence, and bytes that
// are not valid UTF-8 stay as they are.
std::string StoreBytesFromUtf8(const std::string& text);

// Undoes the sheets' escape on a token of a query output: its UTF-8 text
// in the store's bytes, with "%25", "%3B" and "%7C" as "%", ";" and "|";
// any other "%" stays as it is.
std::string DecodeQueryToken(const std::string& token);

// Reads the items a query output lists, one after the other, each decoded.
// The empty output lists nothing; the output "%" lists one empty item (the
// sheets' mark for a single item that would print as nothing); otherwise
// n separators give n + 1 items. The output must outlive the reader.
class QueryItems {
public:
    QueryItems(std::string_view x_output, char x_separator);
    // The next item into the text; false, with the text unchanged, after
    // the last one.
    bool Next(std::string& item);
    bool AtEnd() const { return !this->left; }

private:
    std::string_view rest;
    char separator;
    bool left; // an item is still to come
};

// All the items of a query output, as QueryItems reads them.
std::vector<std::string> SplitQueryItems(const std::string& output, char separator);

// Cuts an output into its groups at "|" without decoding: n separators
// give n + 1 groups, empty ones included (an empty output is one group).
// The groups are views into the output.
std::vector<std::string_view> SplitQueryGroups(std::string_view output);
