/*
 * Pins down the contract of ObjectMap: who deletes the stored objects, how uses are counted, how
 * keys are ordered and how the two built-in cursors move. Deletions are observed through Tracked,
 * whose destructor writes its id into a vector of the test. The maps are told at construction
 * whether they own their objects, and the tests cover both kinds.
 */
#include "core/ObjectMap.h"
#include "core/XEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records its own destruction. The vector is held by reference, so it has to be declared before
// the objects and before an owning map that may still delete some at the end of the test.
struct Tracked : XEntity {
    Tracked(int x_id, std::vector<int>& x_deaths) : id(x_id), deaths(x_deaths) {}
    ~Tracked() override { deaths.push_back(id); }
    int id;
    std::vector<int>& deaths;
};

// Every way of emptying a map: an owning one deletes its objects in key
// order, one that does not own them deletes none; both end empty.
TEST(ObjectMapTest, OwningMapDeletesInKeyOrderNonOwningLeavesAlone)
{
    using Map = ObjectMap<int32_t, Tracked>;
    const struct {
        const char* name;
        // Takes the pointer by reference so that the "destructor" way can reset it; lambdas
        // without captures convert to this plain function type.
        void (*empty)(std::unique_ptr<Map>&);
    } ways[] = {
        {"destructor", [](std::unique_ptr<Map>& x_map) { x_map.reset(); }},
        {"Clear", [](std::unique_ptr<Map>& x_map) { x_map->Clear(); }},
        {"DeleteAll", [](std::unique_ptr<Map>& x_map) { x_map->DeleteAll(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        std::vector<int> deaths;
        // These live on the stack and are destroyed only at the end of the pass, so a map deleting
        // one would show up in deaths at once.
        Tracked a(1, deaths), b(2, deaths), c(3, deaths);
        auto borrowed = std::make_unique<Map>(false);
        borrowed->Add(3, &c);
        borrowed->Add(1, &a);
        borrowed->Add(2, &b);
        way.empty(borrowed);
        EXPECT_TRUE(deaths.empty());
        // After the "destructor" way the pointer is null and there is no map left to ask.
        EXPECT_TRUE(!borrowed || borrowed->IsEmpty());
        auto owning = std::make_unique<Map>(true);
        owning->Add(30, new Tracked(30, deaths));
        owning->Add(10, new Tracked(10, deaths));
        owning->Add(20, new Tracked(20, deaths));
        way.empty(owning);
        // Added as 30, 10, 20 but deleted as 10, 20, 30: the key decides, not the order of
        // insertion.
        EXPECT_EQ(deaths, (std::vector<int>{10, 20, 30}));
        EXPECT_TRUE(!owning || owning->IsEmpty());
    }
}

TEST(ObjectMapTest, AddTellsWhetherTheMapTookTheObject)
{
    std::vector<int> deaths;
    ObjectMap<std::string, Tracked> map(true);
    // A null object is refused and leaves no entry behind.
    EXPECT_FALSE(map.Add("x", nullptr));
    EXPECT_TRUE(map.IsEmpty());
    auto* first = new Tracked(1, deaths);
    auto* second = new Tracked(2, deaths);
    EXPECT_TRUE(map.Add("x", first));
    EXPECT_TRUE(map.Contains("x"));
    // A duplicate key keeps the stored entry; the caller still owns the new one.
    EXPECT_FALSE(map.Add("x", second));
    EXPECT_EQ(map.Peek("x"), first);
    delete second;
    map.Clear();
    // 2 comes from the caller's own delete, 1 from Clear. Had the refused Add taken or deleted the
    // second object, the list would differ.
    EXPECT_EQ(deaths, (std::vector<int>{2, 1}));
    // Usable after clearing.
    EXPECT_TRUE(map.Add("y", new Tracked(3, deaths)));
    EXPECT_EQ(map.GetCount(), 1u);
}

TEST(ObjectMapTest, UseCountsAndRemove)
{
    std::vector<int> deaths;
    auto* object = new Tracked(1, deaths);
    {
        ObjectMap<int32_t, Tracked> map(true);
        map.Add(5, object);
        EXPECT_EQ(map.GetUseCount(5), 1);
        EXPECT_EQ(map.Get(5), object);
        EXPECT_EQ(map.Get(5), object);
        // Add starts the count at 1 and the two successful calls of Get raise it to 3. A Get for
        // an unknown key returns null and creates no entry.
        EXPECT_EQ(map.GetUseCount(5), 3);
        EXPECT_EQ(map.Get(6), nullptr);
        EXPECT_EQ(map.GetCount(), 1u);
        // Remove hands the object back whatever its use count, here 3, and ownership passes to the
        // caller.
        EXPECT_EQ(map.Remove(5), object);
        EXPECT_EQ(map.Remove(5), nullptr);
        EXPECT_TRUE(map.IsEmpty());
    }
    // The map has been destroyed by now, yet the removed object is still alive.
    EXPECT_TRUE(deaths.empty());
    delete object;
}

TEST(ObjectMapTest, KeyOrder)
{
    // One dummy serves for every key, since the map does not own it and only the keys matter here.
    int dummy = 0;
    ObjectMap<int32_t, int> numbers(false);
    EXPECT_EQ(numbers.GetLastKey(), std::nullopt);
    for (int32_t key : {10, 2, -4, 0, 2147483647})
        numbers.Add(key, &dummy);
    std::vector<int32_t> keys;
    for (const auto& [key, entry] : numbers)
        keys.push_back(key);
    // Keys compare as signed numbers, so -4 comes before 0.
    EXPECT_EQ(keys, (std::vector<int32_t>{-4, 0, 2, 10, 2147483647}));
    EXPECT_EQ(numbers.GetLastKey(), 2147483647);

    ObjectMap<std::string, int> names(false);
    for (const char* key : {"Value", "Type", "Name", "Nam", "name", "_a"})
        names.Add(key, &dummy);
    std::vector<std::string> texts;
    for (const auto& [key, entry] : names)
        texts.push_back(key);
    // Texts compare by character code: capitals, then the underscore, then small letters. A prefix
    // such as "Nam" precedes "Name".
    EXPECT_EQ(texts, (std::vector<std::string>{"Nam", "Name", "Type", "Value", "_a", "name"}));
}

TEST(ObjectMapTest, CursorsWalkIndependently)
{
    // The keys are ten times the index. v[0] is never added and serves as the object that Seek
    // cannot find.
    int v[4] = {0, 1, 2, 3};
    ObjectMap<int32_t, int> map(false);
    map.Add(30, &v[3]);
    map.Add(10, &v[1]);
    map.Add(20, &v[2]);
    auto& cursor = map.GetCursor();
    auto& walk = map.GetWalk();
    // A cursor that has not been placed yet stands at the end, even though the map has entries.
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_EQ(cursor.Current(), nullptr);
    cursor.First();
    walk.First();
    EXPECT_EQ(cursor.Current(), &v[1]);
    cursor.Prev(); // no effect on the first entry
    EXPECT_EQ(cursor.CurrentKey(), 10);
    cursor.Next();
    cursor.Next();
    EXPECT_EQ(cursor.Current(), &v[3]);
    EXPECT_EQ(walk.Current(), &v[1]);
    cursor.Next();
    EXPECT_TRUE(cursor.AtEnd());
    cursor.Next(); // no effect at the end
    EXPECT_TRUE(cursor.AtEnd());
    // From the end, Prev goes back to the last entry.
    cursor.Prev();
    EXPECT_EQ(cursor.Current(), &v[3]);

    EXPECT_TRUE(cursor.Seek(&v[2]));
    EXPECT_EQ(cursor.CurrentKey(), 20);
    // The two failures differ: null leaves the cursor where it was, while an object not in the map
    // sends it to the end.
    EXPECT_FALSE(cursor.Seek(nullptr));
    EXPECT_EQ(cursor.CurrentKey(), 20);
    EXPECT_FALSE(cursor.Seek(&v[0]));
    EXPECT_TRUE(cursor.AtEnd());

    // Removing the entry under a cursor never leaves it naming that entry.
    cursor.Seek(&v[2]);
    walk.Seek(&v[3]);
    map.Remove(20);
    // The cursor goes to the end rather than on to key 30; the other cursor, standing on 30, is
    // not disturbed.
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_EQ(walk.Current(), &v[3]);
    map.Clear();
    EXPECT_TRUE(walk.AtEnd());
    cursor.First();
    EXPECT_TRUE(cursor.AtEnd());
}

TEST(ObjectMapTest, DestructorReachingBackFindsTheMapEmpty)
{
    // Its destructor calls back into the map that is deleting it. Clear therefore has to detach
    // the entries before it deletes the objects, or Remove(1) would change the container in the
    // middle of the walk.
    struct Reentrant : XEntity {
        ObjectMap<int32_t, Reentrant>* map = nullptr;
        ~Reentrant() override { map->Remove(1); }
    };
    ObjectMap<int32_t, Reentrant> map(true);
    auto* a = new Reentrant;
    a->map = &map;
    map.Add(1, a);
    auto* b = new Reentrant;
    b->map = &map;
    map.Add(2, b);
    map.Clear(); // no double delete, no use of a freed entry
    EXPECT_TRUE(map.IsEmpty());
}

} // namespace
