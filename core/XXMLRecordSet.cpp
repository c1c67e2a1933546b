#include "core/XXMLRecordSet.h"

#include "core/XDataSet.h"
#include "core/XXMLRecord.h"

XXMLRecordSet::XXMLRecordSet(XXMLRecord* x_owner) : owner(x_owner) {}

// The wrapper goes first: it points into this record set.
XXMLRecordSet::~XXMLRecordSet()
{
    this->data_set.reset();
    Clear();
}

void XXMLRecordSet::Hook() {}

void XXMLRecordSet::Next()
{
    if (this->cursor < GetCount())
        ++this->cursor;
}

bool XXMLRecordSet::Eof() const
{
    return this->cursor >= GetCount();
}

XXMLRecord* XXMLRecordSet::Current() const
{
    return GetRecord(this->cursor);
}

void XXMLRecordSet::Append()
{
    AppendWithValues(nullptr);
}

void XXMLRecordSet::AppendWithValues(std::string* values)
{
    if (this->owner == nullptr)
        return;
    int32_t index = GetCount();
    std::unique_ptr<XXMLRecord> record(this->owner->CloneWithValues(values));
    // Without room the record is not appended and the cursor stays.
    try {
        this->records.push_back(record.get());
    } catch (...) {
        return;
    }
    record.release();
    this->cursor = index;
}

void XXMLRecordSet::Clear()
{
    // Taken out first, so a destructor that reaches back finds none.
    Records old = std::move(this->records);
    this->records.clear();
    for (XXMLRecord* record : old)
        delete record;
}

XDataSet* XXMLRecordSet::GetDataSet()
{
    if (!this->data_set) {
        this->data_set = std::make_unique<XDataSet>();
        this->data_set->Attach(this);
    }
    return this->data_set.get();
}
