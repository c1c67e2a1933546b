// Cuts a text at a group separator into k + 1 groups for k separators
// (empty groups kept, also between two separators), and each group at an
// item separator (XStringSplitter). Used for query results such as
// "a;b|c;d".
#pragma once

#include "core/XEntity.h"
#include "core/XStringSplitter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XStringSplitterList : public XEntity {
public:
    XStringSplitterList(std::string x_text, char x_group_separator, char x_item_separator);

    // The next group, or null after the last; restart as for the splitter.
    XStringSplitter* Next(bool restart);
    // Group count minus one.
    int32_t GetLastIndex() const { return this->last_index; }

private:
    std::vector<std::unique_ptr<XStringSplitter>> groups;
    int32_t cursor = 0;
    int32_t last_index = -1;
};
