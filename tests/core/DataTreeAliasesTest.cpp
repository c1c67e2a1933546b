/*
 * Checks that environment.xml and the folders of the built data tree agree. The fixture copies the
 * tree, makes the copy the current directory and loads the aliases from there; the tests then
 * compare the records with a fixed list and open files through resolved paths. The current
 * directory and the alias list belong to the whole process, so TearDown puts both back.
 */
#include "core/PathAliases.h"
#include "core/XFileStream.h"
#include "core/XPathResolver.h"

#include "host/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// Every alias the program resolves.
const char* const kAliases[] = {
    "$Block",
    "$BlockBackBuffer",
    "$BlockEditor",
    "$BlockFrontBuffer",
    "$Borders",
    "$Bubble",
    "$BubbleAnimation",
    "$BubbleEditor",
    "$Buttons",
    "$Cache",
    "$Collector",
    "$CollectorEditor",
    "$Cursors",
    "$Desktop",
    "$Diamond",
    "$DiamondAnimation",
    "$DiamondEditor",
    "$Fill",
    "$Fire",
    "$FireAnimation",
    "$FireEditor",
    "$Fly",
    "$Fonts",
    "$Forms",
    "$Help",
    "$HighScore",
    "$Intro",
    "$Levels",
    "$Music",
    "$Options",
    "$Sound",
    "$Sphere",
    "$SphereAnimation",
    "$SphereEditor",
    "$Stone",
    "$StoneAnimation",
    "$StoneEditor",
    "$Teleport",
    "$TeleportProgressAnimation",
    "$Textures",
    "$XCheckBox",
    "$XCustomComboBox",
    "$XForm",
    "$XRadioButton",
    "$XScrollBar",
    "$XWinTrack",
    "$XXMLDatabase",
};

// Runs the test from inside a copy of the built tree, as the game runs.
class DataTreeAliasesTest : public ::testing::Test {
protected:
    // The old directory is read first, because TearDown runs even when an assertion here fails.
    // The directory change precedes the load, since the file name is relative.
    void SetUp() override
    {
        this->previous = host::CurrentDirectory();
        this->tree = qmtest::CopyTree("aliases", {"Fonts"});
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

TEST_F(DataTreeAliasesTest, EveryAliasIsDefinedOnceAndNamesAFolder)
{
    ASSERT_EQ(std::size(kAliases), 47u);
    // Record 0 is the built-in $CurrentDir, so the 47 names above make 48 records and the loop
    // starts at 1.
    ASSERT_EQ(GetPathInfoCount(), 48u);
    std::set<std::string> defined;
    for (size_t i = 1; i < GetPathInfoCount(); ++i)
        EXPECT_TRUE(defined.insert(GetPathInfo(i)->GetAlias()).second) << GetPathInfo(i)->GetAlias();
    // Comparing whole sets catches a missing alias as well as one the list does not know.
    EXPECT_EQ(defined, std::set<std::string>(std::begin(kAliases), std::end(kAliases)));

    for (const char* alias : kAliases) {
        std::string folder = XPathResolver().ResolvePath(std::string("$CurrentDir\\") + alias);
        // rfind with position 0 is a starts-with test: the folder has to lie below the current
        // directory.
        EXPECT_EQ(folder.rfind(host::CurrentDirectory() + "\\", 0), 0u) << alias;
        EXPECT_TRUE(host::DirectoryExists(folder)) << alias << " -> " << folder;
    }
    // Their users append a suffix without a separator.
    EXPECT_EQ(XPathResolver().ResolvePath("$CurrentDir\\$Music").back(), '\\');
    EXPECT_EQ(XPathResolver().ResolvePath("$CurrentDir\\$Sound").back(), '\\');
}

TEST_F(DataTreeAliasesTest, AResolvedPathOpensAFileOfTheTree)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read back.
    std::ofstream(this->tree + "/Fonts/probe.txt") << "probe";
    XFileStream stream;
    // The file name is appended after resolving, because the resolver drops the separator before a
    // plain segment and would give "\Fontsprobe.txt".
    stream.SetPath(XPathResolver().ResolvePath("$CurrentDir\\$Fonts") + "\\probe.txt");
    ASSERT_TRUE(stream.Open(fsd_read, fsb_handle, 6));
    EXPECT_EQ(stream.ReadAll(), "probe");

    stream.SetPath(XPathResolver().ResolvePath("$CurrentDir") + "\\environment.xml");
    ASSERT_TRUE(stream.Open(fsd_read, fsb_stream, 0));
    EXPECT_EQ(stream.ReadAll().rfind("<?xml", 0), 0u);
}

} // namespace
