#include "core/XXMLDatabase.h"

#include "core/NumberText.h"
#include "core/XDataFieldDef.h"
#include "core/XMLText.h"
#include "core/XXMLField.h"
#include "core/XXMLRecord.h"
#include "core/XXMLRecordSet.h"
#include "core/XXMLTable.h"
#include "core/XXSLQuery.h"

#include "host/FileBytes.h"
#include "host/XmlDocument.h"
#include "host/Paths.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

const char* const kNameSheet = "\\Default\\get_database_name.xsl";
const char* const kTableNamesSheet = "\\Default\\get_table_names.xsl";
const char* const kTableIdsSheet = "\\Default\\get_table_ids.xsl";
const char* const kStructuresSheet = "\\Default\\get_table_structures.xsl";
const char* const kDataSetsSheet = "\\Default\\get_table_datasets.xsl";

// Gives the record set's records the tokens in turn, field after field in
// name order, a new record whenever the fields are used up; the last
// record's remaining fields stay empty. Without fields every token is one
// record.
void FillRecords(XXMLRecordSet& records, std::vector<std::string> tokens)
{
    size_t next = 0;
    while (next < tokens.size()) {
        records.Append();
        XXMLRecord* record = records.Current();
        if (record == nullptr)
            return;
        if (record->GetFieldCount() == 0) {
            ++next;
            continue;
        }
        for (XXMLField* field = record->NextField(true); field != nullptr; field = record->NextField(false))
            field->SetValue(next < tokens.size() ? std::move(tokens[next++]) : std::string());
    }
}

} // namespace

XXMLDatabase::XXMLDatabase() = default;
XXMLDatabase::~XXMLDatabase() = default;

bool XXMLDatabase::MarkChanged(bool)
{
    return false;
}

bool XXMLDatabase::Update()
{
    return Save();
}

bool XXMLDatabase::ClearChanged()
{
    return true;
}

bool XXMLDatabase::SetNameAndPath(std::string x_name, std::string x_file_path)
{
    this->name = std::move(x_name);
    this->file_path = std::move(x_file_path);
    return true;
}

bool XXMLDatabase::AddTable(XXMLTable* table)
{
    if (table == nullptr)
        return true;
    if (this->tables.Contains(table->GetName()))
        return false;
    return this->tables.Add(table->GetName(), table);
}

XXMLTable* XXMLDatabase::GetTable(const std::string& table_name) const
{
    return this->tables.Peek(table_name);
}

XXMLTable* XXMLDatabase::NextTable(bool restart)
{
    auto& walk = this->tables.GetWalk();
    if (restart)
        walk.First();
    else
        walk.Next();
    return walk.Current();
}

bool XXMLDatabase::Open(std::string path)
{
    this->file_path = std::move(path);
    this->damaged = false;
    this->partly_read = false;
    bool use_cache = this->cache_mode == 1;
    bool exists = host::StampOf(this->file_path).size >= 0;
    // Reading needs read access only; a file that cannot be written fails
    // at its next save.
    if (!use_cache && !host::CanReadFile(this->file_path)) {
        this->damaged = exists && host::FileExists(this->file_path);
        return false;
    }
    XXSLQuery query(this->file_path, use_cache);
    std::string output;
    bool ran = query.Run(kNameSheet, output);
    this->name = DecodeQueryToken(output);
    if (this->name.empty()) {
        this->damaged = exists && (query.DocumentFailed() || ran);
        this->partly_read = exists && !ran && !query.DocumentFailed();
        return false;
    }
    this->partly_read = !Load(query);
    return true;
}

bool XXMLDatabase::Load(XXSLQuery& query)
{
    std::string names_output, ids_output, structures_output, data_output;
    bool ran = query.Run(kTableNamesSheet, names_output);
    ran = query.Run(kTableIdsSheet, ids_output) && ran;
    ran = query.Run(kStructuresSheet, structures_output) && ran;
    ran = query.Run(kDataSetsSheet, data_output) && ran;

    std::vector<std::string> names = SplitQueryItems(names_output, ';');
    std::vector<std::string> ids = SplitQueryItems(ids_output, ';');
    std::vector<std::string> structures = SplitQueryGroups(structures_output);
    std::vector<std::string> data_sets = SplitQueryGroups(data_output);
    for (size_t i = 0; i < names.size(); ++i) {
        LoadTable(names[i], i < ids.size() ? ids[i] : std::string(),
                  i < structures.size() ? &structures[i] : nullptr,
                  i < data_sets.size() ? &data_sets[i] : nullptr);
    }
    return ran;
}

void XXMLDatabase::LoadTable(const std::string& table_name, const std::string& id_token,
                             const std::string* structure_group, const std::string* data_group)
{
    // A name the database already holds: the table read later is dropped
    // with its records.
    if (this->tables.Contains(table_name))
        return;
    auto table = std::make_unique<XXMLTable>();
    table->SetName(table_name);
    table->SetID(StrToInt(id_token));
    // Every field the data sets give values for, in their order (byte
    // order of the names, each once), and whether the table keeps it: a
    // name that no attribute can have holds no value in any record.
    std::vector<std::pair<std::string, bool>> value_fields;
    if (structure_group != nullptr) {
        std::vector<std::string> pairs = SplitQueryItems(*structure_group, ';');
        // A last field name without its type is ignored.
        for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
            bool kept = host::IsAttributeName(pairs[k]);
            bool listed = false;
            for (const auto& field : value_fields)
                listed = listed || field.first == pairs[k];
            if (!listed)
                value_fields.emplace_back(pairs[k], kept);
            if (kept)
                table->AddField(pairs[k])->SetType(FieldTypeCode(pairs[k + 1]));
        }
    }
    std::sort(value_fields.begin(), value_fields.end());
    table->Prepare();
    if (data_group != nullptr) {
        std::vector<std::string> tokens = SplitQueryItems(*data_group, ';');
        bool all_kept = std::all_of(value_fields.begin(), value_fields.end(), [](const auto& f) { return f.second; });
        bool none_kept = std::none_of(value_fields.begin(), value_fields.end(), [](const auto& f) { return f.second; });
        if (!all_kept && none_kept) {
            // The records stay, without fields.
            tokens.assign((tokens.size() + value_fields.size() - 1) / value_fields.size(), std::string());
        } else if (!all_kept) {
            std::vector<std::string> kept;
            for (size_t t = 0; t < tokens.size(); ++t)
                if (value_fields[t % value_fields.size()].second)
                    kept.push_back(std::move(tokens[t]));
            tokens = std::move(kept);
        }
        FillRecords(*table->GetRecordSet(), std::move(tokens));
    }
    if (this->tables.Add(table_name, table.get()))
        table.release();
}

bool XXMLDatabase::Save()
{
    return WriteFile(WriteXML());
}

std::string XXMLDatabase::WriteXML()
{
    std::string text = "<?xml version=\"1.0\" ?><Root>\n";
    text += "<Database Name=\"" + EscapeAttribute(this->name) + "\">\n";
    for (const auto& [key, entry] : this->tables)
        text += entry.object->WriteXML();
    text += "</Database>\n</Root>";
    return text;
}

bool XXMLDatabase::WriteFile(const std::string& text)
{
    return host::WriteFileReplacing(this->file_path, FileBytes(text));
}

std::string XXMLDatabase::FileBytes(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}
