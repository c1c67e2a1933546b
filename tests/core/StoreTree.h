// A small data tree for the data-store tests: environment.xml, the query
// sheets and the folders the store writes into, in a fresh scratch folder
// that is the current directory (and $CurrentDir) while the object lives.
#pragma once

#include <string>

class XDatabase;
class XXMLDatabase;

namespace storetest {

class StoreTree {
public:
    explicit StoreTree(const std::string& tag);
    ~StoreTree();
    StoreTree(const StoreTree&) = delete;
    StoreTree& operator=(const StoreTree&) = delete;

    // The root in system form ("\tmp\...") and native form ("/tmp/...").
    const std::string& Root() const { return this->root; }
    const std::string& NativeRoot() const { return this->native_root; }
    // A path under the root, in system form: File("Options\\a.xml").
    std::string File(const std::string& relative) const { return this->root + "\\" + relative; }
    std::string NativeFile(const std::string& relative) const;

private:
    std::string previous_directory;
    std::string native_root;
    std::string root;
};

void WriteBytes(const std::string& native_path, const std::string& bytes);

// Runs the check in a child process without root rights (so file modes
// bind), or in this process when it has none; true when the check passed.
bool RunUnprivileged(bool (*check)(const std::string& argument), const std::string& argument);

// Runs the check in a child process (for process-wide limits); true when
// it passed.
bool RunInChild(bool (*check)(const std::string& argument), const std::string& argument);

// The Catalog example database, built through the client classes.
void BuildCatalog(XDatabase& database);

// The database's model as one line per table, in the store's order:
// name#ID [field:type ...] then one {value|value...} per record, values
// in field order with bytes outside printable ASCII as \xHH.
std::string Describe(XDatabase& database);

} // namespace storetest
