/*
 * Converts text between UTF-8, the store's bytes, escaped attribute values and query output. In
 * store bytes a character up to U+00FF is one byte and a higher one keeps its UTF-8 sequence;
 * Utf8At is the strict decoder that the conversions, the name check and the attribute escaper rely
 * on. Query output is cut at raw separators first and each token decoded afterwards, so an escaped
 * separator stays inside its item.
 */
#include "core/XMLText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The position is the type code, so the order must not change and a new type belongs at the end.
constexpr std::array<std::string_view, 10> kTypeTexts = {
    "xdtUnknown", "xdtBoolean", "xdtCurrency", "xdtDateTime", "xdtFloat",
    "xdtInteger", "xdtString",  "xdtVariant",  "xdtEnum",     "xdtTable",
};

// Must stay the position of xdtString in the table above.
constexpr int32_t kStringType = 6;

bool IsAscii(std::string_view text)
{
    // Gathers the bits of all bytes, so a single comparison finds a set top bit. An empty text
    // counts as ASCII.
    unsigned char any = 0;
    for (char c : text)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

} // namespace

// Decodes the sequence at the position and returns its length, or 0 with the character untouched
// when it is malformed. An ASCII byte also gives 0, so callers handle those first.
size_t Utf8At(const std::string& text, size_t at, uint32_t& character)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (lead > 0xF4 || length == 0 || at + length > text.size())
        return 0;
    // The mask keeps the lead byte's payload bits. E2 82 AC has length 3 and mask 0F: 2, then 82
    // hex, then 20AC hex.
    uint32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // The least value for each length refuses overlong forms, such as E0 80 80 for zero; the test
    // below also refuses surrogates and values past 10FFFF.
    static const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    character = value;
    return length;
}

std::string StoreBytesFromUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t character = 0;
        // C3 A9 becomes the single byte E9, while E2 82 AC is copied whole. A malformed byte is
        // copied alone and the scan resumes at the next one.
        size_t length = static_cast<unsigned char>(text[i]) >= 0x80 ? Utf8At(text, i, character) : 0;
        if (length != 0 && character <= 0xFF) {
            out += static_cast<char>(character);
        } else {
            if (length == 0)
                length = 1;
            out.append(text, i, length);
        }
        i += length;
    }
    return out;
}

std::string Utf8FromStoreBytes(const std::string& text)
{
    if (IsAscii(text))
        return text;
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        uint32_t character = 0;
        // Leads C2 and C3 encode characters up to U+00FF, which the store holds as one byte, so
        // below C4 a byte is a character of its own. Store bytes C3 A9 are therefore two
        // characters, not one.
        size_t length = byte >= 0xC4 ? Utf8At(text, i, character) : 0;
        if (length != 0 && character > 0xFF) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        if (byte >= 0x80) {
            // Splits the byte into two UTF-8 bytes: E9 gives C3 from its top two bits and A9 from
            // the lower six.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        } else {
            out += static_cast<char>(byte);
        }
        ++i;
    }
    return out;
}

namespace {

// The name characters of XML 1.0 (fifth edition), as the parser takes
// them, without the colon, which would make the name a prefixed one.
bool IsNameStart(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(uint32_t c)
{
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

} // namespace

bool IsKeptFieldName(const std::string& field_name)
{
    if (IsAscii(field_name)) {
        auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
        // As an attribute name, xmlns would declare a namespace instead of holding a field.
        if (field_name.empty() || !start(field_name[0]) || field_name == "xmlns")
            return false;
        for (char c : field_name)
            if (!start(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.')
                return false;
        return true;
    }
    // The character rules work on code points, so the store bytes become UTF-8 first. The bytes E9
    // 31 pass as a letter and a digit; 31 E9 fails, since a digit cannot start a name.
    std::string name = Utf8FromStoreBytes(field_name);
    for (size_t i = 0; i < name.size();) {
        uint32_t character = static_cast<unsigned char>(name[i]);
        size_t length = character >= 0x80 ? Utf8At(name, i, character) : 1;
        if (length == 0 || !(i == 0 ? IsNameStart(character) : IsNameChar(character)))
            return false;
        i += length;
    }
    return true;
}

// Makes pure ASCII output, whatever encoding the document has. Apostrophes stay as they are, so
// the value must stand in double quotes.
std::string EscapeAttribute(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        auto byte = static_cast<unsigned char>(c);
        // A character beyond one byte, held as its UTF-8 sequence, goes out
        // as itself, so it reads back as the same bytes.
        uint32_t character = 0;
        size_t length = byte >= 0xC4 ? Utf8At(text, i, character) : 0;
        if (length != 0 && character > 0xFF) {
            // Written as a decimal reference: E2 82 AC becomes &#8364;. The loop's own step
            // accounts for the last byte of the sequence.
            out += "&#" + std::to_string(character) + ";";
            i += length - 1;
            continue;
        }
        switch (byte) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        // An XML parser turns these three into spaces when they stand raw in an attribute value;
        // as references they survive.
        case '\t':
        case '\n':
        case '\r':
        case 0x7F: out += "&#" + std::to_string(byte) + ";"; break;
        default:
            if (byte >= 0x80)
                out += "&#" + std::to_string(byte) + ";";
            else if (byte >= 0x20)
                out += c;
            // Other control bytes cannot stand in an XML document at all.
            break;
        }
    }
    return out;
}

std::string FieldTypeText(int32_t type_code)
{
    if (type_code < 0 || type_code >= static_cast<int32_t>(kTypeTexts.size()))
        return {};
    return std::string(kTypeTexts[static_cast<size_t>(type_code)]);
}

// Not a full inverse of FieldTypeText: code 12 has no text, and an unknown text reads as 6. The
// comparison is case-sensitive.
int32_t FieldTypeCode(const std::string& type_text)
{
    for (size_t i = 0; i < kTypeTexts.size(); ++i)
        if (type_text == kTypeTexts[i])
            return static_cast<int32_t>(i);
    return kStringType;
}

namespace {

// The token's store bytes with the three escapes undone, in place.
void DecodeInPlace(std::string& token)
{
    // Most tokens are plain ASCII without an escape: one look tells.
    unsigned char any = 0;
    bool escaped = false;
    for (char c : token) {
        any |= static_cast<unsigned char>(c);
        escaped |= c == '%';
    }
    // The percent sign is ASCII and passes through this conversion unchanged, so the escaped flag
    // found above still holds.
    if (any >= 0x80)
        token = StoreBytesFromUtf8(token);
    if (!escaped)
        return;
    size_t at = token.find('%');
    if (at == std::string::npos)
        return;
    // The write position never passes the read position, so decoding needs no second string. In
    // a%3Bb the semicolon lands at 1 and b at 2, and the text is cut to a;b.
    size_t kept = at;
    for (size_t i = at; i < token.size(); ++i) {
        char decoded = '\0';
        // An escape needs two more characters, so a trailing %3 stays as it is. Output is not
        // scanned again: %253B becomes %3B, not a semicolon. Lower-case hex digits are not
        // recognised.
        if (token[i] == '%' && i + 2 < token.size()) {
            char high = token[i + 1];
            char low = token[i + 2];
            decoded = high == '2' && low == '5'   ? '%'
                      : high == '3' && low == 'B' ? ';'
                      : high == '7' && low == 'C' ? '|'
                                                  : '\0';
        }
        if (decoded != '\0') {
            token[kept++] = decoded;
            i += 2;
        } else {
            token[kept++] = token[i];
        }
    }
    token.resize(kept);
}

} // namespace

std::string DecodeQueryToken(const std::string& raw)
{
    std::string token = raw;
    DecodeInPlace(token);
    return token;
}

QueryItems::QueryItems(std::string_view x_output, char x_separator)
    : rest(x_output), separator(x_separator), left(!x_output.empty())
{
    // Empty output means no items, so a lone percent sign stands for one empty item: the rest is
    // emptied while left stays true.
    if (x_output == "%")
        this->rest = std::string_view();
}

bool QueryItems::Next(std::string& item)
{
    if (!this->left)
        return false;
    // One pass finds the token's end and tells whether it needs decoding.
    const char* begin = this->rest.data();
    const char* end = begin + this->rest.size();
    const char* c = begin;
    unsigned char any = 0;
    bool escaped = false;
    for (; c != end && *c != this->separator; ++c) {
        any |= static_cast<unsigned char>(*c);
        escaped |= *c == '%';
    }
    item.assign(begin, static_cast<size_t>(c - begin));
    // A separator promises another item even at the very end, so "a;" split at the semicolon
    // yields a and then an empty item.
    this->left = c != end;
    this->rest = this->left ? std::string_view(c + 1, static_cast<size_t>(end - c - 1)) : std::string_view();
    if (any >= 0x80 || escaped)
        DecodeInPlace(item);
    return true;
}

std::vector<std::string> SplitQueryItems(const std::string& output, char separator)
{
    std::vector<std::string> items;
    QueryItems reader(output, separator);
    for (std::string item; reader.Next(item);)
        items.push_back(std::move(item));
    return items;
}

// Cuts at each bar and decodes nothing, so a%7Cb stays one group. The views point into the
// caller's text, which must outlive them. There is at least one group: empty output gives one
// empty group, and "a|" gives a and an empty one.
std::vector<std::string_view> SplitQueryGroups(std::string_view output)
{
    std::vector<std::string_view> groups;
    for (size_t end; (end = output.find('|')) != std::string_view::npos; output.remove_prefix(end + 1))
        groups.push_back(output.substr(0, end));
    groups.push_back(output);
    return groups;
}
