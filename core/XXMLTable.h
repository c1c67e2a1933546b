// One table of a data file: name, ID, the structure of field definitions
// and, once prepared, a template record with one empty field per
// definition and the record set whose records are copies of it.
#pragma once

#include "core/ObjectMap.h"
#include "core/XXMLRecordSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XDataFieldDef;
class XDataTable;
class XXMLRecord;

// Derives from XXMLRecordSet as the store's classes always have; that
// inherited part has no owner and stays empty. The records live in the
// separate record set that Prepare makes.
class XXMLTable : public XXMLRecordSet {
public:
    XXMLTable();
    ~XXMLTable() override;

    const std::string& GetName() const { return this->name; }
    // The database keeps the table under the name it had when added.
    void SetName(std::string x_name) { this->name = std::move(x_name); }
    int32_t GetID() const { return this->id; }
    void SetID(int32_t x_id) { this->id = x_id; }

    // The structure's new definition (type 6) under the name. When the
    // name is already there the earlier definition stays; the one returned
    // then belongs to no structure but stays valid while the table lives.
    XDataFieldDef* AddField(const std::string& field_name);
    // Discards the record set and the template, then makes a template from
    // the definitions (in name order, empty values) and a new, empty
    // record set: every record appended before is gone.
    void Prepare();
    // Null before the first Prepare.
    XXMLRecordSet* GetRecordSet() const { return this->record_set.get(); }
    XXMLRecord* GetTemplateRecord() const { return this->template_record.get(); }
    const ObjectMap<std::string, XDataFieldDef, true>& GetStructure() const { return this->structure; }

    // The table's lines, from its start line to its end line. Walks the
    // record set with its own cursor, which is left at the end.
    std::string WriteXML();
    // The structure lines with the template's types; the empty text
    // before the first Prepare.
    std::string WriteStructure() const;

    // The table's client wrapper; the same one for the table's life.
    XDataTable* GetDataTable();

private:
    int32_t id = 0;
    std::string name;
    ObjectMap<std::string, XDataFieldDef, true> structure{true};
    std::vector<std::unique_ptr<XDataFieldDef>> refused_fields; // duplicates AddField handed out
    std::unique_ptr<XXMLRecordSet> record_set;
    std::unique_ptr<XXMLRecord> template_record;
    std::unique_ptr<XDataTable> data_table;
};
