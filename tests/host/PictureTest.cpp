#include "host/Paths.h"
#include "host/Picture.h"
#include "host/Texture.h"
#include "platform/PictureFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<host::Surface> Checker(int w, int h)
{
    auto s = host::Surface::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s->WritePixel(x, y, ((x + y) % 2) ? 0xFFFFFF : 0x102030);
    return s;
}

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

TEST(Picture, BitmapAndPngDecodeByContentWithBothDecoders)
{
    auto original = Checker(5, 3);
    const std::string bmp = qmtest::EncodeBmp(*original);
    const std::string png = qmtest::EncodePng(*original);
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
    ASSERT_TRUE(qmtest::WriteBmp(dir + "/x_4.eng", *original));
    auto loaded = host::LoadPictureFile(host::SystemPath(dir) + "\\x_4.eng");
    ASSERT_TRUE(loaded);
    ExpectSame(*original, *loaded);
    EXPECT_FALSE(host::LoadPictureFile(host::SystemPath(dir) + "\\missing.bmp"));
}

TEST(Picture, OversizedAndMalformedPicturesAreRefused)
{
    auto small = Checker(2, 2);
    std::string bmp = qmtest::EncodeBmp(*small);
    // Claim 9000 x 2 in the header: refused before decoding.
    std::string wide = bmp;
    wide[18] = static_cast<char>(9000 & 0xFF);
    wide[19] = static_cast<char>(9000 >> 8);
    std::string png = qmtest::EncodePng(*small);
    std::string tall = png;
    tall[20] = 0;
    tall[21] = 0;
    tall[22] = 0x23;
    tall[23] = 0x29; // 9001 rows
    const std::string cases[] = {wide, tall, bmp.substr(0, 30), png.substr(0, 40), "GIF89a", ""};
    for (const std::string& c : cases) {
        EXPECT_FALSE(host::DecodePicture(c.data(), c.size()));
        EXPECT_FALSE(host::DecodeTexturePicture(c.data(), c.size()));
    }
    EXPECT_EQ(host::SniffPicture(reinterpret_cast<const unsigned char*>(wide.data()), wide.size()).width, 9000);
}

} // namespace
