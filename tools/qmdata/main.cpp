// qmdata: reads and writes data files through the game's own XML data
// store, to author and check the data tree.
//
//   qmdata dump  [--root DIR] [--cache] FILE   the file's model as JSON
//   qmdata build [--root DIR] SPEC.json OUT    writes OUT from that JSON
//   qmdata check [--root DIR]                  every data file of the tree
//                                              reads back as written
//
// DIR is the data tree whose style sheets and cache folder the store uses:
// by default the current folder when it holds environment.xml, else the
// built tree.
#include "FormFileRules.h"
#include "Json.h"

#include "core/PathAliases.h"
#include "core/XDataField.h"
#include "core/XDataFieldDef.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"
#include "core/XMLText.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLField.h"
#include "core/XXMLRecord.h"
#include "core/XXMLRecordSet.h"
#include "core/XXMLTable.h"

#include "host/FileBytes.h"
#include "host/Paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Arguments {
    std::string command;
    std::string root;
    bool use_cache = false;
    std::vector<std::string> files; // absolute, native
};

int Usage()
{
    std::cerr << "usage: qmdata dump [--root DIR] [--cache] FILE\n"
                 "       qmdata build [--root DIR] SPEC.json OUT\n"
                 "       qmdata check [--root DIR]\n";
    return 2;
}

int Fail(const std::string& message)
{
    std::cerr << "qmdata: " << message << "\n";
    return 1;
}

bool ParseArguments(int argc, char** argv, Arguments& args)
{
    if (argc < 2)
        return false;
    args.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc)
            args.root = argv[++i];
        else if (a == "--cache" && args.command == "dump")
            args.use_cache = true;
        else if (!a.empty() && a[0] != '-')
            args.files.push_back(fs::absolute(a).lexically_normal().string());
        else
            return false;
    }
    size_t wanted = args.command == "dump" ? 1 : args.command == "build" ? 2 : args.command == "check" ? 0 : 99;
    return args.files.size() == wanted;
}

// Makes the tree the current folder with its aliases, as the game runs.
bool EnterTree(const std::string& root)
{
    std::error_code ec;
    fs::current_path(root, ec);
    if (ec)
        return false;
    ReleasePathInfos();
    return LoadPathInfos("environment.xml");
}

std::string DumpJson(XDatabase& db)
{
    XXMLDatabase* store = db.GetXMLDatabase();
    std::string out = "{\"name\": " + qmdata::JsonString(store->GetName()) + ", \"tables\": [";
    bool first_table = true;
    for (XXMLTable* table = store->NextTable(true); table != nullptr; table = store->NextTable(false)) {
        out += first_table ? "" : ", ";
        first_table = false;
        out += "{\"name\": " + qmdata::JsonString(table->GetName()) + ", \"id\": " + std::to_string(table->GetID()) +
               ", \"fields\": [";
        bool first_field = true;
        if (XXMLRecord* fields = table->GetTemplateRecord()) {
            for (const auto& [key, entry] : fields->GetFields()) {
                out += first_field ? "" : ", ";
                first_field = false;
                out += "{\"name\": " + qmdata::JsonString(entry.object->GetName()) +
                       ", \"type\": " + qmdata::JsonString(FieldTypeText(entry.object->GetType())) + "}";
            }
        }
        out += "], \"records\": [";
        if (XXMLRecordSet* set = table->GetRecordSet()) {
            for (int32_t i = 0; i < set->GetCount(); ++i) {
                out += i == 0 ? "[" : ", [";
                bool first_value = true;
                for (const auto& [key, entry] : set->GetRecord(i)->GetFields()) {
                    out += (first_value ? "" : ", ") + qmdata::JsonString(entry.object->GetValue());
                    first_value = false;
                }
                out += "]";
            }
        }
        out += "]}";
    }
    return out + "]}";
}

int Dump(const Arguments& args)
{
    XDatabase db;
    db.SetCacheMode(args.use_cache);
    if (!db.Open(host::BackslashPath(args.files[0])))
        return Fail("cannot read " + args.files[0] + " as a data file");
    std::cout << DumpJson(db) << "\n";
    return 0;
}

// Field names stand as attribute names in record lines, unescaped.
bool IsXmlName(const std::string& name)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

bool TypeCodeOf(const std::string& type_text, int32_t& code)
{
    code = FieldTypeCode(type_text);
    return FieldTypeText(code) == type_text;
}

// Adds one table of the source to the database; a message on failure.
std::string BuildTable(XDatabase& db, const qmdata::JsonValue& source, size_t index)
{
    using Kind = qmdata::JsonValue::Kind;
    std::string where = "table " + std::to_string(index);
    const qmdata::JsonValue* name = source.Find("name");
    const qmdata::JsonValue* id = source.Find("id");
    const qmdata::JsonValue* fields = source.Find("fields");
    const qmdata::JsonValue* records = source.Find("records");
    if (source.kind != Kind::Object || name == nullptr || name->kind != Kind::String)
        return where + ": needs a \"name\" text";
    where = "table " + qmdata::JsonString(name->text);
    if (id == nullptr || id->kind != Kind::Number || id->number < INT32_MIN || id->number > INT32_MAX)
        return where + ": needs a 32-bit \"id\"";
    if (fields == nullptr || fields->kind != Kind::Array || records == nullptr || records->kind != Kind::Array)
        return where + ": needs \"fields\" and \"records\" arrays";

    auto table = std::make_unique<XDataTable>();
    table->SetName(name->text);
    table->SetID(static_cast<int32_t>(id->number));
    std::set<std::string> names;
    for (const qmdata::JsonValue& field : fields->items) {
        const qmdata::JsonValue* field_name = field.Find("name");
        const qmdata::JsonValue* field_type = field.Find("type");
        if (field_name == nullptr || field_name->kind != Kind::String || !IsXmlName(field_name->text))
            return where + ": every field needs a \"name\" that is an XML name";
        int32_t code = 0;
        if (field_type == nullptr || field_type->kind != Kind::String || !TypeCodeOf(field_type->text, code))
            return where + ", field " + field_name->text + ": \"type\" must be one of xdtUnknown .. xdtTable";
        if (!names.insert(field_name->text).second)
            return where + ": field " + field_name->text + " twice";
        table->AddField(field_name->text)->SetType(code);
    }
    table->Prepare();
    if (!db.AddTable(table.get()))
        return where + ": name used twice";
    XDataSet* set = table->GetDataSet();
    for (const qmdata::JsonValue& record : records->items) {
        if (record.kind != Kind::Array || record.items.size() != names.size())
            return where + ": every record needs one text per field";
        set->Append();
        XDataRecord* row = set->GetRecord();
        size_t k = 0;
        for (const std::string& field_name : names) { // names are in byte order, as the values
            const qmdata::JsonValue& value = record.items[k++];
            if (value.kind != Kind::String)
                return where + ": record values must be texts";
            row->FieldByName(field_name)->SetValue(value.text);
        }
    }
    return {};
}

int Build(const Arguments& args)
{
    std::string text;
    if (!host::ReadFileBytes(host::BackslashPath(args.files[0]), text))
        return Fail("cannot read " + args.files[0]);
    qmdata::JsonValue source;
    std::string error;
    if (!qmdata::ParseJson(text, source, error))
        return Fail(args.files[0] + ": " + error);
    const qmdata::JsonValue* name = source.Find("name");
    const qmdata::JsonValue* tables = source.Find("tables");
    if (name == nullptr || name->kind != qmdata::JsonValue::Kind::String || name->text.empty())
        return Fail(args.files[0] + ": needs a non-empty \"name\"");
    if (tables == nullptr || tables->kind != qmdata::JsonValue::Kind::Array)
        return Fail(args.files[0] + ": needs a \"tables\" array");
    XDatabase db;
    db.Create(name->text, host::BackslashPath(args.files[1]));
    for (size_t i = 0; i < tables->items.size(); ++i) {
        std::string problem = BuildTable(db, tables->items[i], i);
        if (!problem.empty())
            return Fail(args.files[0] + ": " + problem);
    }
    if (!db.Update())
        return Fail("cannot write " + args.files[1]);
    return 0;
}

// The first line where the two texts differ, counted from 1.
size_t FirstDifferentLine(const std::string& a, const std::string& b)
{
    size_t line = 1;
    for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        if (a[i] == '\n')
            ++line;
    return line;
}

int Check(const Arguments& args)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::current_path()))
        if (entry.is_regular_file() && entry.path().extension() == ".xml" && entry.path().filename() != "environment.xml")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int problems = 0;
    for (const fs::path& file : files) {
        std::string relative = file.lexically_relative(fs::current_path()).string();
        std::string stored;
        host::ReadFileBytes(host::BackslashPath(file.string()), stored);
        XDatabase db;
        db.SetCacheMode(false);
        if (!db.Open(host::BackslashPath(file.string()))) {
            std::cout << relative << ": does not read as a data file\n";
            ++problems;
            continue;
        }
        std::string rewritten = XXMLDatabase::FileBytes(db.GetXMLDatabase()->WriteXML());
        if (rewritten != stored) {
            std::cout << relative << ": reads back differently from line " << FirstDifferentLine(stored, rewritten)
                      << "\n";
            ++problems;
        }
        if (qmdata::IsFormFileName(file.filename().string())) {
            std::vector<std::string> breaches = qmdata::CheckFormFile(file.string());
            for (const std::string& breach : breaches)
                std::cout << relative << ": " << breach << "\n";
            problems += breaches.empty() ? 0 : 1;
        }
    }
    std::cout << "checked " << files.size() << " data files, " << problems << " not as written\n";
    return problems == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!ParseArguments(argc, argv, args))
        return Usage();
    std::string given = args.root;
    args.root = host::ChooseDataTree(given, QMDATA_TREE_DIR);
    if (given.empty() && args.root != host::NativePath(host::CurrentDirectory()))
        std::cerr << "qmdata: using the data tree " << args.root << "\n";
    if (!EnterTree(args.root))
        return Fail("no data tree with environment.xml at " + args.root);
    if (args.command == "dump")
        return Dump(args);
    if (args.command == "build")
        return Build(args);
    return Check(args);
}
