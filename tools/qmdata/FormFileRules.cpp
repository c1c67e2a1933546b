/*
 * Checks a form file twice: on the raw XML, then on what the data store reads from the same file.
 * CheckFormFile has ReadRaw turn the XML into RawTable values and runs the record, table ID and
 * control checks on them, all adding lines to one shared problem list. The pointers from
 * VisitedTables lead into the vector that ReadRaw returned, so it must stay alive and unchanged
 * until the last check ends. The store comparison pairs tables and records by position, so it runs
 * last and only while the list is still empty.
 */
#include "FormFileRules.h"

#include "core/XDataField.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"
#include "host/Paths.h"
#include "host/XmlDocument.h"
#include "host/XmlNode.h"

#include <algorithm>
#include <map>
#include <set>

namespace qmdata {

namespace {

// A table as the file holds it: its fields (from the structure) and each
// record's attributes.
struct RawTable {
    std::string name;
    int id = 0;
    std::vector<std::string> fields;
    std::vector<std::map<std::string, std::string>> records;
};

// Attributes are kept only for names in the table's field list at that moment, so a Structure
// element has to stand before the Records it describes; a Record ahead of it is stored without
// values.
std::vector<RawTable> ReadRaw(const std::string& x_path, std::vector<std::string>& x_problems)
{
    std::vector<RawTable> tables;
    host::XmlDocument document;
    if (!document.LoadFile(host::BackslashPath(x_path))) {
        x_problems.push_back("does not parse as XML");
        return tables;
    }
    auto set = document.SelectNodes("/Root/Database/Table");
    for (size_t i = 0; set && i < set->GetCount(); ++i) {
        host::XmlNode node = set->GetNode(i);
        RawTable table;
        table.name = node.GetAttribute("Name").value_or("");
        // A missing or non-numeric ID becomes 0, which VisitedTables passes over.
        table.id = std::atoi(node.GetAttribute("ID").value_or("0").c_str());
        for (const host::XmlNode& child : node.GetChildElements()) {
            if (child.GetName() == "Structure") {
                for (const host::XmlNode& field : child.GetChildElements())
                    if (field.GetName() == "Field")
                        table.fields.push_back(field.GetAttribute("Name").value_or(""));
            } else if (child.GetName() == "Record") {
                std::map<std::string, std::string> values;
                // An absent attribute gets no map entry, while an empty one is stored as an empty
                // text. CheckRecords relies on that difference.
                for (const std::string& name : table.fields)
                    if (auto value = child.GetAttribute(name))
                        values[name] = *value;
                table.records.push_back(std::move(values));
            }
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

std::string Where(const RawTable& x_table, size_t x_record)
{
    return "table " + x_table.name + " (ID " + std::to_string(x_table.id) + "), record " + std::to_string(x_record + 1);
}

// The tables the loader visits, in its order: IDs 1, 2, 3 ... while present.
std::vector<const RawTable*> VisitedTables(const std::vector<RawTable>& x_tables, std::vector<std::string>& x_problems)
{
    // The map sorts by ID, so the order of the tables in the file does not matter. When an ID
    // comes twice, the first table keeps it and the second is only reported.
    std::map<int, const RawTable*> by_id;
    for (const RawTable& table : x_tables) {
        if (table.id < 1)
            continue;
        if (!by_id.emplace(table.id, &table).second)
            x_problems.push_back("table ID " + std::to_string(table.id) + " twice");
    }
    std::vector<const RawTable*> visited;
    for (int id = 1; by_id.count(id) != 0; ++id)
        visited.push_back(by_id[id]);
    // IDs 1, 2 and 4 give two visited tables out of three in the map, so the gap is reported after
    // 2.
    if (visited.size() != by_id.size())
        x_problems.push_back("table IDs leave a gap after " + std::to_string(visited.size()) +
                             ": the loader stops there");
    return visited;
}

void CheckRecords(const RawTable& x_table, std::vector<std::string>& x_problems)
{
    for (size_t r = 0; r < x_table.records.size(); ++r)
        for (const std::string& field : x_table.fields)
            if (x_table.records[r].count(field) == 0)
                x_problems.push_back(Where(x_table, r) + ": lacks field " + field);
}

void CheckControls(const std::vector<const RawTable*>& x_visited, std::vector<std::string>& x_problems)
{
    // Shared by all visited tables, so an Owner may name a control of an earlier table as well as
    // one higher up in its own.
    std::set<std::string> names;
    for (const RawTable* table : x_visited) {
        // Looks at the table's field list and not at the record; a record that lacks a listed
        // ZOrder is CheckRecords' finding.
        bool has_z = std::find(table->fields.begin(), table->fields.end(), "ZOrder") != table->fields.end();
        for (size_t r = 0; r < table->records.size(); ++r) {
            const auto& record = table->records[r];
            auto text = [&](const char* x_name) {
                auto it = record.find(x_name);
                return it != record.end() ? it->second : std::string();
            };
            bool form = text("Type") == "xct_form";
            if (!form && !has_z)
                x_problems.push_back(Where(*table, r) + ": control without ZOrder");
            std::string owner = text("Owner");
            // Tested before this record's own name goes into the set, so a control that names
            // itself as Owner is reported too.
            if (!owner.empty() && owner != "XDesktop" && names.count(owner) == 0)
                x_problems.push_back(Where(*table, r) + ": Owner " + owner + " is not an earlier control");
            std::string name = text("Name");
            if (!name.empty() && !names.insert(name).second)
                x_problems.push_back(Where(*table, r) + ": Name " + name + " used twice");
        }
    }
}

// Every value the loader will see equals the one in the file.
void CheckReadBack(const std::string& x_path, const std::vector<const RawTable*>& x_visited,
                   std::vector<std::string>& x_problems)
{
    XDatabase database;
    database.SetCacheMode(false);
    if (!database.Open(host::BackslashPath(x_path))) {
        x_problems.push_back("does not read as a data file");
        return;
    }
    // The index advances together with the store's tables and r with its records; each loop ends
    // at the shorter side.
    size_t index = 0;
    for (XDataTable* table = database.NextTable(true); table != nullptr && index < x_visited.size();
         table = database.NextTable(false), ++index) {
        const RawTable& raw = *x_visited[index];
        XDataSet* set = table->GetDataSet();
        size_t r = 0;
        for (set->First(); !set->Eof() && r < raw.records.size(); set->Next(), ++r) {
            XDataRecord* record = set->GetRecord();
            for (XDataField* field = record->NextField(true); field != nullptr; field = record->NextField(false)) {
                // A field unknown to the raw record is skipped, so only values present in the XML
                // are compared.
                auto it = raw.records[r].find(field->GetName());
                if (it != raw.records[r].end() && it->second != field->GetValue())
                    x_problems.push_back(Where(raw, r) + ": field " + field->GetName() + " reads back as \"" +
                                         field->GetValue() + "\"");
            }
        }
    }
}

} // namespace

bool IsFormFileName(const std::string& x_file_name)
{
    // The prefix and suffix take 9 characters, so "form_.xml" fails and "form_a.xml" passes. The
    // length test comes first because it keeps size() - 4 from wrapping on short names. Case
    // matters.
    return x_file_name.size() > 9 && x_file_name.compare(0, 5, "form_") == 0 &&
           x_file_name.compare(x_file_name.size() - 4, 4, ".xml") == 0;
}

std::vector<std::string> CheckFormFile(const std::string& x_path)
{
    std::vector<std::string> problems;
    std::vector<RawTable> tables = ReadRaw(x_path, problems);
    if (!problems.empty())
        return problems;
    // Runs over every table read, including those the loader would not visit.
    for (const RawTable& table : tables)
        CheckRecords(table, problems);
    std::vector<const RawTable*> visited = VisitedTables(tables, problems);
    CheckControls(visited, problems);
    if (problems.empty())
        CheckReadBack(x_path, visited, problems);
    return problems;
}

} // namespace qmdata
