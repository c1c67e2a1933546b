// A client's handle on one table: names it, gives it fields and an ID and
// prepares it. A data table the client creates owns its new table until a
// database takes it; one handed out by a store only stands for the table.
#pragma once

#include "core/XDataSet.h"

#include <cstdint>
#include <string>

class XDataFieldDef;
class XXMLTable;

class XDataTable : public XDataSet {
public:
    // Creates a new, empty table that the data table owns.
    XDataTable();
    ~XDataTable() override;

    void SetName(std::string x_name);
    void SetID(int32_t x_id);
    // The table's new field definition, of type 6 until SetType.
    XDataFieldDef* AddField(const std::string& field_name);
    // After every field is added and typed; discards the records.
    void Prepare();
    // The wrapper of the table's record set; null before Prepare.
    XDataSet* GetDataSet();

    XXMLTable* GetXMLTable() const { return this->table; }
    // Stands for the table from now on, without owning it; the table the
    // constructor made is deleted.
    void Attach(XXMLTable* x_table);
    bool OwnsTable() const { return this->owns_table != 0; }
    // Hands the table to whoever took it; the data table goes on standing
    // for it.
    void ReleaseTable() { this->owns_table = 0; }

private:
    XXMLTable* table; // owned while owns_table
    uint8_t owns_table = 1;
};
