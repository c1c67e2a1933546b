/*
 * Tests the way from an alias file to a resolved path: loading fills a process-wide list of
 * records, the resolver replaces segments by alias paths, and a cache keeps the results by their
 * source text. Helpers that cut file names and base folders, and the log of file paths, are
 * covered too. Aliases have to be loaded before a text is resolved, because a cached result does
 * not notice a later alias. Releasing the aliases also drops the path log.
 */
#include "core/PathAliases.h"
#include "core/PathLog.h"
#include "core/PathNames.h"
#include "core/XPathCache.h"
#include "core/XPathResolver.h"

#include "host/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string Fixture(const std::string& name)
{
    return qmtest::SourceDir() + "/tests/core/data/aliases/" + name;
}

// Uses a new resolver for each call, so whatever survives between calls sits in shared state and
// not in the resolver.
std::string Resolve(const std::string& text)
{
    return XPathResolver().ResolvePath(text);
}

class PathAliasesTest : public ::testing::Test {
protected:
    // The list and the path log outlive a test, so they are released here for the next one to
    // start without them.
    void TearDown() override { ReleasePathInfos(); }
};

TEST_F(PathAliasesTest, LoadResultsAndWhatStaysInTheList)
{
    struct Case {
        const char* file;
        bool loaded;
        // Counts $CurrentDir too, which is record 0: the 7 of valid.xml are that one and six from
        // the file.
        size_t records;
    };
    const Case cases[] = {
        {"valid.xml", true, 7},
        {"no_such_file.xml", false, 1}, // only $CurrentDir
        {"malformed.xml", false, 1},
        {"doctype.xml", false, 1},           // a document type is refused
        {"missing_attribute.xml", false, 2}, // records before the bad one stay
        {"wrong_type.xml", false, 0},        // "Pt_file": the list is emptied
    };
    for (const auto& c : cases) {
        qmtest::StderrCapture captured;
        // The cases run without a release in between, so the counts also show that a failed load
        // keeps nothing of the list before it: after the 7 records of valid.xml, a missing file
        // leaves 1.
        EXPECT_EQ(LoadPathInfos(Fixture(c.file)), c.loaded) << c.file;
        // A failed load is silent; the caller learns of it only from the return value.
        EXPECT_EQ(captured.Take(), "") << c.file;
        EXPECT_EQ(GetPathInfoCount(), c.records) << c.file;
    }
}

// An alias leading out of the tree is said on stderr and stands for the
// tree's folder of its name ("$Up": "\Up"): left out, "$CurrentDir\$Up"
// would name the folder "<tree>$Up" beside the tree.
TEST_F(PathAliasesTest, AliasesLeadingOutOfTheTreeStandForAFolderInsideIt)
{
    qmtest::StderrCapture captured;
    ASSERT_TRUE(LoadPathInfos(Fixture("outside.xml")));
    std::string messages = captured.Take();
    const std::string cwd = host::CurrentDirectory();
    struct Case {
        const char* alias;
        const char* resolved;
        bool refused;
    };
    // A refused alias normally falls back to a backslash and its name without the dollar sign.
    // Where the name itself contains a parent step, as in ".." or "$a/..", only the backslash
    // remains, which is the root of the tree. Two dots inside a longer name, as in "a..b", are not
    // a parent step, so $Dots is accepted.
    const Case cases[] = {
        {"$Up", "\\Up", true},          {"$UpInside", "\\UpInside", true},
        {"$Root", "\\Root", true},      {"$Mixed", "\\Mixed", true},
        {"$Drive", "\\Drive", true},    {"$Share", "\\Share", true},
        {"$Bare", "\\Bare", true},      {"..", "\\", true},
        {"$a/..", "\\", true},          {"$Levels", "\\Levels", false},
        {"$Music", "\\Music\\", false}, {"$Dots", "\\a..b\\.hidden", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias);
        EXPECT_EQ(Resolve(c.alias), c.resolved);
        // The expected paths start with a backslash, so they can be appended to the directory
        // directly. The "$a/.." case also shows that a forward slash does not split a segment.
        EXPECT_EQ(Resolve(std::string("$CurrentDir\\") + c.alias), cwd + c.resolved);
        // Compared with the flag instead of just expected, so an accepted alias that is reported
        // fails as well.
        EXPECT_EQ(messages.find(std::string("alias ") + c.alias + " points outside") != std::string::npos, c.refused)
            << messages;
    }
    EXPECT_NE(messages.find("the alias $Up points outside the data tree (\\..); \\Up inside the tree is used"),
              std::string::npos)
        << messages;
    // The twelve aliases above and $CurrentDir: a refused alias keeps its record, only with
    // another path.
    EXPECT_EQ(GetPathInfoCount(), 13u);
}

TEST_F(PathAliasesTest, RecordsOfAValidFile)
{
    ASSERT_TRUE(LoadPathInfos(Fixture("valid.xml")));
    const XPathInfo* current = GetPathInfo(0);
    // The checks below go through this pointer, so a null has to end the test here.
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetAlias(), "$CurrentDir");
    EXPECT_EQ(current->GetPath(), host::CurrentDirectory());
    EXPECT_EQ(current->GetPathType(), pt_file);
    EXPECT_EQ(GetPathInfo(2)->GetAlias(), "$Forms"); // nested deep, in document order
    EXPECT_EQ(GetPathInfo(2)->GetPathType(), pt_register);
    EXPECT_EQ(GetPathInfo(3)->GetPathType(), pt_memory);
    EXPECT_EQ(GetPathInfo(4)->GetPathType(), pt_clipboard);
    // The valid indexes are 0 to 6; one past the last gives null.
    EXPECT_EQ(GetPathInfo(7), nullptr);

    struct Case {
        const char* segment;
        // A std::string, because some expected paths contain the current directory and are known
        // only at run time.
        std::string path;
    };
    const Case cases[] = {
        {"$Fonts", "\\Fonts"},                     // the first of two wins
        {"$CurrentDir", host::CurrentDirectory()}, // cannot be redefined
        {"$Empty", "$Empty"},                      // empty path: the segment itself
        {"$fonts", "$fonts"},                      // case-sensitive
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindPathAlias(c.segment), c.path) << c.segment;

    // Loading again replaces the list instead of adding to it.
    ASSERT_TRUE(LoadPathInfos(Fixture("valid.xml")));
    EXPECT_EQ(GetPathInfoCount(), 7u);
}

TEST_F(PathAliasesTest, ResolvePath)
{
    ASSERT_TRUE(LoadPathInfos(Fixture("valid.xml")));
    const std::string cwd = host::CurrentDirectory();
    struct Case {
        const char* text;
        std::string path;
    };
    // The text is split at backslashes, each segment is replaced if it is an alias, and the pieces
    // are joined without a separator. So "$Fonts\abc\$Forms" becomes "\Fonts", "abc" and "\Forms",
    // and a backslash in the result can only come from an alias path.
    const Case cases[] = {
        {"$CurrentDir\\$Fonts", cwd + "\\Fonts"},
        {"$Fonts\\abc\\$Forms", "\\Fontsabc\\Forms"}, // a plain segment between aliases
        {"\\$Fonts", "\\Fonts"},                      // leading
        {"$Fonts\\", "\\Fonts"},                      // trailing
        {"$Fonts\\\\$Forms", "\\Fonts\\Forms"},       // doubled
        {"a\\b", "ab"},
        {"$Music", "\\Music\\"},
        {"$Empty\\x", "$Emptyx"},
        {"$FONTS", "$FONTS"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(c.text), c.path) << c.text;
}

TEST_F(PathAliasesTest, ResolvedTextsAreCachedUntilTheAliasesGo)
{
    ASSERT_TRUE(LoadPathInfos(Fixture("valid.xml")));
    EXPECT_EQ(GetCachedPathCount(), 0u);
    std::string first = Resolve("$CurrentDir\\$Fonts");
    // The count starts at 1 with the call that stores the text, and each later hit adds one, while
    // the number of cached texts stays at 1.
    EXPECT_EQ(GetCachedPathUseCount("$CurrentDir\\$Fonts"), 1);
    EXPECT_EQ(Resolve("$CurrentDir\\$Fonts"), first);
    EXPECT_EQ(GetCachedPathUseCount("$CurrentDir\\$Fonts"), 2);
    EXPECT_EQ(GetCachedPathCount(), 1u);

    // A cached text does not see a later alias...
    Resolve("$Late");
    // The call above has already cached "$Late" as standing for itself, so the new record is not
    // consulted for that text.
    AddPathInfo(new XPathInfo("$Late", "\\Late", pt_file));
    EXPECT_EQ(Resolve("$Late"), "$Late");
    // ...but an empty result is recomputed on every call.
    EXPECT_EQ(Resolve("\\"), "");
    AddPathInfo(new XPathInfo("", "\\Root", pt_file));
    EXPECT_EQ(Resolve("\\"), "\\Root");

    // Loading the aliases again empties the cache.
    ASSERT_TRUE(LoadPathInfos(Fixture("valid.xml")));
    EXPECT_EQ(GetCachedPathCount(), 0u);
}

// Uses plain TEST, as these functions work on the text alone and need no aliases.
TEST(PathNamesTest, ExtractFileNameAndRemoveFileExtension)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // A backslash at position 0 is not taken as a separator, so "\options.xml" comes back whole,
    // while "\a\" is cut after its last backslash and leaves nothing.
    const Case names[] = {
        {"\\home\\tree\\Options\\options.xml", "options.xml"},
        {"options.xml", "options.xml"},
        {"\\options.xml", "\\options.xml"}, // only backslash first: the whole text
        {"\\a\\", ""},
        {"", ""},
    };
    for (const auto& c : names)
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;

    // Here the name field holds the text before the last dot: "a.b.c" gives "a.b". Without a dot
    // the result is empty and not the unchanged name.
    const Case stems[] = {
        {"options.xml", "options"}, {"a.b.c", "a.b"}, {"noext", ""}, {".hidden", ""}, {"", ""},
    };
    for (const auto& c : stems)
        EXPECT_EQ(RemoveFileExtension(c.path), c.name) << c.path;
}

// The base is compared as a prefix with both kinds of slash taken as equal, and the rest of the
// path is returned with its own slashes. When a condition fails, the path comes back unchanged, so
// a caller cannot assume that the result is relative.
TEST(PathNamesTest, MakeRelativePathCutsOnlyARealBase)
{
    struct Case {
        const char* base;
        const char* path;
        const char* result;
    };
    // The cut has to fall on a separator, either the first character of the rest or the last one
    // of the base. "\home\tree" is 10 characters long and leaves "\Fill\a.bmp"; with a closing
    // backslash it is 11 and leaves "Fill". For "\home\tree2\a.bmp" the rest would start with "2",
    // so nothing is cut. The base must also be absolute, by a leading slash or a drive.
    const Case cases[] = {
        {"\\home\\tree", "\\home\\tree\\Fill\\a.bmp", "\\Fill\\a.bmp"},
        {"\\home\\tree", "/home/tree/Fill/a.bmp", "/Fill/a.bmp"}, // separators alike
        {"/home/tree", "\\home\\tree\\Fill\\a.bmp", "\\Fill\\a.bmp"},
        {"\\home\\tree\\", "\\home\\tree\\Fill", "Fill"},
        {"\\home\\tree", "\\home\\other\\Fill\\a.bmp", "\\home\\other\\Fill\\a.bmp"}, // not under base
        {"\\home\\tree", "\\home\\tree2\\a.bmp", "\\home\\tree2\\a.bmp"},             // no separator at the cut
        {"\\home\\tree", "\\home\\tree", "\\home\\tree"},                             // not longer
        {"\\home\\tree", "\\Fill\\a.bmp", "\\Fill\\a.bmp"},
        {"", "\\home\\tree\\a.bmp", "\\home\\tree\\a.bmp"},
        {"Fill", "Fill\\a.bmp", "Fill\\a.bmp"}, // relative stays
        {"c:\\tree", "c:\\tree\\x.bmp", "\\x.bmp"},
        {"\\Home\\tree", "\\home\\tree\\x.bmp", "\\home\\tree\\x.bmp"}, // case-sensitive
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRelativePath(c.base, c.path), c.result) << c.base << " | " << c.path;
}

TEST_F(PathAliasesTest, PathLogKeepsDistinctFilePaths)
{
    ASSERT_TRUE(LoadPathInfos(Fixture("valid.xml")));
    ASSERT_EQ(GetPathLog(), nullptr);
    LogPath("\\x\\before.xml"); // no log object: nothing
    EnablePathLog(true);
    PathLog* log = GetPathLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(PathLog::GetFolder(), host::CurrentDirectory() + "\\");
    EnablePathLog(true); // already on: the same object
    EXPECT_EQ(GetPathLog(), log);

    std::string folder = Resolve("$CurrentDir\\$Fonts");
    // Resolving logs its result too, but the log takes only texts with a dot. If the current
    // directory happens to contain one, the resolved folder itself becomes an extra entry.
    bool folder_has_dot = folder.find('.') != std::string::npos;
    for (int i = 0; i < 3; ++i)
        LogPath(folder + "\\verdana_14.eng");
    EXPECT_FALSE(log->Add(""));
    EXPECT_FALSE(log->Add("\\no\\dot"));
    EXPECT_TRUE(log->Add("\\a.b"));
    std::vector<std::string> logged = PathLog::GetLoggedPaths();
    // The font file, logged three times but kept once, and "\a.b" make two; the folder is the
    // possible third.
    EXPECT_EQ(logged.size(), folder_has_dot ? 3u : 2u);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), folder + "\\verdana_14.eng"), 1);

    // Off keeps the object; on again replaces it with an empty set.
    EnablePathLog(false);
    EXPECT_EQ(GetPathLog(), log);
    // Whatever this call does, the set created by the next switch-on must not contain the path.
    LogPath("\\still\\logged.txt");
    EnablePathLog(true);
    EXPECT_TRUE(PathLog::GetLoggedPaths().empty());
    EnablePathLog(false);

    // The log object goes with the aliases even though logging was only switched off; asking for
    // the logged paths then gives an empty list.
    ReleasePathInfos();
    EXPECT_EQ(GetPathLog(), nullptr);
    EXPECT_TRUE(PathLog::GetLoggedPaths().empty());
}

} // namespace
