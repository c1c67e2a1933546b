/*
 * Checks the placing of a content rectangle inside outer bounds and the rules a font keeps for its
 * size, texture and change flag. The first two tests walk tables of plain values and share no
 * state between rows. The last one works through a single font object in a fixed order, so each
 * expectation depends on the setters called above it.
 */
#include "host/Paths.h"
#include "platform/AlignmentBox.h"
#include "platform/GraphicsFixture.h"
#include "platform/XFont.h"

#include <gtest/gtest.h>

namespace {

TEST(AlignmentBox, PlacesContentByMode)
{
    struct Case {
        int32_t mode;
        int32_t ol, ot, orr, ob, cw, ch;
        int32_t x, y;
    };
    // Centring halves the free space: (100 - 30) / 2 = 35 and (40 - 10) / 2 = 15. An odd remainder
    // is cut, so 107 - 100 = 7 gives 3. Content wider than the bounds gives 0, not -30. Bounds
    // that start at 10, 20 shift the result to 45, 35, but the unknown modes 9 and -1 give 0, 0
    // whatever the bounds are.
    const Case cases[] = {
        {al_center, 0, 0, 100, 40, 30, 10, 35, 15},
        {al_right_bottom, 0, 0, 100, 40, 30, 10, 70, 30},
        {al_left_center, 0, 0, 100, 40, 30, 10, 0, 15},
        {al_bottom_center, 0, 0, 100, 40, 30, 10, 35, 30},
        {al_left_top, 0, 0, 100, 40, 30, 10, 0, 0},
        {al_left_bottom, 0, 0, 100, 40, 30, 10, 0, 30},
        {al_right_top, 0, 0, 100, 40, 130, 10, 0, 0},
        {al_right_center, 0, 0, 100, 40, 30, 10, 70, 15},
        {al_top_center, 0, 0, 107, 40, 100, 10, 3, 0},
        {al_center, 10, 20, 110, 60, 30, 10, 45, 35},
        {9, 10, 20, 110, 60, 30, 10, 0, 0},
        {-1, 10, 20, 110, 60, 30, 10, 0, 0},
    };
    for (const Case& c : cases) {
        AlignmentBox box;
        box.SetBounds(c.ol, c.ot, c.orr, c.ob);
        // The content's own origin of 5, 5 must not show up in the result; only its width and
        // height count.
        box.SetContentRect(5, 5, 5 + c.cw, 5 + c.ch);
        box.SetMode(c.mode);
        EXPECT_TRUE(box.Calculate());
        EXPECT_EQ(box.GetX(), c.x) << "mode " << c.mode;
        EXPECT_EQ(box.GetY(), c.y) << "mode " << c.mode;
    }
}

TEST(Font, SizeFromTheNameBetweenTheLastUnderscoreAndDot)
{
    // A name without a number in that place gives 0. Reading stops at the first character that is
    // no digit, so "1.5" gives 1. A number that is too large is cut to the maximum, and a negative
    // one gives 0.
    const struct {
        const char* name;
        int32_t size;
    } cases[] = {{"\\Fonts\\verdana_14.eng", 14},
                 {"c:\\fonts\\big_58.eng", 58},
                 {"c:\\fonts\\big.eng", 0},
                 {"font.eng", 0},
                 {"nodot_12", 0},
                 {"a_1.5.eng", 1},
                 {"", 0},
                 {"verdana_bold_20.eng", 20},
                 {"x_99999999.eng", XFont::kMaxFontSize},
                 {"x_-4.eng", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(XFont::SizeFromFontName(c.name), c.size) << c.name;
}

class FontWithTree : public qmtest::GraphicsTest {};

TEST_F(FontWithTree, SettersMarkChangedAndTexturesBecomeAbsolute)
{
    XFont font;
    // Before a name is set the size is -1, which differs from the 0 of a name that holds no size.
    EXPECT_EQ(font.GetSize(), -1);
    font.SetFontName("\\Fonts\\verdana_14.eng");
    EXPECT_EQ(font.GetSize(), 14);
    EXPECT_TRUE(font.IsChanged());
    // The flag is cleared first, so it would show if the same name or an empty one counted as a
    // change. The empty name also leaves the old name in place.
    font.SetChanged(false);
    font.SetFontName("\\Fonts\\verdana_14.eng");
    font.SetFontName("");
    EXPECT_FALSE(font.IsChanged());
    EXPECT_EQ(font.GetFontName(), "\\Fonts\\verdana_14.eng");
    EXPECT_EQ(font.GetFontFileTitle(), "verdana_14.eng");

    font.SetTexture("/abs/stone.bmp");
    EXPECT_EQ(font.GetTexture(), "/abs/stone.bmp");
    font.SetTexture("d:\\tex\\stone.bmp");
    EXPECT_EQ(font.GetTexture(), "d:\\tex\\stone.bmp");
    font.SetChanged(false);
    font.SetTexture("\\Data\\tex.bmp");
    EXPECT_EQ(font.GetTexture(), host::CurrentDirectory() + "\\Data\\tex.bmp");
    EXPECT_TRUE(font.IsChanged());
    font.SetChanged(false);
    // The stored texture already has the current directory in front, so the same short path
    // differs from it and marks the font changed again.
    font.SetTexture("\\Data\\tex.bmp");
    EXPECT_TRUE(font.IsChanged()) << "compared before completion";
    const std::string resolved = host::CurrentDirectory() + "\\Fill\\black.bmp";
    font.SetTexture(resolved);
    EXPECT_EQ(font.GetTexture(), resolved) << "a resolved path is complete";
    font.SetTexture("2\\tex.bmp");
    EXPECT_EQ(font.GetTexture(), host::CurrentDirectory() + "\\2\\tex.bmp") << "below the folder, not beside it";

    XFont copy;
    copy.SetTransparentColor(0x123);
    copy.SetTransparent(false);
    font.SetColor(0xFF);
    font.SetText("hi");
    font.SetSize(20);
    // Size, colour, text and texture are taken over, while the target keeps its own transparent
    // colour and transparent flag. The second call shows that a null source changes nothing.
    XFont::Assign(&copy, &font);
    XFont::Assign(&copy, nullptr);
    EXPECT_EQ(copy.GetTransparentColor(), 0x123u);
    EXPECT_FALSE(copy.IsTransparent());
    EXPECT_EQ(copy.GetSize(), 20);
    EXPECT_EQ(copy.GetColor(), 0xFFu);
    EXPECT_EQ(copy.GetText(), "hi");
    EXPECT_EQ(copy.GetTexture(), font.GetTexture());
}

} // namespace
