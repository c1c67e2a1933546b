// A client's walk over a table's records: forwards to the record set it
// stands for, and does nothing without one.
#pragma once

#include "core/XComponent.h"

#include <cstdint>

class XDataRecord;
class XXMLRecordSet;

class XDataSet : public XComponent {
public:
    XDataSet();
    ~XDataSet() override;

    // Calls the record set's hook; nothing without a record set.
    virtual void Hook();

    void First();
    void Next();
    // True without a record set.
    bool Eof() const;
    // Appends a copy of the table's template and moves to it.
    void Append();
    void Clear();
    // The wrapper of the current record, or null.
    XDataRecord* GetRecord();
    // For a walk of its own by index, which leaves the cursor where it is
    // (a walk nested in another over the same records): the number of
    // records, and the wrapper of the record under the index, or null.
    int32_t GetCount() const;
    XDataRecord* GetRecordAt(int32_t index);
    // Stands for the record set from now on; never owns it.
    void Attach(XXMLRecordSet* x_record_set);
    XXMLRecordSet* GetRecordSet() const { return this->record_set; }

private:
    XXMLRecordSet* record_set = nullptr; // not owned once attached
    uint8_t owns_record_set = 1;
};
