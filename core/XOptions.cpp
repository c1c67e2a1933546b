/*
 * Keeps options as rows of a one-table database: Open builds that database anew, Get and Set
 * search its rows, and Save writes it out. Open also decides whether the file may be replaced and
 * notes the answer in blocked, which Save checks before it writes. Lookups and the First, Next and
 * Eof walk share the data set's one record cursor. Without a table, lookups give empty text and
 * Set does nothing.
 */
#include "core/XOptions.h"

#include "core/XDataField.h"
#include "core/XDataFieldDef.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLTable.h"

#include "host/FileBytes.h"

#include <utility>

namespace {

const char* const kTableName = "Options";
const char* const kNameField = "Name";
const char* const kValueField = "Value";
constexpr int32_t kStringType = 6;

// The Value field of the first row named exactly the name, or null; leaves
// the rows' cursor on that row.
XDataField* FindValueField(XDataSet& rows, const std::string& option_name)
{
    // The comparison is exact, so "Volume" and "volume" are two options; a row lacking either
    // field is passed over.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        XDataRecord* record = rows.GetRecord();
        if (record == nullptr)
            continue;
        XDataField* name_field = record->FieldByName(kNameField);
        XDataField* value_field = record->FieldByName(kValueField);
        if (name_field != nullptr && value_field != nullptr && name_field->GetValue() == option_name)
            return value_field;
    }
    return nullptr;
}

} // namespace

XOptions::XOptions() = default;

XOptions::~XOptions()
{
    // The database goes before created_table, so the table object handed to AddTable still exists
    // while the database is torn down. Left to the members' own order, created_table would go
    // first, since it is declared later.
    this->cursor = nullptr;
    this->table = nullptr;
    this->database.reset();
    this->created_table.reset();
}

bool XOptions::Open(std::string path, bool keep_damaged)
{
    this->cursor = nullptr;
    this->table = nullptr;
    this->database.reset();
    this->created_table.reset();

    this->damaged_copy.clear();
    this->keep_aside_refusal.clear();
    this->damaged = false;
    this->partly_read = false;
    this->unreadable = false;
    this->blocked = false;

    this->database = std::make_unique<XDatabase>();
    this->database->SetCacheMode(false);
    bool opened = this->database->Open(path);
    // Rows the store could not read would be lost by the next save.
    this->partly_read = this->database->GetXMLDatabase()->IsPartlyRead();
    // Both early returns below keep this value, so a partly read file can be looked up but not
    // saved.
    this->blocked = this->partly_read;
    bool found_damaged = this->database->GetXMLDatabase()->IsDamaged();
    if (opened) {
        this->table = this->database->GetTable(kTableName);
        if (this->table == nullptr) {
            CreateOptionsTable();
            return true;
        }
        // A table without its two fields holds no option: the file is
        // damaged, not a table of empty options.
        const XXMLTable* xml = this->table->GetXMLTable();
        // A partly read table is accepted whatever its fields, which keeps its file from being
        // moved aside here. Otherwise a table with Name but no Value falls through to the damaged
        // case.
        if (this->partly_read || (xml != nullptr && xml->GetStructure().Peek(kNameField) != nullptr &&
                                  xml->GetStructure().Peek(kValueField) != nullptr))
            return true;
        this->table = nullptr;
        found_damaged = true;
    }
    // A file that cannot be read is left as it is, and no save replaces it.
    if (this->database->GetXMLDatabase()->IsUnreadable()) {
        this->unreadable = true;
        this->blocked = true;
    }
    if (found_damaged) {
        this->damaged = true;
        if (keep_damaged)
            this->damaged_copy = host::KeepAside(path, &this->keep_aside_refusal);
        // An empty copy path means the file is still in place, because the move failed or
        // keep_damaged was false, so saving stays blocked. After a successful move the path is
        // free to write.
        this->blocked = this->damaged_copy.empty();
    }
    // A fresh database bound to the path replaces the one that gave no usable table. The table
    // pointer is null on each route to this point, so it does not dangle into the old database.
    this->database = std::make_unique<XDatabase>();
    this->database->SetCacheMode(false);
    // Named as the files the game ships and saves over are.
    this->database->Create(kTableName, path);
    CreateOptionsTable();
    return true;
}

void XOptions::CreateOptionsTable()
{
    auto created = std::make_unique<XDataTable>();
    created->SetName(kTableName);
    created->AddField(kNameField)->SetType(kStringType);
    created->AddField(kValueField)->SetType(kStringType);
    created->Prepare();
    // AddTable gets a bare pointer while created_table keeps the object alive. If the table is
    // refused, the table pointer stays null and the options read as empty.
    if (this->database->AddTable(created.get()))
        this->table = created.get();
    this->created_table = std::move(created);
}

bool XOptions::Save()
{
    if (!this->database)
        return true;
    if (this->blocked)
        return false;
    bool written = this->database->Update();
    this->database->SaveDocument();
    return written;
}

std::string XOptions::GetSaveRefusal() const
{
    // These two cases set blocked as well, so they are tested first to give their own reason. What
    // remains is a damaged file left in place, whose text is empty when no move was tried.
    if (this->partly_read)
        return "it did not read whole, so it is left as it is";
    if (this->unreadable)
        return "it cannot be read, so it is left as it is";
    if (this->blocked)
        return this->keep_aside_refusal;
    return this->database ? this->database->GetXMLDatabase()->GetSaveRefusal() : std::string();
}

void XOptions::Clear()
{
    if (this->table == nullptr)
        return;
    if (XDataSet* rows = this->table->GetDataSet())
        rows->Clear();
}

std::string XOptions::Get(const std::string& option_name)
{
    XDataSet* rows = this->table != nullptr ? this->table->GetDataSet() : nullptr;
    XDataField* value_field = rows != nullptr ? FindValueField(*rows, option_name) : nullptr;
    return value_field != nullptr ? value_field->GetValue() : std::string();
}

void XOptions::Set(const std::string& option_name, const std::string& value, bool append)
{
    XDataSet* rows = this->table != nullptr ? this->table->GetDataSet() : nullptr;
    if (rows == nullptr)
        return;
    // With append true the search is skipped, so one name can have several rows, of which Get
    // finds the first.
    if (!append) {
        if (XDataField* value_field = FindValueField(*rows, option_name)) {
            value_field->SetValue(value);
            return;
        }
    }
    rows->Append();
    XDataRecord* record = rows->GetRecord();
    if (record == nullptr)
        return;
    if (XDataField* name_field = record->FieldByName(kNameField))
        name_field->SetValue(option_name);
    if (XDataField* value_field = record->FieldByName(kValueField))
        value_field->SetValue(value);
}

void XOptions::First()
{
    this->cursor = this->table != nullptr ? this->table->GetDataSet() : nullptr;
    if (this->cursor != nullptr)
        this->cursor->First();
}

void XOptions::Next()
{
    if (this->cursor != nullptr)
        this->cursor->Next();
}

bool XOptions::Eof()
{
    if (this->cursor == nullptr)
        return true;
    // A cursor that a Get or Set in between moved past the end ends the
    // walk as well.
    if (!this->cursor->Eof() && this->cursor->GetRecord() != nullptr)
        return false;
    // Dropping the cursor makes the end final: Next does nothing and GetName and GetValue give
    // empty text until First is called again.
    this->cursor = nullptr;
    return true;
}

std::string XOptions::GetName()
{
    return CursorField(kNameField);
}

std::string XOptions::GetValue()
{
    return CursorField(kValueField);
}

std::string XOptions::CursorField(const char* field_name)
{
    if (this->cursor == nullptr)
        return {};
    XDataRecord* record = this->cursor->GetRecord();
    XDataField* field = record != nullptr ? record->FieldByName(field_name) : nullptr;
    return field != nullptr ? field->GetValue() : std::string();
}
