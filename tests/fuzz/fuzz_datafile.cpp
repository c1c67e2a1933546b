// The data-file reader on outside bytes: parse, the five queries, the
// model built from their outputs, and the writer over that model; what
// was read, once written, must read back as the same model. Runs with a
// data tree as the current folder (its sheets and aliases).
#include "core/PathAliases.h"
#include "core/XDatabase.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLRecord.h"
#include "core/XXMLRecordSet.h"
#include "core/XXMLField.h"
#include "core/XXMLTable.h"

#include "host/Paths.h"
#include "support/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Name, tables with ID, fields with types and every value, in the store's
// order.
std::string Model(XXMLDatabase& store)
{
    std::string text = store.GetName() + "\n";
    for (XXMLTable* table = store.NextTable(true); table != nullptr; table = store.NextTable(false)) {
        text += table->GetName() + "#" + std::to_string(table->GetID()) + "\n";
        XXMLRecordSet* set = table->GetRecordSet();
        for (int32_t i = 0; set != nullptr && i < set->GetCount(); ++i) {
            XXMLRecord* record = set->GetRecord(i);
            for (XXMLField* field = record->NextField(true); field != nullptr; field = record->NextField(false))
                text += field->GetName() + ":" + std::to_string(field->GetType()) + "=" + field->GetValue() + "\x1F";
            text += "\n";
        }
    }
    return text;
}

std::string& InputPath()
{
    static std::string path = [] {
        const std::string& folder = qmtest::ProgramScratchDir("fuzz_datafile");
        LoadPathInfos("environment.xml");
        return host::BackslashPath(folder + "/input.xml");
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = InputPath();
    {
        std::ofstream out(host::NativePath(path), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    XDatabase db;
    db.SetCacheMode(false);
    if (!db.Open(path))
        return 0;
    XXMLDatabase* store = db.GetXMLDatabase();
    std::string model = Model(*store);
    for (bool restart = true; db.NextTable(restart) != nullptr; restart = false) {
    }
    std::string again = path.substr(0, path.size() - 9) + "again.xml";
    store->SetNameAndPath(store->GetName(), again);
    if (!store->Save())
        std::abort();
    XDatabase reread;
    reread.SetCacheMode(false);
    if (!reread.Open(again) || Model(*reread.GetXMLDatabase()) != model) {
        std::fprintf(stderr, "read, written and read again differ:\n%s\n--\n%s\n", model.c_str(),
                     reread.GetXMLDatabase() ? Model(*reread.GetXMLDatabase()).c_str() : "");
        std::abort();
    }
    return 0;
}
