/*
 * Checks the conversion between slash and backslash paths, the test for absolute paths, and the
 * form of the current directory.
 */
#include "host/Paths.h"

#include <gtest/gtest.h>

TEST(HostPaths, ConvertsSeparatorsBothWays)
{
    EXPECT_EQ(host::NativePath("\\a\\b/c"), "/a/b/c");
    EXPECT_EQ(host::BackslashPath("/a/b"), "\\a\\b");
}

TEST(HostPaths, AbsoluteTest)
{
    struct Case {
        const char* path;
        bool absolute;
    };
    // A leading separator of either kind or a drive prefix makes a path absolute; a separator
    // further in does not.
    const Case cases[] = {
        {"/home/x", true}, {"\\home\\x", true}, {"c:\\x", true}, {"relative\\x", false}, {"", false}, {"a/b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::IsAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(HostPaths, CurrentDirectoryIsSystemForm)
{
    std::string dir = host::CurrentDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir[0], '\\');
    EXPECT_TRUE(host::DirectoryExists(dir));
}
