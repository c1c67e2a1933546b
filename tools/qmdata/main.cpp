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

#include <nlohmann/json.hpp>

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
// Members in the order written, as the dump lists them.
using Json = nlohmann::ordered_json;

namespace {

struct Arguments {
    std::string command;
    // Empty when no --root was given; main then replaces it with the tree it has chosen.
    std::string root;
    bool use_cache = false;
    std::vector<std::string> files; // absolute, native
};

// Returns the exit code 2 for a bad command line, so main can return the call directly; Fail does
// the same with 1.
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
        // A --root without a folder after it falls through to the last branch and is refused, like
        // any other argument that starts with a dash.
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
    // The folder has to change first: environment.xml is opened by a relative name, and Check
    // walks the current folder. The error_code form reports a missing folder through ec instead of
    // throwing.
    fs::current_path(root, ec);
    if (ec)
        return false;
    ReleasePathInfos();
    return LoadPathInfos("environment.xml");
}

// JSON texts are UTF-8; the store holds its own bytes (Latin-1 up to
// U+00FF, UTF-8 beyond), converted both ways by the store's rule.
Json Text(const std::string& store_bytes)
{
    return Utf8FromStoreBytes(store_bytes);
}

std::string StoreBytes(const Json& text)
{
    // get throws when the value is not a string, so callers test is_string first.
    return StoreBytesFromUtf8(text.get<std::string>());
}

// Builds one object with the store's name and its tables. Field names and types come from the
// table's template record and are listed once per table; each record is only an array of value
// texts, in the order its own GetFields gives.
Json DumpJson(XDatabase& db)
{
    XXMLDatabase* store = db.GetXMLDatabase();
    // Set to an array explicitly because a default Json is null: an empty store should give [] and
    // not null. The same holds for the fields, records and values below.
    Json tables = Json::array();
    for (XXMLTable* table = store->NextTable(true); table != nullptr; table = store->NextTable(false)) {
        Json fields = Json::array();
        if (XXMLRecord* templates = table->GetTemplateRecord())
            for (const XXMLField* field : templates->GetFields())
                fields.push_back({{"name", Text(field->GetName())}, {"type", FieldTypeText(field->GetType())}});
        Json records = Json::array();
        if (XXMLRecordSet* set = table->GetRecordSet()) {
            for (int32_t i = 0; i < set->GetCount(); ++i) {
                Json values = Json::array();
                for (const XXMLField* field : set->GetRecord(i)->GetFields())
                    values.push_back(Text(field->GetValue()));
                records.push_back(std::move(values));
            }
        }
        // The library makes an object of a braced list when each element is a pair starting with a
        // string, which is the case here.
        tables.push_back({{"name", Text(table->GetName())},
                          {"id", table->GetID()},
                          {"fields", std::move(fields)},
                          {"records", std::move(records)}});
    }
    return {{"name", Text(store->GetName())}, {"tables", std::move(tables)}};
}

int Dump(const Arguments& args)
{
    XDatabase db;
    db.SetCacheMode(args.use_cache);
    if (!db.Open(host::BackslashPath(args.files[0])))
        return Fail("cannot read " + args.files[0] + " as a data file");
    // Indent -1 puts everything on one line, false leaves non-ASCII characters as UTF-8, and the
    // replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
    std::cout << DumpJson(db).dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    return 0;
}

// The member of an object, or null when there is none.
const Json* Member(const Json& object, const char* key)
{
    // Lets callers pass any element of the source unchecked; a number or an array looks the same
    // as an object without the key. The pointer leads into the given object, so that must outlive
    // it.
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool TypeCodeOf(const std::string& type_text, int32_t& code)
{
    // Accepts a type text only if its code translates back to the very same text, so the list of
    // valid names stays in one place, the store's own functions. The code is written even when the
    // answer is false.
    code = FieldTypeCode(type_text);
    return FieldTypeText(code) == type_text;
}

// Adds one table of the source to the database; a message on failure.
std::string BuildTable(XDatabase& db, const Json& source, size_t index)
{
    // Names the table by its index, counted from 0, until its name is known to be usable in
    // messages.
    std::string where = "table " + std::to_string(index);
    const Json* name = Member(source, "name");
    const Json* id = Member(source, "id");
    const Json* fields = Member(source, "fields");
    const Json* records = Member(source, "records");
    if (name == nullptr || !name->is_string())
        return where + ": needs a \"name\" text";
    where = "table \"" + name->get<std::string>() + "\"";
    // A JSON integer may be unsigned 64-bit. 18446744073709551615 read as int64_t is -1 and would
    // pass both signed bounds, so unsigned values get their upper bound checked as uint64_t.
    if (id == nullptr || !id->is_number_integer() || id->get<int64_t>() < INT32_MIN ||
        (id->is_number_unsigned() ? id->get<uint64_t>() > INT32_MAX : id->get<int64_t>() > INT32_MAX))
        return where + ": needs a 32-bit \"id\"";
    if (fields == nullptr || !fields->is_array() || records == nullptr || !records->is_array())
        return where + ": needs \"fields\" and \"records\" arrays";

    auto table = std::make_unique<XDataTable>();
    table->SetName(StoreBytes(*name));
    table->SetID(static_cast<int32_t>(id->get<int64_t>()));
    // Finds duplicate fields and also fixes the order of the record values, since the set iterates
    // in byte order. With the fields listed as "b", "a", the record ["1", "2"] sets a to 1 and b
    // to 2.
    std::set<std::string> names;
    for (const Json& field : *fields) {
        const Json* field_name = Member(field, "name");
        const Json* field_type = Member(field, "type");
        if (field_name == nullptr || !field_name->is_string() || !IsKeptFieldName(StoreBytes(*field_name)))
            return where + ": every field needs a \"name\" that is an XML name";
        const std::string shown = field_name->get<std::string>();
        int32_t code = 0;
        if (field_type == nullptr || !field_type->is_string() || !TypeCodeOf(field_type->get<std::string>(), code))
            return where + ", field " + shown + ": \"type\" must be one of xdtUnknown .. xdtTable";
        // Compares the converted store bytes, the same form in which the field is added and later
        // looked up by name.
        if (!names.insert(StoreBytes(*field_name)).second)
            return where + ": field " + shown + " twice";
        table->AddField(StoreBytes(*field_name))->SetType(code);
    }
    table->Prepare();
    if (!db.AddTable(table.get()))
        return where + ": name used twice";
    XDataSet* set = table->GetDataSet();
    for (const Json& record : *records) {
        // Duplicate fields were refused above, so names.size() is the number of fields, and this
        // test keeps record[k++] within the array.
        if (!record.is_array() || record.size() != names.size())
            return where + ": every record needs one text per field";
        // The new record becomes the current one, which GetRecord then returns for filling.
        set->Append();
        XDataRecord* row = set->GetRecord();
        size_t k = 0;
        for (const std::string& field_name : names) { // names are in byte order, as the values
            const Json& value = record[k++];
            if (!value.is_string())
                return where + ": record values must be texts";
            XDataField* field = row != nullptr ? row->FieldByName(field_name) : nullptr;
            if (field == nullptr)
                return where + ": a record could not be added";
            field->SetValue(StoreBytes(value));
        }
    }
    return {};
}

int Build(const Arguments& args)
{
    std::string text;
    if (!host::ReadFileBytes(host::BackslashPath(args.files[0]), text))
        return Fail("cannot read " + args.files[0]);
    Json source;
    // Only the parse can meet malformed text; the later reads test the type of a member before
    // they convert it.
    try {
        source = Json::parse(text);
    } catch (const Json::exception& error) {
        return Fail(args.files[0] + ": " + error.what());
    }
    const Json* name = Member(source, "name");
    const Json* tables = Member(source, "tables");
    if (name == nullptr || !name->is_string() || name->get<std::string>().empty())
        return Fail(args.files[0] + ": needs a non-empty \"name\"");
    if (tables == nullptr || !tables->is_array())
        return Fail(args.files[0] + ": needs a \"tables\" array");
    XDatabase db;
    db.Create(StoreBytes(*name), host::BackslashPath(args.files[1]));
    for (size_t i = 0; i < tables->size(); ++i) {
        // The first problem ends the build. Update stands after the loop, so it is not reached
        // unless every table was built.
        std::string problem = BuildTable(db, (*tables)[i], i);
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
    // When one text is the beginning of the other, the loop stops at the shorter end and gives
    // that line: "a\nb" against "a\nb\nc" yields 2.
    for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        if (a[i] == '\n')
            ++line;
    return line;
}

// Reads every .xml file below the current folder through the store, writes it again in memory and
// compares the bytes, so a difference in layout or line ends counts as much as one in a value.
// Form files also go through CheckFormFile.
int Check(const Arguments& args)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::current_path()))
        if (entry.is_regular_file() && entry.path().extension() == ".xml" &&
            entry.path().filename() != "environment.xml")
            files.push_back(entry.path());
    // Directory iteration has no defined order; sorting keeps the report the same from run to run.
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
            // Without an open database there is nothing to write back, so the form rules are
            // skipped as well.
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
            // Adds one per form file, however many breaches were printed for it.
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
    // Kept because args.root is overwritten next, and the notice below is only for a tree the user
    // did not name.
    std::string given = args.root;
    args.root = host::ChooseDataTree(given, QMDATA_TREE_DIR);
    // Has to run before EnterTree, which makes the chosen tree the current folder. The notice goes
    // to stderr so that the output of dump stays plain JSON.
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
