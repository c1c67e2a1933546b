#include "platform/OptionsStore.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include "core/PathAliases.h"
#include "host/Paths.h"

namespace {

// A copy of the built tree as the current directory, with its aliases.
class InTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        this->previous = host::CurrentDirectory();
        this->tree = host::SystemPath(qmtest::CopyTree("options_store"));
        ASSERT_TRUE(host::SetCurrentDirectory(this->tree));
        ASSERT_TRUE(LoadPathInfos("environment.xml"));
    }
    void TearDown() override
    {
        ReleasePathInfos();
        host::SetCurrentDirectory(this->previous);
    }
    std::string previous;
    std::string tree;
};

} // namespace

TEST(OptionsStore, WithoutAHolderNothingIsReadOrWritten)
{
    EXPECT_FALSE(OptionsStore::Exists());
    EXPECT_FALSE(OptionsStore::Load("/nowhere/options.xml"));
    EXPECT_FALSE(OptionsStore::Save());
    OptionsStore::SetOption("Main\\Options\\Audio\\Sound", "true");
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Audio\\Sound"), "");
}

TEST_F(InTree, OptionsStoreSetReplacesAndSaveRoundTrips)
{
    std::string file = this->tree + "\\Options\\options.xml";
    {
        OptionsStore holder;
        ASSERT_TRUE(OptionsStore::Load(file));
        OptionsStore::SetOption("Main\\Options\\Display\\Resolution", "800 X 600");
        OptionsStore::SetOption("Main\\Options\\Display\\Resolution", "1024 X 768");
        EXPECT_EQ(OptionsStore::GetOption("main\\options\\display\\resolution"), "") << "keys are case-sensitive";
        ASSERT_TRUE(OptionsStore::Save());
    }
    OptionsStore holder;
    ASSERT_TRUE(OptionsStore::Load(file));
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Display\\Resolution"), "1024 X 768");
}

TEST_F(InTree, OptionsStoreReportsAFailedSave)
{
    OptionsStore holder;
    ASSERT_TRUE(OptionsStore::Load(this->tree + "\\no_such_folder\\options.xml"));
    OptionsStore::SetOption("Main\\Options\\Audio\\Sound", "true");
    EXPECT_FALSE(OptionsStore::Save());
}
