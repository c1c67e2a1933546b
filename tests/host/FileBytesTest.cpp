#include "host/FileBytes.h"
#include "host/InputFile.h"
#include "host/Paths.h"
#include "host/XmlDocument.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void Write(const std::string& native_path, const std::string& bytes)
{
    std::ofstream(native_path, std::ios::binary) << bytes;
}

// A process id that is certainly gone: a child that has been reaped.
long GonePid()
{
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST(FileBytes, ASaveRemovesTheTemporariesThatKilledSavesOfTheSameFileLeft)
{
    std::string dir = qmtest::MakeScratchDir("stray-temporaries");
    std::string target = dir + "/options.xml";
    Write(target, "old");
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"options.xml.new-" + std::to_string(GonePid()) + "-3", true},     // a killed save
        {"options.xml.new-" + std::to_string(::getpid()) + "-99", true},   // an earlier save of this process
        {"options.xml.new-1-7", false},                                    // a live process's save in progress
        {"high_score.xml.new-" + std::to_string(GonePid()) + "-1", false}, // another file's
        {"options.xml.new-x-1", false},                                    // not a temporary's name
        {"options.xml.damaged", false},
    };
    for (const Case& c : cases)
        Write(dir + "/" + c.name, "stray");
    ASSERT_TRUE(host::WriteFileReplacing(host::BackslashPath(target), "new"));
    EXPECT_EQ(qmtest::ReadWholeFile(target), "new");
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir + "/" + c.name), !c.removed) << c.name;
    size_t left = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        left += entry.path().filename().string().rfind("options.xml.new-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(left, 2u) << "the save leaves no temporary of its own";
}

// The data tree is the current folder: a save follows a link only while
// it stays inside it, and a link that leads out is replaced by the file.
TEST(FileBytes, ASaveFollowsALinkOnlyInsideTheDataTree)
{
    std::string dir = qmtest::MakeScratchDir("save-through-link");
    const std::string tree = dir + "/tree";
    fs::create_directories(dir + "/real");
    fs::create_directories(tree + "/Options/mine");
    const std::string before = fs::current_path().string();
    ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(tree)));
    struct Case {
        const char* name;
        std::string link_to;
        std::string file; // where the link leads; "" for none there yet
        bool followed;
    };
    const Case cases[] = {
        {"relative, same folder", "player.xml", tree + "/Options/player.xml", true},
        {"relative, a folder inside", "mine/options.xml", tree + "/Options/mine/options.xml", true},
        {"absolute, inside", tree + "/Options/mine/abs.xml", tree + "/Options/mine/abs.xml", true},
        {"not there yet, inside", "mine/new.xml", "", true},
        {"absolute, another folder", dir + "/real/options.xml", dir + "/real/options.xml", false},
        {"relative, out of the tree", "../../real/other.xml", dir + "/real/other.xml", false},
        {"a link inside to a file outside", tree + "/Options/hop", dir + "/real/last.xml", false},
        {"not there yet, outside", dir + "/real/new.xml", "", false},
        {"into a folder that is not there", dir + "/none/x.xml", "", false},
    };
    fs::create_symlink(dir + "/real/last.xml", tree + "/Options/hop");
    const std::string link = tree + "/Options/options.xml";
    for (const Case& c : cases) {
        fs::remove(link);
        fs::create_symlink(c.link_to, link);
        if (!c.file.empty())
            Write(c.file, "old");
        qmtest::StderrCapture captured;
        ASSERT_TRUE(host::WriteFileReplacing(host::BackslashPath(link), "new")) << c.name;
        std::string said = captured.Take();
        EXPECT_EQ(fs::is_symlink(link), c.followed) << c.name;
        EXPECT_EQ(qmtest::ReadWholeFile(link), "new") << c.name;
        if (!c.file.empty()) {
            EXPECT_EQ(qmtest::ReadWholeFile(c.file), c.followed ? "new" : "old") << c.name;
        }
        EXPECT_EQ(said.find(link + " is a symbolic link to ") != std::string::npos, !c.followed)
            << c.name << ": " << said;
        EXPECT_EQ(said.find("outside the data tree") != std::string::npos, !c.followed) << c.name << ": " << said;
        for (const auto& folder : {tree + "/Options", dir + "/real"})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir + "/real/new.xml")) << "nothing is made outside the tree";
    // A loop of links leads nowhere: the file takes its place, with a line.
    fs::remove(link);
    fs::create_symlink("loop.xml", link);
    fs::create_symlink("options.xml", tree + "/Options/loop.xml");
    qmtest::StderrCapture captured;
    EXPECT_TRUE(host::WriteFileReplacing(host::BackslashPath(link), "new"));
    const std::string said = captured.Take();
    EXPECT_NE(said.find("is a loop of symbolic links; the file takes its place"), std::string::npos) << said;
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(qmtest::ReadWholeFile(link), "new");
    EXPECT_TRUE(fs::is_symlink(tree + "/Options/loop.xml")) << "the other link is left as it is";
    host::SetCurrentDirectory(host::BackslashPath(before));
}

// A save into the tree never leaves it through a folder link on its way,
// whatever the segment; a folder link that stays inside is followed, and
// a file named outside the tree (a tool's output) is written as named.
// A damaged file is kept aside under the same rule.
TEST(FileBytes, ASaveIntoTheTreeNeverLeavesItThroughAFolderLink)
{
    std::string dir = qmtest::MakeScratchDir("save-through-folder-link");
    const std::string tree = dir + "/tree";
    fs::create_directories(dir + "/outside/deep");
    fs::create_directories(tree + "/Real/Sub");
    fs::create_directories(tree + "/Data");
    fs::create_symlink(dir + "/outside", tree + "/Options");
    fs::create_symlink(dir + "/outside", tree + "/Data/Link");
    fs::create_symlink("Real", tree + "/Inside");
    // A refusal is told once per folder name in a process: the relative
    // case's link is named after this run's scratch folder, so that the
    // test tells the same in every run of it.
    const std::string relative = "Options-" + fs::path(dir).filename().string();
    fs::create_symlink(dir + "/outside", tree + "/" + relative);
    const std::string before = fs::current_path().string();
    ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(tree)));
    struct Case {
        const char* name;
        std::string path;    // the file saved
        std::string written; // where the bytes land, "" for nowhere
        std::string refused; // the folder named on stderr, "" for none
    };
    const Case cases[] = {
        {"the file's folder", tree + "/Options/options.xml", "", tree + "/Options"},
        {"a folder above it", tree + "/Options/deep/options.xml", "", tree + "/Options/deep"},
        {"below a plain folder", tree + "/Data/Link/x.xml", "", tree + "/Data/Link"},
        {"a relative path", relative + "/relative.xml", "", relative},
        {"a link that stays inside", tree + "/Inside/Sub/y.xml", tree + "/Real/Sub/y.xml", ""},
        {"a file outside the tree", dir + "/outside/tool.xml", dir + "/outside/tool.xml", ""},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const host::WriteResult saved = host::WriteFileReplacing(host::BackslashPath(c.path), "new");
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(saved.written, !c.written.empty()) << c.name;
        if (!c.refused.empty()) {
            EXPECT_NE(saved.refusal.find(c.refused), std::string::npos) << c.name;
        }
        if (!c.written.empty()) {
            EXPECT_EQ(qmtest::ReadWholeFile(c.written), "new") << c.name;
        }
        EXPECT_EQ(said.empty(), c.refused.empty()) << c.name << ": " << said;
        if (!c.refused.empty()) {
            EXPECT_NE(said.find("the folder " + c.refused + " leads out of the data tree through a link"),
                      std::string::npos)
                << c.name << ": " << said;
        }
        Write(c.path, "damaged");
        testing::internal::CaptureStderr();
        std::string aside = host::KeepAside(host::BackslashPath(c.path));
        said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(aside.empty(), !c.refused.empty()) << c.name;
        EXPECT_EQ(fs::exists(c.path), !c.refused.empty()) << c.name << ": the damaged file was moved";
        EXPECT_EQ(fs::exists(c.path + ".damaged"), c.refused.empty()) << c.name;
        if (!c.refused.empty()) {
            EXPECT_EQ(qmtest::ReadWholeFile(c.path), "damaged") << c.name;
            EXPECT_NE(said.find("the folder " + c.refused + " leads out of the data tree through a link"),
                      std::string::npos)
                << c.name << ": " << said;
            EXPECT_NE(said.find("; the damaged file there is left as it is"), std::string::npos) << c.name;
        }
        fs::remove(c.path);
        fs::remove(c.path + ".damaged");
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir + "/outside"))
        EXPECT_EQ(entry.path().filename().string() == "tool.xml" || entry.is_directory(), true) << entry.path();
    host::SetCurrentDirectory(host::BackslashPath(before));
}

// Cache entries are the program's own: no link is followed, even one
// inside the tree.
TEST(FileBytes, AWriteThatFollowsNoLinkReplacesEveryLink)
{
    std::string dir = qmtest::MakeScratchDir("no-links");
    const std::string before = fs::current_path().string();
    ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(dir)));
    Write(dir + "/player.txt", "mine");
    const std::string entry = dir + "/form_MainForm_get_database_name.tmp";
    for (const std::string& to :
         {std::string("player.txt"), dir + "/player.txt", std::string("loop"), std::string("gone")}) {
        fs::remove(entry);
        fs::remove(dir + "/loop");
        fs::create_symlink(to, entry);
        fs::create_symlink("form_MainForm_get_database_name.tmp", dir + "/loop");
        qmtest::StderrCapture captured;
        EXPECT_TRUE(host::WriteFileReplacing(host::BackslashPath(entry), "entry", host::Links::Never)) << to;
        std::string said = captured.Take();
        EXPECT_FALSE(fs::is_symlink(entry)) << to;
        EXPECT_EQ(qmtest::ReadWholeFile(entry), "entry") << to;
        EXPECT_EQ(qmtest::ReadWholeFile(dir + "/player.txt"), "mine") << to;
        EXPECT_NE(said.find(entry + " is a symbolic link; the file takes its place"), std::string::npos) << said;
    }
    host::SetCurrentDirectory(host::BackslashPath(before));
}

// What a hostile tree puts in a file's place is refused at once, by kind
// and by size, before anything is read.
TEST(FileBytes, ReadsRefuseWhatIsNoRegularFileAndFilesOverTheLimitAtOnce)
{
    std::string dir = qmtest::MakeScratchDir("hostile-reads");
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    fs::create_directories(dir + "/folder");
    Write(dir + "/small", "12345");
    {
        std::ofstream big(dir + "/big", std::ios::binary);
        big.seekp((64 << 20) - 1);
        big.put('x');
    }
    fs::create_symlink("fifo", dir + "/link-to-fifo");
    struct Case {
        const char* name;
        host::ReadProblem problem;
        const char* words;
    };
    const Case cases[] = {
        {"fifo", host::ReadProblem::NotAFile, "is not a regular file"},
        {"link-to-fifo", host::ReadProblem::NotAFile, "is not a regular file"},
        {"folder", host::ReadProblem::NotAFile, "is not a regular file"},
        {"big", host::ReadProblem::TooLarge, "is larger than 4 MB"},
        {"missing", host::ReadProblem::Missing, "is missing"},
        {"small", host::ReadProblem::None, "reads"},
    };
    // A hang guard: nothing here waits for a writer.
    ::alarm(60);
    for (const Case& c : cases) {
        std::string out = "left over";
        EXPECT_EQ(host::ReadFileUpTo(host::BackslashPath(dir + "/" + c.name), 4u << 20, out), c.problem) << c.name;
        EXPECT_EQ(out, c.problem == host::ReadProblem::None ? "12345" : "") << c.name;
        EXPECT_EQ(host::ProblemWords(c.problem, 4u << 20), c.words) << c.name;
        host::InputFile input;
        EXPECT_EQ(input.Open(host::BackslashPath(dir + "/" + c.name)),
                  c.problem == host::ReadProblem::None || c.problem == host::ReadProblem::TooLarge)
            << c.name;
    }
    std::string out;
    EXPECT_EQ(host::ReadFileUpTo("\\dev\\zero", 4u << 20, out), host::ReadProblem::NotAFile);
    ::alarm(0);
}

TEST(FileBytes, DamagedFilesAreKeptAsideWithoutReplacingEarlierCopies)
{
    std::string dir = qmtest::MakeScratchDir("keep-aside");
    std::string target = dir + "/options.xml";
    const char* const expected[] = {"options.xml.damaged", "options.xml.damaged-2", "options.xml.damaged-3"};
    for (int round = 0; round < 3; ++round) {
        Write(target, "damage " + std::to_string(round));
        EXPECT_EQ(host::KeepAside(host::BackslashPath(target)), host::BackslashPath(dir + "/" + expected[round]));
        EXPECT_FALSE(fs::exists(target));
    }
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(qmtest::ReadWholeFile(dir + "/" + expected[round]), "damage " + std::to_string(round));
    EXPECT_EQ(host::KeepAside(host::BackslashPath(target)), "") << "nothing to move";
}

TEST(FileBytes, DataFilesOverTheLimitAreRefusedWithAMessage)
{
    std::string dir = qmtest::MakeScratchDir("size-limit");
    std::string record = "<Record Name=\"x\" Value=\"0123456789012345678901234567890123456789\" />\n";
    std::string head = "<?xml version=\"1.0\" ?><Root><Database Name=\"D\"><Table Name=\"T\" ID=\"1\">\n";
    std::string tail = "</Table></Database></Root>";
    struct Case {
        const char* name;
        size_t bytes;
        bool loads;
    };
    const Case cases[] = {
        {"just under", host::kDataFileLimit - 100, true},
        {"just over", host::kDataFileLimit + 1, false},
        {"sixty megabytes", 60u << 20, false},
    };
    for (const Case& c : cases) {
        std::string text = head;
        while (text.size() + record.size() + tail.size() <= c.bytes)
            text += record;
        text += std::string(c.bytes - text.size() - tail.size(), ' ') + tail;
        ASSERT_EQ(text.size(), c.bytes);
        // A file is told once a run: each case a file of its own.
        std::string file = dir + "/big" + std::to_string(&c - cases) + ".xml";
        Write(file, text);
        qmtest::StderrCapture captured;
        host::XmlDocument document;
        EXPECT_EQ(document.LoadFile(host::BackslashPath(file)), c.loads) << c.name;
        std::string said = captured.Take();
        EXPECT_EQ(said.find(".xml is larger than 4 MB") != std::string::npos, !c.loads) << c.name << ": " << said;
    }
}

namespace {

// Runs the check in a child process (for limits and mounts of its own):
// 0 when it held, 77 when the child could not set up what it needs.
int InChild(const std::function<int()>& check)
{
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(check());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// A small file system of the child's own at the folder, read-only or not.
bool MountSmall(const std::string& folder, const char* options)
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0;
}

} // namespace

// A save the system refuses names the system's reason (a file too large
// for the process, a full disk, a read-only file system), and a cache
// leaves the last free space to the saves.
TEST(FileBytes, ARefusedSaveNamesTheSystemsReasonAndTheCacheYieldsTheLastSpace)
{
    const std::string dir = qmtest::MakeScratchDir("save-reasons");
    const std::string file = dir + "/options.xml";
    const std::string bytes(200000, 'x');
    auto refused_for = [&](const char* reason) {
        const host::WriteResult saved = host::WriteFileReplacing(host::BackslashPath(file), bytes);
        return !saved && saved.refusal.find(reason) != std::string::npos && !fs::exists(file);
    };
    EXPECT_EQ(InChild([&] {
                  std::signal(SIGXFSZ, SIG_IGN);
                  struct rlimit limit {};
                  ::getrlimit(RLIMIT_FSIZE, &limit);
                  limit.rlim_cur = 100;
                  ::setrlimit(RLIMIT_FSIZE, &limit);
                  return refused_for("could not be written whole (File too large)") ? 0 : 1;
              }),
              0)
        << "file size limit";
    const int full = InChild([&] {
        if (!MountSmall(dir, "size=64k"))
            return 77;
        return refused_for("(No space left on device)") ? 0 : 1;
    });
    const int read_only = InChild([&] {
        if (!MountSmall(dir, "size=64k") ||
            ::mount("tmpfs", dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return 77;
        return refused_for("(Read-only file system)") ? 0 : 1;
    });
    // 4 MB free is room for a save, not for the cache.
    const int yields = InChild([&] {
        if (!MountSmall(dir, "size=4m"))
            return 77;
        return !host::HasRoomToSpare(host::BackslashPath(file), 1000) &&
                       host::WriteFileReplacing(host::BackslashPath(file), bytes)
                   ? 0
                   : 1;
    });
    if (full == 77 || read_only == 77 || yields == 77)
        GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(full, 0) << "full disk";
    EXPECT_EQ(read_only, 0) << "read-only file system";
    EXPECT_EQ(yields, 0) << "nearly full disk";
    EXPECT_TRUE(host::HasRoomToSpare(host::BackslashPath(file), 1000)) << "the scratch folder's disk";
}
