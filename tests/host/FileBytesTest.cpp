#include "host/FileBytes.h"
#include "host/Paths.h"
#include "host/XmlDocument.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

void Write(const std::string& native_path, const std::string& bytes)
{
    std::ofstream(native_path, std::ios::binary) << bytes;
}

std::string Read(const std::string& native_path)
{
    std::ifstream in(native_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    struct Case { std::string name; bool removed; };
    const Case cases[] = {
        {"options.xml.new-" + std::to_string(GonePid()) + "-3", true},     // a killed save
        {"options.xml.new-" + std::to_string(::getpid()) + "-99", true},   // an earlier save of this process
        {"options.xml.new-1-7", false},                                     // a live process's save in progress
        {"high_score.xml.new-" + std::to_string(GonePid()) + "-1", false}, // another file's
        {"options.xml.new-x-1", false},                                     // not a temporary's name
        {"options.xml.damaged", false},
    };
    for (const Case& c : cases)
        Write(dir + "/" + c.name, "stray");
    ASSERT_TRUE(host::WriteFileReplacing(host::BackslashPath(target), "new"));
    EXPECT_EQ(Read(target), "new");
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir + "/" + c.name), !c.removed) << c.name;
    size_t left = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        left += entry.path().filename().string().rfind("options.xml.new-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(left, 2u) << "the save leaves no temporary of its own";
}

TEST(FileBytes, ASaveThroughASymbolicLinkReplacesTheFileItLeadsToAndKeepsTheLink)
{
    std::string dir = qmtest::MakeScratchDir("save-through-link");
    fs::create_directories(dir + "/real");
    fs::create_directories(dir + "/tree");
    struct Case { const char* name; std::string link_to; std::string file; bool exists; };
    const Case cases[] = {
        {"relative, same folder", "mine.xml", dir + "/tree/mine.xml", true},
        {"absolute, another folder", dir + "/real/options.xml", dir + "/real/options.xml", true},
        {"relative, another folder", "../real/other.xml", dir + "/real/other.xml", true},
        {"a link to a link", dir + "/tree/second", dir + "/real/last.xml", true},
        {"to a file not there yet", "../real/new.xml", dir + "/real/new.xml", false},
    };
    fs::create_symlink(dir + "/real/last.xml", dir + "/tree/second");
    for (const Case& c : cases) {
        std::string link = dir + "/tree/options.xml";
        fs::remove(link);
        fs::create_symlink(c.link_to, link);
        if (c.exists)
            Write(c.file, "old");
        ASSERT_TRUE(host::WriteFileReplacing(host::BackslashPath(link), "new")) << c.name;
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        EXPECT_EQ(fs::read_symlink(link).string(), c.link_to) << c.name;
        EXPECT_EQ(Read(c.file), "new") << c.name;
        for (const auto& folder : {dir + "/tree", dir + "/real"})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << c.name;
    }
    // A loop of links is refused, and nothing is written.
    fs::remove(dir + "/tree/options.xml");
    fs::create_symlink("loop.xml", dir + "/tree/options.xml");
    fs::create_symlink("options.xml", dir + "/tree/loop.xml");
    EXPECT_FALSE(host::WriteFileReplacing(host::BackslashPath(dir + "/tree/options.xml"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir + "/tree/options.xml"));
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
        EXPECT_EQ(Read(dir + "/" + expected[round]), "damage " + std::to_string(round));
    EXPECT_EQ(host::KeepAside(host::BackslashPath(target)), "") << "nothing to move";
}

TEST(FileBytes, DataFilesOverTheLimitAreRefusedWithAMessage)
{
    std::string dir = qmtest::MakeScratchDir("size-limit");
    std::string record = "<Record Name=\"x\" Value=\"0123456789012345678901234567890123456789\" />\n";
    std::string head = "<?xml version=\"1.0\" ?><Root><Database Name=\"D\"><Table Name=\"T\" ID=\"1\">\n";
    std::string tail = "</Table></Database></Root>";
    struct Case { const char* name; size_t bytes; bool loads; };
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
        Write(dir + "/big.xml", text);
        testing::internal::CaptureStderr();
        host::XmlDocument document;
        EXPECT_EQ(document.LoadFile(host::BackslashPath(dir + "/big.xml")), c.loads) << c.name;
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("big.xml is larger than 4 MB") != std::string::npos, !c.loads) << c.name << ": " << said;
    }
}
