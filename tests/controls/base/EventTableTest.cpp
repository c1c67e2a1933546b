// The event table: binding order, replacement of data-only handlers, and
// the stop rule of a reset of the input state.
#include "controls/base/EventHandler.h"
#include "controls/base/EventTable.h"
#include "core/XSimpleObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Context for Record, filled in by position, so the order of the fields matters to the tests:
// {&log, "a", true} is a handler that stops.
struct Call {
    std::vector<std::string>* log;
    std::string name;
    bool stop = false;
    EventTable* nested = nullptr;
};

// Logs its name before doing anything else, so an outer handler appears ahead of the nested one it
// sets off. The nested table is dispatched with kind 1 and finishes before the stop is requested.
void Record(void* context)
{
    auto* call = static_cast<Call*>(context);
    call->log->push_back(call->name);
    if (call->nested != nullptr)
        call->nested->Dispatch(1);
    if (call->stop)
        EventTable::SetContinue(false);
}

TEST(EventTable, HandlersRunInBindingOrderAndBindOnce)
{
    std::vector<std::string> log;
    Call a{&log, "a"};
    Call b{&log, "b"};
    EventTable table;
    auto* first = new EventHandler(Record, &a);
    table.AddHandler(12, first, nullptr);
    table.AddHandler(12, new EventHandler(Record, &b), nullptr);
    // Binding the same handler again, or a null one, adds no entry, so the log holds one "a" and
    // one "b".
    table.AddHandler(12, first, nullptr);
    table.AddHandler(12, nullptr, nullptr);
    EXPECT_TRUE(table.Dispatch(12));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(EventTable, EmptyKindsAndQueries)
{
    EventTable table;
    // A kind without handlers still returns true, since false means the dispatch was cut short.
    EXPECT_TRUE(table.Dispatch(3));
    EXPECT_FALSE(table.FirstHandlerRepeats(1));
    EXPECT_EQ(table.GetEventData(1), nullptr);
    EXPECT_FALSE(table.IsMuted(19));
    // The last argument is what makes FirstHandlerRepeats true here. The null context does no harm
    // because kind 1 is not dispatched in this test.
    table.AddHandler(1, new EventHandler(Record, nullptr, 0, 1), nullptr);
    EXPECT_TRUE(table.FirstHandlerRepeats(1));
    EXPECT_EQ(table.GetEventData(1), nullptr);
}

TEST(EventTable, DataOnlyHandlerReplacesTheFirstDataOnlyInPlace)
{
    XSimpleObject first_record;
    XSimpleObject second_record;
    std::vector<std::string> log;
    Call a{&log, "a"};
    EventTable table;
    table.AddHandler(2, new EventHandler(&first_record), nullptr);
    table.AddHandler(2, new EventHandler(Record, &a), nullptr);
    // Named below as the handler to replace although it was not bound to the table. It lives on
    // the stack, so the table must not delete it.
    EventHandler stranger(Record, &a);
    // The replaced handler is not in the list: the data-only entry is.
    table.AddHandler(2, new EventHandler(&second_record), &stranger);
    EXPECT_EQ(table.GetEventData(2), &second_record);
    // The list is now the second record followed by "a". Dispatch passes over the data-only entry
    // and still reports a full run.
    EXPECT_TRUE(table.Dispatch(2));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

// The router forgets its last binding when that binding's control goes;
// the control it binds next may still hold an older record.
TEST(EventTable, ARecordBoundWithoutAPredecessorStillReplacesTheOldOne)
{
    XSimpleObject old_record;
    XSimpleObject new_record;
    EventTable table;
    table.AddHandler(2, new EventHandler(&old_record), nullptr);
    // Null names no handler to replace, yet the older data-only entry has to give way, or
    // GetEventData would go on returning the old record.
    table.AddHandler(2, new EventHandler(&new_record), nullptr);
    EXPECT_EQ(table.GetEventData(2), &new_record);
}

TEST(EventTable, ResetStopsTheRunningDispatchAfterItsHandler)
{
    std::vector<std::string> log;
    Call a{&log, "a", true};
    Call b{&log, "b"};
    EventTable table;
    table.AddHandler(12, new EventHandler(Record, &a), nullptr);
    table.AddHandler(12, new EventHandler(Record, &b), nullptr);
    // The stopping handler itself completes and is logged; "b", bound after it, is not reached.
    EXPECT_FALSE(table.Dispatch(12));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // The next dispatch runs normally.
    a.stop = false;
    // The log was not cleared, so the first "a" is left from the stopped run and the last two
    // entries come from this one.
    EXPECT_TRUE(table.Dispatch(12));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
}

TEST(EventTable, ResetOutsideAnyDispatchSwallowsNothing)
{
    std::vector<std::string> log;
    Call a{&log, "a"};
    EventTable table;
    table.AddHandler(15, new EventHandler(Record, &a), nullptr);
    // With no dispatch running there is nothing to stop, and the request must not linger and cut
    // short the next dispatch.
    EventTable::SetContinue(false);
    EXPECT_TRUE(table.Dispatch(15));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(EventTable, ResetInANestedDispatchStopsEveryRunningDispatch)
{
    std::vector<std::string> log;
    EventTable inner;
    Call stopper{&log, "inner", true};
    inner.AddHandler(1, new EventHandler(Record, &stopper), nullptr);
    EventTable outer;
    // This handler asks for no stop itself. It dispatches the inner table, whose handler does, and
    // that one request ends both runs, so "after" is not logged.
    Call caller{&log, "outer", false, &inner};
    Call after{&log, "after"};
    outer.AddHandler(1, new EventHandler(Record, &caller), nullptr);
    outer.AddHandler(1, new EventHandler(Record, &after), nullptr);
    EXPECT_FALSE(outer.Dispatch(1));
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
    // The count must return to zero even when dispatches end early.
    EXPECT_EQ(EventTable::RunningDispatches(), 0);
}

// The table pointer is cleared on deletion, and the record lives in the test, outside the table.
struct Doomed {
    EventTable* table;
    std::vector<std::string>* log;
};

// Deletes the table whose Dispatch is calling it. Afterwards it writes to the context alone, which
// outlives the table.
void DeleteTable(void* context)
{
    auto* doomed = static_cast<Doomed*>(context);
    doomed->log->push_back("delete");
    delete doomed->table;
    doomed->table = nullptr;
}

TEST(EventTable, DeletingTheDispatchingTableEndsItsDispatch)
{
    std::vector<std::string> log;
    Call later{&log, "later"};
    auto* table = new EventTable();
    Doomed doomed{table, &log};
    table->AddHandler(12, new EventHandler(DeleteTable, &doomed), nullptr);
    table->AddHandler(12, new EventHandler(Record, &later), nullptr);
    // Dispatch has to learn that its table is gone without reading the deleted object, skip the
    // remaining handler and return false. The test has no delete of its own because the handler
    // already did it.
    EXPECT_FALSE(table->Dispatch(12));
    EXPECT_EQ(log, (std::vector<std::string>{"delete"}));
}

} // namespace
