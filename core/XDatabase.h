// The rest of the program's way into the XML data store: opens, creates
// and writes one data file and finds and adds its tables. The client owns
// the XDatabase it creates; every XDataTable, XDataSet, XDataRecord and
// XDataField it hands out belongs to the store object it stands for and
// lives as long as that object.
#pragma once

#include "core/XCustomDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

class XDataTable;
class XXMLDatabase;

class XDatabase : public XCustomDatabase {
public:
    XDatabase();
    ~XDatabase() override;

    bool MarkChanged(bool x_deferred) override;
    // Writes the file; false when it could not be written (the old file
    // then stays whole).
    bool Update() override;
    bool ClearChanged() override;

    // Reads the file at the full path; false when it was not read.
    bool Open(std::string path);
    // Names the database and sets its file; the tables held stay and
    // nothing is written before Update.
    bool Create(std::string x_name, std::string x_path);
    // True reads through the query cache (the default), false reads the
    // file's current contents.
    void SetCacheMode(bool use_cache);
    // The wrapper of the table with exactly the name, or null.
    XDataTable* GetTable(const std::string& table_name);
    // The tables in ID order 1, 2, 3 ... up to the first missing ID; the
    // counter is one for all databases, and restart sets it to 1.
    XDataTable* NextTable(bool restart);
    // False for null. A data table without a table gives true and adds
    // nothing. Otherwise the store takes the table unless one of that name
    // is there: then the earlier table stays and the data table keeps its
    // own. Once taken, the store owns the table and the data table only
    // stands for it.
    bool AddTable(XDataTable* data_table);
    // Does nothing; clients call it after Update.
    bool SaveDocument();

    // The store itself, for tools that walk it in its own order.
    XXMLDatabase* GetXMLDatabase() const { return this->store.get(); }

private:
    std::unique_ptr<XXMLDatabase> store;
};
