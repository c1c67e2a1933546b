/*
 * Covers the base objects of the core: the graphic device shared by all live objects, the changed
 * flag, error raising and ownership in components. The first object asks the installed factory for
 * a device, later ones share it, and the end of the last object gives it back. Device count,
 * factory and error list are global state, so the tests compare against values taken beforehand
 * and the fixture resets what it installs. Errors arrive twice, as an XException and as a record
 * at the end of the error list.
 */
#include "core/GraphicDeviceFactory.h"
#include "core/XComponent.h"
#include "core/XException.h"
#include "core/XObject.h"
#include "core/XSimpleObject.h"
#include "core/XTypeInfo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <new>

namespace {

// Core never looks inside a device, so the stub hands out addresses of
// plain bytes and counts what the factory is asked to do.
struct StubDevices {
    // Kinds 1 to 3 index this array directly, so it needs four bytes although the first is not
    // handed out.
    static inline char storage[4];
    static inline int created = 0;
    static inline int destroyed = 0;
    static inline int32_t configured_kind = 2;
    static inline int32_t asked_kind = 0;

    static int32_t Kind() { return configured_kind; }
    static XGraphicDevice* Create(int32_t kind)
    {
        asked_kind = kind;
        // Kind 9 plays a factory that throws, while other kinds outside 1 to 3 play one that finds
        // no device; neither raises the created count.
        if (kind == 9)
            throw std::bad_alloc();
        if (kind < 1 || kind > 3)
            return nullptr;
        ++created;
        // The result is an address and nothing more, so reading through it as a device would be
        // invalid.
        return reinterpret_cast<XGraphicDevice*>(&storage[kind]);
    }
    static void Destroy(XGraphicDevice*) { ++destroyed; }
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A leftover live object would still hold its device, and the first object of the test
        // would then not ask the factory for one.
        ASSERT_EQ(XObject::GetInstanceCount(), 0);
        StubDevices::created = StubDevices::destroyed = 0;
        StubDevices::configured_kind = 2;
        SetGraphicDeviceFactory({&StubDevices::Kind, &StubDevices::Create, &StubDevices::Destroy});
    }
    // The tests outside this fixture rely on no factory being installed.
    void TearDown() override { ClearGraphicDeviceFactory(); }
};

TEST_F(DeviceTest, OneDeviceWhileObjectsLiveAndAFreshOneAfterwards)
{
    {
        XObject first;
        XEntity second;
        EXPECT_EQ(StubDevices::created, 1);
        EXPECT_EQ(StubDevices::asked_kind, 2);
        EXPECT_NE(XObject::GetGraphicDevice(), nullptr);
        EXPECT_EQ(XObject::GetInstanceCount(), 2);
    }
    // Two objects shared the one device, so it is destroyed once, when the second of them has
    // gone.
    EXPECT_EQ(StubDevices::destroyed, 1);
    EXPECT_EQ(XObject::GetGraphicDevice(), nullptr);
    XObject third;
    EXPECT_EQ(StubDevices::created, 2);
}

TEST_F(DeviceTest, CopiesCountAsObjects)
{
    {
        XObject original;
        // Both destructors count down. A copy that did not count up would give the device back
        // while the other object is still alive.
        XObject copy(original);
        EXPECT_EQ(XObject::GetInstanceCount(), 2);
    }
    EXPECT_EQ(XObject::GetInstanceCount(), 0);
    EXPECT_EQ(StubDevices::destroyed, 1);
}

TEST_F(DeviceTest, NoDeviceRaisesTheMissingDeviceError)
{
    StubDevices::configured_kind = 7;
    size_t before = GetErrorList().size();
    EXPECT_THROW(XObject{}, XException);
    ASSERT_EQ(GetErrorList().size(), before + 1);
    // This is a copy because the next failure adds to the error list, which may invalidate a
    // reference into it.
    const XErrorRecord record = GetErrorList().back();
    EXPECT_EQ(record.GetMessage(), "[Name]:\\XObject::graphic_device\n"
                                   "[Type]:\\XGraphicDevice*\n"
                                   "[Error]:\\\\Ptr is null!!!");
    EXPECT_EQ(record.GetLocation(), "XObject::XObject(XTypeInfo x_type_info)");
    // The failed object left no count behind: the next one tries again.
    EXPECT_EQ(XObject::GetInstanceCount(), 0);
    // A factory that throws counts as one that yields nothing.
    StubDevices::configured_kind = 9;
    EXPECT_THROW(XObject{}, XException);
    EXPECT_EQ(GetErrorList().back().GetMessage(), record.GetMessage());
    EXPECT_EQ(XObject::GetInstanceCount(), 0);
    StubDevices::configured_kind = 1;
    XObject next;
    // The count is 1 although three objects were tried, since the two failed attempts yielded no
    // device.
    EXPECT_EQ(StubDevices::created, 1);
    EXPECT_EQ(StubDevices::asked_kind, 1);
}

TEST_F(DeviceTest, DeviceGoesBackToTheFactoryThatMadeIt)
{
    {
        XObject holder;
        // The factory is cleared while the holder still has a device, so the way to destroy it
        // must have been kept from the moment it was made.
        ClearGraphicDeviceFactory();
    }
    EXPECT_EQ(StubDevices::destroyed, 1);
}

TEST(XObjectTest, WithoutFactoryNoDeviceAndNoError)
{
    ASSERT_FALSE(HasGraphicDeviceFactory());
    size_t before = GetErrorList().size();
    XObject object;
    EXPECT_EQ(XObject::GetGraphicDevice(), nullptr);
    EXPECT_EQ(GetErrorList().size(), before);
}

TEST(XObjectTest, ChangedProtocol)
{
    XObject object;
    EXPECT_FALSE(object.IsChanged());
    EXPECT_TRUE(object.MarkChanged(true));
    EXPECT_TRUE(object.IsChanged());
    EXPECT_TRUE(object.Update());
    EXPECT_FALSE(object.IsChanged());
    // The result repeats the argument, but the flag is set in both cases: MarkChanged(false)
    // returns false and still leaves the object changed. Update and ClearChanged are what reset
    // it.
    EXPECT_FALSE(object.MarkChanged(false));
    EXPECT_TRUE(object.IsChanged());
    EXPECT_TRUE(object.ClearChanged());
    EXPECT_FALSE(object.IsChanged());
    EXPECT_TRUE(object.ReCreate());
}

// The pool dump writes nothing and leaves the objects as they are.
TEST(XObjectTest, ThePoolDumpDoesNothing)
{
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "pool.dat";
    // A file left by an earlier run would otherwise look as if the dump had written it.
    std::filesystem::remove(file);
    XObject object;
    const int32_t live = XObject::GetInstanceCount();
    DumpObjectPool(file.string());
    DumpObjectPool("e:\\pool.dat");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists("e:\\pool.dat"));
    EXPECT_EQ(XObject::GetInstanceCount(), live);
}

TEST(XTypeInfoTest, FieldsByExactKey)
{
    XTypeInfo info("N", "T", "F", "C");
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Name", "N"}, {"Type", "T"}, {"Function", "F"}, {"Class", "C"}, {"name", ""}, {"Class ", ""}, {"", ""},
    };
    // Keys must match in full, with case and without extra blanks; an unknown key gives an empty
    // string and no error.
    for (const auto& c : cases)
        EXPECT_EQ(info.GetField(c.key), c.value) << c.key;
    XTypeInfo copy = info;
    EXPECT_EQ(copy.GetField("Class"), "C");
    EXPECT_EQ(XTypeInfo().GetField("Name"), "");
}

TEST(RaiseErrorTest, MessageAndLocationByteForByte)
{
    XObject object;
    size_t before = GetErrorList().size();
    try {
        // This object has no type info, so the record holds just the four arguments. The error
        // text is led by two backslashes, which the literal below writes as four.
        object.RaiseError("\\A", "\\B", "F", "E");
        FAIL() << "RaiseError returned";
    } catch (const XException&) {
    }
    ASSERT_EQ(GetErrorList().size(), before + 1);
    EXPECT_EQ(GetErrorList().back().GetMessage(), std::string("[Name]:\\A\n[Type]:\\B\n[Error]:\\\\E"));
    EXPECT_EQ(GetErrorList().back().GetLocation(), "F");

    // A second raise, caught again, adds one more record.
    EXPECT_THROW(object.RaiseError("", "", "", ""), XException);
    EXPECT_EQ(GetErrorList().size(), before + 2);
    EXPECT_EQ(GetErrorList().back().GetMessage(), "[Name]:\n[Type]:\n[Error]:\\\\");
}

TEST(RaiseErrorTest, FilledRecordLeadsEachPart)
{
    // The object's own type info goes in front of the arguments part by part: "\Env" and "\x" join
    // to "\Env\x", and the location becomes "XEnv::XEnv():f". The fourth part, the class, appears
    // in neither text.
    XObject object(XTypeInfo("\\Env", "\\XEnv", "XEnv::XEnv()", "XEnvironment"));
    EXPECT_THROW(object.RaiseError("\\x", "\\int", ":f", "bad!!!"), XException);
    EXPECT_EQ(GetErrorList().back().GetMessage(), "[Name]:\\Env\\x\n[Type]:\\XEnv\\int\n[Error]:\\\\bad!!!");
    EXPECT_EQ(GetErrorList().back().GetLocation(), "XEnv::XEnv():f");
}

// Counts destructions in a counter owned by the test, which must outlive the objects because they
// hold a reference to it.
struct Counted : XSimpleObject {
    explicit Counted(int& x_deaths) : deaths(x_deaths) {}
    ~Counted() override { ++deaths; }
    int& deaths;
};

TEST(XComponentTest, DeletesOwnedObjectsOnceEach)
{
    int deaths = 0;
    Counted* kept = nullptr;
    {
        XComponent component;
        EXPECT_TRUE(component.AddOwnedObject("a", new Counted(deaths)));
        EXPECT_TRUE(component.AddOwnedObject("b", new Counted(deaths)));
        kept = new Counted(deaths);
        EXPECT_TRUE(component.AddOwnedObject("c", kept));
        // A refused object stays with the caller. That is what allows one on the stack here: if
        // the component took it, it would delete memory that did not come from new.
        Counted duplicate(deaths);
        EXPECT_FALSE(component.AddOwnedObject("a", &duplicate));
        EXPECT_FALSE(component.AddOwnedObject("z", nullptr));
        // Removing hands the object back alive and ends the component's ownership, so the test has
        // to delete it itself.
        EXPECT_EQ(component.RemoveOwnedObject("c"), kept);
        EXPECT_EQ(component.GetOwnedObjectCount(), 2u);
        component.SetComponentText("t");
        EXPECT_EQ(component.GetComponentText(), "t");
    }
    EXPECT_EQ(deaths, 3); // a, b and the stack duplicate
    delete kept;
    EXPECT_EQ(deaths, 4);
}

} // namespace
