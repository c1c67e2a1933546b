// The data-file reader on outside bytes: parse, the five queries, the
// model built from their outputs, and the writer over that model. Runs
// with a data tree as the current folder (its sheets and aliases).
#include "core/PathAliases.h"
#include "core/XDatabase.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLRecord.h"
#include "core/XXMLRecordSet.h"
#include "core/XXMLTable.h"

#include "host/Paths.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

char folder[] = "/tmp/fuzz_datafile.XXXXXX";

void RemoveFolder()
{
    std::remove((std::string(folder) + "/input.xml").c_str());
    std::remove(folder);
}

std::string& InputPath()
{
    static std::string path = [] {
        if (::mkdtemp(folder) == nullptr)
            std::abort();
        std::atexit(RemoveFolder);
        LoadPathInfos("environment.xml");
        return host::SystemPath(std::string(folder) + "/input.xml");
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
    for (XXMLTable* table = store->NextTable(true); table != nullptr; table = store->NextTable(false)) {
        XXMLRecordSet* set = table->GetRecordSet();
        for (int32_t i = 0; set != nullptr && i < set->GetCount(); ++i)
            set->GetRecord(i)->NextField(true);
    }
    for (bool restart = true; db.NextTable(restart) != nullptr; restart = false) {
    }
    store->WriteXML();
    return 0;
}
