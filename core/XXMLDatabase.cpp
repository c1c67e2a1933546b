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
#include "host/Paths.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A field a table's values are listed for: its name in store bytes and in
// UTF-8 (the order of the values; kept apart only where they differ), and
// whether the table keeps it.
struct ValueField {
    std::string name;
    std::string utf8_if_other;
    bool kept;

    const std::string& Utf8() const { return this->utf8_if_other.empty() ? this->name : this->utf8_if_other; }
};

const char* const kNameSheet = "\\Default\\get_database_name.xsl";
const char* const kTableNamesSheet = "\\Default\\get_table_names.xsl";
const char* const kTableIdsSheet = "\\Default\\get_table_ids.xsl";
const char* const kStructuresSheet = "\\Default\\get_table_structures.xsl";
const char* const kDataSetsSheet = "\\Default\\get_table_datasets.xsl";

// Gives the table's records the tokens of the data group in turn, one for
// each field the values were listed for (in their order), a new record
// whenever the fields are used up; the last record's remaining fields stay
// empty, and the values of fields the table does not keep are dropped.
// Without fields every token is one record.
void FillRecords(XXMLTable& table, const std::vector<ValueField>& fields, std::string_view group)
{
    XXMLRecordSet& records = *table.GetRecordSet();
    const XXMLRecord& kept = *table.GetTemplateRecord();
    // Where each listed value goes among the template's fields (name
    // order); none for a field the table does not keep.
    std::vector<std::string*> slots(fields.size(), nullptr);
    std::vector<std::string> values(kept.GetFieldCount());
    // Both mostly stand in the same order: each is first looked for after
    // the one before.
    size_t next = 0;
    for (size_t k = 0; k < fields.size(); ++k) {
        if (!fields[k].kept)
            continue;
        size_t at = next < kept.GetFieldCount() && kept.GetFieldKey(next) == fields[k].name
                        ? next
                        : kept.FieldIndex(fields[k].name);
        if (at != XXMLRecord::kNoField) {
            slots[k] = &values[at];
            next = at + 1;
        }
    }
    size_t step = std::max<size_t>(fields.size(), 1);
    QueryItems tokens(group, ';');
    std::string dropped;
    while (!tokens.AtEnd()) {
        for (std::string& value : values)
            value.clear();
        for (size_t k = 0; k < step && tokens.Next(k < slots.size() && slots[k] != nullptr ? *slots[k] : dropped);
             ++k) {
        }
        records.AppendWithValues(values.data());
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
    this->unreadable = false;
    this->partly_read = false;
    bool use_cache = this->cache_mode == 1;
    XXSLQuery query(this->file_path, use_cache);
    // A data file read whole at once needs no look beforehand; any other
    // goes through the checks below.
    std::string bytes;
    const bool read =
        !use_cache && host::ReadFileUpTo(this->file_path, host::kDataFileLimit, bytes) == host::ReadProblem::None;
    if (read)
        query.TakeFileBytes(std::move(bytes));
    const bool exists = read || host::StampOf(this->file_path).size >= 0;
    // Reading needs read access only; a file that cannot be written fails
    // at its next save. One that cannot be read is no damage: it is told
    // by what it holds (a folder, a FIFO) or left as it is.
    if (!use_cache && !read && !host::CanReadFile(this->file_path)) {
        // A file in a folder that may not be searched cannot be read either.
        const host::ReadProblem problem = exists ? host::ReadProblem::None : host::ProblemOf(this->file_path);
        this->unreadable = (exists && host::FileExists(this->file_path)) || problem == host::ReadProblem::Unreadable;
        // A loop of links is told as a FIFO is; the next save takes its place.
        const bool loop = problem == host::ReadProblem::LinkLoop;
        if ((exists && !this->unreadable) || loop)
            host::TellOnce(this->file_path, host::NativePath(this->file_path) + " " +
                                                (loop ? "is a loop of symbolic links" : "is not a regular file") +
                                                "; it is not read");
        return false;
    }
    std::string output;
    bool ran = query.Run(kNameSheet, output);
    this->name = DecodeQueryToken(output);
    if (this->name.empty()) {
        // A read that fails (an input error) is no damage either.
        if (!use_cache && exists &&
            host::ReadFileUpTo(this->file_path, host::kDataFileLimit, bytes) == host::ReadProblem::Unreadable) {
            this->unreadable = true;
            return false;
        }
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
    std::vector<std::string_view> structures = SplitQueryGroups(structures_output);
    std::vector<std::string_view> data_sets = SplitQueryGroups(data_output);
    for (size_t i = 0; i < names.size(); ++i) {
        LoadTable(names[i], i < ids.size() ? ids[i] : std::string(), i < structures.size() ? &structures[i] : nullptr,
                  i < data_sets.size() ? &data_sets[i] : nullptr);
    }
    return ran;
}

void XXMLDatabase::LoadTable(const std::string& table_name, const std::string& id_token,
                             const std::string_view* structure_group, const std::string_view* data_group)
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
    std::vector<ValueField> value_fields;
    if (structure_group != nullptr) {
        QueryItems pairs(*structure_group, ';');
        bool ascending = true;
        // A last field name without its type is ignored.
        for (std::string field_name, type_text; pairs.Next(field_name) && pairs.Next(type_text);) {
            // Files list the names in ascending order: while they do, a name
            // after the last one is new.
            bool listed = !value_fields.empty() && !(ascending && value_fields.back().name < field_name);
            if (listed)
                listed = std::any_of(value_fields.begin(), value_fields.end(),
                                     [&field_name](const ValueField& field) { return field.name == field_name; });
            if (listed)
                continue;
            bool kept = IsKeptFieldName(field_name);
            if (kept)
                table->AddField(field_name)->SetType(FieldTypeCode(type_text));
            else
                ReportUnkeptField(field_name, table_name, "its values are not read");
            ascending = ascending && (value_fields.empty() || value_fields.back().name < field_name);
            // Only a name with bytes above 127 reads otherwise in UTF-8.
            std::string utf8;
            if (std::any_of(field_name.begin(), field_name.end(), [](char c) { return (c & 0x80) != 0; }))
                utf8 = Utf8FromStoreBytes(field_name);
            if (utf8 == field_name)
                utf8.clear();
            value_fields.push_back({std::move(field_name), std::move(utf8), kept});
        }
    }
    // The sheets give each record's values in the byte order of the names
    // in the file, which is UTF-8.
    auto by_utf8 = [](const ValueField& a, const ValueField& b) { return a.Utf8() < b.Utf8(); };
    // Files list them in that order already.
    if (!std::is_sorted(value_fields.begin(), value_fields.end(), by_utf8))
        std::sort(value_fields.begin(), value_fields.end(), by_utf8);
    table->Prepare();
    if (data_group != nullptr)
        FillRecords(*table, value_fields, *data_group);
    if (this->tables.Add(table_name, table.get()))
        table.release();
}

void XXMLDatabase::ReportUnkeptField(const std::string& field_name, const std::string& table_name,
                                     const char* consequence) const
{
    std::fprintf(stderr, "quellmark: %s: the field name \"%s\" of table \"%s\" is no name a file can hold; %s\n",
                 host::NativePath(this->file_path).c_str(), Utf8FromStoreBytes(field_name).c_str(),
                 Utf8FromStoreBytes(table_name).c_str(), consequence);
}

bool XXMLDatabase::Save()
{
    for (const auto& [key, entry] : this->tables) {
        if (entry.object->GetTemplateRecord() == nullptr)
            continue;
        for (const auto& [field_name, definition] : entry.object->GetStructure())
            if (!IsKeptFieldName(field_name))
                ReportUnkeptField(field_name, entry.object->GetName(), "its values are not written");
    }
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
    host::WriteResult result = host::WriteFileReplacing(this->file_path, FileBytes(text));
    this->save_refusal = std::move(result.refusal);
    return result.written;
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
