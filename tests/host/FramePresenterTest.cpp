#include "host/FramePresenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Change {
    int x;
    int y;
    std::uint32_t bits; // flipped in the raw pixel
};

// The frame's changes are found the same with the processor's wide compare
// as with the plain one: a change at either end of a tile, in the last
// narrow tile or band, in bits above the colour, or outside what was drawn.
TEST(FramePresenter, ChangedRectsAreTheSameWithEveryCompare)
{
    // Five whole tiles and one of 7 columns; three whole bands and one of 5 rows.
    const int width = 32 * 5 + 7, height = 16 * 3 + 5;
    auto presenter = host::FramePresenter::Offscreen(width, height);
    auto shown = host::Surface::Create(width, height);
    ASSERT_TRUE(presenter && shown);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            shown->Row(y)[x] = static_cast<std::uint32_t>(x * 7 + y * 131) & 0xFFFFFFu;
    ASSERT_TRUE(presenter->Present(*shown, {host::Rect{0, 0, width, height}}));
    const std::vector<host::Rect> whole{{0, 0, width, height}};
    struct Case {
        const char* name;
        std::vector<Change> changes;
        std::vector<host::Rect> within;
        std::vector<host::Rect> expected;
    };
    const Case cases[] = {
        {"nothing changed", {}, whole, {}},
        {"a tile's first pixel", {{64, 3, 0x10}}, whole, {{64, 0, 32, 16}}},
        {"a tile's last pixel", {{95, 15, 0x10}}, whole, {{64, 0, 32, 16}}},
        {"the narrow tile", {{166, 20, 0x800000}}, whole, {{160, 16, 7, 16}}},
        {"the narrow band", {{10, 52, 1}}, whole, {{0, 48, 32, 5}}},
        {"the last pixel", {{166, 52, 1}}, whole, {{160, 48, 7, 5}}},
        {"bits above the colour", {{40, 7, 0x01000000}}, whole, {{32, 0, 32, 16}}},
        {"two tiles side by side, one below",
         {{40, 3, 1}, {70, 9, 1}, {40, 20, 1}},
         whole,
         {{32, 0, 64, 16}, {32, 16, 32, 16}}},
        {"one column over two bands", {{130, 15, 1}, {129, 16, 1}}, whole, {{128, 0, 32, 32}}},
        {"outside what was drawn", {{100, 5, 1}}, {{0, 0, 10, 10}}, {}},
        {"beside what was drawn", {{100, 5, 1}, {5, 40, 1}}, {{0, 0, 10, 10}, {90, 30, 5, 5}}, {}},
    };
    for (const Case& c : cases) {
        auto frame = host::Surface::Create(width, height);
        ASSERT_TRUE(frame->Blit(*shown, 0, 0, width, height, 0, 0));
        for (const Change& change : c.changes)
            frame->Row(change.y)[change.x] ^= change.bits;
        for (auto compare : {host::FramePresenter::Compare::Fastest, host::FramePresenter::Compare::Plain}) {
            const std::vector<host::Rect> found = presenter->ChangedRects(*frame, c.within, compare);
            ASSERT_EQ(found.size(), c.expected.size()) << c.name;
            for (std::size_t i = 0; i < found.size(); ++i) {
                const host::Rect& f = found[i];
                const host::Rect& e = c.expected[i];
                EXPECT_TRUE(f.x == e.x && f.y == e.y && f.w == e.w && f.h == e.h)
                    << c.name << ": " << f.x << "," << f.y << " " << f.w << "x" << f.h;
            }
        }
    }
}

} // namespace
