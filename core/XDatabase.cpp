/*
 * Gives clients one XXMLDatabase: file and change calls go straight to the store, and tables come
 * back as their XDataTable wrappers. AddTable moves ownership of a client's table into the store,
 * while NextTable walks by ID with a counter that outlives the call.
 */
#include "core/XDatabase.h"

#include "core/XDataTable.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLTable.h"

#include <utility>

namespace {

// The ID the next NextTable looks for, shared by every database.
int32_t next_table_id = 1;

} // namespace

XDatabase::XDatabase() : store(std::make_unique<XXMLDatabase>()) {}
XDatabase::~XDatabase() = default;

bool XDatabase::MarkChanged(bool x_deferred)
{
    return this->store->MarkChanged(x_deferred);
}

bool XDatabase::Update()
{
    return this->store->Save();
}

bool XDatabase::ClearChanged()
{
    return this->store->ClearChanged();
}

bool XDatabase::Open(std::string path)
{
    return this->store->Open(std::move(path));
}

bool XDatabase::Create(std::string x_name, std::string x_path)
{
    return this->store->SetNameAndPath(std::move(x_name), std::move(x_path));
}

void XDatabase::SetCacheMode(bool use_cache)
{
    this->store->SetCacheMode(use_cache ? 1 : 0);
}

XDataTable* XDatabase::GetTable(const std::string& table_name)
{
    XXMLTable* table = this->store->GetTable(table_name);
    return table != nullptr ? table->GetDataTable() : nullptr;
}

XDataTable* XDatabase::NextTable(bool restart)
{
    if (restart)
        next_table_id = 1;
    // Each call scans the store from its start, so the store's order does not matter. With IDs 2
    // and 1, a restart returns table 1, the next call table 2, and the third finds no 3 and gives
    // null, leaving the counter at 3.
    for (XXMLTable* table = this->store->NextTable(true); table != nullptr; table = this->store->NextTable(false)) {
        if (table->GetID() == next_table_id) {
            ++next_table_id;
            return table->GetDataTable();
        }
    }
    return nullptr;
}

bool XDatabase::AddTable(XDataTable* data_table)
{
    if (data_table == nullptr)
        return false;
    XXMLTable* table = data_table->GetXMLTable();
    if (table == nullptr)
        return true;
    // A table that some database already owns is never taken twice.
    if (!data_table->OwnsTable())
        return false;
    if (!this->store->AddTable(table))
        return false;
    // Ownership is given up only after the store has accepted the table; a refused one is still
    // deleted by its data table.
    data_table->ReleaseTable();
    return true;
}

bool XDatabase::SaveDocument()
{
    return true;
}
