// A client's handle on one record: its fields by name or in name order.
#pragma once

#include "core/XObject.h"

#include <cstdint>
#include <string>

class XDataField;
class XXMLRecord;

class XDataRecord : public XObject {
public:
    // Creates a new, empty record that the wrapper owns until Attach.
    XDataRecord();
    ~XDataRecord() override;

    // The wrapper of the field with exactly the name, or null.
    XDataField* FieldByName(const std::string& field_name);
    // The first field (restart) or the next one, in name order; null after
    // the last.
    XDataField* NextField(bool restart);
    // Stands for the record from now on, without owning it.
    void Attach(XXMLRecord* x_record);

private:
    XXMLRecord* record; // owned while owns_record
    uint8_t owns_record = 1;
};
