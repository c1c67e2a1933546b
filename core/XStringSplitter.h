// Cuts a text at one separator character into k + 1 tokens for k
// separators (empty tokens kept) and hands them out one after another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XStringSplitter {
public:
    XStringSplitter(std::string x_text, char x_separator);
    virtual ~XStringSplitter() = default;

    // The next token, or null after the last one. Restart first puts the
    // cursor back on the first token. The pointer stays valid for the
    // splitter's life.
    std::string* Next(bool restart);
    // Token count minus one.
    int32_t GetLastIndex() const { return this->last_index; }

private:
    std::vector<std::string> tokens;
    std::string text;
    char separator;
    int32_t cursor = 0;
    int32_t last_index = -1;
};
