// Eight (name, score) entries in descending order of score: the first
// seven are the list that is shown and saved, the eighth is the slot
// through which a new entry enters. Kept in an options-table file whose
// rows are the entries, Value holding the score in decimal.
#pragma once

#include "core/XObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class XOptions;
class XRankedItem;

class XRankedList : public XObject {
public:
    XRankedList();
    ~XRankedList() override;

    // Reads the first eight rows of the file (a missing file reads as no
    // rows; items without a row keep their contents) and sorts. Always
    // true.
    bool Load(std::string path);
    // Writes the seven shown entries, empty ones as Name "" and Value "0".
    // Writes nothing before any Load. False when the file could not be
    // written.
    bool Save();
    // Puts the entry into the insertion slot and sorts; the caller has
    // checked that the score qualifies.
    void Add(std::string name, int32_t score);
    // The shown entries 0 to 6 in turn, then null; restart begins at 0.
    // The list owns the items.
    XRankedItem* Next(bool restart);
    // An exchange sort whose order for equal scores is part of the list's
    // behaviour: an entry moving up past a run of equal scores can reverse
    // that run.
    void Sort();
    // The file's options table (for what its Open found).
    const XOptions& GetOptions() const { return *this->options; }

private:
    static constexpr uint32_t kItemCount = 8;

    std::array<std::unique_ptr<XRankedItem>, kItemCount> items;
    uint32_t last_index = kItemCount - 1; // the insertion slot
    uint32_t cursor = 0;
    std::unique_ptr<XOptions> options;
    bool loaded = false;
};
