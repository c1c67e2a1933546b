/*
 * Cuts the whole text in the constructor, so Next only walks a finished vector and no later growth
 * can invalidate the pointers it returns.
 */
#include "core/XStringSplitter.h"

#include <algorithm>
#include <utility>

XStringSplitter::XStringSplitter(std::string x_text, char x_separator) : text(std::move(x_text)), separator(x_separator)
{
    this->tokens.reserve(static_cast<size_t>(std::count(this->text.begin(), this->text.end(), this->separator)) + 1);
    size_t start = 0;
    for (size_t i = 0; i < this->text.size(); ++i) {
        if (this->text[i] != this->separator)
            continue;
        // With ";" as the separator, "a;;b" is cut at i = 1 and i = 2 into "a", "" and "b".
        this->tokens.push_back(this->text.substr(start, i - start));
        start = i + 1;
    }
    // The characters after the last separator are always the last token.
    this->tokens.push_back(this->text.substr(start));
    this->last_index = static_cast<int32_t>(this->tokens.size()) - 1;
}

std::string* XStringSplitter::Next(bool restart)
{
    if (restart)
        this->cursor = 0;
    if (this->cursor > this->last_index)
        return nullptr;
    return &this->tokens[static_cast<size_t>(this->cursor++)];
}
