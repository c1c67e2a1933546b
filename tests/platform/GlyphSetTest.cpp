/*
 * Renders texts from a synthetic glyph strip whose ink is known pixel by pixel, so widths, pixels
 * and the bytes of the width cache can be predicted. The fixture writes the strip and points one
 * font at it. Drawing a text creates the glyph set for that font name, takes the widths from the
 * cache file or by measuring, and stores measured widths in the file. Tests that want the cache to
 * be read must therefore draw once, release the sets and draw again.
 */
#include "host/Paths.h"
#include "host/Surface.h"
#include "platform/GlyphSet.h"
#include "platform/GraphicsFixture.h"
#include "platform/PictureFixtures.h"
#include "platform/XCanvas.h"
#include "platform/XFont.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr int S = 14;

// A 14-pixel strip: 'A' inked up to column 4, 'B' only in column 0, 'C'
// without ink, 'p' in columns 1..2; every other glyph a bar in column 1.
std::string WriteStrip(const std::string& dir, int cells = 95)
{
    // One cell per character stacked downwards, cell g holding character g + 32, so 95 cells cover
    // 32 to 126.
    auto strip = host::Surface::Create(S, S * cells);
    for (int g = 0; g < cells; ++g) {
        const int c = g + 32;
        const int row = g * S;
        auto ink = [&](int x, int y) { strip->WritePixel(x, row + y, 0xFFFFFF); };
        if (c == 'A') {
            for (int y = 0; y < 6; ++y)
                for (int x = 1; x <= 4; ++x)
                    ink(x, y);
        } else if (c == 'B') {
            // Ink in column 0 alone is the edge case: the last inked column is then 0, which must
            // not be mistaken for a glyph without ink.
            for (int y = 0; y < 10; ++y)
                ink(0, y);
        } else if (c == 'C' || c == ' ') {
        } else if (c == 'p') {
            // Two single pixels test the extent of the measured area: row 11 is the last measured
            // one of the 14, and only its pixel makes 'p' wider than a bar in column 1.
            ink(1, 3);
            ink(2, 11);
        } else {
            for (int y = 2; y < 10; ++y)
                ink(1, y);
        }
        // Column S - 1 and the last two rows are never measured.
        ink(S - 1, 0);
        // Column 3 lies inside the width of 'A', so this pixel would show in a drawn text if the
        // cell's last row were copied.
        ink(3, S - 1);
    }
    const std::string path = dir + "\\test_14.eng";
    // An EXPECT, since an ASSERT can only stand in a function that returns void.
    EXPECT_TRUE(qmtest::WriteBmp(host::NativePath(path), *strip));
    return path;
}

// Each test starts with a fresh font on a newly written strip. The back colour is neither black
// nor the white of the ink, so blank and inked pixels are both recognizable.
class Glyphs : public qmtest::GraphicsTest {
protected:
    void SetUp() override
    {
        qmtest::GraphicsTest::SetUp();
        this->font.SetFontName(WriteStrip(Scratch("glyphs")));
        this->font.SetBackColor(0x000080);
    }
    // Draws with the shared font and takes ownership of the canvas; the result is null when
    // nothing was drawn. The text stays set, so later measuring calls on the font refer to it.
    std::unique_ptr<XCanvas> Render(const std::string& text)
    {
        this->font.SetText(text);
        return std::unique_ptr<XCanvas>(GlyphSet::GetTextCanvas(&this->font));
    }

    XFont font;
};

TEST_F(Glyphs, MeasuringAStrip)
{
    // Measuring does not load a set itself, so this has to come before the first Render, which
    // creates one.
    this->font.SetText("AB");
    EXPECT_EQ(GlyphSet::MeasureTextWidth(&this->font), 0) << "no set before the first drawing";
    auto canvas = Render("AB");
    ASSERT_TRUE(canvas);
    const GlyphSet* set = GlyphSet::Find(this->font.GetFontName());
    ASSERT_NE(set, nullptr);
    // The advance is the last inked column plus 2: 4 + 2 = 6 for 'A' and 0 + 2 = 2 for 'B'. The
    // space has no ink either, yet gets 8 where 'C' gets 1.
    EXPECT_EQ(set->GetWidth('A'), 6);
    EXPECT_EQ(set->GetWidth('B'), 2) << "ink only in column 0 still has a width";
    EXPECT_EQ(set->GetWidth('C'), 1) << "no ink: the width a cached 0 reads back as";
    EXPECT_EQ(set->GetWidth(' '), 8);
    EXPECT_EQ(GlyphSet::GetGlyphKeyColor(), 0xFFFFFFu);
    EXPECT_EQ(GlyphSet::MeasureTextWidth(&this->font), 8);
    EXPECT_EQ(canvas->GetWidth(), 8);
    EXPECT_EQ(canvas->GetHeight(), S + 5);
    // White letters on the back colour; each glyph's last column is blank.
    EXPECT_EQ(canvas->GetPixel(4, 0), 0xFFFFFFu);
    // 'A' covers columns 0 to 5 and 'B' starts at 6, so column 5 is the gap and (6, 9) is the
    // lowest pixel of the bar of 'B'.
    EXPECT_EQ(canvas->GetPixel(5, 0), 0x000080u);
    EXPECT_EQ(canvas->GetPixel(6, 9), 0xFFFFFFu);
    EXPECT_EQ(canvas->GetPixel(3, S - 1), 0x000080u) << "the cell's last row is not drawn";
}

TEST_F(Glyphs, TextsWithoutGlyphsDrawNothing)
{
    // A tab lies below the first cell and 0xE9 above the last; one such character makes the whole
    // text fail, although the 'A' could be drawn.
    EXPECT_FALSE(Render(""));
    EXPECT_FALSE(Render("A\tB"));
    EXPECT_FALSE(Render(std::string("A") + static_cast<char>(0xE9)));
    EXPECT_TRUE(Render("C")) << "an inkless glyph is one blank column";
}

// A text wider than any picture can be is drawn up to the last character
// that fits, not dropped whole; a character without a glyph after the cut
// no longer matters.
TEST_F(Glyphs, ATextWiderThanAnyPictureIsCutAtTheLastCharacterThatFits)
{
    // Rounded down, so less than one 'A' of room is left after fit letters. The first row fills
    // that rest with 'B', 2 wide each: a rest of 4 takes two of them. This reaches the full side
    // only while the rest is even.
    const int fit = host::kMaxSurfaceSide / 6; // 'A' is 6 wide
    struct Row {
        const char* name;
        std::string text;
        int width;
    };
    const Row rows[] = {
        {"exactly as wide as the widest picture",
         std::string(fit, 'A') + std::string(host::kMaxSurfaceSide % 6 / 2, 'B'), host::kMaxSurfaceSide},
        {"one character more", std::string(fit, 'A') + "A", fit * 6},
        {"3000 characters", std::string(3000, 'A'), fit * 6},
        {"no glyph after the cut", std::string(3000, 'A') + "\t", fit * 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto canvas = Render(row.text);
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->GetWidth(), row.width);
        EXPECT_EQ(canvas->GetPixel(4, 0), 0xFFFFFFu) << "the first letter is drawn";
        // The last whole 'A' starts at (fit - 1) * 6, and its column 4 is the rightmost inked one.
        EXPECT_EQ(canvas->GetPixel((fit - 1) * 6 + 4, 0), 0xFFFFFFu) << "so is the last that fits";
    }
    EXPECT_FALSE(Render(std::string(10, 'A') + "\t")) << "a missing glyph inside the picture still fails";
}

TEST_F(Glyphs, CharIndexAtX)
{
    // The canvas is dropped at once; the call is there to create the set that CharIndexAtX looks
    // up.
    Render("AB");
    const struct {
        int32_t x, index, left;
    } cases[] = {{0, 0, 0}, {3, 0, 0}, {4, 1, 6}, {7, 1, 6}, {8, 2, 8}, {100, 2, 8}};
    // The index moves on once x is past the middle of a glyph. 'A' spans 0 to 6, so 3 still gives
    // 0 and 4 gives 1; 'B' spans 6 to 8, so 7 gives 1 and 8 gives 2. Beyond the text the result
    // stays at its end.
    for (const auto& c : cases) {
        int32_t index = -5;
        EXPECT_EQ(GlyphSet::CharIndexAtX(&this->font, c.x, &index), c.left) << c.x;
        EXPECT_EQ(index, c.index) << c.x;
    }
    // The preset -5 tells two zero results apart: an empty text writes index 0, a font without a
    // set leaves the index untouched.
    this->font.SetText("");
    int32_t index = -5;
    EXPECT_EQ(GlyphSet::CharIndexAtX(&this->font, 10, &index), 0);
    EXPECT_EQ(index, 0);
    XFont other;
    other.SetFontName("\\nowhere_9.eng");
    index = -5;
    EXPECT_EQ(GlyphSet::CharIndexAtX(&other, 10, &index), 0);
    EXPECT_EQ(index, -5);
}

TEST_F(Glyphs, AShortStripIsRefused)
{
    XFont short_font;
    const std::string dir = Scratch("short");
    // With 94 cells the strip ends at character 125. The whole strip is refused even though the
    // cell of 'A' is there; the set stays registered without a strip and answers with the fallback
    // width 15.
    const std::string path = WriteStrip(dir, 94);
    short_font.SetFontName(path);
    short_font.SetText("A");
    EXPECT_EQ(GlyphSet::GetTextCanvas(&short_font), nullptr);
    EXPECT_EQ(GlyphSet::Find(path)->GetStrip(), nullptr);
    EXPECT_EQ(GlyphSet::Find(path)->GetWidth('A'), S + 1);
}

} // namespace

namespace {

std::string CacheFile()
{
    return qmtest::GraphicsTest::TreeRoot() + "/Cache/font_cache.xml";
}

TEST_F(Glyphs, TheCacheRunDrawsExactlyWhatTheMeasuringRunDrew)
{
    auto measured = Render("ABCp(");
    ASSERT_TRUE(measured);
    const std::string cache = qmtest::ReadWholeFile(CacheFile());
    ASSERT_FALSE(cache.empty()) << CacheFile() << " " << std::filesystem::exists(CacheFile());
    // The file's bytes: one table named by the font's file title, records
    // 33..126 then 32, each Width the advance minus 1.
    const GlyphSet* set = GlyphSet::Find(this->font.GetFontName());
    // The expected text takes its widths from the live set, so it has to be complete before
    // ReleaseAllGlyphSets below.
    std::string expected = "<?xml version=\"1.0\" ?><Root>\r\n<Database Name=\"FontWidthCache\">\r\n"
                           "<Table Name=\"test_14.eng\" ID=\"0\">\r\n"
                           "<Structure Name=\"test_14.engStructure\">\r\n"
                           "<Field Name=\"ID\" Type=\"xdtInteger\"/>\r\n"
                           "<Field Name=\"Width\" Type=\"xdtInteger\"/>\r\n</Structure>\r\n";
    auto record = [&](int c) {
        expected +=
            "<Record ID=\"" + std::to_string(c) + "\" Width=\"" + std::to_string(set->GetWidth(c) - 1) + "\" />\r\n";
    };
    for (int c = 33; c <= 126; ++c)
        record(c);
    record(32);
    expected += "</Table>\r\n</Database>\r\n</Root>";
    EXPECT_EQ(cache, expected);
    EXPECT_NE(cache.find("<Record ID=\"65\" Width=\"5\" />"), std::string::npos);
    EXPECT_NE(cache.find("<Record ID=\"67\" Width=\"0\" />"), std::string::npos);
    // Without the release the second drawing would use the set in memory and never read the file.
    GlyphSet::ReleaseAllGlyphSets();
    auto cached = Render("ABCp(");
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->GetWidth(), measured->GetWidth());
    ASSERT_EQ(cached->GetHeight(), measured->GetHeight());
    for (int y = 0; y < measured->GetHeight(); ++y)
        for (int x = 0; x < measured->GetWidth(); ++x)
            ASSERT_EQ(cached->GetPixel(x, y), measured->GetPixel(x, y)) << x << "," << y;
    EXPECT_EQ(qmtest::ReadWholeFile(CacheFile()), cache) << "a cached font is not written again";
}

// A cached width is taken only when it fits the cell (0 < Width <= size);
// otherwise the strip is measured again and the table mended in place.
TEST_F(Glyphs, ImplausibleCachedWidthsAreMeasuredAgain)
{
    // Writes a good table first. In it only 'A' has the width 5, so the spoilers can find its
    // record by the value.
    Render("A");
    const std::string good = qmtest::ReadWholeFile(CacheFile());
    const std::string a = "<Record ID=\"65\" Width=\"5\" />";
    const struct {
        const char* name;
        std::string (*spoil)(std::string);
    } cases[] = {
        {"too wide", [](std::string c) { return c.replace(c.find("Width=\"5\""), 9, "Width=\"99999\""); }},
        {"negative", [](std::string c) { return c.replace(c.find("Width=\"5\""), 9, "Width=\"-7\""); }},
        {"every width 0",
         [](std::string c) {
             for (std::size_t at = c.find("Width=\""); at != std::string::npos; at = c.find("Width=\"", at + 1)) {
                 // The searched text is 7 characters long, so at + 7 is the first digit and end
                 // the closing quote.
                 const std::size_t end = c.find('"', at + 7);
                 if (c.compare(at - 5, 4, "Name") != 0)
                     c.replace(at + 7, end - at - 7, "0");
             }
             return c;
         }},
        {"a record missing", [](std::string c) { return c.erase(c.find("<Record ID=\"65\""), 31); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the next line reads them.
        std::ofstream(CacheFile(), std::ios::binary) << k.spoil(good);
        ASSERT_NE(qmtest::ReadWholeFile(CacheFile()), good);
        GlyphSet::ReleaseAllGlyphSets();
        auto canvas = Render("AB");
        ASSERT_TRUE(canvas);
        EXPECT_EQ(GlyphSet::Find(this->font.GetFontName())->GetWidth('A'), 6);
        EXPECT_EQ(canvas->GetWidth(), 8);
        EXPECT_NE(qmtest::ReadWholeFile(CacheFile()).find(a), std::string::npos) << "the table is mended";
    }
}

// A strip whose pixels could not be read measures nothing worth keeping:
// a missing font file, or one without any ink, writes no table.
TEST_F(Glyphs, WidthsNotReadFromPixelsAreNotStored)
{
    // Starts without a table, so whatever the file holds afterwards was written by this test.
    std::filesystem::remove(CacheFile());
    XFont missing;
    missing.SetFontName(Scratch("gone") + "\\gone_14.eng");
    missing.SetText("A");
    EXPECT_EQ(GlyphSet::GetTextCanvas(&missing), nullptr);
    XFont blank;
    // The full 95 cells, so the missing ink is the only thing that sets this strip apart from a
    // usable one.
    auto strip = host::Surface::Create(S, S * 95);
    const std::string path = Scratch("blank") + "\\blank_14.eng";
    ASSERT_TRUE(qmtest::WriteBmp(host::NativePath(path), *strip));
    blank.SetFontName(path);
    blank.SetText("A");
    delete GlyphSet::GetTextCanvas(&blank);
    const std::string cache = qmtest::ReadWholeFile(CacheFile());
    EXPECT_EQ(cache.find("gone_14.eng"), std::string::npos);
    EXPECT_EQ(cache.find("blank_14.eng"), std::string::npos);
    // The counter-check: storing does work in this set-up, so the two absences above mean
    // something.
    Render("A");
    EXPECT_NE(qmtest::ReadWholeFile(CacheFile()).find("test_14.eng"), std::string::npos)
        << "a readable strip is stored";
}

} // namespace
