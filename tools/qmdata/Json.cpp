/*
 * Reads JSON text into a JsonValue tree by recursive descent, and writes byte strings as JSON
 * literals. ParseJson clears the result and runs a Parser, whose methods share one read position:
 * ParseValue picks a method by the first character, and objects and arrays call it again one level
 * deeper. A value that fails ends the whole parse, and the first message recorded is the one the
 * caller gets. JsonString escapes bytes in a form that ParseString turns back into the same bytes.
 */
#include "Json.h"

#include <cctype>

namespace qmdata {
namespace {

class Parser {
public:
    explicit Parser(const std::string& x_text) : text(x_text) {}

    bool ParseDocument(JsonValue& out)
    {
        if (!ParseValue(out, 0))
            return false;
        SkipSpace();
        // Only white space may follow the value, so "1 2" fails at byte 2.
        return this->at == this->text.size() || Fail("text after the value");
    }

    std::string error;

private:
    // The outermost value has depth 0, so in "[[1]]" the number has depth 2. The limit bounds the
    // recursion, and with it the stack that a deeply nested text can use.
    static constexpr int kMaxDepth = 64;

    bool Fail(const std::string& what)
    {
        // Keeps the first message, which is the one closest to the cause. Callers up the chain may
        // fail again with a vaguer text, as ParseObject does after a bad escape in a key.
        // Returning false lets them write "return Fail(...)".
        if (this->error.empty())
            this->error = what + " at byte " + std::to_string(this->at);
        return false;
    }

    void SkipSpace()
    {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // above 127 can have.
        while (this->at < this->text.size() && std::isspace(static_cast<unsigned char>(this->text[this->at])))
            ++this->at;
    }

    // Skips white space even when the character is not there, so a false return can still have
    // moved the position. It records no error, which leaves the caller free to try something else.
    bool Take(char c)
    {
        SkipSpace();
        if (this->at < this->text.size() && this->text[this->at] == c) {
            ++this->at;
            return true;
        }
        return false;
    }

    bool Word(const char* word)
    {
        std::string w = word;
        // Near the end of the text compare sees a shorter piece, which is simply unequal. It needs
        // a position within the text, and ParseValue has checked that.
        if (this->text.compare(this->at, w.size(), w) != 0)
            return false;
        this->at += w.size();
        return true;
    }

    bool ParseValue(JsonValue& out, int depth)
    {
        if (depth > kMaxDepth)
            return Fail("nesting too deep");
        SkipSpace();
        if (this->at >= this->text.size())
            return Fail("value expected");
        char c = this->text[this->at];
        if (c == '{')
            return ParseObject(out, depth);
        if (c == '[')
            return ParseArray(out, depth);
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return ParseString(out.text);
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return ParseNumber(out);
        if (Word("true")) {
            out.kind = JsonValue::Kind::Bool;
            out.boolean = true;
            return true;
        }
        if (Word("false")) {
            out.kind = JsonValue::Kind::Bool;
            return true;
        }
        // Nothing is set, because a fresh JsonValue already has the kind Null. The "false" branch
        // likewise relies on the default of boolean.
        if (Word("null"))
            return true;
        return Fail("value expected");
    }

    bool ParseObject(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Kind::Object;
        ++this->at;
        if (Take('}'))
            return true;
        // After a comma another member must follow, so {"a":1,} fails at the closing brace with
        // "member name expected".
        do {
            SkipSpace();
            std::string key;
            if (this->at >= this->text.size() || this->text[this->at] != '"' || !ParseString(key))
                return Fail("member name expected");
            if (!Take(':'))
                return Fail("':' expected");
            JsonValue value;
            if (!ParseValue(value, depth + 1))
                return false;
            // Names and values are pushed together, only once the value has parsed, so both
            // vectors keep equal length and Find can use one index for both. Duplicate names are
            // kept.
            out.member_names.push_back(std::move(key));
            out.member_values.push_back(std::move(value));
        } while (Take(','));
        return Take('}') || Fail("'}' expected");
    }

    bool ParseArray(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Kind::Array;
        ++this->at;
        if (Take(']'))
            return true;
        do {
            JsonValue value;
            if (!ParseValue(value, depth + 1))
                return false;
            out.items.push_back(std::move(value));
        } while (Take(','));
        return Take(']') || Fail("']' expected");
    }

    bool ParseNumber(JsonValue& out)
    {
        out.kind = JsonValue::Kind::Number;
        bool negative = this->text[this->at] == '-';
        if (negative)
            ++this->at;
        size_t start = this->at;
        uint64_t value = 0;
        while (this->at < this->text.size() && std::isdigit(static_cast<unsigned char>(this->text[this->at]))) {
            value = value * 10 + static_cast<uint64_t>(this->text[this->at] - '0');
            // Tested after each digit, so value is at most 2^40 before the next multiplication by
            // ten and cannot overflow 64 bits. 2^40 itself is still accepted.
            if (value > (uint64_t{1} << 40))
                return Fail("number too large");
            ++this->at;
        }
        // Catches a lone minus sign, since start lies after the sign.
        if (this->at == start)
            return Fail("digits expected");
        // Without this test "12.5" would yield 12 and then fail later with a less helpful message.
        if (this->at < this->text.size() && (this->text[this->at] == '.' || this->text[this->at] == 'e' ||
                                             this->text[this->at] == 'E'))
            return Fail("only integers are taken");
        out.number = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        return true;
    }

    // Appends to out without clearing it, so callers pass an empty string. The position must be on
    // the opening quote.
    bool ParseString(std::string& out)
    {
        ++this->at; // the opening quote
        while (this->at < this->text.size()) {
            char c = this->text[this->at++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (this->at >= this->text.size())
                break;
            char e = this->text[this->at++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (this->at + 4 > this->text.size())
                    return Fail("short \\u escape");
                unsigned code = 0;
                for (int i = 0; i < 4; ++i) {
                    char h = this->text[this->at++];
                    code <<= 4;
                    if (h >= '0' && h <= '9')
                        code |= static_cast<unsigned>(h - '0');
                    else if (h >= 'a' && h <= 'f')
                        code |= static_cast<unsigned>(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F')
                        code |= static_cast<unsigned>(h - 'A' + 10);
                    else
                        return Fail("bad \\u escape");
                }
                if (code > 0xFF)
                    return Fail("characters above \\u00ff do not fit the 8-bit store");
                out += static_cast<char>(code);
                break;
            }
            default:
                return Fail("bad escape");
            }
        }
        return Fail("unterminated string");
    }

    // A reference, not a copy: the text must outlive the parser.
    const std::string& text;
    size_t at = 0;
};

} // namespace

const JsonValue* JsonValue::Find(const std::string& key) const
{
    // Linear search in file order, so the first of several equal names wins. The pointer leads
    // into member_values and is valid only while that vector is unchanged.
    for (size_t i = 0; i < this->member_names.size(); ++i)
        if (this->member_names[i] == key)
            return &this->member_values[i];
    return nullptr;
}

bool ParseJson(const std::string& text, JsonValue& out, std::string& error)
{
    Parser parser(text);
    // Drops whatever the caller's value held before. After a failure it may hold the part that was
    // parsed up to the error.
    out = JsonValue();
    if (parser.ParseDocument(out))
        return true;
    error = parser.error;
    return false;
}

std::string JsonString(const std::string& bytes)
{
    static const char* const hex = "0123456789abcdef";
    std::string out = "\"";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace qmdata
