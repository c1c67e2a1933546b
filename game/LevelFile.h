// Level files: one data-store file per level with the tables "Level" (one
// row per square) and "LevelOptions" (size, time, gravitation, check
// value). The writer stores a level whole; the reader opens a file, checks
// its header and then hands out one row per call, so a loading screen can
// build the board square by square.
#pragma once

#include "game/LevelChecksum.h"
#include "host/FileBytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XDatabase;
class XDataSet;

struct LevelRow {
    int32_t x = 0;
    int32_t y = 0;
    int32_t type_id = 0;
    int32_t id = 0;
};

struct LevelData {
    static constexpr int32_t kMaxSize = 25;
    static constexpr int32_t kMaxTime = 99999;

    std::string name; // database name; also the file's base name
    int32_t size_x = 0;
    int32_t size_y = 0;
    int32_t time = 0;        // seconds
    int32_t gravitation = 3; // code 0..4, carried only (play falls down)
    int32_t checksum = 0;
    std::vector<LevelRow> rows;
};

// "gb_left" .. "gb_stop" for codes 0..4; "" for any other code.
const char* GravitationWord(int32_t code);
// -1 for a text that is none of the five words.
int32_t GravitationCode(const std::string& word);

// A level name that stays inside the level folder: 1..32 of [A-Za-z0-9_-].
bool IsValidLevelName(const std::string& name);
// The resolved "$CurrentDir\$Levels" + "\" + name + ".xml".
std::string LevelFilePath(const std::string& name);

// Writes the level to the file at path (system form): the rows inside the
// level size, column by column, the first row of each square only; the
// computed check value is stored in level.checksum. Not written, with the
// reason ("its size 30 by 2 is outside 1..25") and the old file left
// whole, for a bad name, size, time or gravitation (what the reader
// refuses) or a failed write.
host::WriteResult WriteLevelFile(const std::string& path, LevelData& level);
// The same, with the player's sentence in error ("level level_3 could not
// be saved to <path>: <reason>").
bool WriteLevelDataAt(const std::string& path, LevelData& level, std::string& error);
// The same, at LevelFilePath(level.name).
bool WriteLevelData(LevelData& level, std::string& error);

// Missing: no file by that name. Unreadable: something is there (a link to
// nothing, a loop of links, a folder, a file this process may not read) but
// no level can be read from it.
enum class LevelOpenResult { Opened, Missing, Unreadable, Damaged };

class LevelReader {
public:
    LevelReader();
    ~LevelReader();
    LevelReader(const LevelReader&) = delete;
    LevelReader& operator=(const LevelReader&) = delete;

    // Reads the file's header; Missing when the file does not open,
    // Damaged when a table, the header record or a header value is missing
    // or out of range (GetError says which). Nothing is kept open then.
    LevelOpenResult Open(const std::string& path);
    // The next row in file order; false once the rows are done (or nothing
    // is open). A row outside the level size, or for a square that already
    // had a row, still counts in the check value but is not handed out.
    bool ReadRow(LevelRow& row);
    bool IsOpen() const { return this->database != nullptr; }
    bool AtEnd() const;
    // After the last row: the stored value equals the one computed.
    bool ChecksumMatches() const;
    // The header of the open level (rows are not collected).
    const LevelData& GetHeader() const { return this->header; }
    int32_t GetRowCount() const { return this->row_count; }
    const std::string& GetError() const { return this->error; }

private:
    LevelOpenResult Fail(LevelOpenResult result, const std::string& why);
    bool ReadHeader();

    std::unique_ptr<XDatabase> database;
    XDataSet* rows = nullptr; // belongs to the database
    LevelData header;
    int32_t row_count = 0;
    bool seen[LevelData::kMaxSize][LevelData::kMaxSize] = {};
    LevelChecksum sum;
    std::string path;
    std::string error;
};

// Reads a whole level; false with the reason in error.
bool ReadLevelData(const std::string& path, LevelData& level, std::string& error);
