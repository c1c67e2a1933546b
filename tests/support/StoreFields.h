// A record's field read or set by name, as the store's clients do: a
// record or field that is missing fails the test instead of crashing it.
// For XDataRecord and XXMLRecord alike; header only.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace qmtest {

// The field's value, or "<missing>".
template <class Record>
std::string FieldValue(Record* x_record, const std::string& x_name)
{
    auto* field = x_record != nullptr ? x_record->FieldByName(x_name) : nullptr;
    return field != nullptr ? field->GetValue() : "<missing>";
}

// The field's type code, or -1.
template <class Record>
int FieldType(Record* x_record, const std::string& x_name)
{
    auto* field = x_record != nullptr ? x_record->FieldByName(x_name) : nullptr;
    return field != nullptr ? field->GetType() : -1;
}

template <class Record>
void SetField(Record* x_record, const std::string& x_name, const std::string& x_value)
{
    auto* field = x_record != nullptr ? x_record->FieldByName(x_name) : nullptr;
    if (field == nullptr) {
        ADD_FAILURE() << "no field " << x_name;
        return;
    }
    field->SetValue(x_value);
}

} // namespace qmtest
