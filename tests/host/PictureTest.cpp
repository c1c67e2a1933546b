/*
 * Tests decoding pictures from memory and loading them from files, each through the general and
 * the texture variant. Surfaces made here are written to scratch files by the test helpers, read
 * back as bytes or loaded by path, and compared with the original. The rest covers refusals:
 * damaged or oversized headers, pictures beyond the size limit with the message that names them,
 * and paths that are not regular files. Native paths are turned into backslash form before they
 * reach the loaders.
 */
#include "host/Paths.h"
#include "host/Picture.h"
#include "host/Texture.h"
#include "platform/PictureFixtures.h"
#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Neighbouring pixels always differ, so a picture shifted by one row or column cannot pass for the
// original.
std::unique_ptr<host::Surface> Checker(int w, int h)
{
    auto s = host::Surface::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s->WritePixel(x, y, ((x + y) % 2) ? 0xFFFFFF : 0x102030);
    return s;
}

// The sizes are asserted first so that the pixel reads stay inside both surfaces. A failed ASSERT
// leaves only this helper; the calling test goes on.
void ExpectSame(const host::Surface& a, const host::Surface& b)
{
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            host::Color ca = 0, cb = 0;
            a.ReadPixel(x, y, &ca);
            b.ReadPixel(x, y, &cb);
            ASSERT_EQ(ca, cb) << x << "," << y;
        }
}

using Decoder = std::unique_ptr<host::Surface> (*)(const void*, std::size_t);

std::string Bytes(const std::string& native_path)
{
    std::string bytes;
    host::ReadWholeFile(host::BackslashPath(native_path), &bytes);
    return bytes;
}

std::string EncodeBmp(const host::Surface& s)
{
    const std::string path = qmtest::MakeScratchDir("bmp") + "/p.bmp";
    qmtest::WriteBmp(path, s);
    return Bytes(path);
}

std::string EncodePng(const host::Surface& s)
{
    const std::string path = qmtest::MakeScratchDir("png") + "/p.png";
    qmtest::WritePng(path, s);
    return Bytes(path);
}

TEST(Picture, BitmapAndPngDecodeByContentWithBothDecoders)
{
    auto original = Checker(5, 3);
    const std::string bmp = EncodeBmp(*original);
    const std::string png = EncodePng(*original);
    // Both decoders share one signature, so the same checks run over each of them through a
    // function pointer.
    for (Decoder decode : {Decoder(host::DecodePicture), Decoder(host::DecodeTexturePicture)}) {
        auto a = decode(bmp.data(), bmp.size());
        auto b = decode(png.data(), png.size());
        ASSERT_TRUE(a);
        ASSERT_TRUE(b);
        ExpectSame(*original, *a);
        ExpectSame(*original, *b);
    }
}

TEST(Picture, FontStripUnderAnotherExtensionLoads)
{
    const std::string dir = qmtest::MakeScratchDir("picture");
    auto original = Checker(4, 8);
    // The content is BMP while the extension is not a picture's, so loading works only if the name
    // is not used to choose the format.
    ASSERT_TRUE(qmtest::WriteBmp(dir + "/x_4.eng", *original));
    auto loaded = host::LoadPictureFile(host::BackslashPath(dir) + "\\x_4.eng");
    ASSERT_TRUE(loaded);
    ExpectSame(*original, *loaded);
    EXPECT_FALSE(host::LoadPictureFile(host::BackslashPath(dir) + "\\missing.bmp"));
}

TEST(Picture, JpegDecodesWithBothDecoders)
{
    auto original = host::Surface::Create(16, 8);
    original->Fill(0x2080C0);
    const std::string path = qmtest::MakeScratchDir("jpeg") + "/p.jpg";
    ASSERT_TRUE(qmtest::WriteJpeg(path, *original));
    const std::string jpeg = Bytes(path);
    for (Decoder decode : {Decoder(host::DecodePicture), Decoder(host::DecodeTexturePicture)}) {
        auto loaded = decode(jpeg.data(), jpeg.size());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Width(), 16);
        host::Color c = 0;
        loaded->ReadPixel(3, 3, &c);
        // 0x2080C0 has blue in the low byte and red in bits 16 to 23. With a tolerance of 6,
        // decoded channels in swapped order would fail.
        EXPECT_NEAR(static_cast<int>(c & 0xFF), 0xC0, 6);
        EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 0x20, 6);
    }
    EXPECT_EQ(host::SniffPicture(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size()).width, 16);
}

TEST(Picture, OversizedAndMalformedPicturesAreRefused)
{
    auto small = Checker(2, 2);
    std::string bmp = EncodeBmp(*small);
    // Claim 9000 x 2 in the header: refused before decoding.
    std::string wide = bmp;
    // The BMP width is little-endian at offset 18: 9000 is 0x2328, stored as 28 23. The two higher
    // bytes are already zero, as the real width is 2.
    wide[18] = static_cast<char>(9000 & 0xFF);
    wide[19] = static_cast<char>(9000 >> 8);
    std::string png = EncodePng(*small);
    std::string tall = png;
    // The PNG height is big-endian at offset 20, so the bytes 00 00 23 29 read as 0x2329, which is
    // 9001.
    tall[20] = 0;
    tall[21] = 0;
    tall[22] = 0x23;
    tall[23] = 0x29; // 9001 rows
    // The truncated cases still carry their size fields: the BMP is cut inside its headers, the
    // PNG just after its header chunk, which ends at byte 33.
    const std::string cases[] = {wide, tall, bmp.substr(0, 30), png.substr(0, 40), "GIF89a", ""};
    for (const std::string& c : cases) {
        EXPECT_FALSE(host::DecodePicture(c.data(), c.size()));
        EXPECT_FALSE(host::DecodeTexturePicture(c.data(), c.size()));
    }
    // Sniffing still reports the size the header claims, so a caller can name the size of a
    // picture that the decoders refuse.
    EXPECT_EQ(host::SniffPicture(reinterpret_cast<const unsigned char*>(wide.data()), wide.size()).width, 9000);
}

// A picture file is decoded only up to the pixels the game can show: tall
// font strips and a picture of several screens load; a larger one, however
// small its file, is refused before it is unpacked, and named; so is one
// whose header says it is empty, told as such.
TEST(Picture, PicturesBeyondWhatTheGameCanShowAreRefusedByName)
{
    struct Case {
        int width, height;
        bool loads;
        const char* words; // what the refusal says after the size
    };
    const char* const larger = ", larger than the game can show";
    // These cases turn on the number of pixels, not on the longer side: 72 x 6840 is 492480 pixels
    // and loads, while 4096 x 1100 is 4505600 and does not. 2048 x 2048, or 4194304, still loads,
    // and one more column is refused.
    const Case cases[] = {
        {72, 6840, true, ""},
        {2048, 2048, true, ""},
        {4096, 1100, false, larger},
        {1100, 4096, false, larger},
        {2049, 2048, false, larger},
        {0, 0, false, ", an empty picture"},
        {0, 5, false, ", an empty picture"},
    };
    const std::string dir = qmtest::MakeScratchDir("big");
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(name);
        const std::string path = dir + "/" + name + ".png";
        const bool empty = c.width < 1 || c.height < 1;
        // An empty case starts as a valid 1 x 1 file, whose header is then overwritten with the
        // empty size.
        ASSERT_TRUE(qmtest::WritePng(path, *host::Surface::Create(empty ? 1 : c.width, empty ? 1 : c.height)));
        if (empty) {
            // The header's size, big-endian at bytes 16 and 20.
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            // One byte for each side is enough, since the empty cases use only 0 and 5. The
            // chunk's checksum is not renewed, so the expected message also requires the size to
            // be judged before the checksum can cause a refusal.
            const unsigned char size[8] = {0, 0, 0, static_cast<unsigned char>(c.width),
                                           0, 0, 0, static_cast<unsigned char>(c.height)};
            file.seekp(16);
            // The stream closes at the end of this block, which puts the bytes in the file before
            // the loaders open it.
            file.write(reinterpret_cast<const char*>(size), sizeof size);
        }
        // Each file is told once a run, whichever loader meets it first.
        bool first = true;
        // Every case has a path of its own, so the first loader must give the message and the
        // second must refuse the same file silently.
        for (auto load : {&host::LoadPictureFile, &host::LoadTexturePictureFile}) {
            // The capture lives for one pass of the loop, so the text of one load is not mixed
            // with that of the other.
            qmtest::StderrCapture captured;
            auto picture = load(host::BackslashPath(path));
            const std::string said = captured.Take();
            EXPECT_EQ(picture != nullptr, c.loads);
            if (c.loads || !first)
                EXPECT_EQ(said, "");
            else
                EXPECT_EQ(said, "quellmark: the picture " + path + " is " + std::to_string(c.width) + " x " +
                                    std::to_string(c.height) + c.words + "; it is left out\n");
            first = false;
        }
    }
}

// What is no regular file is not read: a FIFO would hold start-up until
// something wrote to it.
TEST(Picture, OnlyRegularFilesAreRead)
{
    const std::string dir = qmtest::MakeScratchDir("fifo");
    ASSERT_EQ(mkfifo((dir + "/fifo.bmp").c_str(), 0600), 0);
    // A hang guard: the loads return at once.
    alarm(60);
    // A FIFO, a directory and a character device stand for what is not a regular file. Opening a
    // FIFO for reading normally blocks until a writer comes, so its type has to be found out
    // without such an open.
    for (const std::string& path : {dir + "/fifo.bmp", dir, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(host::LoadPictureFile(host::BackslashPath(path)));
        EXPECT_FALSE(host::LoadTexturePictureFile(host::BackslashPath(path)));
        std::string bytes;
        EXPECT_FALSE(host::ReadWholeFile(host::BackslashPath(path), &bytes));
    }
    // The pending alarm must be cancelled, or its signal would end the test program during some
    // later test.
    alarm(0);
}

} // namespace
