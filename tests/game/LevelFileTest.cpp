// Level files through the data store: exact bytes, round trips, bad files,
// and the 50 levels of the data tree with their authored solutions.
#include "game/LevelFile.h"
#include "game/RuleBoard.h"
#include "tools/authoring/LevelText.h"

#include "core/PathAliases.h"
#include "host/Paths.h"
#include "host/Xslt.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Replaces the whole file. Binary mode keeps the CR LF line ends as given, and the stream closes
// on return, so a reader started afterwards sees all the bytes.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A scratch data tree (aliases, store sheets, Levels/) as the current folder.
class LevelTree : public ::testing::Test {
protected:
    // Works on copies, so the tests can write levels without touching the source tree. The order
    // matters: environment.xml is opened by a relative name, so the current folder has to change
    // first, and the path infos loaded earlier are released before the new ones come in.
    void SetUp() override
    {
        this->previous = host::CurrentDirectory();
        this->root = qmtest::MakeScratchDir("levels");
        fs::path source = fs::path(qmtest::SourceDir()) / "data";
        fs::copy_file(source / "environment.xml", this->root / "environment.xml");
        fs::create_directories(this->root / "XXMLDatabase");
        fs::copy(source / "XXMLDatabase" / "Default", this->root / "XXMLDatabase" / "Default");
        for (const char* folder : {"Cache", "Levels"})
            fs::create_directories(this->root / folder);
        // A failed ASSERT in SetUp keeps the test body from running, but TearDown still runs; the
        // previous folder was stored first, so it can be restored even then.
        ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(this->root.string())));
        ReleasePathInfos();
        ASSERT_TRUE(LoadPathInfos("environment.xml"));
    }
    // The current folder, the path infos and the loaded sheets belong to the whole process. They
    // are reset here so that a later test does not work with paths or sheets of this scratch tree.
    void TearDown() override
    {
        ReleasePathInfos();
        host::SetCurrentDirectory(this->previous);
        host::XsltSheet::ForgetAll();
    }
    // Names the same file as NativeFile, but with backslashes, the form handed to the level reader
    // and writer. Standard streams and fs calls take the NativeFile form.
    std::string SystemFile(const std::string& name) const
    {
        return host::BackslashPath((this->root / "Levels" / name).string());
    }
    fs::path NativeFile(const std::string& name) const { return this->root / "Levels" / name; }

    std::string previous;
    fs::path root;
};

// The smallest useful level: one column with two squares. Each row lists x, y, type and ID in that
// order. The checksum is not set here because the writer works it out.
LevelData SmallLevel()
{
    LevelData level;
    level.name = "level_1";
    level.size_x = 1;
    level.size_y = 2;
    level.time = 90;
    level.gravitation = 3;
    level.rows = {{0, 0, 7, 3}, {0, 1, 3, 3}};
    return level;
}

TEST_F(LevelTree, WriterGivesTheStoreFormatByteForByte)
{
    LevelData level = SmallLevel();
    std::string error;
    ASSERT_TRUE(WriteLevelData(level, error)) << error;
    // Built after the write, because the writer puts the checksum it worked out into level. Row
    // {0, 0, 7, 3} turns into ID 3, TypeID 7, X 0, Y 0, and gravitation 3 into gb_down. Every line
    // but the last ends in CR LF.
    std::string expected = "<?xml version=\"1.0\" ?><Root>\r\n"
                           "<Database Name=\"level_1\">\r\n"
                           "<Table Name=\"Level\" ID=\"0\">\r\n"
                           "<Structure Name=\"LevelStructure\">\r\n"
                           "<Field Name=\"ID\" Type=\"xdtInteger\"/>\r\n"
                           "<Field Name=\"TypeID\" Type=\"xdtInteger\"/>\r\n"
                           "<Field Name=\"X\" Type=\"xdtInteger\"/>\r\n"
                           "<Field Name=\"Y\" Type=\"xdtInteger\"/>\r\n"
                           "</Structure>\r\n"
                           "<Record ID=\"3\" TypeID=\"7\" X=\"0\" Y=\"0\" />\r\n"
                           "<Record ID=\"3\" TypeID=\"3\" X=\"0\" Y=\"1\" />\r\n"
                           "</Table>\r\n"
                           "<Table Name=\"LevelOptions\" ID=\"0\">\r\n"
                           "<Structure Name=\"LevelOptionsStructure\">\r\n"
                           "<Field Name=\"CheckSum\" Type=\"xdtInteger\"/>\r\n"
                           "<Field Name=\"Gravitation\" Type=\"xdtString\"/>\r\n"
                           "<Field Name=\"SizeX\" Type=\"xdtInteger\"/>\r\n"
                           "<Field Name=\"SizeY\" Type=\"xdtInteger\"/>\r\n"
                           "<Field Name=\"Time\" Type=\"xdtString\"/>\r\n"
                           "</Structure>\r\n"
                           "<Record CheckSum=\"" +
                           std::to_string(level.checksum) +
                           "\" Gravitation=\"gb_down\" SizeX=\"1\" SizeY=\"2\" Time=\"90\" />\r\n"
                           "</Table>\r\n"
                           "</Database>\r\n"
                           "</Root>";
    EXPECT_EQ(qmtest::ReadWholeFile(NativeFile("level_1.xml")), expected);
}

TEST_F(LevelTree, RoundTripKeepsEverything)
{
    LevelData level = SmallLevel();
    level.name = "Test";
    level.size_x = 10;
    level.size_y = 10;
    level.gravitation = 2; // carried only
    level.rows.clear();
    for (int32_t y = 9; y >= 0; --y) // any order in; column order out
        for (int32_t x = 0; x < 10; ++x)
            level.rows.push_back({x, y, (x + y) % 10, x});
    std::string error;
    ASSERT_TRUE(WriteLevelData(level, error)) << error;
    LevelData read;
    // LevelFilePath leads from the name to the file that WriteLevelData chose by level.name, so
    // the two have to agree on the folder and the ending.
    ASSERT_TRUE(ReadLevelData(LevelFilePath("Test"), read, error)) << error;
    EXPECT_EQ(read.name, "Test");
    EXPECT_EQ(read.size_x, 10);
    EXPECT_EQ(read.gravitation, 2);
    EXPECT_EQ(read.checksum, level.checksum);
    ASSERT_EQ(read.rows.size(), 100u);
    for (size_t i = 0; i < read.rows.size(); ++i) {
        const LevelRow& row = read.rows[i];
        // Rows come back column by column, with y running fastest. Row 37 is x 3, y 7, so its type
        // is (3 + 7) % 10 = 0 and its ID is 3.
        EXPECT_EQ(row.x, static_cast<int32_t>(i / 10));
        EXPECT_EQ(row.y, static_cast<int32_t>(i % 10));
        EXPECT_EQ(row.type_id, (row.x + row.y) % 10);
        EXPECT_EQ(row.id, row.x);
    }
}

TEST_F(LevelTree, WriterRefusals)
{
    struct Row {
        const char* name;
        void (*change)(LevelData&);
    };
    // The file path is made from the level's name, so a name that climbs out of the folder is
    // refused, as is an empty one. The sizes are tried above and below what the format takes.
    const Row rows[] = {
        {"path in the name", [](LevelData& l) { l.name = "..\\x"; }},
        {"empty name", [](LevelData& l) { l.name = ""; }},
        {"width above 25", [](LevelData& l) { l.size_x = 30; }},
        {"height 0", [](LevelData& l) { l.size_y = 0; }},
    };
    for (const Row& row : rows) {
        // Each case starts from a fresh good level, so its one change is the only possible cause
        // of the refusal.
        LevelData level = SmallLevel();
        row.change(level);
        std::string error;
        EXPECT_FALSE(WriteLevelData(level, error)) << row.name;
        EXPECT_FALSE(error.empty()) << row.name;
    }
    LevelData level = SmallLevel();
    std::string error;
    // The level itself is valid, so only the folder can make this fail: the writer does not create
    // missing folders.
    EXPECT_FALSE(WriteLevelDataAt(SystemFile("missing_folder\\level_1.xml"), level, error));
    // The system's reason, as the options' and scores' saves give it.
    EXPECT_NE(error.find("level level_1 could not be saved to " + NativeFile("missing_folder").string() +
                         "/level_1.xml: the folder " + NativeFile("missing_folder").string() +
                         " cannot be opened (No such file or directory)"),
              std::string::npos)
        << error;
}

TEST_F(LevelTree, BadFilesFailClearly)
{
    LevelData level = SmallLevel();
    std::string error;
    ASSERT_TRUE(WriteLevelData(level, error)) << error;
    const std::string good = qmtest::ReadWholeFile(NativeFile("level_1.xml"));
    // Changes the first match in a copy of the good file. The check on the position matters: if
    // the format changed and the text were no longer found, the case would otherwise run on an
    // undamaged file.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
    };
    struct Row {
        const char* name;
        std::string bytes;
        LevelOpenResult result;
        const char* reason;
    };
    // The first three cases do not get as far as a table. The others are still well-formed XML and
    // fail on one table or field, so the reason has to name that part.
    const Row rows[] = {
        // A file that is there is damaged, never missing.
        {"not XML", "<Root", LevelOpenResult::Damaged, "does not read"},
        {"cut short", good.substr(0, good.size() / 2), LevelOpenResult::Damaged, "does not read"},
        {"empty", "", LevelOpenResult::Damaged, "does not read"},
        {"no Level table", replaced("Table Name=\"Level\" ID", "Table Name=\"Other\" ID"), LevelOpenResult::Damaged,
         "table Level"},
        {"no LevelOptions table", replaced("Name=\"LevelOptions\" ID", "Name=\"Options\" ID"), LevelOpenResult::Damaged,
         "LevelOptions is missing"},
        {"width 40", replaced("SizeX=\"1\"", "SizeX=\"40\""), LevelOpenResult::Damaged, "SizeX"},
        {"time 0", replaced("Time=\"90\"", "Time=\"0\""), LevelOpenResult::Damaged, "Time"},
        {"unknown gravitation", replaced("gb_down", "gb_side"), LevelOpenResult::Damaged, "Gravitation"},
    };
    for (const Row& row : rows) {
        WriteFile(NativeFile("bad.xml"), row.bytes);
        // A new reader for each case, so nothing is carried over from the file before, although
        // all of them use the same path.
        LevelReader reader;
        EXPECT_EQ(reader.Open(SystemFile("bad.xml")), row.result) << row.name;
        EXPECT_NE(reader.GetError().find(row.reason), std::string::npos) << row.name << ": " << reader.GetError();
        EXPECT_FALSE(reader.IsOpen()) << row.name;
        LevelRow out;
        // A reader that failed to open gives no rows, so a read loop over it ends at once.
        EXPECT_FALSE(reader.ReadRow(out)) << row.name;
    }
    LevelReader reader;
    // Missing is kept apart from Damaged, so a caller can tell a level that is not there from one
    // that is broken.
    EXPECT_EQ(reader.Open(SystemFile("none.xml")), LevelOpenResult::Missing);
    // The good file is untouched by the failures.
    EXPECT_EQ(qmtest::ReadWholeFile(NativeFile("level_1.xml")), good);
}

TEST_F(LevelTree, RowsOffTheLevelAndRepeatsMakeNoCell)
{
    LevelData level = SmallLevel();
    std::string error;
    ASSERT_TRUE(WriteLevelData(level, error)) << error;
    std::string bytes = qmtest::ReadWholeFile(NativeFile("level_1.xml"));
    // The level is one column wide, so X 30 lies outside it; the second record repeats the square
    // 0, 0, which already holds type 7.
    std::string extra = "<Record ID=\"1\" TypeID=\"1\" X=\"30\" Y=\"0\" />\r\n"
                        "<Record ID=\"1\" TypeID=\"1\" X=\"0\" Y=\"0\" />\r\n";
    // The first closing tag belongs to the Level table, so the extra records land behind the two
    // real ones and not among the options.
    bytes.insert(bytes.find("</Table>"), extra);
    WriteFile(NativeFile("level_1.xml"), bytes);
    LevelReader reader;
    // Open succeeds although the records no longer fit the stored checksum; that is asked for
    // separately, through ChecksumMatches.
    ASSERT_EQ(reader.Open(SystemFile("level_1.xml")), LevelOpenResult::Opened);
    std::vector<LevelRow> rows;
    LevelRow row;
    while (reader.ReadRow(row))
        rows.push_back(row);
    // Counts all four records of the file, while ReadRow handed out only the two that make a cell.
    EXPECT_EQ(reader.GetRowCount(), 4);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].type_id, 7);          // the first row of a square wins
    EXPECT_FALSE(reader.ChecksumMatches()); // the extra rows count
    EXPECT_FALSE(reader.ReadRow(row));      // after the end it stays at the end
    EXPECT_TRUE(reader.AtEnd());
}

TEST_F(LevelTree, EditedValueIsRefusedAndSavingAgainMends)
{
    LevelData level = SmallLevel();
    std::string error;
    ASSERT_TRUE(WriteLevelData(level, error));
    std::string bytes = qmtest::ReadWholeFile(NativeFile("level_1.xml"));
    // Only the second record has type 3, so the search passes over the first. The six characters
    // replaced are its ID attribute, which changes from 3 to 4 while the stored checksum stays as
    // it was.
    bytes.replace(bytes.find("ID=\"3\" TypeID=\"3\""), 6, "ID=\"4\"");
    WriteFile(NativeFile("level_1.xml"), bytes);
    LevelData read;
    // ReadLevelData refuses a level whose checksum does not match, whereas LevelReader below still
    // opens the same file and hands out its rows.
    EXPECT_FALSE(ReadLevelData(LevelFilePath("level_1"), read, error));
    EXPECT_NE(error.find("check value"), std::string::npos);

    LevelReader reader;
    ASSERT_EQ(reader.Open(LevelFilePath("level_1")), LevelOpenResult::Opened);
    // The header brings the name, sizes and options but not the rows, which are collected one by
    // one. The assignment also replaces whatever the refused read left behind.
    read = reader.GetHeader();
    LevelRow row;
    while (reader.ReadRow(row))
        read.rows.push_back(row);
    // The writer works out the checksum anew from the rows it is given, so the edited ID becomes
    // part of a valid file.
    ASSERT_TRUE(WriteLevelData(read, error));
    EXPECT_TRUE(ReadLevelData(LevelFilePath("level_1"), read, error)) << error;
    EXPECT_EQ(read.rows[1].id, 4);
}

TEST_F(LevelTree, DataTreeLevelsAreWrittenFromTheirTextsAndSolvable)
{
    fs::path levels = fs::path(qmtest::SourceDir()) / "data" / "Levels";
    int previous_moves = 0;
    for (int n = 1; n <= 50; ++n) {
        std::string name = "level_" + std::to_string(n);
        // Adds the level's name to each failure message of this round; otherwise a failure would
        // not show which of the 50 levels it was.
        SCOPED_TRACE(name);
        LevelData level;
        std::vector<LevelMove> moves;
        std::string error;
        ASSERT_TRUE(ParseLevelText(qmtest::ReadWholeFile(levels / "src" / (name + ".txt")), name, level, moves, error))
            << error;
        // Tighter than the format itself, which takes a height of 10 in the round trip test.
        EXPECT_LE(level.size_x, 14);
        EXPECT_LE(level.size_y, 9);

        // The committed file is what the writer makes of the text.
        ASSERT_TRUE(WriteLevelDataAt(SystemFile(name + ".xml"), level, error)) << error;
        // Compares byte for byte, so a change to a level text or to the writer's format also needs
        // the XML files in data/Levels to be written again.
        EXPECT_EQ(qmtest::ReadWholeFile(NativeFile(name + ".xml")), qmtest::ReadWholeFile(levels / (name + ".xml")));

        LevelData read;
        // Reads the XML from the source tree, not the level just parsed, so the solution is played
        // on the stored file.
        ASSERT_TRUE(ReadLevelData(host::BackslashPath((levels / (name + ".xml")).string()), read, error)) << error;
        RuleBoard board;
        BuildRuleBoard(read, board);
        SolutionRun run = PlaySolution(board, moves);
        EXPECT_TRUE(run.completed) << run.failure;
        // The time check below asks for 3 s per move on top of the frames, counted at 20 ms each.
        // A run of 1500 frames with 10 moves needs 30 + 30 = 60 s, so the level's time must be at
        // least 60.
        EXPECT_FALSE(moves.empty());
        // Time enough for a patient player: the frames plus 3 s per move.
        EXPECT_LE(run.frames * 20 / 1000 + 3 * static_cast<int64_t>(moves.size()), read.time);
        previous_moves = static_cast<int>(moves.size());
    }
    (void)previous_moves;
}

} // namespace
