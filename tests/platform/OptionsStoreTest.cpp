/*
 * Checks how the options store loads, changes and saves the player's options, and what it tells
 * the player when a file is damaged, lacking, missing or cannot be written. The store is driven
 * through static calls that act only while an OptionsStore object, the holder, is alive, so a test
 * makes one, loads, then reads, sets or saves. Most tests first rewrite or remove files in the
 * fixture's tree, then compare three things after the load: the values, the text on stderr and the
 * pending notice. Notices outlast a holder, so tests that count them clear the queue first and
 * take what is there afterwards.
 */
#include "platform/OptionsStore.h"

#include "support/InTreeTest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include "core/PathAliases.h"
#include "core/XOptions.h"
#include "host/Paths.h"
#include "host/Xslt.h"
#include "platform/PlayerNotices.h"
#include "platform/ShippedOptions.h"
#include "platform/XEnvironment.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every test built on this writes, damages or removes files under this->tree. The tree must hold
// Options with its two XML files, and XXMLDatabase with the query sheets that one test breaks on
// purpose.
class InTree : public qmtest::InTreeTest {
protected:
    InTree() : InTreeTest("options_store", {"XXMLDatabase"}) {}
};

} // namespace

TEST(OptionsStore, WithoutAHolderNothingIsReadOrWritten)
{
    // Holds only while no holder is alive, so a holder that outlived an earlier test would break
    // this one.
    EXPECT_FALSE(OptionsStore::Exists());
    EXPECT_FALSE(OptionsStore::Load("/nowhere/options.xml"));
    EXPECT_FALSE(OptionsStore::Save());
    // The set is dropped without an error, so the read after it gives an empty string, not "true".
    OptionsStore::SetOption("Main\\Options\\Audio\\Sound", "true");
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Audio\\Sound"), "");
}

TEST_F(InTree, OptionsStoreSetReplacesAndSaveRoundTrips)
{
    std::string file = this->tree + "\\Options\\options.xml";
    {
        // This holder ends with the block, so the value read further down can only have come from
        // the file.
        OptionsStore holder;
        ASSERT_TRUE(OptionsStore::Load(file));
        OptionsStore::SetOption("Main\\Options\\Display\\Resolution", "800 X 600");
        // The second set must replace the first: after the save and the new load the key reads
        // "1024 X 768", with no trace of "800 X 600".
        OptionsStore::SetOption("Main\\Options\\Display\\Resolution", "1024 X 768");
        EXPECT_EQ(OptionsStore::GetOption("main\\options\\display\\resolution"), "") << "keys are case-sensitive";
        ASSERT_TRUE(OptionsStore::Save());
    }
    OptionsStore holder;
    ASSERT_TRUE(OptionsStore::Load(file));
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Display\\Resolution"), "1024 X 768");
}

TEST_F(InTree, OptionsStoreReportsAFailedSave)
{
    OptionsStore holder;
    // Load succeeds though neither folder nor file exists; only Save fails, since the folder is
    // not there to write into.
    ASSERT_TRUE(OptionsStore::Load(this->tree + "\\no_such_folder\\options.xml"));
    OptionsStore::SetOption("Main\\Options\\Audio\\Sound", "true");
    EXPECT_FALSE(OptionsStore::Save());
}

namespace {

// Gives the rows of the defaults file as name and value pairs, in the order the cursor meets them.
// The file is opened anew on each call, so the result follows whatever stands at DefaultsPath at
// that moment.
std::vector<std::pair<std::string, std::string>> DefaultRows()
{
    XOptions defaults;
    defaults.Open(OptionsStore::DefaultsPath(), false);
    std::vector<std::pair<std::string, std::string>> rows;
    for (defaults.First(); !defaults.Eof(); defaults.Next())
        rows.emplace_back(defaults.GetName(), defaults.GetValue());
    return rows;
}

} // namespace

// A file that does not read whole is never written over: it is kept beside
// itself, the player is told once, and every key takes the shipped default.
TEST_F(InTree, ADamagedOptionsFileIsKeptAsideAndTheDefaultsServe)
{
    // The file system calls here take native paths while the store takes backslash ones, so the
    // path is kept native and goes through BackslashPath for each Load.
    std::string file = host::NativePath(this->tree) + "/Options/options.xml";
    std::string good = qmtest::ReadWholeFile(file);
    // A player's file: a progress code and other keys than the defaults.
    std::string player = good;
    // The row goes in just before the closing tag, so the text stays a whole database. Its key has
    // no default, so if it reads back later, the row must have come from the player's file.
    player.insert(player.find("</Table>"), "<Record Name=\"Main\\Load\\Code\" Value=\"QX7\" />\r\n");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first four are broken as XML: two lose their closing tags, one has "<Table" turned into
    // "<", byte 1, "able", and one has no bytes. The last two are well-formed and must still count
    // as damaged.
    const Case cases[] = {
        {"20 bytes cut off", player.substr(0, player.size() - 20)},
        {"cut in half", player.substr(0, player.size() / 2)},
        {"a byte flipped in a tag", std::string(player).replace(player.find("<Table") + 1, 1, "\x01")},
        {"empty", ""},
        {"not a database", "<?xml version=\"1.0\"?><Root/>"},
        {"a document type", "<?xml version=\"1.0\"?><!DOCTYPE Root><Root/>"},
    };
    // With no default rows the loop over keys further down would pass without checking anything.
    ASSERT_FALSE(DefaultRows().empty());
    for (const Case& c : cases) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the load reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        // Takes away the copy kept by the case before, so the copy found after the load belongs to
        // this case.
        fs::remove(file + ".damaged");
        ClearNotices();
        OptionsStore holder;
        qmtest::StderrCapture captured;
        // Damage is not a failed load: Load still gives true, because the defaults can serve.
        ASSERT_TRUE(OptionsStore::Load(host::BackslashPath(file))) << c.name;
        std::string said = captured.Take();
        EXPECT_EQ(qmtest::ReadWholeFile(file + ".damaged"), c.bytes) << c.name;
        // The damaged file is moved, not copied, which leaves its old name free for the next save.
        EXPECT_FALSE(fs::exists(file)) << c.name;
        EXPECT_NE(said.find("kept as"), std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(TakeNotice(), "OPTIONS FILE DAMAGED") << c.name;
        // TakeNotice removes what it returns, so an empty queue here shows that one notice was
        // raised and no second.
        EXPECT_FALSE(HasNotice()) << c.name;
        for (const auto& [key, value] : DefaultRows())
            EXPECT_EQ(OptionsStore::GetOption(key), value) << c.name << ": " << key;
        // None of the damaged text is used, not even a row that was still readable in it, such as
        // this one in the file cut by 20 bytes.
        EXPECT_EQ(OptionsStore::GetOption("Main\\Load\\Code"), "") << c.name;
        ASSERT_TRUE(OptionsStore::Save()) << c.name;
        EXPECT_EQ(qmtest::ReadWholeFile(file + ".damaged"), c.bytes) << c.name << ": the damaged copy stays";
        // Loads what the save has just written under the old name: it must read as a whole file
        // and raise no new notice.
        OptionsStore again;
        ASSERT_TRUE(OptionsStore::Load(host::BackslashPath(file)));
        EXPECT_FALSE(HasNotice()) << c.name << ": a good file says nothing";
        EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Display\\Resolution"), "800 X 600") << c.name;
    }
}

// A key the file lacks reads as its default; a missing file gives them all.
TEST_F(InTree, KeysMissingFromTheFileTakeTheShippedDefaults)
{
    std::string file = host::NativePath(this->tree) + "/Options/options.xml";
    std::string text = qmtest::ReadWholeFile(file);
    size_t row = text.find("<Record Name=\"Main\\Options\\Controller\\Up\"");
    ASSERT_NE(row, std::string::npos);
    // Erases the row with its line end. With the row at 500 and the newline at 560 the count is
    // 560 + 1 - 500 = 61 characters, so no blank line stays behind.
    text.erase(row, text.find('\n', row) + 1 - row);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // The first path is the file that has just lost a row, the second was never there. Both must
    // give the same values.
    for (const char* path : {"/Options/options.xml", "/Options/none.xml"}) {
        OptionsStore holder;
        ASSERT_TRUE(OptionsStore::Load(this->tree + host::BackslashPath(path)));
        EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Controller\\Up"), "200") << path;
        EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Display\\Resolution"), "800 X 600") << path;
        // Filling in from readable defaults is normal, so nothing is told, even for a missing
        // file.
        EXPECT_FALSE(HasNotice()) << path;
    }
}

// With neither the options nor the defaults there to read, the player is
// told, and the game starts with every shipped option.
TEST_F(InTree, WithoutAnyOptionsFileTheGameStartsWithTheShippedOptionsAndSaysSo)
{
    // Each case in a tree of its own: the player is told once a run per file.
    std::string options;
    // The lambdas in make hold options by reference, so it must name the current case's folder
    // before make runs. The lambdas in told get the folder as an argument instead.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<std::string(const std::string&)> told;
    };
    // In the last two cases the name Options exists but is no folder, so the message must speak of
    // the folder and not of two missing files.
    const Case cases[] = {
        {"both files gone", [&] { fs::remove(options + "/options.xml"), fs::remove(options + "/defaults.xml"); },
         [](const std::string& folder) {
             return "the options file " + folder + "/options.xml is missing and the default options " + folder +
                    "/defaults.xml is missing";
         }},
        {"the folder a file", [&] { fs::remove_all(options), std::ofstream(options) << "x"; },
         [](const std::string& folder) { return "the options folder " + folder + " is not a folder"; }},
        {"the folder a FIFO", [&] { fs::remove_all(options), mkfifo(options.c_str(), 0644); },
         [](const std::string& folder) { return "the options folder " + folder + " is not a folder"; }},
    };
    XOptions shipped;
    // Read from the source tree, because the cases remove or replace the defaults in their own
    // trees.
    shipped.Open(host::BackslashPath(qmtest::SourceDir() + "/data/Options/defaults.xml"), false);
    for (const Case& c : cases) {
        const std::string own = qmtest::CopyTree("no-options");
        // The directory changes first because environment.xml is a relative name. The old path
        // infos are released before those of the new tree are loaded.
        ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(own)));
        ReleasePathInfos();
        ASSERT_TRUE(LoadPathInfos("environment.xml"));
        options = own + "/Options";
        c.make();
        ClearNotices();
        OptionsStore holder;
        qmtest::StderrCapture captured;
        ASSERT_TRUE(OptionsStore::Load(host::BackslashPath(options + "/options.xml"))) << c.name;
        const std::string said = captured.Take();
        EXPECT_NE(said.find(std::string("no options can be read: ") + c.told(options) +
                            "; the game starts with the shipped options"),
                  std::string::npos)
            << c.name << ": " << said;
        // The player gets this short notice, while the full reason with its paths goes to stderr.
        EXPECT_EQ(TakeNotice(), "NO OPTIONS CAN BE READ") << c.name;
        // Every shipped option, as data's defaults file gives it.
        size_t rows = 0;
        for (shipped.First(); !shipped.Eof(); shipped.Next(), ++rows)
            EXPECT_EQ(OptionsStore::GetOption(shipped.GetName()), shipped.GetValue())
                << c.name << ": " << shipped.GetName();
        // Guards the loop above: if the shipped file gave no rows, it would compare nothing and
        // still pass.
        EXPECT_GT(rows, 10u);
    }
    // Goes back to the fixture's tree and its path infos, so that nothing after this still points
    // at the last case's copy.
    host::SetCurrentDirectory(tree);
    ReleasePathInfos();
    ASSERT_TRUE(LoadPathInfos("environment.xml"));
}

// The shipped defaults are only read: damaged, they stay as they are and
// are named on stderr, and the options file's own keys serve.
TEST_F(InTree, ADamagedDefaultsFileStaysWhereItIsAndIsNamed)
{
    std::string defaults = host::NativePath(this->tree) + "/Options/defaults.xml";
    std::string text = qmtest::ReadWholeFile(defaults);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case starts from the text read before the loop, so the second does not build on the
    // damage of the first.
    const Case cases[] = {
        {"cut short", text.substr(0, text.size() - 20)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(defaults, std::ios::binary | std::ios::trunc) << c.bytes;
        OptionsStore holder;
        qmtest::StderrCapture captured;
        // The options file is whole here, so the load succeeds and only the defaults are
        // complained about.
        ASSERT_TRUE(OptionsStore::Load(this->tree + "\\Options\\options.xml"));
        std::string said = captured.Take();
        EXPECT_NE(said.find("default options " + defaults + " do not read"), std::string::npos)
            << c.name << ": " << said;
        EXPECT_EQ(qmtest::ReadWholeFile(defaults), c.bytes) << c.name;
        // Setting a damaged file aside is for the player's options only; the defaults keep both
        // their name and their bytes.
        EXPECT_FALSE(fs::exists(defaults + ".damaged")) << c.name;
        EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Display\\Resolution"), "800 X 600") << c.name;
    }
}

// A save that fails is told to the player; the options held keep what the
// player set, for the rest of the session.
TEST_F(InTree, AFailedSaveIsToldAndTheOptionsStayAsSet)
{
    ClearNotices();
    OptionsStore holder;
    ASSERT_TRUE(OptionsStore::Load(this->tree + "\\no_such_folder\\options.xml"));
    OptionsStore::SetOption("Main\\Options\\Audio\\SoundVolume", "13");
    qmtest::StderrCapture captured;
    // The stderr capture starts after the load, so the text checked next comes from the save
    // alone.
    EXPECT_FALSE(OptionsStore::Save());
    EXPECT_NE(captured.Take().find("could not be saved"), std::string::npos);
    EXPECT_EQ(TakeNotice(), "OPTIONS NOT SAVED");
    // A failed save does not roll back: the value set before it still reads "13".
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Audio\\SoundVolume"), "13");
}

// A file whose queries do not all run (a query sheet missing or broken)
// reads without some of its rows; saving would write the options without
// them, so the save is refused and told, and the file stays as it was.
TEST_F(InTree, AFileThatDidNotReadWholeIsNeverWrittenOver)
{
    std::string file = host::NativePath(this->tree) + "/Options/options.xml";
    std::string player = qmtest::ReadWholeFile(file);
    // Marks the file as the player's: no default has this key, so losing the row cannot be hidden
    // by a default.
    player.insert(player.find("</Table>"), "<Record Name=\"Main\\Load\\Code\" Value=\"QX7\" />\r\n");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << player;
    // Each sheet is broken alone, once removed and once cut to an open tag, which makes 5 x 2 = 10
    // rounds. One failing query must be enough to block the save.
    const char* const sheets[] = {"get_database_name", "get_table_names", "get_table_ids", "get_table_structures",
                                  "get_table_datasets"};
    struct Damage {
        const char* name;
        const char* bytes;
    };
    const Damage damages[] = {{"missing", nullptr}, {"not well-formed", "<xsl:stylesheet"}};
    for (const char* sheet : sheets) {
        for (const Damage& damage : damages) {
            std::string label = std::string(sheet) + " " + damage.name;
            // Read again in each round, because the save that ends a round may write the same
            // options in other bytes.
            std::string before = qmtest::ReadWholeFile(file);
            std::string sheet_file = host::NativePath(this->tree) + "/XXMLDatabase/Default/" + sheet + ".xsl";
            // Taken before the damage, as this copy is what restores the sheet at the end of the
            // round.
            std::string good_sheet = qmtest::ReadWholeFile(sheet_file);
            if (damage.bytes == nullptr)
                fs::remove(sheet_file);
            else
                std::ofstream(sheet_file, std::ios::binary | std::ios::trunc) << damage.bytes;
            // Must follow every change of a sheet file, so that the next load meets the sheet on
            // disk and not one kept from before.
            host::XsltSheet::ForgetAll();
            ClearNotices();
            {
                OptionsStore holder;
                qmtest::StderrCapture captured;
                // The result is not checked: what matters here is that the save after it is
                // refused.
                OptionsStore::Load(host::BackslashPath(file));
                OptionsStore::SetOption("Main\\Options\\Audio\\SoundVolume", "13");
                EXPECT_FALSE(OptionsStore::Save()) << label;
                std::string said = captured.Take();
                EXPECT_NE(said.find("did not read whole"), std::string::npos) << label << ": " << said;
                EXPECT_EQ(TakeNotice(), "OPTIONS NOT SAVED") << label;
                // The one notice comes from the refused save. The load itself must add none, or a
                // second would be waiting here.
                EXPECT_FALSE(HasNotice()) << label;
            }
            EXPECT_EQ(qmtest::ReadWholeFile(file), before) << label;
            // The fault lies in the sheet, so the options file must not be set aside as a damaged
            // one would be.
            EXPECT_FALSE(fs::exists(file + ".damaged")) << label << ": the file is not damaged";

            std::ofstream(sheet_file, std::ios::binary | std::ios::trunc) << good_sheet;
            host::XsltSheet::ForgetAll();
            OptionsStore holder;
            OptionsStore::Load(host::BackslashPath(file));
            EXPECT_EQ(OptionsStore::GetOption("Main\\Load\\Code"), "QX7") << label;
            // The refusal belongs to the load that went wrong: once the sheet is back, the same
            // path loads and saves again.
            EXPECT_TRUE(OptionsStore::Save()) << label << ": a file read whole is saved";
            EXPECT_FALSE(HasNotice()) << label;
        }
    }
}

// The environment keeps the screen size between changes of the options; it
// must follow every way the resolution can change.
TEST_F(InTree, TheScreenSizeFollowsEveryChangeOfTheResolution)
{
    const std::string file = this->tree + "\\Options\\options.xml";
    const std::string key = "Main\\Options\\Display\\Resolution";
    // Asks the environment anew on each call, so every check sees the size as it is at that
    // moment.
    auto size = [] { return std::make_pair(XEnvironment::GetScreenWidth(), XEnvironment::GetScreenHeight()); };
    using Size = std::pair<int, int>;
    {
        OptionsStore holder;
        ASSERT_TRUE(OptionsStore::Load(file));
        EXPECT_EQ(size(), Size(800, 600)) << "loaded";
        OptionsStore::SetOption(key, "1024 X 768");
        EXPECT_EQ(size(), Size(1024, 768)) << "set";
        ASSERT_TRUE(OptionsStore::Save());
        // Set but not saved: the file still holds "1024 X 768", so the load that follows must
        // bring that back and drop this value.
        OptionsStore::SetOption(key, "800 X 600");
        EXPECT_EQ(size(), Size(800, 600)) << "set back";
        ASSERT_TRUE(OptionsStore::Load(file));
        EXPECT_EQ(size(), Size(1024, 768)) << "loaded again";
    }
    // With the holder gone the size falls back to 800 x 600, although the file says 1024 x 768.
    EXPECT_EQ(size(), Size(800, 600)) << "no options: the small screen";
    // The size was just asked for with no holder alive, so a kept 800 x 600 must give way when
    // this holder loads the file.
    OptionsStore holder;
    ASSERT_TRUE(OptionsStore::Load(file));
    EXPECT_EQ(size(), Size(1024, 768)) << "a new table";
}

// The options file's own state decides what the player is told, whatever
// the defaults beside it are, and no load loses a row: the options file
// stays as it was (or whole beside itself when damaged), the defaults are
// never touched, every option the game needs has a value, and a save then
// keeps the player's own rows.
TEST_F(InTree, TheOptionsFileDecidesItsNoticeWhateverTheDefaultsAre)
{
    const std::string folder = host::NativePath(this->tree) + "/Options";
    const std::string defaults = folder + "/defaults.xml";
    const std::string good_defaults = qmtest::ReadWholeFile(defaults);
    std::string player = qmtest::ReadWholeFile(folder + "/options.xml");
    player.insert(player.find("</Table>"), "<Record Name=\"Main\\Load\\Code\" Value=\"QX7\" />\r\n");
    std::string lacking = player;
    // The closing quote is part of each search text, so "Music" cannot match a longer name such as
    // one ending in "MusicVolume".
    for (const char* key : {"Main\\Options\\Controller\\Up\"", "Main\\Options\\Audio\\Music\""}) {
        const size_t row = lacking.find(std::string("<Record Name=\"") + key);
        ASSERT_NE(row, std::string::npos) << key;
        lacking.erase(row, lacking.find('\n', row) + 1 - row);
    }
    // Cuts everything from the first record up to the closing tag, which leaves a well-formed
    // table with no rows: the defaults read, but have nothing to give.
    std::string no_rows = good_defaults;
    no_rows.erase(no_rows.find("<Record "), no_rows.find("</Table>") - no_rows.find("<Record "));

    enum class Kind { Whole, Lacking, Damaged, Missing };
    struct Options {
        const char* name;
        Kind kind;
        std::string bytes;
    };
    const Options options_cases[] = {
        {"whole", Kind::Whole, player},
        {"lacking rows", Kind::Lacking, lacking},
        {"damaged", Kind::Damaged, player.substr(0, player.size() / 2)},
        {"missing", Kind::Missing, ""},
    };
    struct Defaults {
        const char* name;
        std::function<void()> make;
        // Whether these defaults can fill a gap. The expected notice depends on this alone, not on
        // the way the defaults fail.
        bool gives_rows;
    };
    // The FIFO row also guards against a hang: a plain open for reading waits until some writer
    // comes, so the store must not open it like a file.
    const Defaults defaults_cases[] = {
        {"whole", [&] { std::ofstream(defaults, std::ios::binary | std::ios::trunc) << good_defaults; }, true},
        {"cut short",
         [&] {
             std::ofstream(defaults, std::ios::binary | std::ios::trunc)
                 << good_defaults.substr(0, good_defaults.size() - 20);
         },
         false},
        {"without rows", [&] { std::ofstream(defaults, std::ios::binary | std::ios::trunc) << no_rows; }, false},
        {"a FIFO", [&] { fs::remove(defaults), mkfifo(defaults.c_str(), 0644); }, false},
        {"missing", [&] { fs::remove(defaults); }, false},
    };
    int cell = 0;
    for (const Options& o : options_cases) {
        for (const Defaults& d : defaults_cases) {
            // A file of its own per cell: each notice is told once a run.
            const std::string file = folder + "/cell_" + std::to_string(++cell) + ".xml";
            const std::string label = std::string("options ") + o.name + ", defaults " + d.name;
            // Each make starts with nothing at the path. Writing through a FIFO left there would
            // block instead of making a new file.
            fs::remove(defaults);
            d.make();
            // The check for a regular file keeps the test itself from reading the FIFO, which
            // would wait for a writer.
            const std::string defaults_before = fs::is_regular_file(defaults) ? qmtest::ReadWholeFile(defaults) : "";
            if (o.kind != Kind::Missing)
                std::ofstream(file, std::ios::binary) << o.bytes;
            // A damaged file gives the same notice beside any defaults. Lacking and missing files
            // are told only when the defaults give no rows: missing beside whole defaults stays
            // silent, missing beside defaults cut short does not. A whole file is never told.
            const char* want = "";
            if (o.kind == Kind::Damaged)
                want = "OPTIONS FILE DAMAGED";
            else if (o.kind == Kind::Lacking && !d.gives_rows)
                want = "OPTIONS COMPLETED";
            else if (o.kind == Kind::Missing && !d.gives_rows)
                want = "NO OPTIONS CAN BE READ";
            ClearNotices();
            {
                OptionsStore holder;
                qmtest::StderrCapture captured;
                ASSERT_TRUE(OptionsStore::Load(host::BackslashPath(file))) << label;
                const std::string said = captured.Take();
                // HasNotice is asked first, so an empty string stands for no notice and can be
                // compared with want directly.
                EXPECT_EQ(HasNotice() ? TakeNotice() : std::string(), want) << label << ": " << said;
                EXPECT_FALSE(HasNotice()) << label << ": told twice: " << TakeNotice();
                if (o.kind == Kind::Damaged) {
                    EXPECT_EQ(qmtest::ReadWholeFile(file + ".damaged"), o.bytes) << label;
                    EXPECT_NE(said.find("kept as " + file + ".damaged"), std::string::npos) << label << ": " << said;
                } else if (o.kind != Kind::Missing) {
                    EXPECT_EQ(qmtest::ReadWholeFile(file), o.bytes) << label << ": the load changed the file";
                }
                if (fs::is_regular_file(defaults)) {
                    EXPECT_EQ(qmtest::ReadWholeFile(defaults), defaults_before) << label;
                }
                EXPECT_FALSE(fs::exists(defaults + ".damaged")) << label;
                // Holds even when both files are missing, so the values must then come from a
                // source other than the files.
                for (size_t i = 0; i < kShippedOptionCount; ++i)
                    EXPECT_FALSE(OptionsStore::GetOption(kShippedOptions[i].name).empty())
                        << label << ": " << kShippedOptions[i].name;
                // A missing options file can be saved too, which creates it.
                EXPECT_TRUE(OptionsStore::Save()) << label;
            }
            OptionsStore again;
            ASSERT_TRUE(OptionsStore::Load(host::BackslashPath(file))) << label;
            // Only a whole or lacking file still gives its own rows. From a damaged or missing one
            // the code was never taken over, so it reads as empty.
            const bool players = o.kind == Kind::Whole || o.kind == Kind::Lacking;
            EXPECT_EQ(OptionsStore::GetOption("Main\\Load\\Code"), players ? "QX7" : "") << label;
            // These are the two rows cut from the lacking file, so here the save must have written
            // the filled-in values, or the new load must fill them again.
            EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Controller\\Up"), "200") << label;
            EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Audio\\Music"), "true") << label;
            fs::remove(defaults);
        }
    }
    // The loop ends with the defaults removed, so they are put back for whatever reads them later.
    std::ofstream(defaults, std::ios::binary | std::ios::trunc) << good_defaults;
}

// A value the game cannot use reads as the shipped one, and the player is
// told once which values were replaced; the next save writes the shipped
// value back.
TEST_F(InTree, ValuesTheGameCannotUseReadAsTheShippedOnesAndAreTold)
{
    const std::string folder = host::NativePath(this->tree) + "/Options";
    const std::string good = qmtest::ReadWholeFile(folder + "/options.xml");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> set; // last part of the key, value
        std::vector<std::string> replaced;                    // last parts, in the order told
    };
    // Far too long to print: the bound of 2000 characters on stderr below fails if the message
    // shows this value in full.
    const std::string long_name(1000000, 'a');
    // Key codes 0 and 256 are refused, volumes 0 and 100 accepted, and "TRUE" is no boolean. When
    // keys clash, the one at its shipped code keeps it: with Left and Right both 205, Left gives
    // way. With all five at 30 the first, Left, keeps it and the other four are replaced.
    const Case cases[] = {
        {"a key 999", {{"Left", "999"}}, {"Left"}},
        {"a key -5", {{"Right", "-5"}}, {"Right"}},
        {"a key 256", {{"Up", "256"}}, {"Up"}},
        {"a key 0", {{"Down", "0"}}, {"Down"}},
        {"a key of letters", {{"Select", "space"}}, {"Select"}},
        {"two keys the same", {{"Up", "203"}}, {"Up"}},
        {"all five the same",
         {{"Left", "30"}, {"Right", "30"}, {"Up", "30"}, {"Down", "30"}, {"Select", "30"}},
         {"Right", "Up", "Down", "Select"}},
        {"a swap is fine", {{"Left", "205"}, {"Right", "203"}}, {}},
        {"the shipped key taken", {{"Left", "205"}, {"Right", "205"}}, {"Left"}},
        {"resolution abc", {{"Resolution", "abc"}}, {"Resolution"}},
        {"resolution 0 X 0", {{"Resolution", "0 X 0"}}, {"Resolution"}},
        {"the large resolution", {{"Resolution", "1024 X 768"}}, {}},
        {"volume -50", {{"SoundVolume", "-50"}}, {"SoundVolume"}},
        {"volume 1e9", {{"MusicVolume", "1e9"}}, {"MusicVolume"}},
        {"volume loud", {{"SoundVolume", "loud"}}, {"SoundVolume"}},
        {"volumes 0 and 100", {{"SoundVolume", "0"}, {"MusicVolume", "100"}}, {}},
        {"Sound maybe", {{"Sound", "maybe"}}, {"Sound"}},
        {"Screen TRUE", {{"Screen", "TRUE"}}, {"Screen"}},
        {"a million letters", {{"Resolution", long_name}}, {"Resolution"}},
    };
    int number = 0;
    for (const Case& c : cases) {
        std::string text = good;
        for (const auto& [part, value] : c.set) {
            // The backslash before and the quote after make the last part match whole, so "Sound"
            // does not hit the row of "SoundVolume".
            const size_t row = text.find("\\" + part + "\" Value=\"");
            ASSERT_NE(row, std::string::npos) << c.name << ": " << part;
            // Seven is the length of Value=" with its quote. If that text begins at 50, the value
            // begins at 57 and runs to the next quote, so 200 can become 999 without touching the
            // rest of the row.
            const size_t start = text.find("Value=\"", row) + 7;
            text.replace(start, text.find('"', start) - start, value);
        }
        const std::string file = folder + "/odd_" + std::to_string(++number) + ".xml";
        std::ofstream(file, std::ios::binary) << text;
        ClearNotices();
        {
            OptionsStore holder;
            qmtest::StderrCapture captured;
            ASSERT_TRUE(OptionsStore::Load(host::BackslashPath(file))) << c.name;
            const std::string said = captured.Take();
            EXPECT_EQ(HasNotice() ? TakeNotice() : std::string(), c.replaced.empty() ? "" : "OPTIONS CORRECTED")
                << c.name << ": " << said;
            EXPECT_FALSE(HasNotice()) << c.name;
            EXPECT_LT(said.size(), 2000u) << c.name << ": a value is shown whole";
            // Each search starts where the last one hit, so the names must appear in the order
            // listed: Right, then Up, then Down, then Select.
            size_t at = 0;
            for (const std::string& part : c.replaced) {
                at = said.find("\\" + part + " \"", at);
                EXPECT_NE(at, std::string::npos) << c.name << ": " << part << " not told in order: " << said;
            }
            for (size_t i = 0; i < kShippedOptionCount; ++i) {
                const std::string name = kShippedOptions[i].name;
                const std::string part = name.substr(name.rfind('\\') + 1);
                const bool replaced = std::count(c.replaced.begin(), c.replaced.end(), part) != 0;
                // The expected value is the shipped one unless the case set this key and the store
                // kept it. With all five keys at 30, Left expects 30 and Up its shipped code. This
                // needs the untouched rows of options.xml to hold the shipped values.
                std::string want = kShippedOptions[i].value;
                for (const auto& [set_part, value] : c.set)
                    if (set_part == part && !replaced)
                        want = value;
                EXPECT_EQ(OptionsStore::GetOption(name), want) << c.name << ": " << name;
            }
            // A load corrects only the values in memory; the file changes with the save that
            // follows.
            EXPECT_EQ(qmtest::ReadWholeFile(file), text) << c.name << ": the load wrote the file";
            ASSERT_TRUE(OptionsStore::Save()) << c.name;
            // Read again: the same values, and nothing more to tell.
            ASSERT_TRUE(OptionsStore::Load(host::BackslashPath(file + "")));
        }
        // One search value is enough because, in every case with replacements, each replaced key
        // was set to the same text as the first entry.
        for (const std::string& part : c.replaced)
            EXPECT_EQ(qmtest::ReadWholeFile(file).find("\\" + part + "\" Value=\"" + c.set.front().second + "\""),
                      std::string::npos)
                << c.name << ": " << part << " written back";
        EXPECT_FALSE(HasNotice()) << c.name;
    }
}
