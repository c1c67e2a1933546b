/*
 * Turns lookups in an XXMLRecord into client wrappers: it asks the record for a field, then the
 * field for its own XDataField.
 */
#include "core/XDataRecord.h"

#include "core/XXMLField.h"
#include "core/XXMLRecord.h"

XDataRecord::XDataRecord() : record(new XXMLRecord()) {}

XDataRecord::~XDataRecord()
{
    if (this->owns_record)
        delete this->record;
}

XDataField* XDataRecord::FieldByName(const std::string& field_name)
{
    XXMLField* field = this->record != nullptr ? this->record->FieldByName(field_name) : nullptr;
    return field != nullptr ? field->GetDataField() : nullptr;
}

XDataField* XDataRecord::NextField(bool restart)
{
    // The wrapper keeps no position of its own, so the place in the walk lies with the record.
    XXMLField* field = this->record != nullptr ? this->record->NextField(restart) : nullptr;
    return field != nullptr ? field->GetDataField() : nullptr;
}

void XDataRecord::Attach(XXMLRecord* x_record)
{
    if (this->owns_record)
        delete this->record;
    this->record = x_record;
    this->owns_record = 0;
}
