#include "core/XXMLRecordSet.h"

#include "core/XDataSet.h"
#include "core/XXMLRecord.h"

XXMLRecordSet::XXMLRecordSet(XXMLRecord* x_owner) : owner(x_owner) {}

// The wrapper goes first: it points into this record set.
XXMLRecordSet::~XXMLRecordSet()
{
    this->data_set.reset();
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
    return this->records.Peek(this->cursor);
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
    if (!this->records.AddLast(index, record.get()))
        return;
    record.release();
    this->cursor = index;
}

void XXMLRecordSet::Clear()
{
    this->records.Clear();
}

XDataSet* XXMLRecordSet::GetDataSet()
{
    if (!this->data_set) {
        this->data_set = std::make_unique<XDataSet>();
        this->data_set->Attach(this);
    }
    return this->data_set.get();
}
