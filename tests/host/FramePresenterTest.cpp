/*
 * Tests how a presenter finds what changed in a frame and how it brings those changes to the
 * window. Present takes a frame and the rectangles drawn in it, and ChangedRects compares a later
 * frame with the picture kept from the last Present. The first test runs offscreen and checks the
 * exact tiles reported for single flipped pixels. The second opens a real window, presents a
 * series of rectangles and compares every pixel of the window's surface with the frame.
 */
#include "host/FramePresenter.h"
#include "host/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Change {
    int x;
    int y;
    std::uint32_t bits; // flipped in the raw pixel
};

// The frame's changes are found at either end of a tile, in the last narrow
// tile or band, in bits above the colour, and not outside what was drawn.
TEST(FramePresenter, ChangedRectsAreFoundInEveryTile)
{
    // Five whole tiles and one of 7 columns; three whole bands and one of 5 rows.
    const int width = 32 * 5 + 7, height = 16 * 3 + 5;
    auto presenter = host::FramePresenter::Offscreen(width, height);
    auto shown = host::Surface::Create(width, height);
    ASSERT_TRUE(presenter && shown);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            shown->RowForWriting(y)[x] = static_cast<std::uint32_t>(x * 7 + y * 131) & 0xFFFFFFu;
    // This sets the picture that every case below is compared with. ChangedRects must leave it as
    // it is, since each case expects only its own changes.
    ASSERT_TRUE(presenter->Present(*shown, {host::Rect{0, 0, width, height}}));
    const std::vector<host::Rect> whole{{0, 0, width, height}};
    struct Case {
        const char* name;
        std::vector<Change> changes;
        std::vector<host::Rect> within;
        std::vector<host::Rect> expected;
    };
    // Tiles are 32 x 16, cut off at the frame's edge: pixel (166, 20) lies in the tile at 160, 16,
    // whose width is 167 - 160 = 7. Neighbours in a band are joined, and so are rectangles of the
    // same columns in successive bands. In the last case (5, 40) shares a tile with the box around
    // both drawn rectangles but with neither of them, so the rectangles have to be tested one by
    // one.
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
            frame->RowForWriting(change.y)[change.x] ^= change.bits;
        const std::vector<host::Rect> found = presenter->ChangedRects(*frame, c.within);
        ASSERT_EQ(found.size(), c.expected.size()) << c.name;
        // The comparison goes by index, so the order counts too: upper bands come first.
        for (std::size_t i = 0; i < found.size(); ++i) {
            const host::Rect& f = found[i];
            const host::Rect& e = c.expected[i];
            EXPECT_TRUE(f.x == e.x && f.y == e.y && f.w == e.w && f.h == e.h)
                << c.name << ": " << f.x << "," << f.y << " " << f.w << "x" << f.h;
        }
    }
}

// What the window shows is the frame, after a whole picture and after
// rectangles of it (the frame last shown kept alike, so that a rectangle
// that did not change is not sent again).
TEST(FramePresenter, TheWindowShowsTheFrameAfterEachPresent)
{
    const int width = 320, height = 240;
    ASSERT_TRUE(host::Window::Get().Open("test", 40, 30, width, height));
    auto presenter = host::FramePresenter::ForWindow(host::Window::Get().Handle(), width, height);
    auto frame = host::Surface::Create(width, height);
    ASSERT_TRUE(presenter && frame);
    // SDL owns this surface and it must not be freed here. Resizing the window would make it
    // invalid.
    SDL_Surface* window = SDL_GetWindowSurface(static_cast<SDL_Window*>(host::Window::Get().Handle()));
    ASSERT_NE(window, nullptr);
    // The seed makes each round's pixels differ from the last: (3, 5) gives 34 for seed 1 and 68
    // for seed 2. The values stay within 24 bits, because the comparison below masks only the
    // window's side.
    auto paint = [&](const host::Rect& r, std::uint32_t seed) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                frame->RowForWriting(y)[x] = (static_cast<std::uint32_t>(x * 3 + y * 5) * seed) & 0xFFFFFFu;
    };
    paint({0, 0, width, height}, 1);
    // The rectangles after the first whole picture include a single pixel, one a column wider than
    // a tile, and two that overlap in the bottom right corner.
    const std::vector<std::vector<host::Rect>> presents = {
        {{0, 0, width, height}},
        {{3, 5, 1, 1}, {10, 20, 7, 9}, {40, 0, 33, 16}, {100, 50, 70, 3}},
        {{0, 224, 320, 16}, {288, 0, 32, 240}},
        {{100, 100, 64, 32}},
    };
    for (std::size_t i = 0; i < presents.size(); ++i) {
        for (const host::Rect& r : presents[i])
            paint(r, static_cast<std::uint32_t>(i + 2));
        ASSERT_TRUE(presenter->Present(*frame, presents[i])) << "present " << i;
        // An empty answer shows that the kept picture took over the presented rectangles;
        // otherwise they would be found again.
        EXPECT_TRUE(presenter->ChangedRects(*frame, {{0, 0, width, height}}).empty()) << "present " << i;
        // The loop below reads raw 32-bit pixels with the colour in the low 24 bits, which holds
        // only for this format.
        ASSERT_EQ(window->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
        for (int y = 0; y < height; ++y) {
            // The pitch counts bytes and may exceed width * 4, so the row is found through a char
            // pointer.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(window->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * window->pitch);
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(row[x] & 0xFFFFFFu, frame->Row(y)[x]) << "present " << i << " at " << x << ", " << y;
        }
    }
}

} // namespace
