/*
 * Support code for tests of the XML store. StoreTree builds a scratch data tree, enters it and
 * loads its aliases, and its destructor undoes the process-wide part. The other functions run a
 * check in a child process, write a database out as text for comparison, and fill one with sample
 * tables. The current directory and the aliases are shared by the whole process, so only one
 * StoreTree can be in effect at a time.
 */
#include "StoreTree.h"

#include "core/PathAliases.h"
#include "core/XDataField.h"
#include "core/XDataFieldDef.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"
#include "core/XDataFieldDef.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLField.h"
#include "core/XXMLRecord.h"
#include "core/XXMLRecordSet.h"
#include "core/XXMLTable.h"

#include "host/Paths.h"
#include "host/Xslt.h"
#include "support/TestSupport.h"
#include "support/StoreFields.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace storetest {

StoreTree::StoreTree(const std::string& tag)
    : previous_directory(host::CurrentDirectory()), native_root(qmtest::MakeScratchDir(tag)),
      root(host::BackslashPath(native_root))
{
    fs::path source = fs::path(qmtest::SourceDir()) / "data";
    fs::copy_file(source / "environment.xml", fs::path(this->native_root) / "environment.xml");
    fs::create_directories(fs::path(this->native_root) / "XXMLDatabase");
    // fs::copy creates Default itself but not its parent, which is why XXMLDatabase is made first.
    fs::copy(source / "XXMLDatabase" / "Default", fs::path(this->native_root) / "XXMLDatabase" / "Default");
    for (const char* folder : {"Cache", "Options", "HighScore", "Levels", "Forms"})
        fs::create_directories(fs::path(this->native_root) / folder);
    if (!host::SetCurrentDirectory(this->root))
        throw std::runtime_error("cannot enter " + this->native_root);
    // Drops the aliases an earlier test may have left. The load below uses a relative name and so
    // has to follow the change of directory.
    ReleasePathInfos();
    if (!LoadPathInfos("environment.xml"))
        throw std::runtime_error("environment.xml does not load");
}

StoreTree::~StoreTree()
{
    ReleasePathInfos();
    host::SetCurrentDirectory(this->previous_directory);
    // Compiled sheets are kept per path; this tree's paths are gone.
    host::XsltSheet::ForgetAll();
}

std::string StoreTree::NativeFile(const std::string& relative) const
{
    return host::NativePath(File(relative));
}

// Replaces the file if it exists. Binary mode keeps the bytes as given, and the temporary stream
// is closed on return, so the file can be read at once.
void WriteBytes(const std::string& native_path, const std::string& bytes)
{
    std::ofstream(native_path, std::ios::binary) << bytes;
}

// Runs a check that depends on file permissions. Root bypasses them, so under root the check runs
// in a child that has given up its rights; otherwise it runs right here. From the child only the
// bool comes back, so changes it makes in memory and test failures it records are lost to the
// parent.
bool RunUnprivileged(bool (*check)(const std::string& argument), const std::string& argument)
{
    if (::geteuid() != 0)
        return check(argument);
    pid_t child = ::fork();
    // The child leaves through _exit, so it does not run the parent's exit handlers or flush its
    // copied stdio buffers.
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group has to change first: once the user id is given up, the process may no longer
        // change its group.
        bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        ::_exit(dropped && check(argument) ? 0 : 1);
    }
    int status = 0;
    // True only for a normal exit with code 0. A failed fork, a failed wait and death by a signal
    // all count as false.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Always forks, whoever the user is, so what the check changes in the process ends with the child,
// and a crash is reported as false.
bool RunInChild(bool (*check)(const std::string& argument), const std::string& argument)
{
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(check(argument) ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// Makes bytes outside printable ASCII readable: a tab becomes \x09. The backslash is escaped as
// well, to \x5C, so one in the data cannot be mistaken for an escape.
std::string Visible(const std::string& text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Plain char may be signed; without the cast a byte from 0x80 up could turn into a
        // negative index into hex.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

} // namespace

// Gives one line for the database name and one for each table, with its id, its columns and types,
// and its records in braces. A table with one column and one row reads like: Colors#2 [ Code:6 ]
// {red}.
std::string Describe(XDatabase& database)
{
    XXMLDatabase* store = database.GetXMLDatabase();
    std::string out = Visible(store->GetName()) + "\n";
    // True starts the walk and false continues it. The position is kept by the store, so the loop
    // body must not start another walk over its tables.
    for (XXMLTable* table = store->NextTable(true); table != nullptr; table = store->NextTable(false)) {
        out += Visible(table->GetName()) + "#" + std::to_string(table->GetID()) + " [";
        for (const auto& [key, entry] : table->GetStructure())
            out += " " + Visible(key) + ":" + std::to_string(entry.object->GetType());
        out += " ]";
        // A table without a record set is still listed, with its structure alone.
        if (XXMLRecordSet* set = table->GetRecordSet()) {
            for (int32_t i = 0; i < set->GetCount(); ++i) {
                XXMLRecord* record = set->GetRecord(i);
                out += " {";
                bool first = true;
                for (const XXMLField* field : record->GetFields()) {
                    out += (first ? "" : "|") + Visible(field->GetValue());
                    first = false;
                }
                out += "}";
            }
        }
        out += "\n";
    }
    return out;
}

// Adds two small tables with fixed names, ids and rows, and throws if the database refuses one.
void BuildCatalog(XDatabase& database)
{
    struct Column {
        const char* name;
        int32_t type;
    };
    struct WantedTable {
        const char* name;
        int32_t id;
        std::vector<Column> columns;
        std::vector<std::vector<const char*>> rows; // values in column order
    };
    // The ampersand is deliberate data: XML cannot hold it unescaped, so this row exercises the
    // escaping in the store.
    const WantedTable tables[] = {
        {"Tools", 1, {{"Name", 6}, {"Weight", 5}}, {{"Hammer", "12"}, {"Pliers & wire", "7"}}},
        {"Colors", 2, {{"Code", 6}}, {{"red"}}},
    };
    for (const WantedTable& wanted : tables) {
        auto table = std::make_unique<XDataTable>();
        table->SetName(wanted.name);
        table->SetID(wanted.id);
        for (const Column& column : wanted.columns)
            table->AddField(column.name)->SetType(column.type);
        table->Prepare();
        if (!database.AddTable(table.get()))
            throw std::runtime_error("table not taken");
        for (const auto& row : wanted.rows) {
            // Rows are entered only after AddTable has accepted the table. Append comes before
            // GetRecord, which then yields the record to fill.
            XDataSet* set = table->GetDataSet();
            set->Append();
            XDataRecord* record = set->GetRecord();
            // Runs over the values and not the columns, so a row may be shorter than the column
            // list but never longer.
            for (size_t i = 0; i < row.size(); ++i)
                qmtest::SetField(record, wanted.columns[i].name, row[i]);
        }
        // The database owns the table; the data table only stood for it.
    }
}

} // namespace storetest
