#if __has_include("core/XOptions.h")
#include "platform/OptionsStore.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

TEST(OptionsStore, WithoutAHolderNothingIsReadOrWritten)
{
    EXPECT_FALSE(OptionsStore::Exists());
    EXPECT_FALSE(OptionsStore::Load("/nowhere/options.xml"));
    EXPECT_FALSE(OptionsStore::Save());
    OptionsStore::SetOption("Main\\Options\\Audio\\Sound", "true");
    EXPECT_EQ(OptionsStore::GetOption("Main\\Options\\Audio\\Sound"), "");
}

TEST(OptionsStore, SetReplacesAndSaveRoundTrips)
{
    std::string dir = qmtest::MakeScratchDir("options_store");
    std::string file = dir + "/options.xml";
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

TEST(OptionsStore, AFailedSaveIsReported)
{
    std::string dir = qmtest::MakeScratchDir("options_readonly");
    OptionsStore holder;
    ASSERT_TRUE(OptionsStore::Load(dir + "/missing_folder/options.xml"));
    OptionsStore::SetOption("Main\\Options\\Audio\\Sound", "true");
    EXPECT_FALSE(OptionsStore::Save());
}
#endif
