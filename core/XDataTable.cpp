/*
 * Passes the naming, field setup and preparation of a table to one XXMLTable. The constructor
 * attaches no record set to the XDataSet base, so records are walked through the set that
 * GetDataSet returns.
 */
#include "core/XDataTable.h"

#include "core/XXMLTable.h"

#include <utility>

XDataTable::XDataTable() : table(new XXMLTable()) {}

XDataTable::~XDataTable()
{
    if (this->owns_table)
        delete this->table;
}

void XDataTable::SetName(std::string x_name)
{
    if (this->table != nullptr)
        this->table->SetName(std::move(x_name));
}

void XDataTable::SetID(int32_t x_id)
{
    if (this->table != nullptr)
        this->table->SetID(x_id);
}

XDataFieldDef* XDataTable::AddField(const std::string& field_name)
{
    return this->table != nullptr ? this->table->AddField(field_name) : nullptr;
}

void XDataTable::Prepare()
{
    if (this->table != nullptr)
        this->table->Prepare();
}

XDataSet* XDataTable::GetDataSet()
{
    if (this->table == nullptr)
        return nullptr;
    XXMLRecordSet* records = this->table->GetRecordSet();
    return records != nullptr ? records->GetDataSet() : nullptr;
}

// Hides the base class's Attach, which takes a record set: a plain call on an XDataTable swaps the
// table and leaves the inherited cursor untouched.
void XDataTable::Attach(XXMLTable* x_table)
{
    if (this->owns_table)
        delete this->table;
    this->table = x_table;
    this->owns_table = 0;
}
