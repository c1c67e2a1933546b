/*
 * Checks how an XDatabase reads and writes its XML file, comparing models as the text Describe
 * gives. In cache mode, which Open uses unless SetCacheMode(false) came first, the model is filled
 * from the text outputs of five XSL sheets, and these are kept in the Cache folder under a key
 * that covers the data file and the sheets. The tests fill or damage those entries by hand, or
 * change the data file or a sheet between two opens, to see which source answered. Reading in
 * direct mode gives the model to compare with and leaves Cache empty. The last part makes saves
 * fail and checks that the old file survives.
 */
#include "StoreTree.h"

#include "core/XDataField.h"
#include "core/XDataFieldDef.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLTable.h"
#include "core/XXSLQuery.h"

#include "host/Paths.h"
#include "support/TestSupport.h"
#include "support/StoreFields.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

namespace fs = std::filesystem;

namespace {

using storetest::Describe;
using storetest::StoreTree;
using storetest::WriteBytes;

// The order counts: ReadOutputs and the cache file test pair these by index with their own lists
// of outputs, so a sheet moved here must be moved there too.
const char* const kSheets[] = {"get_database_name", "get_table_names", "get_table_ids", "get_table_structures",
                               "get_table_datasets"};

// Tests count on what the catalog holds: the tables Colors (ID 2) and Tools (ID 1), and the value
// Hammer, which one test replaces by name.
std::string CatalogBytes()
{
    return qmtest::ReadWholeFile(qmtest::SourceDir() + "/tests/core/data/store/catalog.xml");
}

// The tables go in as they are, so the caller must pass well-formed XML with its special
// characters already escaped; an empty string gives a database without tables.
std::string Database(const std::string& tables)
{
    return "<?xml version=\"1.0\" ?><Root><Database Name=\"D\">" + tables + "</Database></Root>";
}

// For the title form_X and the sheet get_table_names this gives Cache\form_X_get_table_names.tmp.
// The data file's folder has no part in the name, so two files of one title in different folders
// share their cache files.
std::string CacheFile(const StoreTree& tree, const std::string& title, const std::string& sheet)
{
    return tree.NativeFile("Cache\\" + title + "_" + sheet + ".tmp");
}

// Replaces the file's bytes with as many others and gives it back its
// time: its stamp is unchanged, so only a cache entry can give its model.
void ScrambleKeepingStamp(const std::string& native_path)
{
    // The time has to be taken before the write, which sets a new one.
    auto time = fs::last_write_time(native_path);
    WriteBytes(native_path, std::string(qmtest::ReadWholeFile(native_path).size(), '#'));
    fs::last_write_time(native_path, time);
}

// Opens a data file that is no database in cache mode, so the model comes
// from the five outputs alone.
std::string ReadOutputs(const StoreTree& tree, const std::string& names, const std::string& ids,
                        const std::string& structures, const std::string& data_sets)
{
    const std::string outputs[] = {"D", names, ids, structures, data_sets};
    // The file must be there before the keys are made, because a key starts with the size of the
    // source. Its text is no XML, so if an entry were refused, reading the file instead could not
    // give a model.
    WriteBytes(tree.NativeFile("Forms\\dist.xml"), "not read");
    for (size_t i = 0; i < 5; ++i)
        WriteBytes(CacheFile(tree, "dist", kSheets[i]),
                   XXSLQuery::Entry(XXSLQuery::EntryKey(tree.File("Forms\\dist.xml"),
                                                        std::string("\\Default\\") + kSheets[i] + ".xsl"),
                                    outputs[i]));
    XDatabase db;
    if (!db.Open(tree.File("Forms\\dist.xml")))
        return "NOT OPENED";
    std::string model = Describe(db);
    // Cuts the first line, which is about the database itself, so that the expected models list
    // tables alone.
    return model.substr(model.find('\n') + 1);
}

// Feeds hand-made outputs to the reader and checks how the flat lists are dealt out: ";" parts the
// items of one table, "|" parts the tables in structures and data sets, and values run on from
// record to record without a mark between them.
TEST(XXMLReader, DistributionOfValuesOverFields)
{
    struct Case {
        const char* name;
        const char* names;
        const char* ids;
        const char* structures;
        const char* data;
        // Each table gives one line: name#ID, then the fields as name:type number in brackets,
        // then one pair of braces for each record with its values parted by "|".
        const char* model;
    };
    // Values fill the fields in turn: 1;5;2;7;3 over ID and Width gives {1|5} {2|7} {3|}. A
    // refused field still uses up its values, so 1;2;3;4 over V%7C and W leaves W with 2 and 4. A
    // repeated field takes no place, and values follow the order in which the model holds the
    // fields: B, A, B with 1;2;3 puts 1 in A and 2 in B. An empty text means no item, while a lone
    // "%" means one empty item. %25 is decoded, but %41 stays as it is.
    const Case cases[] = {
        {"cyclic fill, last record padded", "T", "1", "ID;xdtInteger;Width;xdtInteger", "1;5;2;7;3",
         "T#1 [ ID:5 Width:5 ] {1|5} {2|7} {3|}\n"},
        {"a lone trailing field name is ignored", "T", "1", "ID;xdtInteger;Width", "4", "T#1 [ ID:5 ] {4}\n"},
        {"type texts", "T", "1", "a;xdtstring;b;String;c;;d;xdtUnknown;e;xdtTable", "",
         "T#1 [ a:6 b:6 c:6 d:0 e:9 ]\n"},
        {"ID tokens", "A;B;C;D", "12abc;-4;", "|||", "|||", "A#12 [ ]\nB#-4 [ ]\nC#0 [ ]\nD#0 [ ]\n"},
        {"a duplicate table name keeps the first", "T;T", "1;2", "V;xdtString|V;xdtString", "a|b", "T#1 [ V:6 ] {a}\n"},
        {"an empty table between others", "A;B;C", "1;2;3", "V;|V;|V;", "a||c",
         "A#1 [ V:6 ] {a}\nB#2 [ V:6 ]\nC#3 [ V:6 ] {c}\n"},
        {"one record of one empty value", "A", "1", "V;", "%", "A#1 [ V:6 ] {}\n"},
        {"records without fields", "A;B", "1;2", "|", ";;|%", "A#1 [ ] {} {} {}\nB#2 [ ] {}\n"},
        {"escaped separators", "a%3Bb", "1", "V;xdtString", "x%7Cy%3Bz%25%41", "a;b#1 [ V:6 ] {x|y;z%%41}\n"},
        {"a field name no attribute can have", "T", "1", "V%7C;xdtString;W;xdtString", "1;2;3;4",
         "T#1 [ W:6 ] {2} {4}\n"},
        {"a field listed again keeps the first", "T", "1", "A;xdtString;B;xdtInteger;B;xdtBoolean", "1;2;3",
         "T#1 [ A:6 B:5 ] {1|2} {3|}\n"},
        {"a field listed again out of order", "T", "1", "B;xdtInteger;A;xdtString;B;xdtBoolean", "1;2;3",
         "T#1 [ A:6 B:5 ] {1|2} {3|}\n"},
        {"no tables", "", "", "", "", ""},
        {"one table with the empty name", "%", "3", "", "", "#3 [ ]\n"},
    };
    // One tree serves all cases: ReadOutputs writes the data file and the five entries anew on
    // each call, so nothing of an earlier case is left to be read.
    StoreTree tree("reader-dist");
    for (const Case& c : cases)
        EXPECT_EQ(ReadOutputs(tree, c.names, c.ids, c.structures, c.data), c.model) << c.name;
}

// Values a player can type or paste, and the bytes XML allows.
std::string RandomText(std::mt19937& random, size_t max_length)
{
    // Holds the separators of the sheet outputs, and texts that look escaped already, such as %3B
    // and &amp;, which must come back literally. XML turns a raw tab or line break in an attribute
    // into a space, so these survive a save only when they are written as character references.
    static const std::string pieces[] = {";", "|", "%", "&", "<",   "\"",   ">",    "'",    "\t",   "\n",    "\r",
                                         " ", "a", "Z", "7", "%3B", "\xE9", "\xFF", "\x80", "\xA0", "&amp;", "x y"};
    std::string text;
    // The length counts pieces, not bytes: a limit of 6 can give 30 bytes, six times "&amp;".
    size_t length = random() % (max_length + 1);
    for (size_t i = 0; i < length; ++i)
        text += pieces[random() % std::size(pieces)];
    return text;
}

// Field names XML takes, letters beyond ASCII among them: "\xE9" is
// "é" in the store's bytes, "\xC4\x80" is "Ā" and "\xE2\x82\xAC" is "€".
std::string RandomName(std::mt19937& random)
{
    static const std::string first[] = {"A", "C", "Z", "a", "c", "z", "_", "\xE9", "\xC0", "\xC4\x80", "\xE2\x82\xAC"};
    // Digits, "-", "." and the middle dot \xB7 may stand in an XML name but not begin one, which
    // is why they are missing from the list of first characters.
    static const std::string rest[] = {"A", "b",    "0",    "9",    "_",        "-",
                                       ".", "\xB7", "\xE9", "\xFF", "\xC4\x80", "\xE2\x82\xAC"};
    std::string name = first[random() % std::size(first)];
    for (size_t i = random() % 6; i > 0; --i)
        name += rest[random() % std::size(rest)];
    return name;
}

// Adds up to four tables of up to four fields and four records. Zero is a possible count for each
// of them, so empty databases, tables without fields and records without values are tried as well.
void BuildRandom(XDatabase& db, std::mt19937& random)
{
    size_t table_count = random() % 5;
    for (size_t t = 0; t < table_count; ++t) {
        auto table = std::make_unique<XDataTable>();
        // The RandomName part keeps the table name from being empty, even when RandomText gives
        // nothing.
        std::string table_name = RandomText(random, 4) + RandomName(random);
        table->SetName(table_name);
        table->SetID(static_cast<int32_t>(random()) - 5);
        std::vector<std::string> fields;
        for (size_t f = random() % 5; f > 0; --f) {
            fields.push_back(RandomName(random));
            table->AddField(fields.back())->SetType(static_cast<int32_t>(random() % 10));
        }
        table->Prepare();
        // AddTable gets a bare pointer and the unique_ptr stays the owner, so the XDataTable is
        // destroyed at the end of the turn; the later Update and Describe work with what db holds.
        // A table that is refused gets no records.
        if (!db.AddTable(table.get()))
            continue;
        XDataSet* set = table->GetDataSet();
        for (size_t r = random() % 5; r > 0; --r) {
            set->Append();
            for (const std::string& field : fields)
                qmtest::SetField(set->GetRecord(), field, RandomText(random, 6));
        }
    }
}

TEST(XXMLReader, RandomDatabasesRoundTripDirectlyAndThroughTheCache)
{
    StoreTree tree("reader-roundtrip");
    // The fixed seed repeats the same run of numbers each time, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(20261215);
    for (int round = 0; round < 60; ++round) {
        // A path of its own for each round gives each round its own title, and so its own cache
        // files.
        std::string path = tree.File("Levels\\round_" + std::to_string(round) + ".xml");
        XDatabase written;
        // The added "N" keeps the database name from being empty, as a file with an empty database
        // name does not open.
        written.Create(RandomText(random, 3) + "N", path);
        BuildRandom(written, random);
        ASSERT_TRUE(written.Update());
        std::string expected = Describe(written);

        XDatabase direct;
        direct.SetCacheMode(false);
        ASSERT_TRUE(direct.Open(path)) << round;
        EXPECT_EQ(Describe(direct), expected) << round;
        // The first pass finds no entries for this path, so it transforms the file and stores the
        // outputs. After the scramble the file is nothing but "#" characters, so the second pass
        // can match only if the model comes from those entries.
        for (int pass = 0; pass < 2; ++pass) {
            XDatabase cached;
            ASSERT_TRUE(cached.Open(path)) << round << " pass " << pass;
            EXPECT_EQ(Describe(cached), expected) << round << " pass " << pass;
            // The second pass reads the cache alone.
            ScrambleKeepingStamp(host::NativePath(path));
        }
    }
}

TEST(XXMLReader, CacheFilesHoldTheOutputsOfTheSourceAsItWas)
{
    StoreTree tree("reader-cache");
    std::string form = tree.File("Forms\\form_MAIN.xml");
    WriteBytes(host::NativePath(form), CatalogBytes());
    XDatabase first;
    ASSERT_TRUE(first.Open(form));
    // The outputs for the catalog, in the order of kSheets. Colors has the one field Code and the
    // one record red; Tools has Name and Weight, so its four values make the records Hammer, 12
    // and Pliers & wire, 7. The "&" stands bare, because the outputs are plain text and not XML.
    const char* const contents[] = {"Catalog", "Colors;Tools", "2;1", "Code;xdtString|Name;xdtString;Weight;xdtInteger",
                                    "red|Hammer;12;Pliers & wire;7"};
    std::string source = XXSLQuery::SourceLine(form);
    ASSERT_EQ(source.rfind("source " + std::to_string(CatalogBytes().size()) + " ", 0), 0u) << source;
    for (size_t i = 0; i < 5; ++i) {
        std::string key = XXSLQuery::EntryKey(form, std::string("\\Default\\") + kSheets[i] + ".xsl");
        // The key opens with the line about the source and goes on with the sheet, so a change to
        // either gives another key and the stored entry no longer fits.
        EXPECT_EQ(key.rfind(source + "sheet ", 0), 0u) << key;
        EXPECT_EQ(qmtest::ReadWholeFile(CacheFile(tree, "form_MAIN", kSheets[i])), XXSLQuery::Entry(key, contents[i]))
            << kSheets[i];
    }
    EXPECT_EQ(XXSLQuery::CacheFilePath(form, "\\Default\\get_table_ids.xsl"),
              tree.File("Cache\\form_MAIN_get_table_ids.tmp"));

    // An unchanged source is served from the cache, whatever its bytes.
    std::string model = Describe(first);
    ScrambleKeepingStamp(tree.NativeFile("Forms\\form_MAIN.xml"));
    XDatabase second;
    ASSERT_TRUE(second.Open(form));
    EXPECT_EQ(Describe(second), model);

    // A changed source (other size or time) is read again, and so is a
    // different file of the same title.
    struct Case {
        const char* name;
        std::string path;
        std::string bytes;
    };
    std::string other_catalog = CatalogBytes();
    // Mallet has as many letters as Hammer, so the size stays the same and the time alone can show
    // that the file changed.
    other_catalog.replace(other_catalog.find("Hammer"), 6, "Mallet");
    const Case cases[] = {
        {"same size, later time", form, other_catalog},
        {"other size", form, Database("<Table Name=\"Only\" ID=\"1\"/>")},
        {"same title elsewhere", tree.File("Levels\\form_MAIN.xml"), Database("<Table Name=\"Else\" ID=\"1\"/>")},
    };
    for (const Case& c : cases) {
        fs::last_write_time(tree.NativeFile("Forms\\form_MAIN.xml"),
                            fs::last_write_time(tree.NativeFile("Forms\\form_MAIN.xml")) - std::chrono::seconds(5));
        WriteBytes(host::NativePath(c.path), c.bytes);
        XDatabase fresh;
        ASSERT_TRUE(fresh.Open(c.path)) << c.name;
        // The direct read shows what the file holds now; a fresh model taken from entries of an
        // earlier case would differ from it.
        XDatabase direct;
        direct.SetCacheMode(false);
        ASSERT_TRUE(direct.Open(c.path)) << c.name;
        EXPECT_EQ(Describe(fresh), Describe(direct)) << c.name;
    }
    // A source that is gone has no valid entries.
    fs::remove(host::NativePath(form));
    XDatabase gone;
    EXPECT_FALSE(gone.Open(form));
}

// An entry whose key still matches but whose output was cut or changed is
// not served: the file is read again, the entry made again, and one line
// names it.
TEST(XXMLReader, AnEntryThatDoesNotReadWholeIsMadeAgain)
{
    StoreTree tree("reader-cache-damaged");
    std::string form = tree.File("Forms\\form_MAIN.xml");
    WriteBytes(host::NativePath(form), CatalogBytes());
    XDatabase direct;
    direct.SetCacheMode(false);
    ASSERT_TRUE(direct.Open(form));
    struct Case {
        const char* name;
        const char* sheet;
        // Takes a whole entry by value and returns the damaged text, so the copy kept for
        // comparison is left alone.
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"data sets cut short", "get_table_datasets", [](std::string e) { return e.substr(0, e.size() - 4); }},
        {"names changed", "get_table_names", [](std::string e) { return e.replace(e.rfind("Tools"), 5, "Toolz"); }},
        {"output line gone", "get_table_structures",
         [](std::string e) {
             // Erases from "output " through the end of that line, its line break included; the +
             // 1 counts the break.
             return e.erase(e.find("output "), e.find('\n', e.find("output ")) + 1 - e.find("output "));
         }},
    };
    for (const Case& c : cases) {
        // This open makes sure that sound entries are in place before one of them is damaged.
        XDatabase first;
        ASSERT_TRUE(first.Open(form)) << c.name;
        std::string entry_path = CacheFile(tree, "form_MAIN", c.sheet);
        std::string whole = qmtest::ReadWholeFile(entry_path);
        WriteBytes(entry_path, c.damage(whole));
        testing::internal::CaptureStderr();
        XDatabase again;
        ASSERT_TRUE(again.Open(form)) << c.name;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Describe(again), Describe(direct)) << c.name;
        EXPECT_EQ(qmtest::ReadWholeFile(entry_path), whole) << c.name;
        // The comparison is exact, so the open may say nothing about the four entries left alone.
        EXPECT_EQ(err, "quellmark: the cache entry " + entry_path + " does not read whole; it is made again\n")
            << c.name;
    }
}

// Entries are made by a sheet as it was: a sheet or a file it includes
// that changes afterwards makes the next open transform again, and the
// entry is replaced.
TEST(XXMLReader, ASheetThatChangesIsNotAnsweredFromEntriesItMadeBefore)
{
    StoreTree tree("reader-cache-sheets");
    std::string form = tree.File("Forms\\form_MAIN.xml");
    WriteBytes(host::NativePath(form), CatalogBytes());
    std::string name_sheet = tree.NativeFile("XXMLDatabase\\Default\\get_database_name.xsl");
    std::string shipped = qmtest::ReadWholeFile(name_sheet);
    struct Case {
        const char* name;
        const char* file;
        const char* from;
        const char* to;
        const char* database;
    };
    // The first change shows in the result, ReCatalog. The second adds just an XML comment, so the
    // name stays Catalog, and whether the sheet ran again can be seen only from the size recorded
    // in the entry.
    const Case cases[] = {
        {"the sheet", "get_database_name.xsl", "<xsl:template match=\"/\">",
         "<xsl:template match=\"/\"><xsl:text>Re</xsl:text>", "ReCatalog"},
        {"its include", "escape.xsl", "<xsl:template name=\"emit\">", "<!-- changed --><xsl:template name=\"emit\">",
         "Catalog"},
    };
    for (const Case& c : cases) {
        XDatabase before;
        ASSERT_TRUE(before.Open(form)) << c.name;
        ASSERT_EQ(before.GetXMLDatabase()->GetName(), "Catalog") << c.name;
        std::string file = tree.NativeFile(std::string("XXMLDatabase\\Default\\") + c.file);
        std::string text = qmtest::ReadWholeFile(file);
        ASSERT_NE(text.find(c.from), std::string::npos) << c.name;
        // The copy must be made first, since text.replace changes text itself; its new size is
        // needed further down for the check of the entry.
        std::string original = text;
        WriteBytes(file, text.replace(text.find(c.from), std::strlen(c.from), c.to));
        XDatabase after;
        ASSERT_TRUE(after.Open(form)) << c.name;
        EXPECT_EQ(after.GetXMLDatabase()->GetName(), c.database) << c.name;
        std::string entry = qmtest::ReadWholeFile(CacheFile(tree, "form_MAIN", "get_database_name"));
        // The entry names the size of an included file in the same way as that of the sheet
        // itself, so one search serves both cases.
        EXPECT_NE(entry.find("sheet " + std::to_string(text.size()) + " "), std::string::npos)
            << c.name << ": the entry names the file as it is now\n"
            << entry;
        // The next turn expects the name Catalog from its first open, so the shipped text must be
        // back by then.
        WriteBytes(file, original);
    }
    // A sheet that is gone serves nothing it made before.
    fs::remove(name_sheet);
    qmtest::StderrCapture captured;
    XDatabase gone;
    // Without this sheet there is no database name, and a database without a name does not open.
    // The sheet for the data sets can be missing without that effect, as FailedQueriesAreNotCached
    // shows.
    EXPECT_FALSE(gone.Open(form));
    captured.Take();
    WriteBytes(name_sheet, shipped);
}

// A field whose name no attribute can have holds no value: the reader
// leaves it out and the others keep their values; what is read writes a
// file that reads back the same (the writer would otherwise write an
// attribute name that makes the file unreadable).
TEST(XXMLReader, FieldsNoAttributeCanNameAreLeftOutAndTheRestRoundTrips)
{
    StoreTree tree("reader-names");
    std::string path = tree.File("Levels\\names.xml");
    struct Case {
        // Field names parted by commas, put into the structure as XML text; that is why caf&#233;
        // can stand for the same name as the plain letter.
        const char* fields;
        const char* records;
        const char* model;
        // Part of the message expected for the first field left out, or null when the open must
        // say nothing at all.
        const char* told;
    };
    const Case cases[] = {
        {"a,b c,xmlns,p:q,z", "<Record a=\"1\" z=\"2\"/><Record a=\"3\" z=\"4\"/>", "T#1 [ a:6 z:6 ] {1|2} {3|4}\n",
         "\"b c\" of table \"T\""},
        {"Nam\\x\\y,Weight", "<Record Weight=\"12\"/><Record Weight=\"7\"/>", "T#1 [ Weight:6 ] {12} {7}\n",
         "\"Nam\\x\\y\" of table \"T\""},
        {"1st,two words", "<Record/><Record/><Record/>", "T#1 [ ] {} {} {}\n", "\"1st\" of table \"T\""},
        // Names XML takes, beyond ASCII: in the store "é" is one byte, "€"
        // and "Ā" their UTF-8; the file gives the values in UTF-8 order
        // (é, Ā, €), the store holds the fields in its own (Ā, é, €).
        {"caf\xC3\xA9,\xE2\x82\xAC,\xC4\x80x,z\xC2\xB7",
         "<Record caf\xC3\xA9=\"1\" \xE2\x82\xAC=\"2\" \xC4\x80x=\"3\" z\xC2\xB7=\"4\"/>",
         "T#1 [ caf\\xE9:6 z\\xB7:6 \\xC4\\x80x:6 \\xE2\\x82\\xAC:6 ] {1|4|3|2}\n", nullptr},
        {"caf&#233;,a b", "<Record caf\xC3\xA9=\"\xC3\xA9t\xC3\xA9\"/>", "T#1 [ caf\\xE9:6 ] {\\xE9t\\xE9}\n",
         "\"a b\" of table \"T\""},
    };
    for (const Case& c : cases) {
        std::string structure;
        std::string fields = c.fields;
        // For "a,z" the names start at 0 and 2; the last end is the size 3, which moves start to 4
        // and stops the loop. The comparison with <= lets a name that is empty at the end still
        // count.
        for (size_t start = 0; start <= fields.size();) {
            size_t end = fields.find(',', start);
            if (end == std::string::npos)
                end = fields.size();
            structure += "<Field Name=\"" + fields.substr(start, end - start) + "\" Type=\"xdtString\"/>";
            start = end + 1;
        }
        WriteBytes(host::NativePath(path), Database("<Table Name=\"T\" ID=\"1\"><Structure Name=\"S\">" + structure +
                                                    "</Structure>" + c.records + "</Table>"));
        XDatabase first;
        first.SetCacheMode(false);
        qmtest::StderrCapture captured;
        ASSERT_TRUE(first.Open(path)) << c.fields;
        std::string said = captured.Take();
        if (c.told != nullptr)
            EXPECT_NE(said.find(std::string("names.xml: the field name ") + c.told), std::string::npos)
                << c.fields << ": " << said;
        else
            EXPECT_EQ(said, "") << c.fields;
        std::string model = Describe(first);
        EXPECT_EQ(model.substr(model.find('\n') + 1), c.model) << c.fields;
        // Collects what the save and the second open say, to keep it out of the test's output; it
        // is not compared.
        qmtest::StderrCapture update_said;
        // Writes over the same path, so the next open reads the writer's text and no longer the
        // one made above.
        ASSERT_TRUE(first.Update()) << c.fields;
        XDatabase again;
        again.SetCacheMode(false);
        ASSERT_TRUE(again.Open(path)) << c.fields << "\n" << qmtest::ReadWholeFile(host::NativePath(path));
        update_said.Take();
        EXPECT_EQ(Describe(again), model) << c.fields;
    }
}

TEST(XXMLReader, FailedQueriesAreNotCached)
{
    StoreTree tree("reader-failed");
    std::string path = tree.File("Forms\\form_LATE.xml");
    XDatabase missing;
    EXPECT_FALSE(missing.Open(path));
    WriteBytes(host::NativePath(path), "<Root><Database Name=\"broken\">");
    XDatabase broken;
    EXPECT_FALSE(broken.Open(path));
    // Must be checked before the good file is written to the same path, since opening that one
    // fills Cache.
    EXPECT_TRUE(fs::is_empty(tree.NativeFile("Cache")));

    WriteBytes(host::NativePath(path), CatalogBytes());
    XDatabase late;
    EXPECT_TRUE(late.Open(path));
    EXPECT_NE(late.GetTable("Tools"), nullptr);

    // A missing sheet: its query fails and leaves no cache file.
    StoreTree other("reader-nosheet");
    fs::remove(other.NativeFile("XXMLDatabase\\Default\\get_table_datasets.xsl"));
    WriteBytes(other.NativeFile("Forms\\form_X.xml"), CatalogBytes());
    XDatabase partial;
    // The open succeeds with one query failed, because the name and the tables come from other
    // sheets; the outputs that did work are still stored.
    EXPECT_TRUE(partial.Open(other.File("Forms\\form_X.xml")));
    EXPECT_TRUE(fs::exists(CacheFile(other, "form_X", "get_table_names")));
    EXPECT_FALSE(fs::exists(CacheFile(other, "form_X", "get_table_datasets")));
}

TEST(XXMLReader, RunXSLGivesTheSheetsOutputOrNothing)
{
    StoreTree tree("reader-runxsl");
    const std::string good = tree.File("Forms\\form_X.xml");
    const std::string broken = tree.File("Forms\\form_B.xml");
    const std::string empty = tree.File("Forms\\form_E.xml");
    WriteBytes(host::NativePath(good), CatalogBytes());
    WriteBytes(host::NativePath(broken), "<Root><Database Name=\"x\">");
    WriteBytes(host::NativePath(empty), Database(""));
    const std::string sheet = tree.File("XXMLDatabase\\Default\\get_table_names.xsl");
    // What a session tells beyond the text: whether the sheet transformed,
    // and whether the data file was read and did not load.
    struct Case {
        const char* name;
        std::string data, sheet, output;
        bool ran, document_failed;
    };
    // An empty result has several causes, and the two flags tell them apart: a sheet that ran and
    // gave nothing has ran set, a missing sheet has neither flag, and data that cannot be loaded
    // has document_failed.
    const Case cases[] = {
        {"both there", good, sheet, "Colors;Tools", true, false},
        {"an empty output", empty, sheet, "", true, false},
        {"no such sheet", good, tree.File("XXMLDatabase\\Default\\none.xsl"), "", false, false},
        {"data not well-formed", broken, sheet, "", false, true},
        {"no such data file", tree.File("Forms\\none.xml"), sheet, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunXSL(c.data, c.sheet), c.output);
        XXSLSession session;
        EXPECT_EQ(RunXSL(c.data, c.sheet, session), c.output);
        EXPECT_EQ(session.Ran(), c.ran);
        EXPECT_EQ(session.DocumentFailed(), c.document_failed);
    }
}

// Within a session the data file is read once: later calls on its path
// take over the document the first one parsed, and another path is read.
TEST(XXMLReader, RunXSLReadsTheDataFileOncePerSession)
{
    StoreTree tree("reader-runxsl-session");
    const std::string form = tree.File("Forms\\form_X.xml");
    const std::string other = tree.File("Forms\\form_Y.xml");
    const std::string names = tree.File("XXMLDatabase\\Default\\get_table_names.xsl");
    const std::string ids = tree.File("XXMLDatabase\\Default\\get_table_ids.xsl");
    WriteBytes(host::NativePath(form), CatalogBytes());
    WriteBytes(host::NativePath(other), Database("<Table Name=\"Solo\" ID=\"9\"/>"));
    XXSLSession session;
    EXPECT_EQ(RunXSL(form, names, session), "Colors;Tools");
    // With the file gone, the next output can come only from the document the session holds.
    fs::remove(host::NativePath(form));
    EXPECT_EQ(RunXSL(form, ids, session), "2;1");
    EXPECT_TRUE(session.Ran());
    EXPECT_EQ(RunXSL(form, ids), "") << "without the session the file is read again";
    EXPECT_EQ(RunXSL(other, names, session), "Solo");
    // Reading the other path took the place of the first document, so this call goes back to the
    // disk, where the file no longer exists.
    EXPECT_EQ(RunXSL(form, names, session), "") << "the session holds one data file";
    EXPECT_TRUE(session.DocumentFailed());
}

TEST(XXMLReader, DirectModeOutcomes)
{
    StoreTree tree("reader-direct");
    struct Case {
        const char* name;
        const char* bytes;
        bool opened;
    };
    const Case cases[] = {
        {"missing file", nullptr, false},
        {"not well-formed", "<Root><Database Name=\"x\"></Root>", false},
        {"empty database name", "<?xml version=\"1.0\" ?><Root><Database Name=\"\"></Database></Root>", false},
        {"a document type", "<?xml version=\"1.0\"?><!DOCTYPE Root><Root><Database Name=\"x\"/></Root>", false},
        {"no tables", "<?xml version=\"1.0\" ?><Root><Database Name=\"x\"></Database></Root>", true},
    };
    for (const Case& c : cases) {
        std::string path = tree.File("Levels\\direct.xml");
        // The cases share one path, so what the case before wrote must go; otherwise a case
        // without bytes would find a file.
        fs::remove(host::NativePath(path));
        if (c.bytes != nullptr)
            WriteBytes(host::NativePath(path), c.bytes);
        XDatabase db;
        db.SetCacheMode(false);
        EXPECT_EQ(db.Open(path), c.opened) << c.name;
        // The path is kept even when the open fails, so a caller can still ask which file was
        // meant.
        EXPECT_EQ(db.GetXMLDatabase()->GetFilePath(), path) << c.name;
        EXPECT_EQ(db.GetXMLDatabase()->GetTables().GetCount(), 0u) << c.name;
    }
    EXPECT_TRUE(fs::is_empty(tree.NativeFile("Cache")));
}

bool ReadsReadOnlyFile(const std::string& path)
{
    XDatabase db;
    db.SetCacheMode(false);
    return db.Open(path) && db.GetTable("Tools") != nullptr;
}

bool RefusesUnreadableFile(const std::string& path)
{
    XDatabase db;
    db.SetCacheMode(false);
    return !db.Open(path);
}

TEST(XXMLReader, DirectModeNeedsReadAccessOnly)
{
    StoreTree tree("reader-readonly");
    std::string path = tree.File("Levels\\level_1.xml");
    WriteBytes(host::NativePath(path), CatalogBytes());
    ::chmod(host::NativePath(path).c_str(), 0444);
    // The check runs without privileges because root may read and write files whatever their mode,
    // and would pass or fail here for the wrong reason.
    EXPECT_TRUE(storetest::RunUnprivileged(ReadsReadOnlyFile, path));
    ::chmod(host::NativePath(path).c_str(), 0);
    EXPECT_TRUE(storetest::RunUnprivileged(RefusesUnreadableFile, path));
}

// Saves a changed catalog over the one at the path; true when the save
// reported failure and the file still holds the catalog.
bool SaveFailsAndKeepsOldFile(const std::string& path)
{
    std::string before = qmtest::ReadWholeFile(host::NativePath(path));
    XDatabase db;
    db.SetCacheMode(false);
    if (!db.Open(path))
        return false;
    // Changes the ID from 2 to 99, so the new text differs from the old one and a save that did
    // reach the file would show in the comparison.
    db.GetTable("Colors")->GetXMLTable()->SetID(99);
    bool saved = db.Update();
    return !saved && qmtest::ReadWholeFile(host::NativePath(path)) == before;
}

bool SaveFailsOnFullDisk(const std::string& path)
{
    // By default this signal ends the process when a write passes the size limit. Ignored, it
    // makes the write fail with an error instead, much as a full disk does, and the writer gets to
    // report it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Reading the limits first keeps the hard limit as it is; just the soft one is lowered.
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100; // smaller than the file
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return SaveFailsAndKeepsOldFile(path);
}

TEST(XXMLWriter, FailedSavesReportFailureAndKeepTheOldFile)
{
    StoreTree tree("writer-fail");
    std::string folder = tree.NativeFile("Options");
    std::string path = tree.File("Options\\catalog.xml");
    WriteBytes(host::NativePath(path), CatalogBytes());

    ::chmod(folder.c_str(), 0555);
    // Mode 0555 lets the folder be read but no file in it be created, renamed or removed.
    EXPECT_TRUE(storetest::RunUnprivileged(SaveFailsAndKeepsOldFile, path)) << "read-only folder";
    ::chmod(folder.c_str(), 0755);
    // The size limit and the ignored signal hold for a whole process, so the save runs in a child
    // and the tests after it are not affected.
    EXPECT_TRUE(storetest::RunInChild(SaveFailsOnFullDisk, path)) << "full disk";
    ::chmod(host::NativePath(path).c_str(), 0444);
    EXPECT_TRUE(storetest::RunUnprivileged(SaveFailsAndKeepsOldFile, path)) << "read-only file";
    ::chmod(host::NativePath(path).c_str(), 0644);

    // Nothing of the attempts is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    XDatabase nowhere;
    nowhere.Create("X", tree.File("NoSuchFolder\\x.xml"));
    // Update does not create the folder it lacks, it reports failure.
    EXPECT_FALSE(nowhere.Update());
}

} // namespace
