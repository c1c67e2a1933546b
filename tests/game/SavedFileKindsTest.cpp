// What stands in the place of a file the game saves (the options, the high
// scores, a level): a loop of links, a FIFO, a link to nothing, a folder.
// Each is told when it is read, and a save takes the place of links
// (inside the tree) or names why it did not.
#include "game/HighScoreTable.h"
#include "game/LevelFile.h"
#include "platform/OptionsStore.h"
#include "platform/PlayerNotices.h"
#include "support/InTreeTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class SavedFileKinds : public qmtest::InTreeTest {
protected:
    SavedFileKinds() : InTreeTest("saved_file_kinds", {"XXMLDatabase"}) {}
};

struct Kind {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* told;    // what reading it says on stderr; "" for nothing
    const char* refused; // why the save did not write; "" when it writes
    bool link_stays;     // a link to nothing makes the file it names
};

struct SavedFile {
    const char* name;
    const char* path; // in the tree, without ".xml": each kind has its own file
    // Reads the file as the game does; then saves, giving the player's
    // words for a save that did not write ("" when it wrote).
    std::function<void(const std::string& system_path)> read;
    std::function<std::string(const std::string& system_path)> save;
};

std::string NoticeLog(const std::string& said, const std::string& start)
{
    size_t at = said.find(start);
    return at == std::string::npos ? std::string() : said.substr(at, said.find('\n', at) - at);
}

} // namespace

TEST_F(SavedFileKinds, EachKindIsToldAtStartAndASaveTakesTheLinksPlaceOrSaysWhy)
{
    const Kind kinds[] = {
        {"a loop of links",
         [](const fs::path& p) {
             fs::create_symlink(p.filename().string() + ".other", p);
             fs::create_symlink(p.filename(), p.string() + ".other");
         },
         "is a loop of symbolic links; it is not read", "", false},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file; it is not read", ": it is not a regular file", false},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink("gone.xml", p); }, "", "", true},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is not a regular file; it is not read",
         ": it is not a regular file", false},
    };
    const SavedFile files[] = {
        {"the options", "Options/options",
         [](const std::string& path) {
             OptionsStore::Load(path);
             OptionsStore::SetOption("Main\\Options\\Audio\\Music", "false");
         },
         [](const std::string&) {
             qmtest::StderrCapture captured;
             return OptionsStore::Save() ? std::string() : NoticeLog(captured.Take(), "the options could not");
         }},
        {"the high scores", "HighScore/high_score",
         [](const std::string& path) {
             HighScoreTable::Load(path);
             HighScoreTable::Add("best", 900);
         },
         [](const std::string&) {
             qmtest::StderrCapture captured;
             return HighScoreTable::Save() ? std::string() : NoticeLog(captured.Take(), "the high scores could not");
         }},
        {"a level", "Levels/level_1",
         [](const std::string& path) {
             LevelReader reader;
             reader.Open(path);
         },
         [](const std::string& path) {
             LevelData level;
             level.name = "level_1";
             level.size_x = 1;
             level.size_y = 1;
             level.time = 90;
             level.rows = {{0, 0, 7, 3}};
             std::string error;
             return WriteLevelDataAt(path, level, error) ? std::string() : error;
         }},
    };
    // A file is told once a run: each kind has a file of its own.
    int n = 0;
    for (const SavedFile& file : files)
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(file.name) + " as " + kind.name);
            const fs::path native = host::NativePath(this->tree) + "/" + file.path + "-" + std::to_string(++n) + ".xml";
            fs::remove_all(native);
            kind.make(native);
            const std::string path = host::BackslashPath(native.string());
            OptionsStore options;
            HighScoreTable scores;
            ClearNotices();
            qmtest::StderrCapture captured;
            file.read(path);
            const std::string said = captured.Take();
            EXPECT_EQ(said.find(native.string() + " " + kind.told) != std::string::npos, *kind.told != '\0') << said;
            const std::string refusal = file.save(path);
            if (*kind.refused == '\0') {
                EXPECT_EQ(refusal, "");
                const fs::path written = kind.link_stays ? native.parent_path() / "gone.xml" : native;
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(written)));
                EXPECT_EQ(fs::is_symlink(native), kind.link_stays);
            } else {
                EXPECT_NE(refusal.find(" could not be saved to " + native.string() + kind.refused), std::string::npos)
                    << refusal;
            }
            fs::remove_all(native);
            fs::remove(native.string() + ".other");
            fs::remove(native.parent_path() / "gone.xml");
            ClearNotices();
        }
}

// A file or a FIFO where a save's folder should be: the scores say so when
// they are read, and every save names the folder that is none (not as a
// link that took its place).
TEST_F(SavedFileKinds, AFolderThatIsAFileOrAFifoIsToldAsNoFolder)
{
    struct Folder {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Folder folders[] = {
        {"a file", [](const fs::path& p) { std::ofstream(p) << "x"; }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    };
    const std::string root = host::NativePath(this->tree);
    int n = 0;
    for (const Folder& folder : folders) {
        SCOPED_TRACE(folder.name);
        // A file is told once a run: each case has folders of its own.
        const std::string sub = "sub" + std::to_string(++n);
        const std::vector<std::string> subs = {"/Options/" + sub, "/HighScore/" + sub, "/Levels/" + sub};
        for (const std::string& made : subs)
            folder.make(root + made);
        OptionsStore options;
        HighScoreTable scores;
        ClearNotices();
        qmtest::StderrCapture captured;
        const std::string scores_file = root + subs[1] + "/high_score.xml";
        HighScoreTable::Load(host::BackslashPath(scores_file));
        EXPECT_NE(captured.Take().find("the high-score file " + scores_file + " cannot be there: " + root + subs[1] +
                                       " is not a folder"),
                  std::string::npos);
        EXPECT_EQ(TakeNotice(), "SCORES FILE CANNOT BE READ");
        HighScoreTable::Add("best", 900);
        OptionsStore::Load(host::BackslashPath(root + subs[0] + "/options.xml"));
        LevelData level;
        level.name = "level_1";
        level.size_x = 1;
        level.size_y = 1;
        level.time = 90;
        std::string error;
        qmtest::StderrCapture saves;
        EXPECT_FALSE(WriteLevelDataAt(host::BackslashPath(root + subs[2] + "/level_1.xml"), level, error));
        EXPECT_FALSE(OptionsStore::Save());
        EXPECT_FALSE(HighScoreTable::Save());
        const std::string said = saves.Take() + error;
        for (const std::string& made : subs)
            EXPECT_NE(said.find(": " + root + made + " is not a folder"), std::string::npos) << made << ": " << said;
        EXPECT_EQ(said.find("became a link"), std::string::npos) << said;
        for (const std::string& made : subs)
            fs::remove(root + made);
        ClearNotices();
    }
}
