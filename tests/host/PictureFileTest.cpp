/*
 * Tests writing pictures as BMP, PNG and JPEG and reading them back through one reader that tells
 * the formats apart by content. The lossless formats must return every pixel, JPEG only a close
 * colour. Failed reads must leave the target image empty, including one that held a picture
 * before.
 */
#include "host/PictureFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each channel runs at its own rate over x and y, so swapped channels or shifted rows show up:
// pixel (1, 0) is 0x250005 and (0, 1) is 0x000B05.
host::PixelImage Pattern(int w, int h)
{
    host::PixelImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Set(x, y, (x * 37 & 0xFF) << 16 | (y * 11 & 0xFF) << 8 | ((x + y) * 5 & 0xFF));
    image.Set(0, 0, 0);
    return image;
}

} // namespace

TEST(HostPictureFile, LosslessFormatsRoundTripExactly)
{
    std::string dir = qmtest::MakeScratchDir("picture_file");
    // Odd widths exercise the BMP row padding.
    for (int w : {1, 3, 17}) {
        host::PixelImage image = Pattern(w, 5);
        for (const char* ext : {".bmp", ".png"}) {
            std::string path = dir + "/p" + std::to_string(w) + ext;
            bool written =
                std::string(ext) == ".bmp" ? host::WriteBmpFile(path, image) : host::WritePngFile(path, image);
            ASSERT_TRUE(written) << path;
            host::PixelImage back;
            ASSERT_TRUE(host::ReadPictureFile(path, back)) << path;
            EXPECT_EQ(back.width, w);
            EXPECT_EQ(back.height, 5);
            EXPECT_EQ(back.pixels, image.pixels) << path;
        }
    }
}

TEST(HostPictureFile, JpegIsCloseAndReadByContent)
{
    std::string dir = qmtest::MakeScratchDir("picture_file_jpeg");
    host::PixelImage image(32, 16, 0x406080);
    // A ".bmp" name holding JPEG content: the reader goes by content.
    std::string path = dir + "/really_jpeg.bmp";
    ASSERT_TRUE(host::WriteJpegFile(path, image, 95));
    host::PixelImage back;
    ASSERT_TRUE(host::ReadPictureFile(path, back));
    ASSERT_EQ(back.width, 32);
    std::uint32_t p = back.At(10, 10);
    // JPEG is lossy, so each channel may be off by up to 3. The three channels differ by 0x20, far
    // more than that, so a swapped order would still fail.
    EXPECT_NEAR(int(p >> 16 & 0xFF), 0x40, 3);
    EXPECT_NEAR(int(p >> 8 & 0xFF), 0x60, 3);
    EXPECT_NEAR(int(p & 0xFF), 0x80, 3);
}

TEST(HostPictureFile, FailuresAreReported)
{
    std::string dir = qmtest::MakeScratchDir("picture_file_bad");
    host::PixelImage empty;
    EXPECT_FALSE(host::WriteBmpFile(dir + "/e.bmp", empty));
    // The parent directory does not exist, and the writer is expected to fail rather than create
    // it.
    EXPECT_FALSE(host::WritePngFile(dir + "/no/such/dir.png", host::PixelImage(2, 2)));
    host::PixelImage back;
    EXPECT_FALSE(host::ReadPictureFile(dir + "/missing.png", back));
    EXPECT_TRUE(back.IsEmpty());
}

// Headers that announce a huge picture are refused before loading; so is
// anything that is not BMP, PNG or JPEG.
TEST(HostPictureFile, RefusesOversizedAndUnknownPictures)
{
    std::string dir = qmtest::MakeScratchDir("picture_file_big");
    std::string path = dir + "/p.bmp";
    ASSERT_TRUE(host::WriteBmpFile(path, host::PixelImage(4, 4, 0x123456)));
    const std::string bytes = qmtest::ReadWholeFile(path);
    ASSERT_FALSE(bytes.empty());
    std::vector<unsigned char> bmp(bytes.begin(), bytes.end());
    host::PixelImage back;
    ASSERT_TRUE(host::ReadPictureBytes(bmp.data(), bmp.size(), back));
    EXPECT_EQ(back.At(1, 1), 0x123456u);
    struct Case {
        const char* name;
        int offset;
        std::uint32_t value;
    };
    // A BMP header holds the width at offset 18 and the height at offset 22, both as 32-bit
    // little-endian numbers. The loop below writes 8193, or 0x2001, as the bytes 01 20 00 00.
    const Case cases[] = {{"wide", 18, 8193}, {"high", 22, 9000}, {"zero width", 18, 0}};
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = bmp;
        for (int i = 0; i < 4; ++i)
            bad[c.offset + i] = static_cast<unsigned char>(c.value >> (8 * i));
        EXPECT_FALSE(host::ReadPictureBytes(bad.data(), bad.size(), back)) << c.name;
        // The good read above left a 4 x 4 picture here, so this shows that a refused read clears
        // its target.
        EXPECT_TRUE(back.IsEmpty());
    }
    const char gif[] = "GIF89a\x01\x00\x01\x00";
    EXPECT_FALSE(host::ReadPictureBytes(gif, sizeof gif, back));
    // Ten bytes end before the width field, so the reader must check the length before it looks at
    // the size.
    EXPECT_FALSE(host::ReadPictureBytes(bmp.data(), 10, back));
}
