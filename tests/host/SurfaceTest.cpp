/*
 * Checks the pixel surface by drawing into small surfaces and comparing the result, pixel by
 * pixel, with values worked out in a slower and plainer way. The plain tests cover bounds, colour
 * order and the rule that a refused call changes nothing. The SurfaceLoops tests run once for each
 * loop choice, which the fixture sets before a test and puts back after it, since the choice
 * outlives the surfaces. Several of them copy the same source three times, because the first keyed
 * copy and the later ones take different paths. The last test compares rectangle merging with a
 * simple reference on random input.
 */
#include "host/Surface.h"
#include "host/PixelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Reads one pixel for a comparison. A refused read leaves the start value in place, and its top
// byte is set, so it cannot pass for one of the colours the tests expect.
host::Color At(const host::Surface& s, int x, int y)
{
    host::Color c = 0xDEADBEEF;
    s.ReadPixel(x, y, &c);
    return c;
}

TEST(Surface, CreateIsClearedAndRefusesBadSizes)
{
    auto s = host::Surface::Create(3, 2);
    ASSERT_TRUE(s);
    // (2, 1) is the last pixel of a surface 3 wide and 2 high, so a clear that stopped early would
    // show here.
    EXPECT_EQ(At(*s, 2, 1), 0u);
    EXPECT_FALSE(host::Surface::Create(0, 5));
    EXPECT_FALSE(host::Surface::Create(5, -1));
    EXPECT_FALSE(host::Surface::Create(host::kMaxSurfaceSide + 1, 1));
}

TEST(Surface, ColorsRoundTripAsColorref)
{
    auto s = host::Surface::Create(2, 2);
    ASSERT_TRUE(s->WritePixel(1, 1, 0x00123456));
    EXPECT_EQ(At(*s, 1, 1), 0x00123456u);
    // In memory the red byte (0x56) is the high one.
    EXPECT_EQ(s->Row(1)[1] & 0xFFFFFFu, 0x563412u);
    // Column 2 is one past the last of a surface 2 wide. The read must fail and leave the caller's
    // variable alone, which At depends on.
    host::Color c = 7;
    EXPECT_FALSE(s->ReadPixel(2, 0, &c));
    EXPECT_EQ(c, 7u);
}

struct BlitCase {
    const char* name;
    int sx, sy, w, h, dx, dy;
    bool ok;
};

TEST(Surface, BlitRefusesRectanglesOutsideInsteadOfClipping)
{
    // The refused cases each break one bound: source column 2 plus width 3 is 5, past 4, and
    // target row 5 plus height 4 is 9, past 8. The inner case ends at 6 + 2 = 8, exactly on the
    // target's edge, and must pass.
    const BlitCase cases[] = {
        {"whole", 0, 0, 4, 4, 0, 0, true},
        {"inner", 1, 1, 2, 2, 6, 6, true},
        {"source beyond right", 2, 0, 3, 1, 0, 0, false},
        {"source negative", -1, 0, 2, 2, 0, 0, false},
        {"target beyond bottom", 0, 0, 4, 4, 0, 5, false},
        {"target negative", 0, 0, 1, 1, -1, 0, false},
        {"empty width", 0, 0, 0, 1, 0, 0, false},
    };
    for (const BlitCase& c : cases) {
        auto source = host::Surface::Create(4, 4);
        auto target = host::Surface::Create(8, 8);
        source->Fill(0xFFFFFF);
        target->Fill(0x0000FF);
        EXPECT_EQ(target->Blit(*source, c.sx, c.sy, c.w, c.h, c.dx, c.dy), c.ok) << c.name;
        // A refusal has to come before the first write. A copy clipped to the part that fits would
        // leave white pixels here.
        if (!c.ok) {
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(At(*target, x, y), 0x0000FFu) << c.name;
        }
    }
}

TEST(Surface, KeyedBlitLeavesTargetUnderKeyColour)
{
    auto source = host::Surface::Create(2, 1);
    auto target = host::Surface::Create(2, 1);
    source->WritePixel(0, 0, 0);
    source->WritePixel(1, 0, 0xFFFFFF);
    target->Fill(0x0000FF);
    // The key is passed by address. Leaving the argument out means a plain copy, so black as a key
    // is different from no key.
    const host::Color black = 0;
    ASSERT_TRUE(target->Blit(*source, 0, 0, 2, 1, 0, 0, &black));
    EXPECT_EQ(At(*target, 0, 0), 0x0000FFu);
    EXPECT_EQ(At(*target, 1, 0), 0xFFFFFFu);
    // A surface is refused as its own source, even though these two single pixels lie inside it
    // and do not overlap.
    EXPECT_FALSE(target->Blit(*target, 0, 0, 1, 1, 1, 0));
}

// The pixel tests run with the fastest loops and with the plain ones.
class SurfaceLoops : public testing::TestWithParam<host::PixelLoops> {
protected:
    // The choice of loops belongs to the process and not to a surface, so it is made before a test
    // creates its surfaces. TearDown has to put Fastest back, or tests that do not choose would
    // run with whatever the last one left.
    void SetUp() override { host::UsePixelLoops(GetParam()); }
    void TearDown() override { host::UsePixelLoops(host::PixelLoops::Fastest); }
};

// Every width and offset the vector loops split into a body and a tail.
TEST_P(SurfaceLoops, KeyedBlitsAndFillsOfEveryShortWidthTouchOnlyTheirPixels)
{
    // Row 0 takes the keyed copy and row 1 the fill. The widest case ends at 3 + 17 = 20 of 24
    // columns, so there are at least four pixels on the right to show a loop that writes too far.
    const host::Color key = 0x00FF00;
    for (int w = 1; w <= 17; ++w) {
        for (int dx = 0; dx <= 3; ++dx) {
            auto source = host::Surface::Create(w, 1);
            auto target = host::Surface::Create(24, 2);
            for (int x = 0; x < w; ++x)
                source->WritePixel(x, 0, x % 3 == 1 ? key : 0x010101u * static_cast<host::Color>(x + 1));
            target->Fill(0x0000FF);
            ASSERT_TRUE(target->FillRect(0xFF0000, dx, 1, w, 1));
            ASSERT_TRUE(target->Blit(*source, 0, 0, w, 1, dx, 0, &key));
            for (int x = 0; x < 24; ++x) {
                const bool inside = x >= dx && x < dx + w;
                const int i = x - dx;
                // With width 5 at offset 2, source pixels 1 and 4 hold the key, so target columns
                // 3 and 6 keep the background, while columns 2, 4 and 5 get 0x010101, 0x030303 and
                // 0x040404.
                const host::Color blitted =
                    !inside || i % 3 == 1 ? 0x0000FFu : 0x010101u * static_cast<host::Color>(i + 1);
                ASSERT_EQ(At(*target, x, 0), blitted) << "width " << w << " at " << dx << ", x " << x;
                ASSERT_EQ(At(*target, x, 1), inside ? 0xFF0000u : 0x0000FFu)
                    << "width " << w << " at " << dx << ", x " << x;
            }
        }
    }
}

// Plain copies and fills of every width across the row loops' steps (8, 32
// and 64 pixels), at offsets, over
// several rows and within a limit, and the copy into two places: each pixel
// comes from its source pixel, bits above the colour too, and nothing
// outside is touched.
TEST_P(SurfaceLoops, CopiesAndFillsOfEveryWidthLandPixelForPixel)
{
    // The widest copy reads up to column 3 + 260 = 263 and writes up to 5 + 260 = 265, so these
    // sizes leave room on both sides. A larger width in the list below needs a larger kWide.
    const int kWide = 270, kRows = 5;
    auto source = host::Surface::Create(kWide, kRows);
    ASSERT_TRUE(source);
    // The products wrap as unsigned numbers, which spreads the values so that a shifted pixel is
    // noticed. Bit 24 is set in each source pixel and clear in kOld, so an untouched pixel cannot
    // look like a copied one.
    auto raw = [](int x, int y) { return static_cast<std::uint32_t>(x * 2654435761u + y * 40503u) | 0x01000000u; };
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWide; ++x)
            source->RowForWriting(y)[x] = raw(x, y);
    const std::uint32_t kOld = 0x00654321u;
    // The first entry means no limit. In the second, one rectangle allows columns 5 to 64 of rows
    // 1 to 3 and the other columns 100 to 106 of rows 0 to 8, one row more than the target has, so
    // a limit may reach past the surface.
    const std::vector<host::Rect> limits[] = {{}, {{5, 1, 60, 3}, {100, 0, 7, 9}}};
    for (int w : {1, 7, host::kWideRowsFrom, 9, 31, 32, 33, 40, 63, 64, 65, host::kWidePageRowsFrom - 1,
                  host::kWidePageRowsFrom, host::kWidePageRowsFrom + 1, 200, 260}) {
        for (int sx : {0, 3}) {
            for (int dx : {0, 5}) {
                for (const auto& limit : limits) {
                    const int h = kRows - 1, sy = 1, dy = 2;
                    // Rows a page apart take the wide loops from other widths.
                    const int target_width = limit.empty() ? kWide + 8 : 1024;
                    auto target = host::Surface::Create(target_width, kRows + 3);
                    ASSERT_TRUE(target);
                    for (int y = 0; y < target->Height(); ++y)
                        std::fill_n(target->RowForWriting(y), target->Width(), kOld);
                    // The background goes in before the limit is set, so it covers the whole
                    // target. A limit cuts a draw down without making it fail: width 1 at column 0
                    // lies outside both rectangles, yet the call must still return true.
                    target->LimitWrites(limit);
                    // Fills and copies of a width take the same row steps.
                    const bool fill = sx == 3;
                    if (fill)
                        ASSERT_TRUE(target->FillRect(0x563412, dx, dy, w, h)) << w;
                    else
                        ASSERT_TRUE(target->Blit(*source, sx, sy, w, h, dx, dy)) << w;
                    for (int y = 0; y < target->Height(); ++y) {
                        for (int x = 0; x < target->Width(); ++x) {
                            // Works out the limit again for each pixel. For width 200 at column 0,
                            // row 2 may change in columns 5 to 64 and 100 to 106, but row 4 only
                            // in 100 to 106.
                            bool allowed = limit.empty();
                            for (const host::Rect& r : limit)
                                allowed = allowed || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
                            const bool inside = allowed && x >= dx && x < dx + w && y >= dy && y < dy + h;
                            // A plain copy keeps all 32 bits, so bit 24 of the source is expected
                            // back. A fill turns the colour 0x563412 into the memory value
                            // 0x123456, with nothing above the colour.
                            const std::uint32_t expected = !inside ? kOld
                                                           : fill  ? 0x123456u
                                                                   : raw(x - dx + sx, y - dy + sy);
                            ASSERT_EQ(target->Row(y)[x], expected)
                                << (fill ? "fill" : "copy") << " width " << w << " to " << dx << ", limited "
                                << !limit.empty() << ", at " << x << "," << y;
                        }
                    }
                }
            }
        }
        // The two targets have different row lengths and start one and two pixels in, so mixing up
        // their pitches or offsets shows. Pitches are counted in pixels here, not bytes.
        std::vector<std::uint32_t> to(static_cast<std::size_t>(kWide + 2) * kRows, kOld);
        std::vector<std::uint32_t> also(static_cast<std::size_t>(kWide + 4) * kRows, kOld);
        host::CopyPixelsTwice(to.data() + 1, kWide + 2, also.data() + 2, kWide + 4, source->Row(0), source->Pitch(), w,
                              kRows);
        for (int y = 0; y < kRows; ++y) {
            // For width 7, columns 1 to 7 hold source pixels 0 to 6, while column 0 and those from
            // 8 on must still be kOld.
            for (int x = 0; x < kWide + 2; ++x)
                ASSERT_EQ(to[y * (kWide + 2) + x], x >= 1 && x <= w ? raw(x - 1, y) : kOld) << w << " " << x;
            for (int x = 0; x < kWide + 4; ++x)
                ASSERT_EQ(also[y * (kWide + 4) + x], x >= 2 && x < 2 + w ? raw(x - 2, y) : kOld) << w << " " << x;
        }
    }
}

// A picture copied again and again with a key is copied by the runs of its
// pixels not of the key's colour: what is drawn follows every change of its
// pixels and of the key, and parts of it, limited or not, land where the
// pixel loop puts them.
TEST_P(SurfaceLoops, RepeatedKeyedCopiesFollowEveryChangeOfTheSource)
{
    const host::Color key = 0;
    const host::Color other_key = 0x0000FF;
    // A disc with a hole, keyed around it, as a piece's picture is.
    auto disc = [](int x, int y) {
        // The disc reaches five pixels from its centre, since 25 is within 30 and 36 is not. On
        // row 6 that gives columns 7 to 17 without 12, so this row has two runs with a keyed gap
        // between them.
        const bool inside = (x - 12) * (x - 12) + (y - 6) * (y - 6) <= 30 && !(x == 12 && y == 6);
        // The factor is never zero and stays small enough not to carry between bytes, so no pixel
        // inside the disc equals either key by accident.
        return inside ? 0x010203u * static_cast<host::Color>(x + y + 1) : 0u;
    };
    // Columns 16 to 23 hold the other key. Drawing this picture with that key changes only the
    // first 16 columns of the source and leaves the end of each row as it was, the right edge of
    // the disc included.
    auto pattern = host::Surface::Create(24, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            pattern->WritePixel(x, y, x > 15 ? 0x0000FFu : 0x445566u);
    struct Case {
        const char* name;
        std::function<void(host::Surface&, host::Surface&)> change;
        const host::Color* key;
    };
    // Each change makes runs found earlier wrong in its own way. The row case sets pixel (8, 6)
    // through a plain pointer after RowForWriting has returned, so the surface sees only the call
    // and must give up what it knows then. With the other key, no disc pixel matches and the black
    // ones are drawn too.
    const Case cases[] = {
        {"unchanged", [](host::Surface&, host::Surface&) {}, &key},
        {"a pixel written", [](host::Surface& s, host::Surface&) { s.WritePixel(0, 0, 0xABCDEF); }, &key},
        {"a rectangle filled", [](host::Surface& s, host::Surface&) { s.FillRect(0, 8, 4, 5, 3); }, &key},
        {"filled whole", [](host::Surface& s, host::Surface&) { s.Fill(0x445566); }, &key},
        {"drawn into", [&](host::Surface& s, host::Surface&) { s.Blit(*pattern, 0, 0, 24, 12, 0, 0, &other_key); },
         &key},
        {"a row written", [](host::Surface& s, host::Surface&) { s.RowForWriting(6)[8] = 0; }, &key},
        {"another key", [](host::Surface&, host::Surface&) {}, &other_key},
        {"the target limited",
         [](host::Surface&, host::Surface& t) {
             t.LimitWrites({{2, 1, 9, 4}, {20, 8, 9, 9}});
         },
         &key},
    };
    for (const Case& c : cases) {
        auto source = host::Surface::Create(24, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 24; ++x)
                source->WritePixel(x, y, disc(x, y));
        auto target = host::Surface::Create(32, 16);
        // These copies get the source past its first, pixel by pixel copy, so the change below
        // meets runs already in use. The fill then wipes what they drew, or old pixels could hide
        // a wrong copy.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(target->Blit(*source, 0, 0, 24, 12, 1, 1, &key));
        target->Fill(0x777777);
        c.change(*source, *target);
        auto expected = host::Surface::Create(32, 16);
        expected->Fill(0x777777);
        // The copy pixel by pixel, within the target's limit.
        auto reference = [&](int sx, int sy, int w, int h, int dx, int dy) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int tx = dx + x, ty = dy + y;
                    bool allowed = !target->IsLimited();
                    // The limit is read from the target itself, so one reference serves the
                    // limited case and the others. The expected surface has no limit of its own.
                    for (const host::Rect& r : target->WriteLimit())
                        allowed = allowed || (tx >= r.x && tx < r.x + r.w && ty >= r.y && ty < r.y + r.h);
                    const host::Color p = At(*source, sx + x, sy + y);
                    if (allowed && p != *c.key)
                        expected->WritePixel(tx, ty, p);
                }
            }
        };
        // Drawing the pair twice also tests the copies made after the change was noticed. The
        // second round cannot alter a correct picture: where the two copies overlap, the later one
        // wins in both rounds. That is why the reference is drawn once.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(target->Blit(*source, 0, 0, 24, 12, 1, 1, c.key));
            ASSERT_TRUE(target->Blit(*source, 3, 2, 15, 7, 9, 6, c.key));
        }
        reference(0, 0, 24, 12, 1, 1);
        reference(3, 2, 15, 7, 9, 6);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(At(*target, x, y), At(*expected, x, y)) << c.name << " at " << x << ", " << y;
    }
    // A picture of more runs than are worth keeping goes pixel by pixel.
    auto checkers = host::Surface::Create(24, 12);
    // Each run is a single pixel, 12 to a row and 144 in all. The new target is cleared to 0, so
    // squares skipped for the key read as 0 as well.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            checkers->WritePixel(x, y, (x + y) % 2 == 0 ? 0 : 0x00AA00);
    auto target = host::Surface::Create(24, 12);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(target->Blit(*checkers, 0, 0, 24, 12, 0, 0, &key));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(At(*target, x, y), (x + y) % 2 == 0 ? 0u : 0x00AA00u) << "checkers at " << x << ", " << y;
}

// A picture made by copying a whole keyed picture over a plain surface (as
// each piece's own picture is made from the shared one) is then copied with
// the key as its own pixels ask, however it was made.
TEST_P(SurfaceLoops, KeyedCopiesOfACopyFollowHowTheCopyWasMade)
{
    const host::Color key = 0;
    const host::Color other_key = 0x0000FF;
    auto shared = host::Surface::Create(24, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            shared->WritePixel(x, y, (x - 12) * (x - 12) + (y - 6) * (y - 6) <= 30 ? 0x0000FFu + x * 0x010100u : 0u);
    // Copied keyed again and again, the shared picture has its runs.
    auto scratch = host::Surface::Create(24, 12);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(scratch->Blit(*shared, 0, 0, 24, 12, 0, 0, &key));
    struct Case {
        const char* name;
        std::function<void(host::Surface&)> make;
        int width = 24;
        int height = 12;
    };
    // The cases differ in whether the runs of the shared picture also hold for the copy. They do
    // after a fill with the key and a whole keyed copy. They do not over 0x123456, where no pixel
    // is keyed, nor with (2, 2) written outside the disc, nor when the copy is shifted by (2, 1)
    // on the way in or out.
    const Case cases[] = {
        {"filled with the key, copied keyed",
         [&](host::Surface& c) {
             c.Fill(key);
             c.Blit(*shared, 0, 0, 24, 12, 0, 0, &key);
         }},
        {"filled with another colour, copied keyed",
         [&](host::Surface& c) {
             c.Fill(0x123456);
             c.Blit(*shared, 0, 0, 24, 12, 0, 0, &key);
         }},
        {"filled with the key, a pixel written, copied keyed",
         [&](host::Surface& c) {
             c.Fill(key);
             c.WritePixel(2, 2, 0x00FF00);
             c.Blit(*shared, 0, 0, 24, 12, 0, 0, &key);
         }},
        {"filled with the key under a limit, copied keyed",
         [&](host::Surface& c) {
             c.Fill(0x123456);
             c.LimitWrites({{0, 0, 6, 12}});
             c.Fill(key);
             c.LimitWrites({});
             c.Blit(*shared, 0, 0, 24, 12, 0, 0, &key);
         }},
        {"filled with the other key, copied with it",
         [&](host::Surface& c) {
             // No pixel of the shared picture equals the other key, so this copy brings over the
             // black ones as well and covers the fill completely. The result then has to be drawn
             // with black as the key.
             c.Fill(other_key);
             c.Blit(*shared, 0, 0, 24, 12, 0, 0, &other_key);
         }},
        {"filled with the key, a part copied keyed",
         [&](host::Surface& c) {
             c.Fill(key);
             c.Blit(*shared, 2, 1, 22, 11, 0, 0, &key);
         }},
        {"filled with the key, copied keyed into a larger picture",
         [&](host::Surface& c) {
             c.Fill(key);
             c.Blit(*shared, 0, 0, 24, 12, 2, 1, &key);
         },
         26, 13},
        {"copied plainly", [&](host::Surface& c) { c.Blit(*shared, 0, 0, 24, 12, 0, 0); }},
        {"copied plainly, then a pixel written",
         [&](host::Surface& c) {
             c.Blit(*shared, 0, 0, 24, 12, 0, 0);
             c.WritePixel(2, 2, 0x00FF00);
         }},
    };
    for (const Case& c : cases) {
        auto copy = host::Surface::Create(c.width, c.height);
        c.make(*copy);
        auto target = host::Surface::Create(32, 16);
        auto expected = host::Surface::Create(32, 16);
        target->Fill(0x777777);
        expected->Fill(0x777777);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(target->Blit(*copy, 0, 0, 24, 12, 1, 1, &key));
            ASSERT_TRUE(target->Blit(*copy, 3, 2, 15, 7, 9, 6, &key));
        }
        // Asks the copy's own pixels what should be drawn, so the expectation does not depend on
        // how the copy was made or on what the surface remembers about it.
        auto reference = [&](int sx, int sy, int w, int h, int dx, int dy) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (At(*copy, sx + x, sy + y) != key)
                        expected->WritePixel(dx + x, dy + y, At(*copy, sx + x, sy + y));
        };
        reference(0, 0, 24, 12, 1, 1);
        reference(3, 2, 15, 7, 9, 6);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(At(*target, x, y), At(*expected, x, y)) << c.name << " at " << x << ", " << y;
    }
}

// Keyed copies of every width the keyed and run loops split at, of pictures
// whose pixels carry bits above the colour (as a 16-bit picture converted
// by SDL does) on drawn pixels, on keyed ones or none: the first copy goes
// pixel by pixel, later ones by the runs, each leaving only colour bits.
// Rows end in a run, in the key, and one is a run whole.
TEST_P(SurfaceLoops, KeyedCopiesOfPixelsWithBitsAboveTheColourLeaveOnlyTheColour)
{
    // The key is a raw memory value here, and FromRaw turns it into the colour that Blit takes.
    const std::uint32_t kKey = 0xFF00FFu, kOld = 0x777777u;
    struct High {
        const char* name;
        std::uint32_t on_drawn;
        std::uint32_t on_keyed;
    };
    const High highs[] = {{"none", 0, 0},
                          {"on drawn pixels", 0xFF000000u, 0},
                          {"one bit on drawn pixels", 0x01000000u, 0},
                          {"on keyed pixels", 0, 0xFF000000u},
                          {"on every pixel", 0xFF000000u, 0xFF000000u}};
    const int kRows = 4;
    for (int w : {1, 7, 8, 9, 17, host::kWideRunsFrom - 1, host::kWideRunsFrom, host::kWideRunsFrom + 1, 33, 40, 64,
                  host::kWidePageRowsFrom - 1, host::kWidePageRowsFrom, 200, 260}) {
        for (const High& high : highs) {
            // For width 9, row 0 is keyed in columns 0 to 2, row 1 in 2 and 8, and row 3 in 0 to
            // 3. The source and the expected value both ask this function, so they cannot
            // disagree.
            auto keyed = [&](int x, int y) {
                switch (y) {
                case 0: return x % 11 < 3;               // ends in a run
                case 1: return x % 7 == 2 || x == w - 1; // ends in the key
                case 2: return false;                    // one run
                default: return x < w / 2;               // keyed, then a run to the end
                }
            };
            auto source = host::Surface::Create(w, kRows);
            ASSERT_TRUE(source);
            // The mask clears the lowest bit of the two low bytes. The key and kOld both have the
            // low byte's lowest bit set, so a drawn pixel can equal neither, and a missed one is
            // noticed.
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < w; ++x)
                    source->RowForWriting(y)[x] =
                        keyed(x, y) ? kKey | high.on_keyed
                                    : (static_cast<std::uint32_t>(x * 40503u + y * 977u) & 0xFFFEFEu) | high.on_drawn;
            // Rows a page apart take the wide loops from other widths.
            auto target = host::Surface::Create(&high == highs ? 1024 : w + 4, kRows + 2);
            ASSERT_TRUE(target);
            const host::Color key = host::Surface::FromRaw(kKey);
            // The background is put back before each copy, so the first cannot cover for a fault
            // in the later ones. The source must stay untouched between them, or the runs would
            // not be reused.
            for (int copy = 0; copy < 3; ++copy) {
                for (int y = 0; y < target->Height(); ++y)
                    std::fill_n(target->RowForWriting(y), target->Width(), kOld);
                ASSERT_TRUE(target->Blit(*source, 0, 0, w, kRows, 2, 1, &key));
                for (int y = 0; y < target->Height(); ++y) {
                    for (int x = 0; x < target->Width(); ++x) {
                        const int sx = x - 2, sy = y - 1;
                        const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < kRows;
                        // A keyed pixel stored as 0xFFFF00FF still counts as the key, so bits
                        // above the colour take no part in the comparison. They are dropped from
                        // drawn pixels, where a plain copy keeps them.
                        const std::uint32_t expected =
                            inside && !keyed(sx, sy) ? source->Row(sy)[sx] & 0xFFFFFFu : kOld;
                        ASSERT_EQ(target->Row(y)[x], expected) << "width " << w << ", high bits " << high.name
                                                               << ", copy " << copy << ", at " << x << "," << y;
                    }
                }
            }
        }
    }
}

// The names become part of the test names and must differ from each other. Another loop choice
// added to the list would also be called Fastest here and clash, so it needs its own name.
std::string LoopsName(const testing::TestParamInfo<host::PixelLoops>& loops)
{
    return loops.param == host::PixelLoops::Plain ? "Plain" : "Fastest";
}
INSTANTIATE_TEST_SUITE_P(Loops, SurfaceLoops, testing::Values(host::PixelLoops::Fastest, host::PixelLoops::Plain),
                         LoopsName);

// Merges by scanning from the front and starting over after each merge.
void MergeByRestarting(std::vector<host::Rect>& rects)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const host::Rect a = rects[i], b = rects[j];
                if (host::Intersect(a, b).w == 0)
                    continue;
                const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
                // The merged box covers both: {0, 0, 4, 4} and {2, 3, 5, 5} give {0, 0, 7, 8}. It
                // can cover ground that neither had and so meet a rectangle already passed over,
                // which is why the scan starts again.
                rects[i] =
                    host::Rect{left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
                // The box stays in the earlier place and the later one goes, so the others keep
                // their order. The test compares that order too.
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
}

TEST(Surface, MergeOverlappingGivesWhatMergingFromTheFrontAgainGives)
{
    // A fixed seed repeats the same rounds on each run with the same standard library, so the
    // field and round in a failure message are enough to find the case again.
    std::mt19937 random(7);
    // Small fields make many overlaps and chains of merges; sizes of 0 and
    // below meet nothing and stay.
    for (int field : {8, 24, 64, 200}) {
        for (int round = 0; round < 3000; ++round) {
            std::vector<host::Rect> rects(std::uniform_int_distribution<int>(0, 40)(random));
            for (host::Rect& r : rects) {
                r.x = std::uniform_int_distribution<int>(-4, field)(random);
                r.y = std::uniform_int_distribution<int>(-4, field)(random);
                r.w = std::uniform_int_distribution<int>(-1, field / 3 + 1)(random);
                r.h = std::uniform_int_distribution<int>(-1, field / 3 + 1)(random);
            }
            std::vector<host::Rect> expected = rects;
            MergeByRestarting(expected);
            std::vector<host::Rect> merged = rects;
            host::MergeOverlapping(merged);
            // The sizes must agree before the loop below, which indexes both lists by the length
            // of one.
            ASSERT_EQ(merged.size(), expected.size()) << "field " << field << " round " << round;
            for (std::size_t i = 0; i < merged.size(); ++i) {
                const host::Rect& a = merged[i];
                const host::Rect& b = expected[i];
                ASSERT_TRUE(a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h)
                    << "field " << field << " round " << round << " at " << i;
            }
        }
    }
}

} // namespace
