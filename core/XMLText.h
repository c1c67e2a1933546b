// Text rules of the XML data store shared by its writer and its reader:
// attribute escaping, the field type names, and the decoding of the
// tokens that the query sheets emit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An attribute value as the writer puts it between quotes: "&", "<" and
// '"' as entity references; bytes above 127, TAB, LF, CR and DEL as
// numeric character references of the byte's value (so every byte that
// XML can hold reads back as itself); the other control bytes, which XML
// cannot hold at all, are dropped.
std::string EscapeAttribute(const std::string& text);

// "xdtUnknown" .. "xdtTable" for the codes 0 .. 9; the empty text for any
// other code.
std::string FieldTypeText(int32_t type_code);

// The code of an exact, case-sensitive type text; 6 ("xdtString") for any
// other text, the empty one included.
int32_t FieldTypeCode(const std::string& type_text);

// Undoes the sheets' escape: "%25", "%3B" and "%7C" become "%", ";" and
// "|"; any other "%" stays as it is.
std::string DecodeQueryToken(const std::string& token);

// Cuts a query output into the items it lists, each decoded. The empty
// output lists nothing; the output "%" lists one empty item (the sheets'
// mark for a single item that would print as nothing); otherwise n
// separators give n + 1 items.
std::vector<std::string> SplitQueryItems(const std::string& output, char separator);

// Cuts an output into its groups at "|" without decoding: n separators
// give n + 1 groups, empty ones included (an empty output is one group).
std::vector<std::string> SplitQueryGroups(const std::string& output);
