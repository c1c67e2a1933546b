#include "host/Surface.h"

#include <gtest/gtest.h>

namespace {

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
    const host::Color black = 0;
    ASSERT_TRUE(target->Blit(*source, 0, 0, 2, 1, 0, 0, &black));
    EXPECT_EQ(At(*target, 0, 0), 0x0000FFu);
    EXPECT_EQ(At(*target, 1, 0), 0xFFFFFFu);
    EXPECT_FALSE(target->Blit(*target, 0, 0, 1, 1, 1, 0));
}

// Every width and offset the vector loops split into a body and a tail.
TEST(Surface, KeyedBlitsAndFillsOfEveryShortWidthTouchOnlyTheirPixels)
{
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
                const host::Color blitted =
                    !inside || i % 3 == 1 ? 0x0000FFu : 0x010101u * static_cast<host::Color>(i + 1);
                ASSERT_EQ(At(*target, x, 0), blitted) << "width " << w << " at " << dx << ", x " << x;
                ASSERT_EQ(At(*target, x, 1), inside ? 0xFF0000u : 0x0000FFu)
                    << "width " << w << " at " << dx << ", x " << x;
            }
        }
    }
}

} // namespace
