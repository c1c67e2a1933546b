// The records of one table, by index in the order of appending, with a
// cursor. New records are copies of the owner record (the table's
// template); without an owner nothing can be appended.
#pragma once

#include "core/BlockPool.h"
#include "core/XObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XDataSet;
class XXMLRecord;

class XXMLRecordSet : public XObject {
public:
    explicit XXMLRecordSet(XXMLRecord* x_owner);
    ~XXMLRecordSet() override;

    // Does nothing; a slot for derived record sets.
    virtual void Hook();

    void First() { this->cursor = 0; }
    // Stops at the end, so a walk that steps past it still ends.
    void Next();
    // True when the cursor is at or past the number of records: a new
    // record set (cursor -1) is not at the end.
    bool Eof() const;
    // The record under the cursor, or null.
    XXMLRecord* Current() const;
    // Appends a copy of the owner and moves the cursor to it.
    void Append();
    // The same with the copy's values taken (moved) from the texts, one
    // for each of the owner's fields in name order.
    void AppendWithValues(std::string* values);
    // Deletes every record; the cursor keeps its value.
    void Clear();
    int32_t GetCount() const { return static_cast<int32_t>(this->records.size()); }
    // The record stored under the index, or null.
    XXMLRecord* GetRecord(int32_t index) const
    {
        return index >= 0 && index < GetCount() ? this->records[static_cast<size_t>(index)] : nullptr;
    }

    // The record set's client wrapper; the same one for its life.
    XDataSet* GetDataSet();

private:
    XXMLRecord* owner; // not owned: the table's template record
    using Records = std::vector<XXMLRecord*, block_pool::Allocator<XXMLRecord*>>;
    Records records; // owned, by index
    int32_t cursor = -1;
    std::unique_ptr<XDataSet> data_set;
};
