/*
 * Passes cursor moves, appends and index lookups to the attached XXMLRecordSet and hands its
 * records out as their XDataRecord wrappers.
 */
#include "core/XDataSet.h"

#include "core/XXMLRecord.h"
#include "core/XXMLRecordSet.h"

XDataSet::XDataSet() = default;

XDataSet::~XDataSet()
{
    // The flag starts at 1 while the pointer is null, so a set that was never attached deletes
    // null, which does nothing. Attach clears the flag.
    if (this->owns_record_set)
        delete this->record_set;
}

void XDataSet::Hook()
{
    if (this->record_set != nullptr)
        this->record_set->Hook();
}

void XDataSet::First()
{
    if (this->record_set != nullptr)
        this->record_set->First();
}

void XDataSet::Next()
{
    if (this->record_set != nullptr)
        this->record_set->Next();
}

bool XDataSet::Eof() const
{
    // Next does nothing without a record set, so a loop that runs until Eof would not end if this
    // gave false.
    return this->record_set == nullptr || this->record_set->Eof();
}

void XDataSet::Append()
{
    if (this->record_set != nullptr)
        this->record_set->Append();
}

void XDataSet::Clear()
{
    if (this->record_set != nullptr)
        this->record_set->Clear();
}

XDataRecord* XDataSet::GetRecord()
{
    if (this->record_set == nullptr)
        return nullptr;
    XXMLRecord* record = this->record_set->Current();
    return record != nullptr ? record->GetDataRecord() : nullptr;
}

int32_t XDataSet::GetCount() const
{
    return this->record_set != nullptr ? this->record_set->GetCount() : 0;
}

XDataRecord* XDataSet::GetRecordAt(int32_t index)
{
    XXMLRecord* record = this->record_set != nullptr ? this->record_set->GetRecord(index) : nullptr;
    return record != nullptr ? record->GetDataRecord() : nullptr;
}

void XDataSet::Attach(XXMLRecordSet* x_record_set)
{
    if (this->owns_record_set)
        delete this->record_set;
    this->record_set = x_record_set;
    this->owns_record_set = 0;
}
