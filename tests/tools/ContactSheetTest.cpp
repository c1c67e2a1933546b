// Contact sheets of the generated pictures (PNG in the build's snapshot
// folder), to look at: keyed pictures are shown over a mid grey so their
// transparent black shows as grey.

#include "TreeReader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Shrinks by the smallest whole factor that fits both limits, taking one pixel from each block
// without blending, so colours stay exact. An 800x600 picture in a 400x400 limit gets factor 2 and
// becomes 400x300. A picture that already fits keeps its size.
host::PixelImage Shrunk(const host::PixelImage& source, int max_w, int max_h)
{
    int f = 1;
    while (source.width / f > max_w || source.height / f > max_h)
        ++f;
    host::PixelImage out(source.width / f, source.height / f);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.Set(x, y, source.At(x * f, y * f));
    return out;
}

// Lays the pictures out in a grid, each shrunk to at most cell pixels a side, then enlarged scale
// times and captioned with its path. A failed assertion here returns from this function only, so
// the test goes on to its next sheet.
void Sheet(const std::string& name, const std::vector<std::string>& folders, int cell, int scale)
{
    std::vector<std::string> files;
    for (const std::string& folder : folders)
        for (const std::string& f : treetest::ListTree(folder))
            if (f.size() > 4 && f.compare(f.size() - 4, 4, ".eng") != 0)
                files.push_back(f);
    ASSERT_FALSE(files.empty()) << name;
    host::PixelImage label = treetest::ReadTreePicture("Fonts/verdana_10.eng");
    // As many columns as fit in 1600 pixels: cell 64 at scale 2 takes 136 each, which gives 11.
    // The lower bound of 1 keeps a very wide cell from making the divisor below zero.
    const int columns = std::max(1, 1600 / (cell * scale + 8));
    // Each cell has 8 pixels of margin, and 12 more in height for the caption.
    const int cw = cell * scale + 8, ch = cell * scale + 20;
    // Rounds up, so a part-filled last row counts: 12 files in 11 columns need 2 rows.
    int rows = int((files.size() + columns - 1) / columns);
    host::PixelImage sheet(columns * cw, rows * ch, 0x505860);
    for (std::size_t i = 0; i < files.size(); ++i) {
        int cx = int(i % columns) * cw + 4, cy = int(i / columns) * ch + 4;
        host::PixelImage pic = treetest::ReadTreePicture(files[i]);
        // The cell stays blank, and since the position comes from the index the other pictures do
        // not move.
        if (pic.IsEmpty())
            continue;
        host::PixelImage small = Shrunk(pic, cell, cell);
        host::PixelImage big(small.width * scale, small.height * scale);
        // Every pixel becomes a square block of scale by scale, which keeps edges sharp for
        // inspection.
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x)
                big.Set(x, y, small.At(x / scale, y / scale));
        treetest::Blit(sheet, cx, cy, big, true);
        std::string title = files[i];
        std::size_t slash = title.find('/');
        // Drops the first folder's name. Without a slash, npos + 1 wraps to 0 and the whole name
        // stays.
        title = title.substr(slash + 1);
        // Allows about 5 pixels a letter and keeps the end of a long path, the part that tells
        // files apart: a 136-pixel cell holds 27 letters.
        if (title.size() > std::size_t(cw / 5))
            title = title.substr(title.size() - cw / 5);
        treetest::DrawText(sheet, cx, cy + cell * scale + 2, label, 10, title, 0xE0E0E0);
    }
    EXPECT_TRUE(host::WritePngFile(treetest::SnapshotDir() + "/" + name + ".png", sheet));
}

} // namespace

TEST(ContactSheetPictures, WriteSheets)
{
    Sheet("framework", {"Fill", "Tools", "Cursors", "Intro/icon.bmp", "Intro/icon_16.bmp"}, 64, 2);
    Sheet("controls",
          {"XScrollBar", "XCheckBox", "XRadioButton", "XCustomComboBox", "XWinTrack", "Buttons", "Borders", "Textures",
           "XForm"},
          48, 2);
    Sheet("pieces",
          {"Fly", "Block", "Sphere", "Stone", "Fire", "Bubble", "Teleport", "Diamond", "Collector", "BlockFrontBuffer",
           "BlockBackBuffer"},
          52, 2);
    Sheet("animations",
          {"SphereAnimation/Collapse/1", "StoneAnimation/Collapse/1", "FireAnimation", "BubbleAnimation",
           "TeleportProgressAnimation", "DiamondAnimation/Complete/1"},
          52, 2);
    Sheet("palettes",
          {"BlockEditor", "StoneEditor", "SphereEditor", "DiamondEditor", "CollectorEditor", "BubbleEditor",
           "FireEditor"},
          50, 2);
    // A cell of 800 at scale 1 leaves room for a single column, so these pages are stacked.
    Sheet("help", {"Help/help_1.bmp", "Help/help_2.bmp"}, 800, 1);
    Sheet("help_more", {"Help/help_3.bmp", "Help/help_4.bmp", "Help/help_5.bmp"}, 500, 1);
    Sheet("backgrounds", {"Intro/800x600.bmp", "Desktop"}, 400, 1);
}

// Full-size corners of the large pictures, where grain and banding show.
TEST(ContactSheetPictures, WriteCrops)
{
    const char* pictures[] = {"Desktop/DEFAULT_800x600.bmp", "Desktop/SKY_800x600.bmp", "Intro/800x600.bmp"};
    // Three crops of 400x300, each with a 2-pixel border on every side.
    host::PixelImage sheet(3 * 404, 304, 0x505860);
    int x = 0;
    for (const char* name : pictures) {
        host::PixelImage pic = treetest::ReadTreePicture(name);
        host::PixelImage crop(400, 300);
        // Starts a quarter of the way in: of an 800x600 picture it shows columns 200 to 599 and
        // rows 150 to 449.
        for (int y = 0; y < 300 && y < pic.height; ++y)
            for (int cx = 0; cx < 400 && cx < pic.width; ++cx)
                crop.Set(cx, y, pic.At(cx + pic.width / 4, y + pic.height / 4));
        treetest::Blit(sheet, x + 2, 2, crop, false);
        x += 404;
    }
    EXPECT_TRUE(host::WritePngFile(treetest::SnapshotDir() + "/crops.png", sheet));
}

// A small board laid out as the game stacks its cells (41-pixel squares,
// diagonals further up and to the right drawn later), to judge how the
// pieces' overhangs meet.
TEST(ContactSheetPictures, BoardMock)
{
    // The top row comes first. Each string must have w characters and there must be h strings,
    // since the loops below index them by those sizes.
    const char* rows[] = {
        "B........B", "B..d..T..B", "B.BBB.BBBB", "B.s..f..tB", "BBB.BBBBBB", "B.r.o.q.cB", "BBBBBBBBBB",
    };
    // Maps a letter to its picture. Blocks in columns 0, 3, 6 and 9 use a second look so that
    // neighbours differ; a dot gives an empty name, and nothing is drawn.
    auto file = [](char c, int x) -> std::string {
        switch (c) {
        case 'B': return "Block/" + std::to_string((x % 3 == 0) ? 6 : 1) + "/default.bmp";
        case 'd': return "Diamond/3/default.bmp";
        case 'c': return "Collector/3/default.bmp";
        case 'T': return "Teleport/Destination/1/default.bmp";
        case 't': return "Teleport/Source/1/default.bmp";
        case 's': return "Stone/1/default.bmp";
        case 'f': return "Fire/default.bmp";
        case 'r': return "Sphere/1/default.bmp";
        case 'o': return "Sphere/1/default.bmp";
        case 'q': return "Bubble/default.bmp";
        default: return "";
        }
    };
    const int w = 10, h = 7;
    // The 40 makes up the 20-pixel offset on both sides; the 11 and 8 leave room past the last
    // squares.
    host::PixelImage board(w * 41 + 11 + 40, h * 41 + 8 + 40, 0x141c34);
    // Ascending draw order: by s = x + (rows - 1 - y), then by x.
    for (int s = 0; s <= w + h; ++s)
        for (int x = 0; x < w; ++x) {
            // Solves s = x + (h - 1 - y) for y. Diagonal 0 is the bottom left square (0, 6),
            // diagonal 1 is (0, 5) and then (1, 6). Squares off the board are skipped, which also
            // makes the diagonals past 15 empty.
            int y = h - 1 - (s - x);
            if (y < 0 || y >= h)
                continue;
            std::string f = file(rows[y][x], x);
            // This square holds the sphere 'r'. The back half of the selection goes under it and
            // the front half over it, so the order of the three draws matters.
            if (x == 2 && y == 5)
                treetest::Blit(board, 20 + x * 41, 20 + y * 41,
                               treetest::ReadTreePicture("BlockBackBuffer/selected.bmp"), true);
            if (!f.empty())
                treetest::Blit(board, 20 + x * 41, 20 + y * 41, treetest::ReadTreePicture(f), true);
            if (x == 2 && y == 5)
                treetest::Blit(board, 20 + x * 41, 20 + y * 41,
                               treetest::ReadTreePicture("BlockFrontBuffer/selected.bmp"), true);
        }
    EXPECT_TRUE(host::WritePngFile(treetest::SnapshotDir() + "/board.png", board));
}
