/*
 * Tests a file stream that reads through one of two back-ends in several read modes and writes in
 * a single way. A stream is given a path, opened with direction, back-end and mode, used, and
 * closed, and the same object can then be opened again. The tests demand that the bytes pass
 * unchanged in both directions, that a failed Open leaves the stream closed and empty, and that
 * reopening carries nothing over from the previous file.
 */
#include "core/XFileStream.h"

#include "host/Paths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace std::string_literals;

namespace {

struct Mode {
    int32_t back_end;
    int32_t read_mode;
};
// The read modes belong to a back-end: 0 to 4 go with back-end 0, and 5 and 6 with back-end 1.
// Mixed pairs make Open fail, as the failure cases further down show.
const Mode kReadModes[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {1, 6}};

class XFileStreamTest : public ::testing::Test {
protected:
    // A file in the scratch folder, named by its system path.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(this->dir + "/" + name, std::ios::binary) << bytes;
        return Path(name);
    }
    std::string Path(const std::string& name) { return host::BackslashPath(this->dir + "/" + name); }
    std::string ReadBack(const std::string& name) { return qmtest::ReadWholeFile(this->dir + "/" + name); }

    std::string dir = qmtest::MakeScratchDir("filestream");
};

TEST_F(XFileStreamTest, EveryReadModeGivesTheBytesUnchanged)
{
    // The contents cover an empty file, a lone line end, mixed line ends with a zero byte, and a
    // long file of 70002 bytes. The s suffix keeps the zero byte and the c behind it, where a
    // plain literal would end the string at the zero.
    const std::string contents[] = {"", "\r\n", "a\r\nb\n\0c"s, std::string(70000, 'x') + "\r\n"};
    for (const std::string& content : contents) {
        std::string path = Write("f.bin", content);
        for (const Mode& mode : kReadModes) {
            XFileStream stream;
            stream.SetPath(path);
            ASSERT_TRUE(stream.Open(fsd_read, mode.back_end, mode.read_mode)) << mode.read_mode;
            EXPECT_EQ(stream.GetSize(), content.size()) << mode.read_mode;
            EXPECT_EQ(stream.ReadAll(), content) << "mode " << mode.read_mode << ", " << content.size() << " bytes";
            // A second read of the same open stream gives the same bytes.
            EXPECT_EQ(stream.ReadAll(), content) << mode.read_mode;
            EXPECT_TRUE(stream.Close());
        }
    }
}

TEST_F(XFileStreamTest, SharedBufferReadsExactlyTheFile)
{
    std::string big = Write("big", std::string(100, 'b'));
    std::string small = Write("small", std::string(10, 's'));
    XFileStream stream;
    stream.SetPath(big);
    ASSERT_TRUE(stream.Open(fsd_read, fsb_handle, 6));
    EXPECT_EQ(stream.ReadAll(), std::string(100, 'b'));
    // The second Open follows without a Close and reads a shorter file, so 90 stale bytes would
    // show if the size of the first read were reused.
    stream.SetPath(small);
    ASSERT_TRUE(stream.Open(fsd_read, fsb_handle, 6));
    EXPECT_EQ(stream.ReadAll(), std::string(10, 's'));
}

TEST_F(XFileStreamTest, OpenFailuresLeaveItClosed)
{
    std::string existing = Write("e.txt", "x");
    struct Case {
        const char* name;
        std::string path;
        int32_t direction, back_end, read_mode;
    };
    const Case cases[] = {
        {"missing, handle", Path("missing.txt"), 0, 1, 6},
        {"missing, stream", Path("missing.txt"), 0, 0, 0},
        {"folder", host::BackslashPath(this->dir), 0, 1, 5},
        {"folder, stream", host::BackslashPath(this->dir), 0, 0, 0},
        {"stream with a handle mode", existing, 0, 0, 5},
        {"handle with a stream mode", existing, 0, 1, 0},
        {"unknown direction", existing, 2, 0, 0},
        {"unknown back-end", existing, 0, 2, 0},
        {"write into a missing folder", Path("no\\such\\folder.txt"), 1, 0, 0},
    };
    for (const auto& c : cases) {
        XFileStream stream;
        stream.SetPath(c.path);
        EXPECT_FALSE(stream.Open(c.direction, c.back_end, c.read_mode)) << c.name;
        EXPECT_FALSE(stream.IsOpen()) << c.name;
        // A stream that failed to open can still be asked: it reads as empty text of size 0.
        EXPECT_EQ(stream.ReadAll(), "") << c.name;
        EXPECT_EQ(stream.GetSize(), 0u) << c.name;
    }
}

TEST_F(XFileStreamTest, WritingCreatesTruncatesAndKeepsBytes)
{
    XFileStream stream;
    stream.SetPath(Path("out.txt"));
    ASSERT_TRUE(stream.Open(fsd_write, 0, 0));
    stream.WriteText("");
    stream.WriteText("a\nb\r\n");
    // The empty write adds nothing, and "a\nb\r\n" counts as 5 bytes because line ends are not
    // translated.
    EXPECT_EQ(stream.GetSize(), 5u);
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(ReadBack("out.txt"), "a\nb\r\n");

    // The path set earlier still holds, and opening for writing empties the file: "z" replaces the
    // five bytes instead of overwriting the first.
    ASSERT_TRUE(stream.Open(fsd_write, 1, 6)); // back-end and mode are not looked at
    stream.WriteText("z");
    stream.Close();
    EXPECT_EQ(ReadBack("out.txt"), "z");

    // A stream open for reading writes nothing.
    ASSERT_TRUE(stream.Open(fsd_read, fsb_stream, 0));
    stream.WriteText("more");
    stream.Close();
    EXPECT_EQ(ReadBack("out.txt"), "z");
}

TEST_F(XFileStreamTest, CloseAfterAReadToTheEndClosesAndReopens)
{
    std::string path = Write("r.txt", "abc");
    for (int32_t mode : {3, 4}) {
        XFileStream stream;
        stream.SetPath(path);
        // Reading to the end must not make Close report failure, nor leave an end state behind
        // that makes the read after the second Open come back empty.
        ASSERT_TRUE(stream.Open(fsd_read, fsb_stream, mode));
        EXPECT_EQ(stream.ReadAll(), "abc");
        EXPECT_TRUE(stream.Close());
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_TRUE(stream.Close()); // closing a closed stream is fine
        ASSERT_TRUE(stream.Open(fsd_read, fsb_stream, mode)) << mode;
        EXPECT_EQ(stream.ReadAll(), "abc");
    }
}

} // namespace
