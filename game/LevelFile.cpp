/*
 * Writes and reads a level's XML file, which holds a one-record table LevelOptions and a table
 * Level with one row per filled square. The writer tests the level, feeds each stored value to a
 * LevelChecksum and puts the result in LevelOptions. LevelReader goes the other way: Open resets
 * it and reads the header, ReadRow is then called until it returns false, and only after that can
 * ChecksumMatches be true. ReadLevelData runs those steps for a whole level. Both sides must add
 * the same fields as the same numbers, or an unchanged file would fail the check.
 */
#include "game/LevelFile.h"

#include "core/NumberText.h"
#include "core/XDataField.h"
#include "core/XDataFieldDef.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"
#include "core/XPathResolver.h"
#include "core/XXMLDatabase.h"
#include "host/FileBytes.h"
#include "host/Paths.h"

#include <algorithm>
#include <cctype>

namespace {

// Why a level file that did not open is not there to read: Missing when no
// file is there; Unreadable for a link to nothing, a loop of links, a folder,
// or one this process may not read (also for its folder).
LevelOpenResult WhyNotOpened(const std::string& file_path, std::string& why)
{
    // ProblemOf can report a link to nothing as Missing, so the file and its folder are tested for
    // links first; otherwise such a file would be returned as one that is not there.
    const host::ReadProblem problem = host::ProblemOf(file_path);
    if (problem == host::ReadProblem::Missing && host::IsSymbolicLink(file_path)) {
        why = "the level file is a symbolic link to nothing";
    } else if (problem == host::ReadProblem::Missing &&
               host::IsSymbolicLink(host::BackslashPath(host::FolderOf(host::NativePath(file_path))))) {
        why = "the level folder is a symbolic link to nothing";
    } else if (problem == host::ReadProblem::None) {
        why = "the level file could not be opened";
    } else {
        why = "the level file " + host::ProblemWords(problem, host::kDataFileLimit);
        if (problem == host::ReadProblem::Missing)
            return LevelOpenResult::Missing;
    }
    return LevelOpenResult::Unreadable;
}

// The index is the gravitation code: GravitationWord and GravitationCode both depend on this
// order, and so do the check values of files already written.
constexpr const char* kGravitationWords[] = {"gb_left", "gb_right", "gb_up", "gb_down", "gb_stop"};
constexpr int32_t kTypeInteger = 5;
constexpr int32_t kTypeString = 6;

std::unique_ptr<XDataTable> MakeTable(const char* name, std::initializer_list<std::pair<const char*, int32_t>> fields)
{
    auto table = std::make_unique<XDataTable>();
    table->SetName(name);
    table->SetID(0);
    for (auto [field, type] : fields)
        table->AddField(field)->SetType(type);
    table->Prepare();
    return table;
}

void SetField(XDataRecord* record, const char* name, const std::string& value)
{
    if (XDataField* field = record->FieldByName(name))
        field->SetValue(value);
}

// The field's text, or nullopt-like false when the record lacks it.
bool GetField(XDataRecord* record, const char* name, std::string& value)
{
    XDataField* field = record->FieldByName(name);
    if (field == nullptr)
        return false;
    value = field->GetValue();
    return true;
}

} // namespace

const char* GravitationWord(int32_t code)
{
    return code >= 0 && code <= 4 ? kGravitationWords[code] : "";
}

int32_t GravitationCode(const std::string& word)
{
    for (int32_t code = 0; code <= 4; ++code)
        if (word == kGravitationWords[code])
            return code;
    // -1 also answers "", which GravitationWord gives for a bad code; WriteLevelFile uses the pair
    // as its range test, so code 5 is refused.
    return -1;
}

bool IsValidLevelName(const std::string& name)
{
    if (name.empty() || name.size() > 32)
        return false;
    // No dot or separator passes, so the name cannot add a folder or extension in LevelFilePath,
    // which does no test itself.
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::string LevelFilePath(const std::string& name)
{
    return XPathResolver().ResolvePath("$CurrentDir\\$Levels") + "\\" + name + ".xml";
}

bool WriteLevelData(LevelData& level, std::string& error)
{
    return WriteLevelDataAt(LevelFilePath(level.name), level, error);
}

bool WriteLevelDataAt(const std::string& path, LevelData& level, std::string& error)
{
    const host::WriteResult written = WriteLevelFile(path, level);
    if (!written)
        error = host::NotSavedWords("level " + level.name, path, written.refusal);
    return written.written;
}

host::WriteResult WriteLevelFile(const std::string& path, LevelData& level)
{
    auto refuse = [](std::string reason) { return host::WriteResult{false, std::move(reason)}; };
    if (!IsValidLevelName(level.name))
        return refuse("its name is not a plain name of 1 to 32 letters, digits, _ or -");
    // This must come before the grid, which has kMaxSize squares each way and is indexed up to the
    // level's size.
    if (level.size_x < 1 || level.size_x > LevelData::kMaxSize || level.size_y < 1 ||
        level.size_y > LevelData::kMaxSize)
        return refuse("its size " + IntToStr(level.size_x) + " by " + IntToStr(level.size_y) + " is outside 1..25");
    // Nothing is written that the reader would refuse.
    if (level.time < 1 || level.time > LevelData::kMaxTime)
        return refuse("its time " + IntToStr(level.time) + " is outside 1.." + IntToStr(LevelData::kMaxTime));
    if (GravitationCode(GravitationWord(level.gravitation)) < 0)
        return refuse("its gravitation code " + IntToStr(level.gravitation) + " is outside 0..4");
    // The first row of each square inside the level, written column by column.
    const LevelRow* grid[LevelData::kMaxSize][LevelData::kMaxSize] = {};
    // The grid points into level.rows, which must not change until the rows are written. Of two
    // rows for square 3, 2 the first stays; a row at x 5 in a level 5 wide is dropped.
    for (const LevelRow& row : level.rows)
        if (row.x >= 0 && row.y >= 0 && row.x < level.size_x && row.y < level.size_y && grid[row.x][row.y] == nullptr)
            grid[row.x][row.y] = &row;

    XDatabase database;
    database.Create(level.name, path);
    LevelChecksum sum;
    auto options = MakeTable("LevelOptions", {{"SizeX", kTypeInteger},
                                              {"SizeY", kTypeInteger},
                                              {"Time", kTypeString},
                                              {"Gravitation", kTypeString},
                                              {"CheckSum", kTypeInteger}});
    // AddTable gets a plain pointer and the unique_ptr here keeps ownership, so the table has to
    // live until the database has been saved.
    database.AddTable(options.get());
    XDataSet* options_set = options->GetDataSet();
    options_set->Append();
    XDataRecord* header = options_set->GetRecord();
    SetField(header, "SizeX", IntToStr(level.size_x));
    SetField(header, "SizeY", IntToStr(level.size_y));
    SetField(header, "Time", IntToStr(level.time));
    SetField(header, "Gravitation", GravitationWord(level.gravitation));
    sum.Add(LevelField::SizeX, level.size_x);
    sum.Add(LevelField::SizeY, level.size_y);
    sum.Add(LevelField::Time, level.time);
    // The number goes in although the field holds the word: ReadHeader turns the word back into
    // its code before adding it.
    sum.Add(LevelField::Gravitation, level.gravitation);

    auto table =
        MakeTable("Level", {{"X", kTypeInteger}, {"Y", kTypeInteger}, {"TypeID", kTypeInteger}, {"ID", kTypeInteger}});
    database.AddTable(table.get());
    XDataSet* rows = table->GetDataSet();
    for (int32_t x = 0; x < level.size_x; ++x)
        for (int32_t y = 0; y < level.size_y; ++y) {
            const LevelRow* row = grid[x][y];
            if (row == nullptr)
                continue;
            rows->Append();
            XDataRecord* record = rows->GetRecord();
            SetField(record, "X", IntToStr(x));
            SetField(record, "Y", IntToStr(y));
            SetField(record, "TypeID", IntToStr(row->type_id));
            SetField(record, "ID", IntToStr(row->id));
            sum.Add(LevelField::X, x);
            sum.Add(LevelField::Y, y);
            sum.Add(LevelField::TypeID, row->type_id);
            sum.Add(LevelField::ID, row->id);
        }
    // The check value covers the rows too, so CheckSum is filled last, through the header record
    // kept since the first table. The caller's level gets the value as well, even if the save then
    // fails.
    level.checksum = sum.Final();
    SetField(header, "CheckSum", IntToStr(level.checksum));
    if (!database.Update())
        return refuse(database.GetXMLDatabase()->GetSaveRefusal());
    database.SaveDocument();
    return {true, {}};
}

LevelReader::LevelReader() = default;
LevelReader::~LevelReader() = default;

LevelOpenResult LevelReader::Fail(LevelOpenResult result, const std::string& why)
{
    // The rows belong to a table of the database and are dropped first. The text in why may be
    // this->error itself, as Open passes it after ReadHeader; the new string is complete before it
    // is assigned.
    this->rows = nullptr;
    this->database.reset();
    this->error = host::NativePath(this->path) + ": " + why;
    return result;
}

LevelOpenResult LevelReader::Open(const std::string& file_path)
{
    // Nothing of an earlier file may remain: an old sum would spoil the check value and old seen
    // marks would hide squares.
    this->rows = nullptr;
    this->database.reset();
    this->header = LevelData();
    this->row_count = 0;
    this->sum.Reset();
    this->error.clear();
    this->path = file_path;
    for (auto& column : this->seen)
        std::fill(std::begin(column), std::end(column), false);

    this->database = std::make_unique<XDatabase>();
    // A level the editor has just changed is never read from a cache.
    this->database->SetCacheMode(false);
    if (!this->database->Open(file_path)) {
        // Only a file that is not there is missing; one that is there and
        // does not read is damaged.
        const XXMLDatabase* store = this->database->GetXMLDatabase();
        // The store's own verdict comes first; the file system is asked only when the store
        // reports neither damage nor a partial read.
        if (store->IsDamaged())
            return Fail(LevelOpenResult::Damaged, "the level file does not read as a level file");
        if (store->IsPartlyRead())
            return Fail(LevelOpenResult::Damaged, "the level file could not be read whole");
        std::string why;
        const LevelOpenResult result = WhyNotOpened(file_path, why);
        return Fail(result, why);
    }
    // An Open that succeeds can still have read only part of the file, and that counts as damaged
    // too.
    if (this->database->GetXMLDatabase()->IsPartlyRead())
        return Fail(LevelOpenResult::Damaged, "the level file could not be read whole");
    if (!ReadHeader())
        return Fail(LevelOpenResult::Damaged, this->error);
    XDataTable* table = this->database->GetTable("Level");
    if (table == nullptr || (this->rows = table->GetDataSet()) == nullptr)
        return Fail(LevelOpenResult::Damaged, "table Level is missing");
    this->rows->First();
    return LevelOpenResult::Opened;
}

bool LevelReader::ReadHeader()
{
    XDataTable* options = this->database->GetTable("LevelOptions");
    XDataSet* set = options != nullptr ? options->GetDataSet() : nullptr;
    if (set == nullptr) {
        this->error = "table LevelOptions is missing";
        return false;
    }
    set->First();
    XDataRecord* record = set->Eof() ? nullptr : set->GetRecord();
    if (record == nullptr) {
        this->error = "table LevelOptions has no record";
        return false;
    }
    struct Number {
        const char* name;
        LevelField field;
        int32_t* target;
        int32_t low, high;
    };
    // The fields differ only in name, target and range, so one loop reads, adds and tests them; a
    // Time of 0 ends with an error that quotes the text and the range from 1 to kMaxTime.
    const Number numbers[] = {
        {"SizeX", LevelField::SizeX, &this->header.size_x, 1, LevelData::kMaxSize},
        {"SizeY", LevelField::SizeY, &this->header.size_y, 1, LevelData::kMaxSize},
        {"Time", LevelField::Time, &this->header.time, 1, LevelData::kMaxTime},
    };
    std::string text;
    for (const Number& number : numbers) {
        if (!GetField(record, number.name, text)) {
            this->error = "LevelOptions field " + std::string(number.name) + " is missing";
            return false;
        }
        *number.target = StrToInt(text);
        this->sum.Add(number.field, *number.target);
        if (*number.target < number.low || *number.target > number.high) {
            this->error = "LevelOptions field " + std::string(number.name) + " \"" + text + "\" is outside " +
                          IntToStr(number.low) + ".." + IntToStr(number.high);
            return false;
        }
    }
    if (!GetField(record, "Gravitation", text) || GravitationCode(text) < 0) {
        this->error =
            "LevelOptions field Gravitation is missing or not one of gb_left, gb_right, gb_up, gb_down, gb_stop";
        return false;
    }
    this->header.gravitation = GravitationCode(text);
    this->sum.Add(LevelField::Gravitation, this->header.gravitation);
    if (!GetField(record, "CheckSum", text)) {
        this->error = "LevelOptions field CheckSum is missing";
        return false;
    }
    // Stored as read and not added to the sum, since it is the value the sum is compared with.
    this->header.checksum = StrToInt(text);
    this->header.name = this->database->GetXMLDatabase()->GetName();
    return true;
}

bool LevelReader::AtEnd() const
{
    // A reader that is not open counts as at its end, so ReadRow returns false at once.
    return this->rows == nullptr || this->rows->Eof();
}

bool LevelReader::ReadRow(LevelRow& row)
{
    while (!AtEnd()) {
        XDataRecord* record = this->rows->GetRecord();
        // The step to the next record comes before the tests, so a skipped row does not make the
        // loop read the same record again.
        this->rows->Next();
        if (record == nullptr)
            return false;
        struct Part {
            const char* name;
            LevelField field;
            int32_t* target;
        };
        LevelRow read;
        const Part parts[] = {{"X", LevelField::X, &read.x},
                              {"Y", LevelField::Y, &read.y},
                              {"TypeID", LevelField::TypeID, &read.type_id},
                              {"ID", LevelField::ID, &read.id}};
        std::string text;
        for (const Part& part : parts) {
            // Without the clear a missing field would take over the text of the field before it.
            text.clear();
            // A missing field reads as 0 and adds no term.
            if (GetField(record, part.name, text))
                this->sum.Add(part.field, StrToInt(text));
            *part.target = StrToInt(text);
        }
        // Skipped rows have already been added to the sum and are counted here: the check value
        // covers what the file holds, not what becomes a cell.
        ++this->row_count;
        // Rows off the level, and repeats of a square, make no cell.
        if (read.x < 0 || read.y < 0 || read.x >= this->header.size_x || read.y >= this->header.size_y ||
            this->seen[read.x][read.y])
            continue;
        this->seen[read.x][read.y] = true;
        row = read;
        return true;
    }
    return false;
}

bool LevelReader::ChecksumMatches() const
{
    // Before the last row the sum is incomplete, so the answer is false until ReadRow has gone
    // through them all.
    return IsOpen() && AtEnd() && this->sum.Final() == this->header.checksum;
}

bool ReadLevelData(const std::string& path, LevelData& level, std::string& error)
{
    LevelReader reader;
    if (reader.Open(path) != LevelOpenResult::Opened) {
        error = reader.GetError();
        return false;
    }
    // This replaces the whole level, old rows included. If the check below fails, level already
    // holds the file's data, so a caller must go by the result; when Open fails it is left
    // untouched.
    level = reader.GetHeader();
    LevelRow row;
    while (reader.ReadRow(row))
        level.rows.push_back(row);
    if (!reader.ChecksumMatches()) {
        error = host::NativePath(path) + ": the check value does not match the level's contents";
        return false;
    }
    return true;
}
