#include "core/XMLText.h"

#include "core/XStringSplitter.h"

#include <array>
#include <utility>

namespace {

const std::array<const char*, 10> kTypeTexts = {
    "xdtUnknown", "xdtBoolean", "xdtCurrency", "xdtDateTime", "xdtFloat",
    "xdtInteger", "xdtString",  "xdtVariant",  "xdtEnum",     "xdtTable",
};

constexpr int32_t kStringType = 6;

std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    XStringSplitter splitter(text, separator);
    std::vector<std::string> pieces;
    pieces.reserve(static_cast<size_t>(splitter.GetLastIndex() + 1));
    for (std::string* piece = splitter.Next(true); piece != nullptr; piece = splitter.Next(false))
        pieces.push_back(std::move(*piece));
    return pieces;
}

} // namespace

std::string EscapeAttribute(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        case '\t':
        case '\n':
        case '\r':
        case 0x7F:
            out += "&#" + std::to_string(byte) + ";";
            break;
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
    return kTypeTexts[static_cast<size_t>(type_code)];
}

int32_t FieldTypeCode(const std::string& type_text)
{
    for (size_t i = 0; i < kTypeTexts.size(); ++i)
        if (type_text == kTypeTexts[i])
            return static_cast<int32_t>(i);
    return kStringType;
}

std::string DecodeQueryToken(const std::string& token)
{
    if (token.find('%') == std::string::npos)
        return token;
    std::string out;
    out.reserve(token.size());
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '%' && i + 2 < token.size()) {
            std::string code = token.substr(i + 1, 2);
            char decoded = code == "25" ? '%' : code == "3B" ? ';' : code == "7C" ? '|' : '\0';
            if (decoded != '\0') {
                out += decoded;
                i += 2;
                continue;
            }
        }
        out += token[i];
    }
    return out;
}

std::vector<std::string> SplitQueryItems(const std::string& output, char separator)
{
    if (output.empty())
        return {};
    if (output == "%")
        return {std::string()};
    std::vector<std::string> items = SplitAt(output, separator);
    for (std::string& item : items)
        if (item.find('%') != std::string::npos)
            item = DecodeQueryToken(item);
    return items;
}

std::vector<std::string> SplitQueryGroups(const std::string& output)
{
    return SplitAt(output, '|');
}
