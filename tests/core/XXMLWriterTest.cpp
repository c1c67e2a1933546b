/*
 * Checks the bytes that saving an XDatabase writes. Each test builds a database in memory, points
 * it at a path in a scratch StoreTree and calls Update, then reads the file through NativeFile and
 * compares it with text spelled out here or kept in the source tree. AddTable fills a database
 * with string fields and at most one record, and Body cuts the common wrapper off a saved file so
 * that a case lists its tables alone. Two tests go on after the save: one opens the file again and
 * looks fields up, the other asks where the record sets stand.
 */
#include "StoreTree.h"

#include "support/TestSupport.h"

#include "core/XDataField.h"
#include "core/XDataFieldDef.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLRecordSet.h"
#include "core/XXMLTable.h"
#include "support/StoreFields.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using storetest::StoreTree;

std::string CatalogBytes()
{
    return qmtest::ReadWholeFile(qmtest::SourceDir() + "/tests/core/data/store/catalog.xml");
}

// A prepared table of string fields with one record of the values.
XDataTable* AddTable(XDatabase& db, const char* name, std::vector<const char*> fields,
                     std::vector<const char*> values = {})
{
    // The local table is destroyed on return, so callers must be given the pointer that GetTable
    // hands out, not this one.
    auto table = std::make_unique<XDataTable>();
    table->SetName(name);
    for (const char* field : fields)
        table->AddField(field);
    // Prepare comes after the last AddField. It is what gives a table its Structure element, even
    // an empty one; the unprepared case below has none.
    table->Prepare();
    db.AddTable(table.get());
    XDataTable* handed = db.GetTable(name);
    // Without values no record is appended, so a test that wants an empty record has to append it
    // itself.
    if (!values.empty()) {
        XDataSet* set = handed->GetDataSet();
        set->Append();
        // Values pair with fields by index in the caller's order, so there must not be more values
        // than fields.
        for (size_t i = 0; i < values.size(); ++i)
            qmtest::SetField(set->GetRecord(), fields[i], values[i]);
    }
    return handed;
}

// The lines between <Database ...> and </Database>, LF-separated.
std::string Body(const std::string& bytes)
{
    // The four characters skipped are the quote, the bracket, CR and LF that end the opening
    // Database tag, so the body begins at the first table.
    size_t start = bytes.find("\">\r\n", bytes.find("<Database")) + 4;
    size_t end = bytes.rfind("</Database>");
    std::string body = bytes.substr(start, end - start);
    std::string out;
    // A CR is dropped just where an LF follows. A lone CR stays in the result, so a value written
    // with a raw one fails the comparison.
    for (size_t i = 0; i < body.size(); ++i)
        if (!(body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n'))
            out += body[i];
    return out;
}

TEST(XXMLWriter, CatalogExampleByteForByte)
{
    StoreTree tree("writer-catalog");
    XDatabase db;
    db.Create("Catalog", tree.File("catalog.xml"));
    storetest::BuildCatalog(db);
    EXPECT_TRUE(db.Update());
    std::string bytes = qmtest::ReadWholeFile(tree.NativeFile("catalog.xml"));
    EXPECT_EQ(bytes, CatalogBytes());
    // The count pins the reference file too: the comparison above would still pass if both sides
    // changed alike.
    EXPECT_EQ(bytes.size(), 484u);

    // With no tables the wrapper alone is written, and nothing follows the closing Root tag: 71
    // bytes, each CRLF counted as two.
    XDatabase empty;
    empty.Create("X", tree.File("x.xml"));
    EXPECT_TRUE(empty.Update());
    EXPECT_EQ(qmtest::ReadWholeFile(tree.NativeFile("x.xml")),
              "<?xml version=\"1.0\" ?><Root>\r\n<Database Name=\"X\">\r\n</Database>\r\n</Root>");
    EXPECT_EQ(qmtest::ReadWholeFile(tree.NativeFile("x.xml")).size(), 71u);
}

TEST(XXMLWriter, TablesFieldsAndValues)
{
    struct Case {
        const char* name;
        void (*build)(XDatabase& db);
        const char* body;
    };
    // In attribute values & < and the double quote become entities, while > and the apostrophe
    // stay. Tab, LF, CR and bytes from 127 up become decimal references, so E9 gives &#233;, and
    // the control bytes 01 and 1F are dropped.
    const Case cases[] = {
        {"unprepared table",
         [](XDatabase& db) {
             auto t = std::make_unique<XDataTable>();
             t->SetName("T");
             db.AddTable(t.get());
         },
         "<Table Name=\"T\" ID=\"0\">\n</Table>\n"},
        {"prepared, no records, negative ID", [](XDatabase& db) { AddTable(db, "T", {"A"})->SetID(-3); },
         "<Table Name=\"T\" ID=\"-3\">\n<Structure Name=\"TStructure\">\n<Field Name=\"A\" Type=\"xdtString\"/>\n"
         "</Structure>\n</Table>\n"},
        {"table and field order",
         [](XDatabase& db) {
             // Added as b, B, a but written as B, a, b: tables follow byte order, capitals first.
             // Fields are sorted the same way, so Width and ID change places in the structure and
             // in the record.
             AddTable(db, "b", {});
             AddTable(db, "B", {"Width", "ID"}, {"5", "1"});
             AddTable(db, "a", {});
         },
         "<Table Name=\"B\" ID=\"0\">\n<Structure Name=\"BStructure\">\n<Field Name=\"ID\" Type=\"xdtString\"/>\n"
         "<Field Name=\"Width\" Type=\"xdtString\"/>\n</Structure>\n<Record ID=\"1\" Width=\"5\" />\n</Table>\n"
         "<Table Name=\"a\" ID=\"0\">\n<Structure Name=\"aStructure\">\n</Structure>\n</Table>\n"
         "<Table Name=\"b\" ID=\"0\">\n<Structure Name=\"bStructure\">\n</Structure>\n</Table>\n"},
        {"renamed after adding keeps its place",
         [](XDatabase& db) {
             // The place is fixed by the name at the time of adding: "a" sorts before "m", and the
             // table stays there as "z". The structure's name does follow the new one.
             AddTable(db, "a", {})->GetXMLTable()->SetName("z");
             AddTable(db, "m", {});
         },
         "<Table Name=\"z\" ID=\"0\">\n<Structure Name=\"zStructure\">\n</Structure>\n</Table>\n"
         "<Table Name=\"m\" ID=\"0\">\n<Structure Name=\"mStructure\">\n</Structure>\n</Table>\n"},
        {"unknown type codes and a type changed after Prepare",
         [](XDatabase& db) {
             auto t = std::make_unique<XDataTable>();
             t->SetName("T");
             // Codes 10 and -1 have no type name, so the field is written with an empty Type
             // instead of being left out.
             t->AddField("A")->SetType(10);
             t->AddField("B")->SetType(-1);
             XDataFieldDef* c = t->AddField("C");
             c->SetType(5);
             t->Prepare();
             // The file shows this later type, so Prepare does not freeze the one set before it.
             c->SetType(1);
             db.AddTable(t.get());
         },
         "<Table Name=\"T\" ID=\"0\">\n<Structure Name=\"TStructure\">\n<Field Name=\"A\" Type=\"\"/>\n"
         "<Field Name=\"B\" Type=\"\"/>\n<Field Name=\"C\" Type=\"xdtInteger\"/>\n</Structure>\n</Table>\n"},
        {"escaping", [](XDatabase& db) { AddTable(db, "T&<\"", {"V"}, {"a&b<c\"d>e'f"}); },
         "<Table Name=\"T&amp;&lt;&quot;\" ID=\"0\">\n<Structure Name=\"T&amp;&lt;&quot;Structure\">\n"
         "<Field Name=\"V\" Type=\"xdtString\"/>\n</Structure>\n<Record V=\"a&amp;b&lt;c&quot;d>e'f\" />\n</Table>\n"},
        {"bytes that XML cannot hold raw",
         [](XDatabase& db) { AddTable(db, "T", {"V"}, {"\t\n\r\x7F\xE9\xFF\x01\x1F|;%"}); },
         "<Table Name=\"T\" ID=\"0\">\n<Structure Name=\"TStructure\">\n<Field Name=\"V\" Type=\"xdtString\"/>\n"
         "</Structure>\n<Record V=\"&#9;&#10;&#13;&#127;&#233;&#255;|;%\" />\n</Table>\n"},
        {"table without fields",
         [](XDatabase& db) {
             XDataTable* t = AddTable(db, "T", {});
             // A record without fields still leaves its own empty element.
             t->GetDataSet()->Append();
         },
         "<Table Name=\"T\" ID=\"0\">\n<Structure Name=\"TStructure\">\n</Structure>\n<Record />\n</Table>\n"},
    };
    StoreTree tree("writer-cases");
    for (const Case& c : cases) {
        // Each case gets a new database but the same path, so every save has to replace the
        // previous case's file whole.
        XDatabase db;
        db.Create("D", tree.File("case.xml"));
        c.build(db);
        EXPECT_TRUE(db.Update()) << c.name;
        EXPECT_EQ(Body(qmtest::ReadWholeFile(tree.NativeFile("case.xml"))), c.body) << c.name;
    }
}

// Field names follow the values' rule into the file: a byte above 127 is
// the letter of its value, written in UTF-8, and a UTF-8 letter beyond
// U+00FF stays itself, so the file reads back. A name no attribute can
// have is left out of the records and named on stderr.
TEST(XXMLWriter, FieldNamesBeyondAsciiAreWrittenInUtf8AndUnkeptOnesAreNamed)
{
    StoreTree tree("writer-names");
    struct Case {
        const char* name;
        const char* field;
        // For a kept name this holds the value as well, which ties the match to the record and not
        // to the structure. For a refused name it stops at the equals sign, so that no value could
        // hide it.
        const char* in_record;
        bool kept;
    };
    // In the third row C4 80 is a whole UTF-8 letter and stays, while E9 and B7 form none and are
    // each widened to two bytes.
    const Case cases[] = {
        {"a Latin-1 letter", "caf\xE9", "caf\xC3\xA9=\"v\" ", true},
        {"a letter beyond one byte", "\xE2\x82\xAC", "\xE2\x82\xAC=\"v\" ", true},
        {"both, and a middle dot", "\xC4\x80\xE9\xB7", "\xC4\x80\xC3\xA9\xC2\xB7=\"v\" ", true},
        {"a blank", "a b", "a b=", false},
        {"a sign", "\xD7x", "\xC3\x97x=", false},
    };
    for (const Case& c : cases) {
        std::string path = tree.File("Levels\\names.xml");
        {
            XDatabase db;
            db.Create("N", path);
            AddTable(db, "T", {c.field, "z"}, {"v", "w"});
            qmtest::StderrCapture captured;
            EXPECT_TRUE(db.Update()) << c.name;
            std::string said = captured.Take();
            // The warning has to appear exactly when the name is refused; a warning about a kept
            // name fails as well.
            EXPECT_EQ(said.find("names.xml: the field name \"") != std::string::npos, !c.kept)
                << c.name << ": " << said;
        }
        std::string bytes = qmtest::ReadWholeFile(tree.NativeFile("Levels\\names.xml"));
        EXPECT_EQ(bytes.find(c.in_record) != std::string::npos, c.kept) << c.name << "\n" << bytes;
        XDatabase again;
        again.SetCacheMode(false);
        // Keeps what Open prints out of the test's output; the text is dropped unchecked.
        qmtest::StderrCapture captured;
        ASSERT_TRUE(again.Open(path)) << c.name << "\n" << bytes;
        captured.Take();
        XDataSet* set = again.GetTable("T")->GetDataSet();
        set->First();
        ASSERT_NE(set->GetRecord(), nullptr) << c.name;
        // The lookup uses the original bytes, so the UTF-8 spelling in the file must lead back to
        // the same field.
        XDataField* field = set->GetRecord()->FieldByName(c.field);
        EXPECT_EQ(field != nullptr ? field->GetValue() : "(none)", c.kept ? "v" : "(none)") << c.name;
        // Refusing one name costs that attribute alone; the rest of the record survives.
        EXPECT_EQ(qmtest::FieldValue(set->GetRecord(), "z"), "w") << c.name;
    }
}

TEST(XXMLWriter, EveryRecordSetIsAtItsEndAfterSaving)
{
    StoreTree tree("writer-eof");
    XDatabase db;
    db.Create("Catalog", tree.File("catalog.xml"));
    storetest::BuildCatalog(db);
    // Moves both sets to their start, so that standing at the end afterwards is the work of Update
    // and not left over from building.
    for (const char* name : {"Tools", "Colors"})
        db.GetTable(name)->GetDataSet()->First();
    db.Update();
    for (const char* name : {"Tools", "Colors"})
        EXPECT_TRUE(db.GetTable(name)->GetDataSet()->Eof()) << name;
}

} // namespace
