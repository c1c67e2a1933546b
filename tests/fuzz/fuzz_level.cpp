// The level reader on outside bytes: open, header checks, every row, the
// check value, and the rule board built from what was read. Runs with a
// data tree as the current folder (its sheets and aliases).
#include "game/LevelFile.h"
#include "game/LevelText.h"
#include "game/RuleBoard.h"

#include "core/PathAliases.h"
#include "host/Paths.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

char folder[] = "/tmp/fuzz_level.XXXXXX";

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
    LevelReader reader;
    if (reader.Open(path) != LevelOpenResult::Opened)
        return 0;
    LevelData level = reader.GetHeader();
    LevelRow row;
    while (reader.ReadRow(row))
        level.rows.push_back(row);
    reader.ChecksumMatches();
    RuleBoard board;
    BuildRuleBoard(level, board);
    board.RunUntilQuiet(200);
    return 0;
}
