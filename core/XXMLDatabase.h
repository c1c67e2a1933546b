// One XML data file in memory: its name, its file path, its tables by the
// names they were added under, and whether reading goes through the query
// cache. The writer builds the whole file as text and replaces the file in
// one step; the reader builds the tables from the outputs of five
// style-sheet queries.
#pragma once

#include "core/ObjectMap.h"
#include "core/XObject.h"

#include <cstdint>
#include <string>
#include <string_view>

class XXMLTable;
class XXSLQuery;

class XXMLDatabase : public XObject {
public:
    XXMLDatabase();
    ~XXMLDatabase() override;

    // Does nothing: the store keeps no changed flags.
    bool MarkChanged(bool x_deferred) override;
    // Writes the file (Save).
    bool Update() override;
    // Touches nothing.
    bool ClearChanged() override;

    const std::string& GetName() const { return this->name; }
    const std::string& GetFilePath() const { return this->file_path; }
    // Sets both; the tables stay.
    bool SetNameAndPath(std::string x_name, std::string x_file_path);
    // 1 reads through the query cache; any other value reads directly.
    void SetCacheMode(uint8_t x_cache_mode) { this->cache_mode = x_cache_mode; }
    uint8_t GetCacheMode() const { return this->cache_mode; }

    // True when the table was taken (the database owns it from then on) or
    // the pointer is null. False when the name is already present: the
    // earlier table stays and the caller keeps this one.
    bool AddTable(XXMLTable* table);
    // The table stored under exactly the name, or null.
    XXMLTable* GetTable(const std::string& table_name) const;
    // Walks the tables in name order with the database's one walking
    // position; null once past the last.
    XXMLTable* NextTable(bool restart);
    const ObjectMap<std::string, XXMLTable>& GetTables() const { return this->tables; }

    // Reads the file at the path: sets the path, reads the database name
    // and adds the tables read to those already held. False when the file
    // cannot be read (in direct mode it must exist and be readable) or its
    // database name is empty.
    bool Open(std::string path);
    // True after an Open that found the file but could not read it as a
    // database: not well-formed, cut short, too large, or without a
    // database name. A missing file or a failing style sheet is no damage.
    bool IsDamaged() const { return this->damaged; }
    // True after a direct Open that found a regular file this process may
    // not read (no permission, an input error): no damage, the file is
    // left as it is.
    bool IsUnreadable() const { return this->unreadable; }
    // True after an Open that found the file but could not run every query
    // over it (a style sheet that does not load, compile or transform), so
    // the tables held may lack some of the file's. A damaged file is not
    // partly read.
    bool IsPartlyRead() const { return this->partly_read; }
    // Writes the whole database to the file path. False when the file
    // could not be written; the old file then stays as it was.
    bool Save();
    // The file's text as Save writes it, with single line feeds. Walks
    // every record set with its own cursor, which is left at the end.
    std::string WriteXML();
    // Replaces the file with the text, every line feed written as carriage
    // return and line feed. False when that fails.
    bool WriteFile(const std::string& text);
    // Why the last Save or WriteFile did not write; empty after one that
    // wrote, or when no reason is known.
    const std::string& GetSaveRefusal() const { return this->save_refusal; }
    // The text with every line feed as carriage return and line feed.
    static std::string FileBytes(const std::string& text);
    // Does nothing.
    bool SaveDocument() { return true; }

private:
    // False when a query did not run.
    bool Load(XXSLQuery& query);
    void LoadTable(const std::string& table_name, const std::string& id_token, const std::string_view* structure_group,
                   const std::string_view* data_group);
    // One line on stderr naming the file, the table and a field whose name
    // no attribute can have, and what becomes of its values.
    void ReportUnkeptField(const std::string& field_name, const std::string& table_name, const char* consequence) const;

    ObjectMap<std::string, XXMLTable> tables{true};
    std::string name;
    std::string file_path;
    std::string save_refusal;
    uint8_t cache_mode = 1;
    bool damaged = false;
    bool unreadable = false;
    bool partly_read = false;
};
