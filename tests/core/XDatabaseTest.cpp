/*
 * Exercises the data store on two levels: the XDatabase, XDataTable, XDataSet and XDataField
 * wrappers that clients hold, and the XXML model objects they stand for. A table is given its
 * fields first, and Prepare then provides the record set, which does not exist before. Walks run
 * on a cursor inside the walked object, so two walks over the same record set or record disturb
 * each other. The tests pin down who owns a table after AddTable, what order walks follow, and how
 * records stay independent of their table's template.
 */
#include "StoreTree.h"

#include "core/XDataField.h"
#include "core/XDataFieldDef.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"
#include "core/XXMLDatabase.h"
#include "core/XXMLField.h"
#include "core/XXMLRecord.h"
#include "core/XXMLRecordSet.h"
#include "core/XXMLTable.h"

#include "host/Paths.h"
#include "support/TestSupport.h"
#include "support/StoreFields.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using storetest::Describe;
using storetest::StoreTree;

XDataTable* AddTable(XDatabase& db, const std::string& name, int32_t id)
{
    auto table = std::make_unique<XDataTable>();
    table->SetName(name);
    table->SetID(id);
    table->AddField("V");
    table->Prepare();
    // The local wrapper dies on return while the table itself stays in the database, so the caller
    // gets the wrapper the database hands out. The result is null when the name is already taken.
    return db.AddTable(table.get()) ? db.GetTable(name) : nullptr;
}

int32_t NextId(XDatabase& db, bool restart)
{
    XDataTable* table = db.NextTable(restart);
    return table != nullptr ? table->GetXMLTable()->GetID() : -1;
}

TEST(XDatabase, NextTableWalksIdsUpToTheFirstGap)
{
    XDatabase db;
    // The walk begins at ID 1 and looks for the next higher number each time. With IDs 4, 2, 1, 0
    // and -1 it yields 1 and 2, then stops because 3 is missing; table c with ID 4 is not reached,
    // and neither are z and y.
    for (auto [name, id] : {std::pair{"c", 4}, {"a", 2}, {"b", 1}, {"z", 0}, {"y", -1}})
        AddTable(db, name, id);
    EXPECT_EQ(NextId(db, true), 1);
    EXPECT_EQ(NextId(db, false), 2);
    EXPECT_EQ(NextId(db, false), -1);
    EXPECT_EQ(NextId(db, false), -1);

    XDatabase other;
    AddTable(other, "second", 2);
    AddTable(other, "first", 1);
    // Tables sharing an ID count as one step: also1 stands for ID 1, the walk moves on to ID 2,
    // and the table named first is passed over.
    AddTable(other, "also1", 1); // sorts first among the two of ID 1
    EXPECT_EQ(other.NextTable(true)->GetXMLTable()->GetName(), "also1");
    EXPECT_EQ(other.NextTable(false)->GetXMLTable()->GetName(), "second");
    // A walk that has ended can be started again, and walking the other database has not touched
    // this one's cursor.
    EXPECT_EQ(NextId(db, true), 1);
}

TEST(XDatabase, AddTableOwnership)
{
    StoreTree tree("database-add");
    XDatabase db;
    db.Create("D", tree.File("d.xml"));
    EXPECT_FALSE(db.AddTable(nullptr));

    auto taken = std::make_unique<XDataTable>();
    taken->SetName("T");
    taken->SetID(1);
    EXPECT_TRUE(db.AddTable(taken.get()));
    // A successful AddTable moves the table out of the wrapper, so destroying the wrapper below
    // must not free it.
    EXPECT_FALSE(taken->OwnsTable());
    EXPECT_FALSE(db.AddTable(taken.get())); // never taken twice
    taken.reset();                          // the table stays in the database
    ASSERT_NE(db.GetTable("T"), nullptr);

    auto duplicate = std::make_unique<XDataTable>();
    duplicate->SetName("T");
    duplicate->SetID(2);
    // A refused table stays with its wrapper, which still has to free it; the table stored under
    // that name keeps ID 1.
    EXPECT_FALSE(db.AddTable(duplicate.get()));
    EXPECT_TRUE(duplicate->OwnsTable());
    EXPECT_EQ(db.GetTable("T")->GetXMLTable()->GetID(), 1);

    // A wrapper that stands for no table is accepted, unlike the null wrapper pointer above, which
    // gives false.
    XDataTable unbound;
    unbound.Attach(nullptr);
    EXPECT_TRUE(db.AddTable(&unbound));
}

TEST(XDatabase, CreateKeepsTablesReadAndUpdateWritesAll)
{
    StoreTree tree("database-create");
    std::string path = tree.File("Levels\\c.xml");
    {
        XDatabase db;
        db.Create("Catalog", path);
        storetest::BuildCatalog(db);
        ASSERT_TRUE(db.Update());
    }
    XDatabase db;
    db.SetCacheMode(false);
    ASSERT_TRUE(db.Open(path));
    // Create on an open database changes its name but keeps the tables read from the file, so
    // Update writes Tools and Colors together with the new Extra.
    db.Create("Renamed", path);
    AddTable(db, "Extra", 3);
    ASSERT_TRUE(db.Update());
    XDatabase reread;
    reread.SetCacheMode(false);
    ASSERT_TRUE(reread.Open(path));
    // Tables come out in name order, not by ID: Colors#2, Extra#3, Tools#1.
    EXPECT_EQ(Describe(reread), "Renamed\nColors#2 [ Code:6 ] {red}\nExtra#3 [ V:6 ]\n"
                                "Tools#1 [ Name:6 Weight:5 ] {Hammer|12} {Pliers & wire|7}\n");
}

// A wrapper stays usable for as long as the store object it stands for.
TEST(XDatabase, WrappersOutliveLaterRequests)
{
    XDatabase db;
    storetest::BuildCatalog(db);
    XDataTable* first = db.GetTable("Tools");
    // Repeated requests must give the same wrapper, because a caller may still hold the pointer
    // from the first one.
    EXPECT_EQ(db.GetTable("Tools"), first);
    XDataSet* set = first->GetDataSet();
    EXPECT_EQ(first->GetDataSet(), set);
    set->First();
    XDataRecord* record = set->GetRecord();
    EXPECT_EQ(set->GetRecord(), record);
    XDataField* field = record->FieldByName("Name");
    EXPECT_EQ(record->FieldByName("Name"), field);
    EXPECT_EQ(field->GetValue(), "Hammer");
    field->SetValue("Mallet");
    // The walk reaches the same field that FieldByName gave, so it sees the new value. Fields
    // follow in name order, Name before Weight, and null ends the walk.
    EXPECT_EQ(record->NextField(true)->GetValue(), "Mallet");
    EXPECT_EQ(record->NextField(false)->GetName(), "Weight");
    EXPECT_EQ(record->NextField(false), nullptr);
    // Field and table names are matched with their case.
    EXPECT_EQ(record->FieldByName("name"), nullptr);
    EXPECT_EQ(db.GetTable("tools"), nullptr);
}

TEST(XDatabase, DataSetsWithoutRecordSets)
{
    XDataTable unprepared;
    EXPECT_EQ(unprepared.GetDataSet(), nullptr);
    XDataSet empty;
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.GetRecord(), nullptr);
    // Without a record set these calls do nothing, so a caller need not test for one before using
    // the data set.
    empty.First();
    empty.Append();
    empty.Clear();
    EXPECT_TRUE(empty.Eof());
    XDataField detached("n", "v", 5);
    EXPECT_EQ(detached.GetType(), 5);
    // Once detached, the field gives neutral answers, an empty value and type 0, and not the "v"
    // and 5 it was built with.
    detached.Attach(nullptr);
    EXPECT_EQ(detached.GetValue(), "");
    EXPECT_EQ(detached.GetType(), 0);
}

TEST(XXMLModel, RecordSetCursorAndAppend)
{
    XXMLTable table;
    table.AddField("B")->SetType(5);
    EXPECT_EQ(table.GetRecordSet(), nullptr);
    // Adding a name that is taken still returns a definition that can be used, but it is not the
    // table's own: type 1 set on it leaves the stored B at type 5.
    XDataFieldDef* again = table.AddField("B");
    again->SetType(1);
    EXPECT_EQ(table.GetStructure().Peek("B")->GetType(), 5);
    table.AddField("A");
    table.Prepare();

    XXMLRecordSet& set = *table.GetRecordSet();
    // A new record set is neither on a record nor at its end until First is called; on an empty
    // set First then goes straight to the end. Code that tests Eof without First would find no
    // record behind it.
    EXPECT_FALSE(set.Eof());
    EXPECT_EQ(set.Current(), nullptr);
    set.First();
    EXPECT_TRUE(set.Eof());
    for (int i = 0; i < 3; ++i)
        set.Append();
    // Append leaves the cursor on the new record, so Current is the third record here, index 2.
    // The next Append adds index 3, and one Next from there reaches the end.
    qmtest::SetField(set.Current(), "A", "x");
    set.Append();
    EXPECT_FALSE(set.Eof());
    set.Next();
    EXPECT_TRUE(set.Eof());
    EXPECT_EQ(qmtest::FieldValue(set.GetRecord(2), "A"), "x");
    // A new record takes its fields and types from the table and not from the record before it: A
    // is empty again although record 2 holds "x", and B has type 5.
    EXPECT_EQ(qmtest::FieldValue(set.GetRecord(3), "A"), "");
    EXPECT_EQ(qmtest::FieldType(set.GetRecord(3), "B"), 5);

    // Clone hands its result to the caller, who has to delete it.
    std::unique_ptr<XXMLRecord> copy(set.GetRecord(2)->Clone());
    EXPECT_EQ(qmtest::FieldValue(copy.get(), "A"), "x");
    EXPECT_EQ(qmtest::FieldType(copy.get(), "B"), 5);

    set.Clear();
    set.Append();
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_NE(set.GetRecord(0), nullptr);

    // Preparing again gives a table with no records, so the record set is asked for anew instead
    // of being reached through the earlier reference.
    table.Prepare();
    EXPECT_EQ(table.GetRecordSet()->GetCount(), 0);

    XXMLRecordSet orphan(nullptr);
    orphan.Append();
    EXPECT_EQ(orphan.GetCount(), 0);
}

// Two walks over one record set, the inner one ending on the last record
// while the outer one steps on: the outer walk still ends, and the cursor
// stays at the end however often it is stepped.
TEST(XXMLModel, WalkPastTheEndEnds)
{
    XXMLTable table;
    table.AddField("A");
    table.Prepare();
    XXMLRecordSet& set = *table.GetRecordSet();
    for (int i = 0; i < 3; ++i)
        set.Append();
    int outer = 0;
    // The limit of 10 turns a walk that does not end into a failed check instead of a hang. The
    // inner walk leaves the shared cursor at the end, the outer Next steps from there, and Eof
    // must still hold, which makes outer 1.
    for (set.First(); !set.Eof() && outer < 10; set.Next()) {
        ++outer;
        for (set.First(); !set.Eof(); set.Next()) {
        }
    }
    EXPECT_EQ(outer, 1);
    for (int i = 0; i < 5; ++i)
        set.Next();
    EXPECT_TRUE(set.Eof());
    EXPECT_EQ(set.Current(), nullptr);
    // The extra steps past the end are not counted: the appended record becomes current at index
    // 3, right after the three existing ones.
    set.Append();
    EXPECT_EQ(set.Current(), set.GetRecord(3));
}

// The records of a table share their field names with its template: a
// change to one record (value, name, type, a field added) leaves the
// template and the other records as they were, and a field added keeps
// the record's walk on the field it stood on.
TEST(XXMLModel, RecordsOfOneTableStaySeparate)
{
    struct Case {
        const char* name;
        void (*change)(XXMLRecord& record);
        // The changed record's fields as "name=value:type", in name order.
        const char* changed;
    };
    // The table's fields in name order are Alpha, Beta, Gamma, and a type that was not set is 6.
    // Added fields go to their sorted place, but a renamed field keeps its position: Renamed stays
    // between Alpha and Gamma.
    const Case cases[] = {
        {"value", [](XXMLRecord& r) { r.FieldByName("Beta")->SetValue("v"); }, "Alpha=:6 Beta=v:6 Gamma=:5"},
        {"name", [](XXMLRecord& r) { r.FieldByName("Beta")->SetName("Renamed"); }, "Alpha=:6 Renamed=:6 Gamma=:5"},
        {"type", [](XXMLRecord& r) { r.FieldByName("Alpha")->SetType(1); }, "Alpha=:1 Beta=:6 Gamma=:5"},
        {"field added in the middle", [](XXMLRecord& r) { EXPECT_TRUE(r.AddField("Ant", "a", 2)); },
         "Alpha=:6 Ant=a:2 Beta=:6 Gamma=:5"},
        {"field added at the end", [](XXMLRecord& r) { EXPECT_TRUE(r.AddField("Zeta", "z", 3)); },
         "Alpha=:6 Beta=:6 Gamma=:5 Zeta=z:3"},
        {"name taken", [](XXMLRecord& r) { EXPECT_FALSE(r.AddField("Beta", "b", 1)); }, "Alpha=:6 Beta=:6 Gamma=:5"},
    };
    // This walk restarts the record's field cursor, so it may run on the changed record only after
    // the check of where the cursor stood.
    auto fields = [](XXMLRecord* record) {
        std::string out;
        for (XXMLField* field = record->NextField(true); field != nullptr; field = record->NextField(false))
            out += (out.empty() ? "" : " ") + field->GetName() + "=" + field->GetValue() + ":" +
                   std::to_string(field->GetType());
        return out;
    };
    const std::string untouched = "Alpha=:6 Beta=:6 Gamma=:5";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = std::make_unique<XXMLTable>();
        table->AddField("Gamma")->SetType(5);
        table->AddField("Alpha");
        table->AddField("Beta");
        table->Prepare();
        XXMLRecordSet& set = *table->GetRecordSet();
        for (int i = 0; i < 3; ++i)
            set.Append();
        // The middle one of three records is changed so that a neighbour on either side can show a
        // leak.
        XXMLRecord& changed = *set.GetRecord(1);
        // The wrapper is taken before the change and must still stand for the same field
        // afterwards, even when Ant is inserted ahead of it or the field is renamed.
        XDataField* beta = changed.FieldByName("Beta")->GetDataField();
        // Two steps put the cursor on Beta. Inserting Ant moves Beta from the second place to the
        // third, and the next step must still give Gamma, not Beta once more.
        changed.NextField(true);
        changed.NextField(false);
        c.change(changed);
        // The walk is still on Beta (or on what it was renamed to).
        XXMLField* next = changed.NextField(false);
        EXPECT_EQ(next != nullptr ? next->GetName() : "", "Gamma");
        EXPECT_EQ(fields(&changed), c.changed);
        // The conversion to std::string makes this a comparison of text; two char pointers would
        // be compared by address.
        EXPECT_EQ(beta->GetName(), c.name == std::string("name") ? "Renamed" : "Beta");
        EXPECT_EQ(fields(set.GetRecord(0)), untouched);
        EXPECT_EQ(fields(set.GetRecord(2)), untouched);
        EXPECT_EQ(fields(table->GetTemplateRecord()), untouched);
        // A record appended after the change is a copy of the template.
        set.Append();
        EXPECT_EQ(fields(set.GetRecord(3)), untouched);
        // A copy of the changed record has its names, values and types, and
        // keeps them when the table goes first.
        std::unique_ptr<XXMLRecord> copy(changed.Clone());
        // From here on set, changed and beta refer to objects that went with the table, so the
        // copy alone may be used.
        table.reset();
        EXPECT_EQ(fields(copy.get()), c.changed);
    }
}

TEST(XXMLModel, DatabaseTablesAndNames)
{
    XXMLDatabase db;
    // At this level a null table is accepted and adds nothing, which matches the result for a
    // wrapper without a table.
    EXPECT_TRUE(db.AddTable(nullptr));
    auto* first = new XXMLTable();
    first->SetName("T");
    // The database owns the table once it is accepted, so first is not deleted here; the refused
    // second one remains with its unique_ptr.
    EXPECT_TRUE(db.AddTable(first));
    auto second = std::make_unique<XXMLTable>();
    second->SetName("T");
    EXPECT_FALSE(db.AddTable(second.get()));
    EXPECT_EQ(db.GetTable("T"), first);
    db.SetNameAndPath("N", "\\p.xml");
    EXPECT_EQ(db.GetTable("T"), first);
    EXPECT_EQ(db.GetCacheMode(), 1);
    // The model database does not take part in the changed protocol: marking it is refused and
    // leaves no mark.
    EXPECT_FALSE(db.MarkChanged(true));
    EXPECT_FALSE(db.IsChanged());
}

} // namespace
