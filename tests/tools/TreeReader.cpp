/*
 * Finds and reads files of the built data tree and draws glyph strips and images into pixel
 * buffers for the tools tests. DrawText and DrawTexturedText share DrawGlyphs and differ in the
 * colour function they pass it; DrawGlyphs takes each letter's advance from GlyphWidth. Pixel
 * value 0 counts as no ink in a strip and as transparent in a keyed copy, and whatever falls
 * outside the target is clipped.
 */
#include "TreeReader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace treetest {

host::PixelImage ReadTreePicture(const std::string& relative)
{
    host::PixelImage image;
    if (!host::ReadPictureFile(qmtest::TreeDir() + "/" + relative, image))
        ADD_FAILURE() << "cannot read the picture " << relative;
    return image;
}

std::vector<std::string> ListTree(const std::string& folder)
{
    std::vector<std::string> out;
    std::filesystem::path root = std::filesystem::path(qmtest::TreeDir()) / folder;
    std::error_code ec;
    if (std::filesystem::is_regular_file(root, ec))
        return {folder};
    // A missing folder sets ec and gives an empty list rather than an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); ++it)
        if (it->is_regular_file())
            out.push_back(std::filesystem::relative(it->path(), qmtest::TreeDir()).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

int GlyphWidth(const host::PixelImage& strip, int s, int c)
{
    if (c == ' ')
        return s / 2 + 1;
    // Cells are stacked downwards from the space, s rows each: 'A' is 65 - 32 = 33 and with s = 16
    // starts at row 528. Rightmost ink at x = 6 gives 8, seven columns and a blank one. A glyph
    // without ink gives 1. c must be at least 32.
    int g = c - 32;
    for (int x = s - 2; x >= 0; --x)
        for (int y = 0; y <= s - 3; ++y)
            if (strip.At(x, g * s + y) != 0)
                return x + 2;
    return 1;
}

namespace {

template <typename Colour>
int DrawGlyphs(host::PixelImage& target, int x0, int y0, const host::PixelImage& strip, int s, const std::string& text,
               Colour colour)
{
    int x = x0;
    for (unsigned char c : text) {
        if (c < 32 || c > 126)
            continue;
        int w = GlyphWidth(strip, s, c);
        int g = c - 32;
        for (int gy = 0; gy < s - 1; ++gy)
            for (int gx = 0; gx < w - 1; ++gx) {
                int tx = x + gx, ty = y0 + gy;
                if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height)
                    continue;
                // The colour function gets a position counted from the text's start and not the
                // letter's, so a texture runs on from letter to letter.
                if (strip.At(gx, g * s + gy) != 0)
                    target.Set(tx, ty, colour(tx - x0, gy));
            }
        // Clipped letters advance x as well, so the result does not depend on where the text is
        // placed.
        x += w;
    }
    return x - x0;
}

} // namespace

int DrawText(host::PixelImage& target, int x0, int y0, const host::PixelImage& strip, int s, const std::string& text,
             std::uint32_t colour)
{
    return DrawGlyphs(target, x0, y0, strip, s, text, [colour](int, int) { return colour; });
}

int DrawTexturedText(host::PixelImage& target, int x0, int y0, const host::PixelImage& strip, int s,
                     const std::string& text, const host::PixelImage& texture)
{
    return DrawGlyphs(target, x0, y0, strip, s, text,
                      [&texture](int x, int y) { return texture.At(x % texture.width, y % texture.height); });
}

void Blit(host::PixelImage& target, int x0, int y0, const host::PixelImage& source, bool keyed)
{
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height)
                continue;
            std::uint32_t p = source.At(x, y);
            if (keyed && p == 0)
                continue;
            target.Set(tx, ty, p);
        }
}

std::string SnapshotDir()
{
    std::string dir = qmtest::BinaryDir() + "/snapshots/tools";
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace treetest
