// The suite's own helpers: the tests' tree copies and stderr captures.
#include "host/FileBytes.h"
#include "host/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The written folders are real (saves refuse links), the named ones too;
// the others lead to the suite's tree.
TEST(TestSupport, ATreeCopyHasRealWrittenFoldersAndLinksTheRest)
{
    const std::string tree = qmtest::CopyTree("support_tree", {"Forms"});
    for (const char* folder : {"Options", "HighScore", "Levels", "Cache", "Forms"}) {
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(tree + "/" + folder))) << folder;
    }
    EXPECT_TRUE(fs::is_empty(tree + "/Cache"));
    EXPECT_EQ(qmtest::ReadWholeFile(tree + "/Options/options.xml"),
              qmtest::ReadWholeFile(qmtest::TreeDir() + "/Options/options.xml"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tree + "/environment.xml")));
    ASSERT_TRUE(fs::is_symlink(tree + "/Fonts"));
    EXPECT_TRUE(fs::equivalent(tree + "/Fonts", qmtest::TreeDir() + "/Fonts"));

    const std::string before = host::CurrentDirectory();
    ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(tree)));
    std::string said = qmtest::StderrOf(
        [&] { EXPECT_TRUE(host::WriteFileReplacing(host::BackslashPath(tree + "/Options/probe.xml"), "saved")); });
    host::SetCurrentDirectory(before);
    EXPECT_EQ(said, "");
    EXPECT_FALSE(fs::is_symlink(tree + "/Options/probe.xml"));

    const std::string whole = qmtest::CopyWholeTree("support_whole");
    EXPECT_FALSE(fs::is_symlink(whole + "/Fonts"));
    EXPECT_TRUE(fs::is_regular_file(whole + "/Fonts/verdana_14.eng"));
}

// Run twice in one process (the repeat it starts): the second run finds
// the first run's folder gone, and what its links led to still there.
TEST(TestSupport, AScratchFolderIsGoneWhenItsTestEnds)
{
    static std::string earlier;
    if (!earlier.empty()) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(earlier))) << earlier;
        EXPECT_TRUE(fs::is_regular_file(qmtest::TreeDir() + "/Fonts/verdana_14.eng"));
    }
    earlier = qmtest::CopyTree("support_gone");
    ASSERT_TRUE(fs::is_directory(earlier));
    if (std::getenv("QM_SCRATCH_REPEAT") != nullptr) {
        return;
    }
    ::setenv("QM_SCRATCH_REPEAT", "1", 1);
    qmtest::ProgramRun repeat =
        qmtest::RunProgram({fs::read_symlink("/proc/self/exe").string(),
                            "--gtest_filter=TestSupport.AScratchFolderIsGoneWhenItsTestEnds", "--gtest_repeat=2"});
    ::unsetenv("QM_SCRATCH_REPEAT");
    EXPECT_EQ(repeat.status, 0) << repeat.out;
    EXPECT_NE(repeat.out.find("[  PASSED  ] 1 test"), std::string::npos) << repeat.out;
}

// Both stdio and the descriptor are held; one capture that was not
// taken gives its text on and leaves the next one working.
TEST(TestSupport, StderrIsCapturedAndAnUntakenCaptureEndsWithItsScope)
{
    {
        qmtest::StderrCapture outer;
        {
            qmtest::StderrCapture left; // as when an assertion leaves the test
            std::fputs("passed on ", stderr);
        }
        std::fputs("stdio ", stderr);
        EXPECT_EQ(::write(STDERR_FILENO, "descriptor", 10), 10);
        EXPECT_EQ(outer.Take(), "passed on stdio descriptor");
    }
    EXPECT_EQ(qmtest::StderrOf([] { std::fputs("again", stderr); }), "again");
}

} // namespace
