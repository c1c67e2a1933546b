// The level reader on outside bytes: open, header checks, every row, the
// check value, and the rule board built from what was read; a level that
// reads whole, once written, reads back as the same level and writes the
// same bytes again. Runs with a
// data tree as the current folder (its sheets and aliases).
#include "game/LevelFile.h"
#include "game/RuleBoard.h"
#include "tools/authoring/LevelText.h"

#include "core/PathAliases.h"
#include "host/Paths.h"
#include "support/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string& InputPath()
{
    static std::string path = [] {
        const std::string& folder = qmtest::ProgramScratchDir("fuzz_level");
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

    LevelData whole;
    std::string error;
    if (!ReadLevelData(path, whole, error))
        return 0;
    std::string folder_path = path.substr(0, path.size() - 9);
    LevelData first = whole;
    if (!WriteLevelDataAt(folder_path + "again.xml", first, error))
        return 0; // a name or size the writer refuses
    LevelData second;
    if (!ReadLevelData(folder_path + "again.xml", second, error))
        std::abort();
    bool same = second.size_x == whole.size_x && second.size_y == whole.size_y && second.time == whole.time &&
                second.gravitation == whole.gravitation && second.checksum == first.checksum;
    LevelData third = second;
    if (!same || !WriteLevelDataAt(folder_path + "third.xml", third, error))
        std::abort();
    std::ifstream a(host::NativePath(folder_path + "again.xml"), std::ios::binary);
    std::ifstream b(host::NativePath(folder_path + "third.xml"), std::ios::binary);
    std::string bytes_a((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    std::string bytes_b((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    if (bytes_a != bytes_b)
        std::abort();
    return 0;
}
