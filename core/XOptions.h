// Named text values kept in a data file with one table "Options" of the
// string fields Name and Value, one row per option in the order appended.
// Lookups take the first row of a name. Nothing reaches the file before
// Save.
#pragma once

#include "core/XObject.h"

#include <memory>
#include <string>

class XDatabase;
class XDataSet;
class XDataTable;

class XOptions : public XObject {
public:
    XOptions();
    ~XOptions() override;

    // Reads the file at the full path, directly (without the query cache).
    // A missing file gives an empty table that the next Save creates at
    // that path; a file without an "Options" table gets one. A file that is
    // there but does not read completely is moved aside first (see
    // GetDamagedCopy), so no save overwrites it; one that parses but whose
    // queries do not all run stays, and Save refuses to write over it (see
    // IsPartlyRead). Always true.
    // With keep_damaged false a damaged file stays where it is (for files
    // that are only read, such as the shipped defaults), and Save refuses
    // to write over it.
    bool Open(std::string path, bool keep_damaged = true);
    // Where the last Open moved a damaged file ("<path>.damaged"); empty
    // when it moved none. When moving fails the path stays and Save
    // refuses to write over it.
    const std::string& GetDamagedCopy() const { return this->damaged_copy; }
    // True when the last Open found the file there but damaged, whether
    // it was moved aside or not.
    bool IsDamagedFileKept() const { return this->damaged; }
    // True when the last Open found the file but could not read it whole (a
    // query sheet failed): Save then refuses to write over it.
    bool IsPartlyRead() const { return this->partly_read; }
    // True when the last Open found the file but may not read it (no
    // permission, an input error): it is left as it is, the table starts
    // empty, and Save refuses to write over it.
    bool IsUnreadable() const { return this->unreadable; }
    // Writes the file; false when it could not be written or may not be
    // (the old file then stays whole). Before Open it writes nothing.
    bool Save();
    // Why the last Save did not write, for the player: the file is left as
    // it is because it did not read whole or cannot be read, or the
    // reason the write or the move aside was refused; empty when unknown.
    std::string GetSaveRefusal() const;
    // Deletes every row.
    void Clear();
    // The value of the first row whose Name is exactly the name; empty
    // when there is none.
    std::string Get(const std::string& option_name);
    // Sets the first row of the name, or appends a row when append is true
    // or no row has the name.
    void Set(const std::string& option_name, const std::string& value, bool append);

    // A walk over the rows in file order. Get, Set, Clear and First move
    // the same record cursor, so a walk reads wrong rows when they are
    // called in between, but it never reaches freed memory.
    void First();
    void Next();
    // True without a walk or once past the last row, which ends the walk.
    bool Eof();
    std::string GetName();
    std::string GetValue();

private:
    void CreateOptionsTable();
    std::string CursorField(const char* field_name);

    std::unique_ptr<XDatabase> database;
    XDataTable* table = nullptr;               // belongs to the database
    XDataSet* cursor = nullptr;                // belongs to the table; null when no walk
    std::unique_ptr<XDataTable> created_table; // stands for the table once the database took it
    std::string damaged_copy;
    bool damaged = false;
    bool partly_read = false;
    bool unreadable = false;
    std::string keep_aside_refusal; // why a damaged file was not moved aside
    bool blocked = false;           // a damaged file that could not be moved aside, or one partly read
};
