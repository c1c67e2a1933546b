/*
 * Tests the font strips pixel by pixel and draws sheets of them for the eye. The tests share one
 * layout: a strip of size s is a column of 95 cells, s by s, for the characters 32 to 126, so
 * pixel (x, y) of glyph g is at (x, g * s + y). The size comes from the file name. The
 * ToolsFontStrips tests read the ink directly and compare it with treetest::GlyphWidth, while the
 * FontStripPictures tests go through the drawing helpers and write PNG files.
 */
#include "TreeReader.h"

#include <gtest/gtest.h>

namespace {

// Reads the digits after the last underscore; atoi stops at the dot, so "Fonts/verdana_14.eng"
// gives 14. Without an underscore npos + 1 wraps to 0 and atoi reads from the start, giving 0 for
// a name that begins with a letter.
int SizeFromName(const std::string& file)
{
    std::size_t under = file.rfind('_');
    return std::atoi(file.c_str() + under + 1);
}

} // namespace

// Every strip is 95 square cells of pure white ink on pure black, and
// every glyph's ink lies where the reader draws it, inside the width it
// measures.
TEST(ToolsFontStrips, EveryStripHasWellFormedCells)
{
    std::vector<std::string> fonts = treetest::ListTree("Fonts");
    // Keeps the loop from passing because the folder came back empty.
    ASSERT_GE(fonts.size(), 2u);
    for (const std::string& file : fonts) {
        SCOPED_TRACE(file);
        int s = SizeFromName(file);
        // A size that could not be read from the name stops the test here, before it is used as a
        // measure.
        ASSERT_GT(s, 3);
        host::PixelImage strip = treetest::ReadTreePicture(file);
        // The dimensions are asserted first because the pixel loops below index the strip by them.
        ASSERT_EQ(strip.width, s);
        ASSERT_EQ(strip.height, 95 * s);
        for (std::uint32_t p : strip.pixels)
            ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << std::hex << p;
        for (int g = 0; g < 95; ++g) {
            int ink = 0;
            // GlyphWidth takes the character's code, not its cell number, hence 32 + g.
            int width = treetest::GlyphWidth(strip, s, 32 + g);
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x) {
                    if (strip.At(x, g * s + y) == 0)
                        continue;
                    ++ink;
                    // At size 14 ink may lie in columns 1 to 12 and rows 0 to 12; the outer
                    // columns and the bottom row stay blank.
                    EXPECT_TRUE(x >= 1 && x <= s - 2 && y <= s - 2)
                        << "glyph " << char(32 + g) << " inked outside the drawn area at " << x << "," << y;
                    // The last measured column must be blank, so letters set side by side do not
                    // touch: with width 8 the last ink may be in column 6.
                    EXPECT_LT(x, width - 1) << "glyph " << char(32 + g) << " has ink past its measured width";
                }
            // Cell 0 is the space. Any other cell without ink means a missing glyph.
            if (g == 0)
                EXPECT_EQ(ink, 0) << "space is blank";
            else
                EXPECT_GT(ink, 0) << "glyph " << char(32 + g) << " has ink";
        }
    }
}

TEST(ToolsFontStrips, TheNamedFontsExistAndMeasureSensibly)
{
    struct Case {
        const char* file;
        int size;
    };
    const Case cases[] = {{"Fonts/verdana_14.eng", 14}, {"Fonts/machine_58.eng", 58}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        host::PixelImage strip = treetest::ReadTreePicture(c.file);
        ASSERT_EQ(strip.height, 95 * c.size);
        // Narrow glyphs are narrower than wide ones, and every advance
        // leaves a blank column inside the cell.
        EXPECT_LT(treetest::GlyphWidth(strip, c.size, 'i'), treetest::GlyphWidth(strip, c.size, 'W'));
        // Starts after the space, at the first character with ink.
        for (int ch = 33; ch <= 126; ++ch)
            EXPECT_LE(treetest::GlyphWidth(strip, c.size, ch), c.size);
    }
}

// The time placeholder "-:--" must not read as a cross: a dash stands
// well clear of the colon before it, while the colon keeps no further from
// the digit before it, so "0:38" stays one time.
TEST(ToolsFontStrips, ADashStandsClearOfTheColonBeforeIt)
{
    for (const std::string& file : treetest::ListTree("Fonts")) {
        SCOPED_TRACE(file);
        int s = SizeFromName(file);
        host::PixelImage strip = treetest::ReadTreePicture(file);
        // Goes column by column, so the first hit is the leftmost ink. A blank glyph returns s,
        // past every real column.
        auto first_ink = [&](char c) {
            int g = c - 32;
            for (int x = 0; x < s; ++x)
                for (int y = 0; y < s; ++y)
                    if (strip.At(x, g * s + y) != 0)
                        return x;
            return s;
        };
        // At size 14 the dash must start in column 3 or later, at size 58 in column 12 or later.
        EXPECT_GT(first_ink('-'), s / 5);
        EXPECT_LE(first_ink(':'), first_ink('-'));
    }
}

// A contact sheet of every strip, drawn as the reader draws, to look at.
TEST(FontStripPictures, ContactSheet)
{
    std::vector<std::string> fonts = treetest::ListTree("Fonts");
    // Must add up to the steps taken below: each font uses two lines and 12 pixels, so size 14
    // needs 40. The 10 covers the 6 above the first font and 4 below the last.
    int height = 10;
    for (const std::string& f : fonts)
        height += SizeFromName(f) * 2 + 12;
    host::PixelImage sheet(1400, height, 0x202830);
    int y = 6;
    host::PixelImage label = treetest::ReadTreePicture("Fonts/verdana_12.eng");
    for (const std::string& f : fonts) {
        int s = SizeFromName(f);
        host::PixelImage strip = treetest::ReadTreePicture(f);
        // Cuts off the leading "Fonts/", which is 6 characters.
        treetest::DrawText(sheet, 4, y, label, 12, f.substr(6), 0x90A0B0);
        treetest::DrawText(sheet, 150, y, strip, s, "The quick brown fox jumps over the lazy dog 0123456789", 0xFFFFFF);
        treetest::DrawText(sheet, 150, y + s + 4, strip, s,
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 0xFFE080);
        y += 2 * s + 12;
    }
    EXPECT_TRUE(host::WritePngFile(treetest::SnapshotDir() + "/fonts.png", sheet));
}

// The fonts as the screens will use them: textured letters on the
// generated backgrounds and bars.
TEST(FontStripPictures, CaptionSheet)
{
    host::PixelImage sheet = treetest::ReadTreePicture("Desktop/DEFAULT_800x600.bmp");
    ASSERT_FALSE(sheet.IsEmpty());
    host::PixelImage big = treetest::ReadTreePicture("Fonts/machine_58.eng");
    host::PixelImage small = treetest::ReadTreePicture("Fonts/verdana_14.eng");
    host::PixelImage bar = treetest::ReadTreePicture("XForm/Default/XTitleBar/XTitleBar_active.bmp");
    // The bar picture is repeated across the full 800 pixels, and before the title and icon, which
    // lie on top of it.
    for (int x = 0; x < 800; x += bar.width)
        treetest::Blit(sheet, x, 0, bar, false);
    treetest::DrawTexturedText(sheet, 34, 5, small, 14, "Quellmark - Options",
                               treetest::ReadTreePicture("Fill/black.bmp"));
    treetest::Blit(sheet, 6, 2, treetest::ReadTreePicture("XForm/Default/XTitleBar/XFormIcon_active.bmp"), true);
    struct Line {
        const char* text;
        const char* texture;
    };
    const Line lines[] = {
        {"NEW GAME", "Fill/golden.bmp"},          {"OPTIONS", "Tools/Resources/Fills/green_blue.bmp"},
        {"!!! GAME OVER !!!", "Fill/red1.bmp"},   {"LEVEL COMPLETE", "Fill/all_colors.bmp"},
        {"Time 2:45", "Fill/green_gradient.bmp"}, {"Really quit?", "Fill/all_colors2.bmp"},
    };
    int y = 50;
    for (const Line& l : lines) {
        treetest::DrawTexturedText(sheet, 60, y, big, 58, l.text, treetest::ReadTreePicture(l.texture));
        // The 58-pixel letters plus 8 of space. The sixth line starts at 380 and ends at 438,
        // above the panel placed at 460.
        y += 66;
    }
    // Drawn on its own grey ground first, then placed whole; at (480, 460) it ends at (780, 580),
    // inside the 800x600 backdrop.
    host::PixelImage panel(300, 120, 0xC8D0D4);
    treetest::DrawTexturedText(panel, 10, 10, small, 14, "Default text on a grey control",
                               treetest::ReadTreePicture("Fill/black.bmp"));
    treetest::DrawTexturedText(panel, 10, 40, small, 14, "Hover text: green_blue",
                               treetest::ReadTreePicture("Tools/Resources/Fills/blackblue.bmp"));
    treetest::Blit(sheet, 480, 460, panel, false);
    EXPECT_TRUE(host::WritePngFile(treetest::SnapshotDir() + "/captions.png", sheet));
}
