/*
 * Splits a text in two levels, first into groups and then each group into items, and hands out one
 * owned splitter per group.
 */
#include "core/XStringSplitterList.h"

XStringSplitterList::XStringSplitterList(std::string x_text, char x_group_separator, char x_item_separator)
{
    XStringSplitter cut(std::move(x_text), x_group_separator);
    // Each group is visited once and cut ends with this constructor, so its text can be moved out.
    for (std::string* group = cut.Next(true); group != nullptr; group = cut.Next(false))
        this->groups.push_back(std::make_unique<XStringSplitter>(std::move(*group), x_item_separator));
    this->last_index = static_cast<int32_t>(this->groups.size()) - 1;
}

XStringSplitter* XStringSplitterList::Next(bool restart)
{
    if (restart)
        this->cursor = 0;
    if (this->cursor > this->last_index)
        return nullptr;
    return this->groups[static_cast<size_t>(this->cursor++)].get();
}
