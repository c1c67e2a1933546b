/*
 * Tests the options store and the ranked list, both kept in a file as an Options table of Name and
 * Value rows. Opening or loading reads the file into memory, changes stay there, and Save writes
 * the whole file back. OptionsFile and OptionsTable build that text by hand, both as input and as
 * the exact bytes a save must give. The remaining checks follow names and values through save and
 * reload, and scores through the sorting of the list.
 */
#include "StoreTree.h"

#include "core/XOptions.h"
#include "core/XRankedItem.h"
#include "core/XRankedList.h"

#include "host/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

using storetest::StoreTree;
using storetest::WriteBytes;

const char* const kHeader = "<?xml version=\"1.0\" ?><Root>\r\n";

// Wraps finished table text in the frame the store writes, with \r\n between the lines but none
// after the closing Root, because results are compared byte for byte.
std::string OptionsFile(const std::string& database, const std::string& tables)
{
    return std::string(kHeader) + "<Database Name=\"" + database + "\">\r\n" + tables + "</Database>\r\n</Root>";
}

// Rows are inserted as they stand, without escaping, so names and values with markup characters
// would have to be passed in already escaped.
std::string OptionsTable(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string text = "<Table Name=\"Options\" ID=\"0\">\r\n<Structure Name=\"OptionsStructure\">\r\n"
                       "<Field Name=\"Name\" Type=\"xdtString\"/>\r\n<Field Name=\"Value\" Type=\"xdtString\"/>\r\n"
                       "</Structure>\r\n";
    for (const auto& [name, value] : rows)
        text += "<Record Name=\"" + name + "\" Value=\"" + value + "\" />\r\n";
    return text + "</Table>\r\n";
}

TEST(XOptions, MissingFileSetSaveReopen)
{
    StoreTree tree("options-missing");
    std::string path = tree.File("Options\\options.xml");
    {
        XOptions options;
        // A missing file is no error: the options start out empty and the file comes into being on
        // Save.
        EXPECT_TRUE(options.Open(path));
        EXPECT_EQ(options.Get("a"), "");
        options.Set("a", "1", false);
        options.Set("b", "2", false);
        // Set works in memory, so the disk is untouched until Save.
        EXPECT_FALSE(fs::exists(host::NativePath(path)));
        EXPECT_TRUE(options.Save());
    }
    // Named as a shipped file is, not after the path.
    EXPECT_EQ(qmtest::ReadWholeFile(host::NativePath(path)),
              OptionsFile("Options", OptionsTable({{"a", "1"}, {"b", "2"}})));
    XOptions reopened;
    reopened.Open(path);
    EXPECT_EQ(reopened.Get("a"), "1");
    EXPECT_EQ(reopened.Get("b"), "2");
}

TEST(XOptions, SetGetAndWalk)
{
    StoreTree tree("options-set");
    XOptions options;
    EXPECT_EQ(options.Get("x"), "");
    options.Set("x", "1", false); // before Open: nothing
    EXPECT_TRUE(options.Eof());
    options.Open(tree.File("Options\\o.xml"));

    options.Set("Key", "first", false);
    // With false as the last argument, Set overwrites the first row of that name, or adds a row if
    // there is none.
    options.Set("Key", "second", false);
    EXPECT_EQ(options.Get("Key"), "second");
    // With true it adds a row even though the name exists. Get still finds the first one,
    // "second", and the added row shows up just in the walk.
    options.Set("Key", "third", true);
    EXPECT_EQ(options.Get("Key"), "second");
    EXPECT_EQ(options.Get("key"), "");
    options.Set("Other", "v", false);

    std::vector<std::string> walked;
    for (options.First(); !options.Eof(); options.Next())
        walked.push_back(options.GetName() + "=" + options.GetValue());
    EXPECT_EQ(walked, (std::vector<std::string>{"Key=second", "Key=third", "Other=v"}));
    // Past the last row the name reads as empty, so a caller cannot tell the end from an empty
    // name without Eof.
    EXPECT_EQ(options.GetName(), "");

    options.Clear();
    options.First();
    EXPECT_TRUE(options.Eof());
}

// A walk with Get and Set in between reads whatever row the shared cursor
// is on, but it ends and touches no freed wrapper.
TEST(XOptions, WalkInterleavedWithGetAndSetEnds)
{
    StoreTree tree("options-interleaved");
    XOptions options;
    options.Open(tree.File("Options\\o.xml"));
    for (const char* name : {"a", "b", "c"})
        options.Set(name, name, true);
    int steps = 0;
    // Get and Set move the cursor this walk depends on, so the number of steps is not fixed and
    // the test asks merely that it stays below the limit of 10.
    for (options.First(); !options.Eof() && steps < 10; options.Next(), ++steps) {
        // The results are dropped on purpose, since which row they come from is not promised; the
        // calls are there to use the row wrapper after Get and Set have moved on.
        options.GetName();
        options.Get("b");
        options.Set("c", "C", false);
        options.GetValue();
    }
    EXPECT_LT(steps, 10);
    EXPECT_EQ(options.Get("c"), "C");
}

TEST(XOptions, FileWithoutOptionsTableGetsOne)
{
    StoreTree tree("options-notable");
    std::string path = tree.File("Options\\o.xml");
    WriteBytes(host::NativePath(path), OptionsFile("Kept", "<Table Name=\"Other\" ID=\"0\">\r\n</Table>\r\n"));
    XOptions options;
    options.Open(path);
    // The file has no Options table, so one must be added to take the row, beside the table
    // already there.
    options.Set("k", "v", false);
    EXPECT_TRUE(options.Save());
    XOptions reopened;
    reopened.Open(path);
    EXPECT_EQ(reopened.Get("k"), "v");
    std::string bytes = qmtest::ReadWholeFile(host::NativePath(path));
    // The database name from the file is kept; the default name Options is for a file that did not
    // exist.
    EXPECT_NE(bytes.find("<Database Name=\"Kept\">"), std::string::npos);
    EXPECT_NE(bytes.find("<Table Name=\"Other\""), std::string::npos);
}

TEST(XOptions, ValuesPlayersTypeSurvive)
{
    StoreTree tree("options-values");
    std::string path = tree.File("HighScore\\s.xml");
    // The values mix separators, markup, white space, single high bytes, whole and cut UTF-8
    // sequences, and text that already looks escaped, such as "%3B" and "&#8364;", which must not
    // be decoded on the way back. The literal is broken before the 5 because a hex escape takes in
    // all hex digits that follow it.
    const std::string values[] = {"A|B",
                                  "x;y",
                                  "100%",
                                  "\xE9t\xE9",
                                  "<\"&'>",
                                  "tab\there",
                                  "line\nbreak\r\n",
                                  "",
                                  "caf\xC3\xA9 \xE2\x82\xAC"
                                  "5",
                                  "\xF0\x9F\x98\x80;|",
                                  "%3B%7C%25",
                                  "&#8364;",
                                  "\xE2\x82",
                                  "\xC4\xA3\xE9"};
    {
        XOptions options;
        options.Open(path);
        // The added "!" gives the empty value a name that is not empty, and it sends the same
        // difficult characters through the Name attribute as well.
        for (const std::string& v : values)
            options.Set(v + "!", v, true);
        ASSERT_TRUE(options.Save());
    }
    XOptions reopened;
    reopened.Open(path);
    for (const std::string& v : values)
        EXPECT_EQ(reopened.Get(v + "!"), v);
}

// Characters beyond one byte in a file (typed into it, or written by the
// store itself) read as their UTF-8 bytes, never split a value at the ";"
// of a reference, and go back into the file as the same characters.
TEST(XOptions, CharactersBeyondOneByteInAFileReadBackAsWrittenAfterSaves)
{
    StoreTree tree("options-wide");
    std::string path = tree.File("Options\\options.xml");
    // in_file is the text placed in the Value attribute, bytes is what Get must return, and
    // written is what a save must put back into the file.
    struct Case {
        const char* in_file;
        const char* bytes;
        const char* written;
    };
    // A character that fits in one byte is read as that byte: \xC3\xA9 in the file and &#233; both
    // give \xE9. A larger one, such as 8364, is read as its UTF-8 bytes \xE2\x82\xAC. Saving turns
    // both kinds into decimal references, so &#x1F600; comes back as &#128512;.
    const Case cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC"
         "5",
         "caf\xE9 \xE2\x82\xAC"
         "5",
         "caf&#233; &#8364;5"},
        {"caf&#233; &#8364;5",
         "caf\xE9 \xE2\x82\xAC"
         "5",
         "caf&#233; &#8364;5"},
        {"&#x1F600;;|&#8364;", "\xF0\x9F\x98\x80;|\xE2\x82\xAC", "&#128512;;|&#8364;"},
        {"\xCE\xA9&#956;", "\xCE\xA9\xCE\xBC", "&#937;&#956;"},
    };
    for (const Case& c : cases) {
        WriteBytes(
            host::NativePath(path),
            std::string("<?xml version=\"1.0\" ?><Root><Database Name=\"Options\"><Table Name=\"Options\" ID=\"0\">"
                        "<Structure Name=\"S\"><Field Name=\"Name\" Type=\"xdtString\"/>"
                        "<Field Name=\"Value\" Type=\"xdtString\"/></Structure>"
                        "<Record Name=\"K\" Value=\"") +
                c.in_file + "\" /><Record Name=\"Next\" Value=\"1\" /></Table></Database></Root>");
        // The first round reads the text placed above, the later two read what the store itself
        // saved, so a change that builds up from save to save would show.
        for (int save = 0; save < 3; ++save) {
            XOptions options;
            options.Open(path);
            EXPECT_EQ(options.Get("K"), c.bytes) << c.in_file << " after " << save << " saves";
            // A value cut at a semicolon would push its remainder into the following fields, and
            // this second row would no longer read as 1.
            EXPECT_EQ(options.Get("Next"), "1") << c.in_file << ": the rows stay whole";
            options.Set("Other", "x", false);
            ASSERT_TRUE(options.Save());
            EXPECT_NE(qmtest::ReadWholeFile(host::NativePath(path)).find(std::string("Value=\"") + c.written + "\""),
                      std::string::npos)
                << c.in_file << "\n"
                << qmtest::ReadWholeFile(host::NativePath(path));
        }
    }
}

TEST(XOptions, ShippedOptionsFileHasEveryKey)
{
    // A copy: a damaged file is put aside, and the checkout is not the store's.
    StoreTree tree("options-shipped");
    WriteBytes(tree.NativeFile("defaults.xml"),
               qmtest::ReadWholeFile(qmtest::SourceDir() + "/data/Options/defaults.xml"));
    XOptions options;
    ASSERT_TRUE(options.Open(tree.File("defaults.xml")));
    struct Key {
        const char* name;
        const char* value;
    };
    // Values are compared as text, numbers and truth values included, since the store keeps them
    // all as strings.
    const Key keys[] = {
        {"Main\\Options\\Audio\\Sound", "true"},
        {"Main\\Options\\Audio\\Music", "true"},
        {"Main\\Options\\Audio\\SoundVolume", "80"},
        {"Main\\Options\\Audio\\MusicVolume", "60"},
        {"Main\\Options\\Controller\\Left", "203"},
        {"Main\\Options\\Controller\\Right", "205"},
        {"Main\\Options\\Controller\\Up", "200"},
        {"Main\\Options\\Controller\\Down", "208"},
        {"Main\\Options\\Controller\\Select", "57"},
        {"Main\\Options\\Display\\Resolution", "800 X 600"},
        {"Main\\Options\\Display\\Screen", "false"},
        {"Main\\Options\\Game\\Background", "DEFAULT"},
        {"Main\\Load\\AutoSave", "true"},
    };
    for (const Key& key : keys)
        EXPECT_EQ(options.Get(key.name), key.value) << key.name;
}

// Names in slot order after the list was built from the rows and the
// additions.
std::vector<std::string> Ranking(XRankedList& list)
{
    std::vector<std::string> names;
    // Next(true) restarts the list's cursor, so a ranking can be taken again at any time; slots
    // that were not filled appear as ":0".
    for (XRankedItem* item = list.Next(true); item != nullptr; item = list.Next(false))
        names.push_back(item->GetName() + ":" + std::to_string(item->GetScore()));
    return names;
}

TEST(XRankedList, MissingFileSavesSevenEmptyRows)
{
    StoreTree tree("ranked-missing");
    std::string path = tree.File("HighScore\\high_score.xml");
    XRankedList unloaded;
    // Without a Load there is no path to write to, and Save reports success without creating the
    // file.
    EXPECT_TRUE(unloaded.Save());
    EXPECT_FALSE(fs::exists(host::NativePath(path)));

    XRankedList list;
    EXPECT_TRUE(list.Load(path));
    EXPECT_TRUE(list.Save());
    // All seven slots are written even when nothing was added, as rows with an empty name and
    // score 0.
    std::vector<std::pair<std::string, std::string>> empty(7, {"", "0"});
    EXPECT_EQ(qmtest::ReadWholeFile(host::NativePath(path)), OptionsFile("Options", OptionsTable(empty)));
    EXPECT_EQ(Ranking(list).size(), 7u);
}

TEST(XRankedList, SortOrderWithEqualScores)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rows;
        std::pair<const char*, int32_t> added;
        std::vector<std::string> expected;
    };
    // Each list is cut to the seven best scores. In the first case n with 70 goes behind d, and g
    // with 40 drops out. In the second N passes both rows of 70 and leaves C ahead of B. In the
    // third c counts as 0 and drops out, and i is not read, since its 99 would otherwise lead the
    // list.
    const Case cases[] = {
        {"equal score enters behind",
         {{"a", "100"}, {"b", "90"}, {"c", "80"}, {"d", "70"}, {"e", "60"}, {"f", "50"}, {"g", "40"}},
         {"n", 70},
         {"a:100", "b:90", "c:80", "d:70", "n:70", "e:60", "f:50"}},
        {"moving past a run of equal scores reverses it",
         {{"A", "100"}, {"B", "70"}, {"C", "70"}, {"D", "60"}, {"E", "50"}, {"F", "40"}, {"G", "30"}},
         {"N", 80},
         {"A:100", "N:80", "C:70", "B:70", "D:60", "E:50", "F:40"}},
        {"letters read as 0, rows beyond eight ignored",
         {{"a", "50"},
          {"b", "40"},
          {"c", "abc"},
          {"d", "30"},
          {"e", "20"},
          {"f", "10"},
          {"g", "5"},
          {"h", "1"},
          {"i", "99"}},
         {"n", 2},
         {"a:50", "b:40", "d:30", "e:20", "f:10", "g:5", "n:2"}},
    };
    StoreTree tree("ranked-sort");
    for (const Case& c : cases) {
        std::string path = tree.File("HighScore\\high_score.xml");
        WriteBytes(host::NativePath(path), OptionsFile("H", OptionsTable(c.rows)));
        XRankedList list;
        list.Load(path);
        list.Add(c.added.first, c.added.second);
        EXPECT_EQ(Ranking(list), c.expected) << c.name;

        ASSERT_TRUE(list.Save()) << c.name;
        XRankedList reloaded;
        reloaded.Load(path);
        // Loading must keep the saved order. In the second case a further reversal of the equal
        // scores C and B would show here.
        EXPECT_EQ(Ranking(reloaded), c.expected) << c.name;
    }
}

TEST(XRankedList, NextHandsOutSevenThenNull)
{
    // The seven slots exist from construction, so a list that was not loaded can be walked too.
    XRankedList list;
    int count = 0;
    for (XRankedItem* item = list.Next(true); item != nullptr; item = list.Next(false))
        ++count;
    EXPECT_EQ(count, 7);
    EXPECT_EQ(list.Next(false), nullptr);
    EXPECT_NE(list.Next(true), nullptr);
}

TEST(XRankedList, NamesWithSeparatorsAndAccentsSurvive)
{
    StoreTree tree("ranked-names");
    std::string path = tree.File("HighScore\\high_score.xml");
    {
        XRankedList list;
        list.Load(path);
        // The names hold characters that serve as separators or escapes elsewhere in the store,
        // and one has single high bytes. None of them may split a row or change in the file.
        list.Add("A|B", 300);
        list.Add("\xE9l\xE8ve;1", 200);
        list.Add("50%", 100);
        ASSERT_TRUE(list.Save());
    }
    XRankedList reloaded;
    reloaded.Load(path);
    std::vector<std::string> ranking = Ranking(reloaded);
    ASSERT_EQ(ranking.size(), 7u);
    EXPECT_EQ(ranking[0], "A|B:300");
    EXPECT_EQ(ranking[1], "\xE9l\xE8ve;1:200");
    EXPECT_EQ(ranking[2], "50%:100");
    // Three names fill the first three slots, and the fourth is still an empty one with score 0.
    EXPECT_EQ(ranking[3], ":0");
}

} // namespace
