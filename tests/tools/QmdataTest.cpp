/*
 * Runs the built qmdata program as a child process and judges it by exit status, output and the
 * files it leaves. The dump command turns an XML data file into JSON, build turns such JSON back
 * into XML, and check reads through a whole tree. The committed catalog and kCatalogJson hold the
 * same data in both forms, so each serves as input for one direction and as the expected result
 * for the other. Files are written only to scratch folders or tree copies, never to the committed
 * fixture.
 */
#include "support/TestSupport.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using ToolRun = qmtest::ProgramRun;

// Replaces the file's whole content. The temporary stream closes at the end of the statement, so
// the bytes are written out before a child program opens the file.
void Spit(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs qmdata with the arguments.
ToolRun Qmdata(std::vector<std::string> arguments)
{
    // RunProgram starts whatever stands first in the list, so the tool's path goes in front.
    arguments.insert(arguments.begin(), qmtest::BinaryDir() + "/tools/qmdata/qmdata");
    return qmtest::RunProgram(arguments);
}

std::string Catalog()
{
    return qmtest::SourceDir() + "/tests/core/data/store/catalog.xml";
}

// Compared byte for byte, so the missing spaces and the final newline are part of what dump
// promises. Colors (ID 2) stands before Tools (ID 1), so a dump sorted by ID would fail.
const char* const kCatalogJson =
    "{\"name\":\"Catalog\",\"tables\":[{\"name\":\"Colors\",\"id\":2,\"fields\":[{\"name\":\"Code\","
    "\"type\":\"xdtString\"}],\"records\":[[\"red\"]]},{\"name\":\"Tools\",\"id\":1,\"fields\":[{\"name\":"
    "\"Name\",\"type\":\"xdtString\"},{\"name\":\"Weight\",\"type\":\"xdtInteger\"}],\"records\":"
    "[[\"Hammer\",\"12\"],[\"Pliers & wire\",\"7\"]]}]}\n";

TEST(Qmdata, DumpPrintsTheModel)
{
    ToolRun run = Qmdata({"dump", Catalog()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kCatalogJson);

    std::string dir = qmtest::MakeScratchDir("qmdata-dump");
    // One value with everything that needs care: the reference &#233; comes out as the two UTF-8
    // bytes C3 A9, the line break, quote and backslash as JSON escapes, and the space at the end
    // is kept. The table's ID of 0 must be printed too.
    Spit(dir + "/bytes.xml", "<?xml version=\"1.0\" ?><Root><Database Name=\"B\"><Table Name=\"T\" ID=\"0\"><Structure>"
                             "<Field Name=\"V\" Type=\"xdtString\"/></Structure><Record V=\"&#233;&#10;&quot;\\ \" />"
                             "</Table></Database></Root>");
    run = Qmdata({"dump", dir + "/bytes.xml"});
    EXPECT_EQ(run.out, "{\"name\":\"B\",\"tables\":[{\"name\":\"T\",\"id\":0,\"fields\":[{\"name\":\"V\","
                       "\"type\":\"xdtString\"}],\"records\":[[\"\xc3\xa9\\n\\\"\\\\ \"]]}]}\n");
}

TEST(Qmdata, DumpFailures)
{
    ToolRun missing = Qmdata({"dump", "/no/such/file.xml"});
    EXPECT_EQ(missing.status, 1);
    // A failed dump leaves the standard output empty, so a script cannot take part of a result for
    // a whole one; the message goes to the standard error and names the file.
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("/no/such/file.xml"), std::string::npos);

    std::string dir = qmtest::MakeScratchDir("qmdata-broken");
    Spit(dir + "/broken.xml", "<Root><Database Name=\"x\">");
    EXPECT_EQ(Qmdata({"dump", dir + "/broken.xml"}).status, 1);
    // The catalog itself is readable here, so the failure comes from the missing tree alone.
    EXPECT_EQ(Qmdata({"dump", "--root", "/no/such/tree", Catalog()}).status, 1);
    // A command it does not know gives 2, which sets wrong usage apart from the 1 of a failed job.
    EXPECT_EQ(Qmdata({"frobnicate"}).status, 2);
}

TEST(Qmdata, DumpThroughTheCacheOfTheGivenTree)
{
    // Forms is asked for as a real copy because the test adds and overwrites a file there; through
    // a link it would change the built tree.
    std::string tree = qmtest::CopyTree("qmdata-cache", {"Forms"});
    fs::copy_file(Catalog(), tree + "/Forms/form_CATALOG.xml");
    ToolRun run = Qmdata({"dump", "--root", tree, "--cache", tree + "/Forms/form_CATALOG.xml"});
    EXPECT_EQ(run.out, kCatalogJson);
    // The entry's name joins the data file's name and the sheet's, which is how the test finds it.
    std::string entry = qmtest::ReadWholeFile(tree + "/Cache/form_CATALOG_get_table_names.tmp");
    // The key lines name the data file, the sheet and its include.
    EXPECT_EQ(entry.substr(0, 7), "source ");
    EXPECT_NE(entry.find("\nsheet "), std::string::npos) << entry;
    EXPECT_NE(entry.find("/get_table_names.xsl\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("/escape.xsl\n"), std::string::npos) << entry;
    // The key lines each end in a newline, so what follows the last one is the stored result: the
    // table names joined by a semicolon.
    EXPECT_EQ(entry.substr(entry.rfind('\n') + 1), "Colors;Tools");
    // Served from the cache while the files are as they were: the data
    // file's bytes may change as long as its size and time stay.
    std::string form = tree + "/Forms/form_CATALOG.xml";
    // Taken before the overwrite, which would set a new time, and put back after it.
    auto time = fs::last_write_time(form);
    // Filled with '#' to the same size, the form is no longer XML at all, so the dump expected
    // below can only come from the cache.
    Spit(form, std::string(fs::file_size(form), '#'));
    fs::last_write_time(form, time);
    EXPECT_EQ(Qmdata({"dump", "--root", tree, "--cache", form}).out, kCatalogJson);
}

TEST(Qmdata, BuildWritesThroughTheStoresWriter)
{
    std::string dir = qmtest::MakeScratchDir("qmdata-build");
    Spit(dir + "/catalog.json", kCatalogJson);
    ToolRun run = Qmdata({"build", dir + "/catalog.json", dir + "/catalog.xml"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The built file must equal the committed catalog in every byte, not just hold the same data.
    EXPECT_EQ(qmtest::ReadWholeFile(dir + "/catalog.xml"), qmtest::ReadWholeFile(Catalog()));

    // Bytes above 127 and separators come back as they went in.
    std::string source = "{\"name\": \"S\", \"tables\": [{\"name\": \"Options\", \"id\": 0, \"fields\": [{\"name\": "
                         "\"Value\", \"type\": \"xdtString\"}, {\"name\": \"Name\", \"type\": \"xdtString\"}], "
                         "\"records\": [[\"\\u00e9|;\", \"1%\"]]}]}";
    Spit(dir + "/s.json", source);
    ASSERT_EQ(Qmdata({"build", dir + "/s.json", dir + "/s.xml"}).status, 0);
    // The spec lists Value before Name, yet the first text of the record lands in Name: texts are
    // matched to fields in the order of the fields' names. The separators stay as they are, while
    // the letter is written as a character reference.
    EXPECT_NE(qmtest::ReadWholeFile(dir + "/s.xml").find("<Record Name=\"&#233;|;\" Value=\"1%\" />"),
              std::string::npos);
    // The dump gives the texts in that same name order, so the record reads as it did in the spec.
    EXPECT_NE(Qmdata({"dump", dir + "/s.xml"}).out.find("[[\"\xc3\xa9|;\",\"1%\"]]"), std::string::npos);
}

// Names and values beyond ASCII, in names of fields too, come back from a
// dump, a build of that dump and a second dump as they were, shown as
// the letters they are.
TEST(Qmdata, TextBeyondAsciiSurvivesDumpBuildDump)
{
    std::string dir = qmtest::MakeScratchDir("qmdata-utf8");
    // Values here use character references, but the field names are raw UTF-8 bytes, because XML
    // allows no references inside an attribute name. The euro sign takes three bytes and the
    // accented letter two, so both lengths are covered.
    Spit(dir + "/a.xml", "<?xml version=\"1.0\" ?><Root><Database Name=\"Caf&#233;\"><Table Name=\"T&#8364;\" ID=\"3\">"
                         "<Structure><Field Name=\"caf\xc3\xa9\" Type=\"xdtString\"/><Field Name=\"x\xe2\x82\xac\" "
                         "Type=\"xdtString\"/></Structure><Record caf\xc3\xa9=\"&#8364;1\" x\xe2\x82\xac=\"&#233;\" />"
                         "</Table></Database></Root>");
    ToolRun first = Qmdata({"dump", dir + "/a.xml"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "{\"name\":\"Caf\xc3\xa9\",\"tables\":[{\"name\":\"T\xe2\x82\xac\",\"id\":3,\"fields\":["
                         "{\"name\":\"caf\xc3\xa9\",\"type\":\"xdtString\"},{\"name\":\"x\xe2\x82\xac\",\"type\":"
                         "\"xdtString\"}],\"records\":[[\"\xe2\x82\xac"
                         "1\",\"\xc3\xa9\"]]}]}\n");
    // The dump goes into build unchanged, so its output has to be a valid spec as it stands.
    Spit(dir + "/a.json", first.out);
    ToolRun built = Qmdata({"build", dir + "/a.json", dir + "/b.xml"});
    ASSERT_EQ(built.status, 0) << built.err;
    // The two dumps are compared rather than the XML files, which may spell the same text
    // differently.
    EXPECT_EQ(Qmdata({"dump", dir + "/b.xml"}).out, first.out);
}

TEST(Qmdata, BuildRefusesBadSpecs)
{
    struct Case {
        const char* name;
        const char* source;
    };
    // Each spec is bad in one respect, so a refusal points to one rule. U+00D7, the multiplication
    // sign, lies in a gap between the letter ranges that XML allows in names, and 4294967296 is 2
    // to the power of 32, one more than 32 bits can hold.
    const Case cases[] = {
        {"not JSON", "{\"name\": "},
        {"no name", "{\"tables\": []}"},
        {"unknown type", "{\"name\": \"D\", \"tables\": [{\"name\": \"T\", \"id\": 1, \"fields\": [{\"name\": \"A\", "
                         "\"type\": \"string\"}], \"records\": []}]}"},
        {"field name that is no XML name", "{\"name\": \"D\", \"tables\": [{\"name\": \"T\", \"id\": 1, \"fields\": "
                                           "[{\"name\": \"1a\", \"type\": \"xdtString\"}], \"records\": []}]}"},
        {"record of the wrong length",
         "{\"name\": \"D\", \"tables\": [{\"name\": \"T\", \"id\": 1, \"fields\": "
         "[{\"name\": \"A\", \"type\": \"xdtString\"}], \"records\": [[\"a\", \"b\"]]}]}"},
        {"table twice", "{\"name\": \"D\", \"tables\": [{\"name\": \"T\", \"id\": 1, \"fields\": [], \"records\": []},"
                        " {\"name\": \"T\", \"id\": 2, \"fields\": [], \"records\": []}]}"},
        {"not UTF-8", "{\"name\": \"\xff\", \"tables\": []}"},
        {"field name that is no XML name beyond ASCII",
         "{\"name\": \"D\", \"tables\": [{\"name\": \"T\", \"id\": 1, "
         "\"fields\": [{\"name\": \"a\\u00d7b\", \"type\": \"xdtString\"}], "
         "\"records\": []}]}"},
        {"id beyond 32 bits", "{\"name\": \"D\", \"tables\": [{\"name\": \"T\", \"id\": 4294967296, \"fields\": [], "
                              "\"records\": []}]}"},
    };
    std::string dir = qmtest::MakeScratchDir("qmdata-bad");
    for (const Case& c : cases) {
        Spit(dir + "/source.json", c.source);
        ToolRun run = Qmdata({"build", dir + "/source.json", dir + "/out.xml"});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_FALSE(run.err.empty()) << c.name;
        // A refused spec must leave no output behind. All cases share this path, so a file left by
        // one would make the later ones fail as well.
        EXPECT_FALSE(fs::exists(dir + "/out.xml")) << c.name;
    }
}

TEST(Qmdata, CheckReportsFilesThatDoNotReadBackAsWritten)
{
    // check walks every folder of the tree, and follows no links.
    std::string tree = qmtest::CopyWholeTree("qmdata-check");
    // The untouched copy has to pass first, so that the failure further down can be put down to
    // the files added in between.
    ToolRun clean = Qmdata({"check", "--root", tree});
    EXPECT_EQ(clean.status, 0) << clean.out;

    // The control: a file in the writer's own form, which the report must not mention.
    fs::copy_file(Catalog(), tree + "/Levels/good.xml");
    Spit(tree + "/Levels/indented.xml",
         "<?xml version=\"1.0\" ?><Root>\r\n  <Database Name=\"I\">\r\n</Database>\r\n</Root>");
    // Never closes its element, so it fails at reading, before any comparison, and gets a
    // different message.
    Spit(tree + "/Levels/broken.xml", "<Root>");
    ToolRun run = Qmdata({"check", "--root", tree});
    // One run reports both bad files, so check does not stop at the first one it meets.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Levels/indented.xml: reads back differently from line 2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Levels/broken.xml: does not read as a data file"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("good.xml"), std::string::npos) << run.out;
}

} // namespace
