/*
 * Tests that a folder lock has one holder at a time, both between processes and between two lock
 * objects in one process. The fixture gives each test a fresh scratch directory and removes it
 * afterwards. A forked child plays the second process and hands its result back as its exit
 * status.
 */
#include "host/FolderLock.h"
#include "host/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = host::FolderLock::Result;

class HostFolderLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/qm_lock_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        this->dir = name;
    }
    void TearDown() override { std::filesystem::remove_all(this->dir); }

    // What a second process gets when it asks for the folder.
    Result TakeInChild()
    {
        pid_t child = fork();
        if (child == 0) {
            host::FolderLock lock;
            // _exit skips destructors, exit handlers and the flushing of stdio buffers copied from
            // the parent, so the child's test framework state is never run down. The result must
            // fit in the 8 bits of an exit status.
            _exit(static_cast<int>(lock.Take(host::BackslashPath(this->dir))));
        }
        int status = 0;
        waitpid(child, &status, 0);
        return static_cast<Result>(WEXITSTATUS(status));
    }

    std::string dir;
};

TEST_F(HostFolderLock, OneHolderAtATime)
{
    host::FolderLock first;
    ASSERT_EQ(first.Take(host::BackslashPath(this->dir)), Result::Taken);
    EXPECT_EQ(this->TakeInChild(), Result::HeldElsewhere);
    // The same process must be refused as well, which a POSIX record lock alone would not do, as
    // such locks belong to the process.
    host::FolderLock second;
    EXPECT_EQ(second.Take(host::BackslashPath(this->dir)), Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_EQ(this->TakeInChild(), Result::Taken);
    EXPECT_EQ(second.Take(host::BackslashPath(this->dir)), Result::Taken);
}

TEST_F(HostFolderLock, FolderThatCannotBeWrittenIsLocked)
{
    std::filesystem::permissions(this->dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    host::FolderLock lock;
    EXPECT_EQ(lock.Take(host::BackslashPath(this->dir)), Result::Taken);
    EXPECT_EQ(this->TakeInChild(), Result::HeldElsewhere);
    std::filesystem::permissions(this->dir, std::filesystem::perms::owner_all);
}

TEST_F(HostFolderLock, MissingFolderIsUnavailable)
{
    host::FolderLock lock;
    EXPECT_EQ(lock.Take(host::BackslashPath(this->dir + "/none")), Result::Unavailable);
    EXPECT_FALSE(lock.IsHeld());
}

} // namespace
