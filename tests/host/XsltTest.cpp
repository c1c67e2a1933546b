#include "host/Xslt.h"

#include "host/Paths.h"
#include "host/XmlDocument.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

namespace {

std::string Catalog()
{
    return qmtest::ReadWholeFile(qmtest::SourceDir() + "/tests/core/data/store/catalog.xml");
}

std::string SheetPath(const std::string& name)
{
    return host::BackslashPath(qmtest::SourceDir()) + "\\data\\XXMLDatabase\\Default\\" + name + ".xsl";
}

// The shipped sheets with their helper functions out of reach, so they
// take their plain XSLT paths.
std::string PlainSheetPath(const std::string& name)
{
    // Made again in each test that asks: a scratch folder goes with its test.
    static std::string folder;
    if (folder.empty() || !std::filesystem::exists(host::NativePath(folder))) {
        std::string dir = qmtest::MakeScratchDir("xslt-plain");
        for (const auto& entry : std::filesystem::directory_iterator(
                 host::NativePath(SheetPath("escape")).substr(0, host::NativePath(SheetPath("escape")).rfind('/')))) {
            std::string text = qmtest::ReadWholeFile(entry.path());
            for (size_t at; (at = text.find("urn:quellmark:store-query")) != std::string::npos;)
                text.replace(at, 25, "urn:example:no-such-functions");
            std::ofstream(dir + "/" + entry.path().filename().string(), std::ios::binary) << text;
        }
        folder = host::BackslashPath(dir);
    }
    return folder + "\\" + name + ".xsl";
}

std::string Apply(const std::string& sheet_path, const host::XmlDocument& input)
{
    const host::XsltSheet* sheet = host::XsltSheet::Get(sheet_path);
    if (sheet == nullptr)
        return "NO SHEET";
    std::string out;
    return sheet->Apply(input, out) ? out : "FAILED";
}

// Output of one shipped sheet on the document; "FAILED" when it fails. The
// plain path must give the same text.
std::string Query(const std::string& sheet_name, const std::string& xml)
{
    host::XmlDocument input;
    if (!input.LoadMemory(xml))
        return "NOT PARSED";
    std::string out = Apply(SheetPath(sheet_name), input);
    EXPECT_EQ(Apply(PlainSheetPath(sheet_name), input), out) << sheet_name << " without the helper functions";
    return out;
}

std::string Database(const std::string& tables)
{
    return "<?xml version=\"1.0\" ?><Root><Database Name=\"D\">" + tables + "</Database></Root>";
}

TEST(Xslt, ShippedSheetsGiveTheRequiredOutputsOnTheCatalog)
{
    struct Case {
        const char* sheet;
        const char* expected;
    };
    const Case cases[] = {
        {"get_database_name", "Catalog"},
        {"get_table_names", "Colors;Tools"},
        {"get_table_ids", "2;1"},
        {"get_table_structures", "Code;xdtString|Name;xdtString;Weight;xdtInteger"},
        {"get_table_datasets", "red|Hammer;12;Pliers & wire;7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Query(c.sheet, Catalog()), c.expected) << c.sheet;
}

TEST(Xslt, DataSetsFollowTheStructureInByteOrderOfNames)
{
    struct Case {
        const char* name;
        const char* tables;
        const char* expected;
    };
    const Case cases[] = {
        // Locale collation would put "a" and "_c" elsewhere.
        {"byte order",
         "<Table Name=\"T\" ID=\"1\"><Structure Name=\"TStructure\">"
         "<Field Name=\"a\" Type=\"xdtString\"/><Field Name=\"Z9\" Type=\"xdtString\"/>"
         "<Field Name=\"_c\" Type=\"xdtString\"/><Field Name=\"ItemsStyle\" Type=\"xdtString\"/>"
         "<Field Name=\"Items\" Type=\"xdtString\"/><Field Name=\"B\" Type=\"xdtString\"/></Structure>"
         "<Record a=\"6\" Z9=\"4\" _c=\"5\" ItemsStyle=\"3\" Items=\"2\" B=\"1\" /></Table>",
         "1;2;3;4;5;6"},
        {"missing attribute keeps its place",
         "<Table Name=\"T\" ID=\"1\"><Structure Name=\"TStructure\">"
         "<Field Name=\"ID\" Type=\"xdtInteger\"/><Field Name=\"Width\" Type=\"xdtInteger\"/></Structure>"
         "<Record Width=\"5\" /><Record ID=\"2\" Width=\"7\" Extra=\"x\" /></Table>",
         ";5;2;7"},
        {"empty table between others",
         "<Table Name=\"A\" ID=\"1\"><Structure Name=\"AStructure\"><Field Name=\"V\" Type=\"\"/></Structure>"
         "<Record V=\"a\" /></Table>"
         "<Table Name=\"B\" ID=\"2\"><Structure Name=\"BStructure\"><Field Name=\"V\" Type=\"\"/></Structure></Table>"
         "<Table Name=\"C\" ID=\"3\"><Structure Name=\"CStructure\"><Field Name=\"V\" Type=\"\"/></Structure>"
         "<Record V=\"c\" /></Table>",
         "a||c"},
        {"one empty value is marked",
         "<Table Name=\"A\" ID=\"1\"><Structure Name=\"AStructure\"><Field Name=\"V\" Type=\"\"/></Structure>"
         "<Record V=\"\" /></Table>",
         "%"},
        {"records of a table without fields",
         "<Table Name=\"A\" ID=\"1\"><Record /><Record /><Record /></Table><Table Name=\"B\" ID=\"1\"><Record "
         "/></Table>",
         ";;|%"},
        {"fields without names, twice-listed names, a second structure, other elements",
         "<Table Name=\"A\" ID=\"1\"><Structure><Field Type=\"\"/><Field Type=\"\"/></Structure><Record V=\"\" "
         "/></Table>"
         "<Table Name=\"B\" ID=\"2\"><Note/><Structure><Field Name=\"V\"/><Field Name=\"V\"/></Structure>"
         "<Structure><Field Name=\"W\"/></Structure><Record V=\"\" W=\"w\"/></Table>"
         "<Table Name=\"C\" ID=\"3\" xmlns:n=\"urn:n\"><Structure><Field Name=\"n:V\"/></Structure>"
         "<n:Record n:V=\"x\"/><Record n:V=\"y\" V=\"z\"/></Table>",
         "%|%|y"},
        {"separators and entities in values",
         "<Table Name=\"T\" ID=\"1\"><Structure Name=\"TStructure\"><Field Name=\"V\" Type=\"\"/></Structure>"
         "<Record V=\"A|B;C%&lt;&quot;&amp;&gt;\" /></Table>",
         "A%7CB%3BC%25<\"&>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Query("get_table_datasets", Database(c.tables)), c.expected) << c.name;
}

TEST(Xslt, NamesIdsAndStructuresOfUnusualFiles)
{
    EXPECT_EQ(Query("get_table_names", Database("")), "");
    EXPECT_EQ(Query("get_table_names", Database("<Table Name=\"\" ID=\"1\"/>")), "%");
    EXPECT_EQ(Query("get_table_names", Database("<Table Name=\"a;b\" ID=\"1\"/><Table Name=\"\" ID=\"2\"/>")),
              "a%3Bb;");
    EXPECT_EQ(Query("get_table_ids", Database("<Table Name=\"a\" ID=\"-3\"/><Table Name=\"b\"/>")), "-3;");
    EXPECT_EQ(Query("get_table_structures", Database("<Table Name=\"a\"/><Table Name=\"b\"/>")), "|");
    EXPECT_EQ(Query("get_table_structures",
                    Database("<Table Name=\"a\"><Structure><Field Type=\"t;\"/><Field Name=\"n\"/></Structure>"
                             "<Structure><Field Name=\"m\" Type=\"u\"/></Structure></Table>")),
              ";t%3B;n;");
    EXPECT_EQ(Query("get_database_name", "<Root/>"), "");
}

// The outputs are the result's text in UTF-8: no character, however far
// beyond the sheets' declared output encoding, comes out as a reference
// whose ";" would split a value.
TEST(Xslt, CharactersComeBackInUtf8WhateverTheOutputEncoding)
{
    std::string xml = Database("<Table Name=\"T\" ID=\"1\"><Structure Name=\"TStructure\"><Field Name=\"V\" Type=\"\"/>"
                               "</Structure><Record V=\"&#233;&#255;&#128;&#9;&#10;&#13;\" />"
                               "<Record V=\"caf\xC3\xA9 \xE2\x82\xAC"
                               "5 &#x1F600;\" /></Table>");
    EXPECT_EQ(Query("get_table_datasets", xml), "\xC3\xA9\xC3\xBF\xC2\x80\t\n\r;caf\xC3\xA9 \xE2\x82\xAC"
                                                "5 \xF0\x9F\x98\x80");
}

TEST(Xslt, MissingSheetsAndDocumentsFail)
{
    EXPECT_EQ(host::XsltSheet::Get("\\no\\such\\sheet.xsl"), nullptr);
    const host::XsltSheet* sheet = host::XsltSheet::Get(SheetPath("get_database_name"));
    ASSERT_NE(sheet, nullptr);
    std::string out = "stale";
    EXPECT_FALSE(sheet->Apply(host::XmlDocument(), out));
    EXPECT_EQ(out, "");
}

TEST(Xslt, SheetsMayNotWriteFiles)
{
    std::string dir = qmtest::MakeScratchDir("xslt-write");
    std::string target = dir + "/written.txt";
    std::string sheet_path = dir + "/writer.xsl";
    std::ofstream(sheet_path) << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""
                                 " xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
                                 "<xsl:output method=\"text\"/><xsl:template match=\"/\">"
                                 "<exsl:document href=\""
                              << target
                              << "\" method=\"text\">x</exsl:document>ok</xsl:template>"
                                 "</xsl:stylesheet>";
    const host::XsltSheet* sheet = host::XsltSheet::Get(host::BackslashPath(sheet_path));
    host::XmlDocument input;
    ASSERT_TRUE(input.LoadMemory("<Root/>"));
    ASSERT_NE(sheet, nullptr);
    std::string out;
    EXPECT_FALSE(sheet->Apply(input, out));
    EXPECT_FALSE(std::filesystem::exists(target));
}

// A compiled sheet is kept while its files stay as they were; a change to
// the sheet or to what it includes compiles it again, and one that is gone
// gives no sheet.
TEST(Xslt, CompiledSheetsAreKeptPerPathWhileTheirFilesStay)
{
    // Inside the scratch folder, so that the replaced folder goes with it.
    std::string dir = qmtest::MakeScratchDir("xslt-cache") + "/sheets";
    std::filesystem::create_directory(dir);
    std::string sheet_path = dir + "/name.xsl";
    auto write_sheet = [&](const std::string& prefix) {
        std::ofstream(sheet_path, std::ios::trunc)
            << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
               "<xsl:include href=\"word.xsl\"/><xsl:output method=\"text\"/>"
               "<xsl:template match=\"/\">"
            << prefix << "<xsl:call-template name=\"word\"/></xsl:template></xsl:stylesheet>";
    };
    auto write_word = [&](const std::string& word) {
        std::ofstream(dir + "/word.xsl", std::ios::trunc)
            << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
               "<xsl:template name=\"word\">"
            << word << "</xsl:template></xsl:stylesheet>";
    };
    auto output = [&]() {
        const host::XsltSheet* sheet = host::XsltSheet::Get(host::BackslashPath(sheet_path));
        host::XmlDocument input;
        std::string out;
        return sheet != nullptr && input.LoadMemory("<A/>") && sheet->Apply(input, out) ? out : std::string("NONE");
    };
    write_sheet("");
    write_word("one");
    const host::XsltSheet* first = host::XsltSheet::Get(host::BackslashPath(sheet_path));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host::XsltSheet::Get(host::BackslashPath(sheet_path)), first) << "kept";
    std::string lines = first->SourceLines();
    EXPECT_EQ(lines.rfind("sheet " + std::to_string(std::filesystem::file_size(sheet_path)) + " ", 0), 0u) << lines;
    EXPECT_NE(lines.find("/word.xsl\n"), std::string::npos) << lines;
    EXPECT_EQ(output(), "one");
    // Each change has another size, so it shows whatever the clock's grain.
    write_word("three");
    EXPECT_EQ(output(), "three") << "the include changed";
    write_sheet("and ");
    EXPECT_EQ(output(), "and three") << "the sheet changed";
    // Replaced by another file, and the folder by another folder.
    write_word("seven");
    std::filesystem::rename(dir + "/word.xsl", dir + "/renamed.xsl");
    write_word("four");
    EXPECT_EQ(output(), "and four") << "the include was replaced";
    std::filesystem::rename(dir, dir + ".old");
    std::filesystem::create_directory(dir);
    write_sheet("or ");
    write_word("five");
    EXPECT_EQ(output(), "or five") << "the folder was replaced";
    std::filesystem::remove(sheet_path);
    qmtest::StderrCapture captured;
    EXPECT_EQ(output(), "NONE") << "the sheet is gone";
    captured.Take();
}

// A sheet, or a folder on its way, put in place of the one compiled by a
// copy with the same times changes nothing; an edit of the copy after it
// compiles the sheet again.
TEST(Xslt, EditsAfterAReplacementByACopyWithTheSameTimesShow)
{
    struct Case {
        const char* name;
        const char* replaced; // moved aside and copied back with its times
        bool sheet_first;     // the first edit is of the sheet, else of its include
    };
    const Case cases[] = {
        {"sheet", "sheets/name.xsl", true},
        {"include", "sheets/word.xsl", false},
        {"folder, sheet", "sheets", true},
        {"folder, include", "sheets", false},
    };
    // A copy with the times of what it copies, folders after their entries.
    std::function<void(const std::filesystem::path&, const std::filesystem::path&)> copy_with_times =
        [&](const std::filesystem::path& from, const std::filesystem::path& to) {
            if (std::filesystem::is_directory(from)) {
                std::filesystem::create_directory(to);
                for (const auto& entry : std::filesystem::directory_iterator(from)) {
                    copy_with_times(entry.path(), to / entry.path().filename());
                }
            } else {
                std::filesystem::copy_file(from, to);
            }
            std::filesystem::last_write_time(to, std::filesystem::last_write_time(from));
        };
    int scratch = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = qmtest::MakeScratchDir("xslt-replaced-" + std::to_string(++scratch));
        const std::string sheets = dir + "/sheets";
        std::filesystem::create_directory(sheets);
        auto write = [&](const std::string& name, const std::string& body) {
            std::ofstream(sheets + "/" + name, std::ios::trunc)
                << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">" << body
                << "</xsl:stylesheet>";
        };
        auto write_sheet = [&](const std::string& prefix) {
            write("name.xsl", "<xsl:include href=\"word.xsl\"/><xsl:output method=\"text\"/>"
                              "<xsl:template match=\"/\">" +
                                  prefix + "<xsl:call-template name=\"word\"/></xsl:template>");
        };
        auto write_word = [&](const std::string& word) {
            write("word.xsl", "<xsl:template name=\"word\">" + word + "</xsl:template>");
        };
        auto output = [&]() {
            const host::XsltSheet* sheet = host::XsltSheet::Get(host::BackslashPath(sheets + "/name.xsl"));
            host::XmlDocument input;
            std::string out;
            return sheet != nullptr && input.LoadMemory("<A/>") && sheet->Apply(input, out) ? out : std::string("NONE");
        };
        write_sheet("");
        write_word("one");
        ASSERT_EQ(output(), "one");
        const std::string replaced = dir + "/" + c.replaced;
        std::filesystem::rename(replaced, replaced + ".bak");
        copy_with_times(replaced + ".bak", replaced);
        EXPECT_EQ(output(), "one") << "the copy";
        // Each edit has another size, so it shows whatever the clock's grain.
        if (c.sheet_first) {
            write_sheet("and ");
            EXPECT_EQ(output(), "and one") << "the sheet edited after the replacement";
        }
        write_word("three");
        EXPECT_EQ(output(), c.sheet_first ? "and three" : "three") << "the include edited after the replacement";
        if (!c.sheet_first) {
            write_sheet("and ");
            EXPECT_EQ(output(), "and three") << "the sheet edited after the replacement";
        }
    }
}

// A sheet serves one document after another: nothing of an earlier
// document (global variables, keys, documents it read) shows in a later
// one's output, and a transformation that stops does not spoil the next.
TEST(Xslt, EachDocumentIsTransformedAsIfItWereTheFirst)
{
    std::string dir = qmtest::MakeScratchDir("xslt-reuse");
    std::ofstream(dir + "/side.xml") << "<Side v=\"s1\"/>";
    std::ofstream(dir + "/reuse.xsl")
        << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:output method=\"text\"/><xsl:key name=\"by-id\" match=\"Item\" use=\"@id\"/>"
           "<xsl:variable name=\"root\" select=\"name(/*)\"/><xsl:variable name=\"count\" select=\"count(//Item)\"/>"
           "<xsl:template match=\"/\"><xsl:if test=\"/Stop\"><xsl:message terminate=\"yes\">stop</xsl:message></xsl:if>"
           "<xsl:value-of select=\"concat($root, \' \', $count, \' \', key(\'by-id\', \'b\')/@v, \' \',"
           " document(\'side.xml\')/Side/@v)\"/></xsl:template></xsl:stylesheet>";
    const host::XsltSheet* sheet = host::XsltSheet::Get(host::BackslashPath(dir + "/reuse.xsl"));
    ASSERT_NE(sheet, nullptr);
    auto run = [&](const char* xml) {
        host::XmlDocument input;
        std::string out;
        return input.LoadMemory(xml) && sheet->Apply(input, out) ? out : std::string("FAILED");
    };
    const char* a = "<A><Item id=\"a\" v=\"1\"/><Item id=\"b\" v=\"2\"/></A>";
    EXPECT_EQ(run(a), "A 2 2 s1");
    EXPECT_EQ(run("<B><Item id=\"b\" v=\"9\"/></B>"), "B 1 9 s1");
    qmtest::StderrCapture captured;
    EXPECT_EQ(run("<Stop/>"), "FAILED");
    captured.Take();
    EXPECT_EQ(run(a), "A 2 2 s1");
    std::ofstream(dir + "/side.xml", std::ios::trunc) << "<Side v=\"s2\"/>";
    EXPECT_EQ(run(a), "A 2 2 s2");
}

// Shipped sheets copied under a folder whose name holds a space, letters
// beyond ASCII and the characters a URI gives a meaning to: each compiles
// (its include found beside it) and gives the same outputs.
TEST(Xslt, SheetsUnderAnyFolderNameCompileAndInclude)
{
    // The second name parses as a URI as it stands, so only a path made a
    // URI finds the include beside the sheet.
    for (const char* folder : {"/My Games \xC3\xA9#?%41;x", "/Games#1?%41"}) {
        std::string dir = qmtest::MakeScratchDir("xslt-names") + folder;
        std::filesystem::create_directories(dir + "/Default");
        for (const char* name : {"escape", "get_database_name", "get_table_names", "get_table_datasets"})
            std::filesystem::copy_file(host::NativePath(SheetPath(name)), dir + "/Default/" + name + ".xsl");
        host::XmlDocument input;
        ASSERT_TRUE(input.LoadMemory(Catalog()));
        struct Case {
            const char* sheet;
            const char* expected;
        };
        const Case cases[] = {
            {"get_database_name", "Catalog"},
            {"get_table_names", "Colors;Tools"},
            {"get_table_datasets", "red|Hammer;12;Pliers & wire;7"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Apply(host::BackslashPath(dir + "/Default/" + c.sheet + ".xsl"), input), c.expected)
                << folder << " " << c.sheet;
    }
}

// Sheets are parsed without DTD or entities and read no file outside the
// data tree (the current folder) or their own folder, nor the network; a
// sheet that fails names itself on stderr.
TEST(Xslt, SheetsReadNothingOutsideTheirTreeAndNameThemselvesWhenTheyFail)
{
    std::string outside = qmtest::MakeScratchDir("xslt-outside");
    std::ofstream(outside + "/secret.xml") << "<s>SECRET</s>";
    std::ofstream(outside + "/evil.xsl")
        << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:template name=\"t\">SECRET</xsl:template></xsl:stylesheet>";
    auto sheet = [](const std::string& body, const std::string& head = "") {
        return "<?xml version=\"1.0\"?>" + head +
               "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
               "<xsl:output method=\"text\"/>" +
               body + "</xsl:stylesheet>";
    };
    auto shows = [](const std::string& select) {
        return "<xsl:template match=\"/\">[<xsl:value-of select=\"" + select + "\"/>]</xsl:template>";
    };
    struct Case {
        const char* name;
        std::string text;
        const char* output;
    };
    const Case cases[] = {
        {"own folder", sheet(shows("document('inside.xml')/s")), "[INSIDE]"},
        {"document outside", sheet(shows("document('" + outside + "/secret.xml')/s")), "FAILED"},
        {"document climbing out", sheet(shows("document('../../../../../../../../" + outside + "/secret.xml')/s")),
         "FAILED"},
        {"document by file URI", sheet(shows("document('file://" + outside + "/secret.xml')/s")), "FAILED"},
        {"network", sheet(shows("document('http://127.0.0.1:9/x.xml')/s")), "FAILED"},
        {"include outside", sheet("<xsl:include href=\"" + outside + "/evil.xsl\"/>" + shows("'x'")), "NO SHEET"},
        {"document type", sheet(shows("'x'"), "<!DOCTYPE xsl:stylesheet>"), "NO SHEET"},
        {"external entity",
         sheet(shows("'&e;'"), "<!DOCTYPE xsl:stylesheet [<!ENTITY e SYSTEM \"" + outside + "/secret.xml\">]>"),
         "NO SHEET"},
        {"not well-formed", sheet("<xsl:template match=\"/\">"), "NO SHEET"},
    };
    host::XmlDocument input;
    ASSERT_TRUE(input.LoadMemory("<Root/>"));
    // The tree is a folder beside the outside one, whatever folder the
    // suite runs from.
    const std::string tree = qmtest::MakeScratchDir("xslt-tree");
    const std::string previous = host::CurrentDirectory();
    ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(tree)));
    for (const Case& c : cases) {
        std::string dir = tree + "/" + c.name;
        std::filesystem::create_directory(dir);
        std::ofstream(dir + "/inside.xml") << "<s>INSIDE</s>";
        std::string path = dir + "/" + c.name + ".xsl";
        std::ofstream(path) << c.text;
        qmtest::StderrCapture captured;
        std::string out = Apply(host::BackslashPath(path), input);
        std::string said = captured.Take();
        EXPECT_EQ(out.find("SECRET"), std::string::npos) << c.name;
        bool fails = std::string(c.output) == "FAILED" || std::string(c.output) == "NO SHEET";
        if (std::string(c.output) == "FAILED")
            EXPECT_TRUE(out == "FAILED" || out == "[]") << c.name << ": " << out;
        else
            EXPECT_EQ(out, c.output) << c.name;
        if (out != "[]") {
            EXPECT_EQ(said.find(path) != std::string::npos, fails) << c.name << ": " << said;
        }
    }
    host::SetCurrentDirectory(previous);
}

} // namespace
