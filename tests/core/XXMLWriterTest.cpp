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

#include <gtest/gtest.h>

#include <memory>

namespace {

using storetest::ReadBytes;
using storetest::StoreTree;

std::string CatalogBytes()
{
    return ReadBytes(qmtest::SourceDir() + "/tests/core/data/store/catalog.xml");
}

// A prepared table of string fields with one record of the values.
XDataTable* AddTable(XDatabase& db, const char* name, std::vector<const char*> fields,
                     std::vector<const char*> values = {})
{
    auto table = std::make_unique<XDataTable>();
    table->SetName(name);
    for (const char* field : fields)
        table->AddField(field);
    table->Prepare();
    db.AddTable(table.get());
    XDataTable* handed = db.GetTable(name);
    if (!values.empty()) {
        XDataSet* set = handed->GetDataSet();
        set->Append();
        for (size_t i = 0; i < values.size(); ++i)
            set->GetRecord()->FieldByName(fields[i])->SetValue(values[i]);
    }
    return handed;
}

// The lines between <Database ...> and </Database>, LF-separated.
std::string Body(const std::string& bytes)
{
    size_t start = bytes.find("\">\r\n", bytes.find("<Database")) + 4;
    size_t end = bytes.rfind("</Database>");
    std::string body = bytes.substr(start, end - start);
    std::string out;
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
    std::string bytes = ReadBytes(tree.NativeFile("catalog.xml"));
    EXPECT_EQ(bytes, CatalogBytes());
    EXPECT_EQ(bytes.size(), 484u);

    XDatabase empty;
    empty.Create("X", tree.File("x.xml"));
    EXPECT_TRUE(empty.Update());
    EXPECT_EQ(ReadBytes(tree.NativeFile("x.xml")),
              "<?xml version=\"1.0\" ?><Root>\r\n<Database Name=\"X\">\r\n</Database>\r\n</Root>");
    EXPECT_EQ(ReadBytes(tree.NativeFile("x.xml")).size(), 71u);
}

TEST(XXMLWriter, TablesFieldsAndValues)
{
    struct Case {
        const char* name;
        void (*build)(XDatabase& db);
        const char* body;
    };
    const Case cases[] = {
        {"unprepared table",
         [](XDatabase& db) {
             auto t = std::make_unique<XDataTable>();
             t->SetName("T");
             db.AddTable(t.get());
         },
         "<Table Name=\"T\" ID=\"0\">\n</Table>\n"},
        {"prepared, no records, negative ID",
         [](XDatabase& db) { AddTable(db, "T", {"A"})->SetID(-3); },
         "<Table Name=\"T\" ID=\"-3\">\n<Structure Name=\"TStructure\">\n<Field Name=\"A\" Type=\"xdtString\"/>\n"
         "</Structure>\n</Table>\n"},
        {"table and field order",
         [](XDatabase& db) {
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
             AddTable(db, "a", {})->GetXMLTable()->SetName("z");
             AddTable(db, "m", {});
         },
         "<Table Name=\"z\" ID=\"0\">\n<Structure Name=\"zStructure\">\n</Structure>\n</Table>\n"
         "<Table Name=\"m\" ID=\"0\">\n<Structure Name=\"mStructure\">\n</Structure>\n</Table>\n"},
        {"unknown type codes and a type changed after Prepare",
         [](XDatabase& db) {
             auto t = std::make_unique<XDataTable>();
             t->SetName("T");
             t->AddField("A")->SetType(10);
             t->AddField("B")->SetType(-1);
             XDataFieldDef* c = t->AddField("C");
             c->SetType(5);
             t->Prepare();
             c->SetType(1);
             db.AddTable(t.get());
         },
         "<Table Name=\"T\" ID=\"0\">\n<Structure Name=\"TStructure\">\n<Field Name=\"A\" Type=\"\"/>\n"
         "<Field Name=\"B\" Type=\"\"/>\n<Field Name=\"C\" Type=\"xdtInteger\"/>\n</Structure>\n</Table>\n"},
        {"escaping",
         [](XDatabase& db) { AddTable(db, "T&<\"", {"V"}, {"a&b<c\"d>e'f"}); },
         "<Table Name=\"T&amp;&lt;&quot;\" ID=\"0\">\n<Structure Name=\"T&amp;&lt;&quot;Structure\">\n"
         "<Field Name=\"V\" Type=\"xdtString\"/>\n</Structure>\n<Record V=\"a&amp;b&lt;c&quot;d>e'f\" />\n</Table>\n"},
        {"bytes that XML cannot hold raw",
         [](XDatabase& db) { AddTable(db, "T", {"V"}, {"\t\n\r\x7F\xE9\xFF\x01\x1F|;%"}); },
         "<Table Name=\"T\" ID=\"0\">\n<Structure Name=\"TStructure\">\n<Field Name=\"V\" Type=\"xdtString\"/>\n"
         "</Structure>\n<Record V=\"&#9;&#10;&#13;&#127;&#233;&#255;|;%\" />\n</Table>\n"},
        {"table without fields",
         [](XDatabase& db) {
             XDataTable* t = AddTable(db, "T", {});
             t->GetDataSet()->Append();
         },
         "<Table Name=\"T\" ID=\"0\">\n<Structure Name=\"TStructure\">\n</Structure>\n<Record />\n</Table>\n"},
    };
    StoreTree tree("writer-cases");
    for (const Case& c : cases) {
        XDatabase db;
        db.Create("D", tree.File("case.xml"));
        c.build(db);
        EXPECT_TRUE(db.Update()) << c.name;
        EXPECT_EQ(Body(ReadBytes(tree.NativeFile("case.xml"))), c.body) << c.name;
    }
}

TEST(XXMLWriter, EveryRecordSetIsAtItsEndAfterSaving)
{
    StoreTree tree("writer-eof");
    XDatabase db;
    db.Create("Catalog", tree.File("catalog.xml"));
    storetest::BuildCatalog(db);
    for (const char* name : {"Tools", "Colors"})
        db.GetTable(name)->GetDataSet()->First();
    db.Update();
    for (const char* name : {"Tools", "Colors"})
        EXPECT_TRUE(db.GetTable(name)->GetDataSet()->Eof()) << name;
}

} // namespace
