/*
 * Renders captions with real font files and checks their pixels, sizes and timers. A caption is
 * drawn with its colour key over grey, so counting colours separates ink or texture from the
 * background that lets the grey through. The drop-down tests step the timers by hand until the
 * letters have arrived. The texture tests change or damage a bitmap on disk between paints to
 * learn when it is read. Captions keep a pointer to the font they were given, so the font has to
 * outlive them.
 */
#include "core/XException.h"
#include "core/XPathResolver.h"
#include "host/Paths.h"
#include "platform/GlyphSet.h"
#include "platform/GraphicsFixture.h"
#include "platform/PictureFixtures.h"
#include "platform/XCanvas.h"
#include "platform/XCaption.h"
#include "platform/XFont.h"
#include "platform/XGraphicDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// Only the folder part goes through the resolver; the file name is added back unchanged.
// "$Fonts\\verdana_14.eng" becomes the resolved "$CurrentDir\\$Fonts" followed by
// "\\verdana_14.eng". The path must contain a backslash, since substr throws when rfind finds
// none.
std::string Resolved(const std::string& alias_path)
{
    return XPathResolver().ResolvePath("$CurrentDir\\" + alias_path.substr(0, alias_path.rfind('\\'))) +
           alias_path.substr(alias_path.rfind('\\'));
}

class Caption : public qmtest::GraphicsTest {
protected:
    void SetUp() override
    {
        qmtest::GraphicsTest::SetUp();
        // The size of 14 comes from the file name, so no separate call sets it.
        this->font.SetFontName(Resolved("$Fonts\\verdana_14.eng"));
        this->font.SetColor(0x00FFFF);
        this->font.SetBackColor(0);
    }

    // The caption drawn with its key over a grey picture.
    std::unique_ptr<XCanvas> OnGrey(const XCaption& caption, int pad = 4)
    {
        // The pad adds a grey border on every side: a caption 50 wide with a pad of 4 gives a
        // canvas 58 wide. The caption must have a canvas, so tests that could lack one assert it
        // first.
        auto out = std::make_unique<XCanvas>();
        out->Create(caption.GetWidth() + 2 * pad, caption.GetHeight() + 2 * pad, false);
        out->Fill(0x808080);
        out->Draw(caption.GetCanvas(), pad, pad);
        return out;
    }
    // Writes the picture for viewing; it is not compared with a stored one. The assertion leaves
    // only this helper, so the calling test goes on after a failure.
    void Snapshot(const XCanvas& canvas, const std::string& name)
    {
        const PictureRecord* p = Store().Find(canvas.GetPictureId());
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(qmtest::WritePng(qmtest::SnapshotDir() + "/" + name + ".png", *p->surface));
    }
    // Counts exact matches only, so a pixel blended from two colours falls into no count and would
    // show up as a gap in a sum.
    int Count(const XCanvas& canvas, COLORREF color)
    {
        int n = 0;
        for (int y = 0; y < canvas.GetHeight(); ++y)
            for (int x = 0; x < canvas.GetWidth(); ++x)
                n += canvas.GetPixel(x, y) == color;
        return n;
    }

    XFont font;
};

TEST_F(Caption, PlainTextInTheFontColourKeyedWithTheTransparentColour)
{
    XCaption caption(&this->font, 3, 4, 7, "Quellmark");
    ASSERT_NE(caption.GetCanvas(), nullptr);
    EXPECT_EQ(caption.GetWidth(), GlyphSet::MeasureTextWidth(&this->font));
    // A caption is 5 pixels higher than its font size, here 19.
    EXPECT_EQ(caption.GetHeight(), 14 + 5);
    EXPECT_EQ(caption.GetCanvas()->GetLeft(), 3);
    // A hidden caption has 10000000 added to the order it was given, so 7 becomes 10000007.
    EXPECT_EQ(caption.GetCanvas()->GetZOrder(), 10000007) << "hidden";
    EXPECT_TRUE(caption.GetCanvas()->HasColorKey());
    auto shown = OnGrey(caption);
    EXPECT_GT(Count(*shown, 0x00FFFF), 20);
    EXPECT_GT(Count(*shown, 0x808080), shown->GetWidth() * shown->GetHeight() / 2);
    EXPECT_EQ(Count(*shown, 0), 0) << "the background is transparent";
}

TEST_F(Caption, ChangeProtocol)
{
    // A font without a name has no usable size, so the caption stays without a canvas and measures
    // 0 instead of failing.
    XFont sizeless;
    XCaption nothing(&sizeless, 0, 0, 0, "text");
    EXPECT_EQ(nothing.GetCanvas(), nullptr);
    EXPECT_EQ(nothing.GetWidth(), 0);

    XCaption caption(&this->font, 0, 0, 0, "A");
    const int32_t a = caption.GetWidth();
    // After this call a new text is only stored, and the picture and width stay as they are until
    // Update builds them again.
    caption.MarkChanged(false);
    caption.SetText("AAAA");
    EXPECT_EQ(caption.GetWidth(), a) << "deferred while changed";
    caption.Update();
    EXPECT_GT(caption.GetWidth(), a);
    const XCanvas* before = caption.GetCanvas();
    caption.SetText("AAAA");
    EXPECT_EQ(caption.GetCanvas(), before) << "the same text does nothing";
    caption.ReCreate();
    EXPECT_EQ(caption.GetCanvas(), before) << "no rebuild mark after Update";

    XFont other;
    other.SetFontName(Resolved("$Fonts\\machine_58.eng"));
    // Setting the name has marked the font changed, so the flag is cleared by hand to test the
    // refusal. A changed font is adopted, and its flag is cleared by the adoption.
    other.SetChanged(false);
    caption.UpdateFont(&other);
    EXPECT_EQ(caption.GetFont(), &this->font) << "an unchanged font is not adopted";
    other.SetChanged(true);
    caption.UpdateFont(&other);
    EXPECT_EQ(caption.GetFont(), &other);
    EXPECT_FALSE(other.IsChanged());
    EXPECT_EQ(caption.GetHeight(), 58 + 5);

    // A text that can't be drawn, here because of the tab, drops the old picture instead of
    // leaving the former text on show.
    caption.SetText("A\tB");
    EXPECT_EQ(caption.GetCanvas(), nullptr);
    EXPECT_EQ(caption.GetWidth(), 0);
    EXPECT_THROW(XCaption(nullptr, 0, 0, 0, "x"), XException);
}

TEST_F(Caption, TexturedTextShowsTheTextureInsideTheLetters)
{
    // A texture of red and blue columns.
    auto stripes = host::Surface::Create(4, 4);
    // Red sits in the low byte of a colour value, so the odd columns are red and the even ones
    // blue. Two colours show that the pattern is kept and not averaged to one.
    for (int x = 0; x < 4; ++x)
        stripes->FillRect(x % 2 ? 0x0000FF : 0xFF0000, x, 0, 1, 4);
    const std::string texture = Scratch("caption") + "\\stripes.bmp";
    ASSERT_TRUE(qmtest::WriteBmp(host::NativePath(texture), *stripes));
    this->font.SetTexture(texture);
    XCaption caption(&this->font, 0, 0, 0, "HMW");
    ASSERT_NE(caption.GetCanvas(), nullptr);
    auto shown = OnGrey(caption, 0);
    const int red = Count(*shown, 0x0000FF), blue = Count(*shown, 0xFF0000);
    EXPECT_GT(red, 10);
    EXPECT_GT(blue, 10);
    EXPECT_EQ(red + blue + Count(*shown, 0x808080), shown->GetWidth() * shown->GetHeight())
        << "only texture inside the letters, the background outside";
    EXPECT_EQ(Count(*shown, 0x00FFFF), 0) << "the texture replaces the colour";
}

using CaptionPictures = Caption;

// The alias gives this test a suite name of its own with the same fixture, so a filter can select
// it apart from the others.
TEST_F(CaptionPictures, InBothFonts)
{
    XFont big;
    big.SetFontName(Resolved("$Fonts\\machine_58.eng"));
    big.SetTexture(Resolved("$Fill\\golden.bmp"));
    XFont textured;
    textured.SetFontName(Resolved("$Fonts\\verdana_14.eng"));
    textured.SetTexture(Resolved("$Fill\\black.bmp"));
    const struct {
        XFont* font;
        const char* name;
        const char* text;
    } cases[] = {{&this->font, "caption_verdana_14_colour", "The quick brown fox jumps over the lazy dog 0123456789"},
                 {&textured, "caption_verdana_14_black_texture", "NEW GAME  OPTIONS  HIGH SCORES  (p, q) {g|j}"},
                 {&big, "caption_machine_58_golden", "LEVEL 12 COMPLETE!"}};
    for (const auto& c : cases) {
        XCaption caption(c.font, 0, 0, 0, c.text);
        ASSERT_NE(caption.GetCanvas(), nullptr) << c.name;
        // The grey canvas is a temporary that lives until the end of this statement, long enough
        // for the reference passed to Snapshot.
        Snapshot(*OnGrey(caption), c.name);
    }
}

} // namespace

#include "platform/XTimerManager.h"

namespace {

TEST_F(Caption, DropDownEndsOnTheStepAfterArrivalAndKillsItsTimer)
{
    // Declared before the caption and so destroyed after it: the caption can still give up its
    // timer when it goes.
    XTimerManager timers;
    XCaption caption(&this->font, 0, 0, 0, "AB");
    const int32_t height = caption.GetHeight();
    ASSERT_GT(height, 0);
    caption.SetStyle(1);
    EXPECT_TRUE(caption.IsDropDownRunning());
    ASSERT_EQ(XTimerManager::GetTimerCount(), 1);
    ASSERT_NE(caption.GetCanvas(), nullptr);
    // The canvas has its full height from the start; only the letters move within it.
    EXPECT_EQ(caption.GetCanvas()->GetHeight(), height);
    // Each 20 ms frame moves the characters by GetStepCount() (2) pixels;
    // they arrive after ceil(height / 2) steps and the next step ends it.
    int steps = 0;
    // The limit of 100 keeps a drop-down that never ends from hanging the test.
    while (caption.IsDropDownRunning() && steps < 100) {
        XTimerManager::Tick(20);
        ++steps;
    }
    // With a height of 19 the letters need (19 + 1) / 2 = 10 steps, and one more ends the
    // animation, so 11 in all.
    EXPECT_EQ(steps, (height + 1) / 2 + 1);
    // The count is checked only after one further tick, not at the moment the animation ends.
    XTimerManager::Tick(20);
    EXPECT_EQ(XTimerManager::GetTimerCount(), 0) << "the timer is killed";
}

TEST_F(Caption, ACaptionDestroyedMidAnimationIsNeverCalledAgain)
{
    XTimerManager timers;
    auto caption = std::make_unique<XCaption>(&this->font, 0, 0, 0, "ABC");
    caption->SetStyle(1);
    XTimerManager::Tick(20);
    // The caption goes while its animation is running. If its timer stayed, the next ticks would
    // call into a destroyed object.
    caption.reset();
    XTimerManager::Tick(20);
    XTimerManager::Tick(20);
    EXPECT_EQ(XTimerManager::GetTimerCount(), 0);
}

} // namespace

#include "controls/base/XControl.h"

namespace {

TEST_F(Caption, DropDownOnAnOwnerEndsWithTheWholeTextInPlace)
{
    XTimerManager timers;
    XControl root(nullptr, 0, 0, 0, 200, 60);
    XControl label(&root, 1, 0, 0, 200, 60);
    // The same text without a style is the reference picture for both comparisons below.
    XCaption plain(&this->font, 0, 0, 0, "Wavy");
    XCaption caption(&this->font, 0, 0, 0, "Wavy");
    caption.SetOwner(&label);
    caption.SetStyle(1);
    // Two ticks move the letters by 4 pixels, less than the caption's height, so they can't have
    // arrived yet.
    XTimerManager::Tick(20);
    XTimerManager::Tick(20);
    const XCanvas* moving = caption.GetCanvas();
    ASSERT_NE(moving, nullptr);
    int differing = 0;
    for (int y = 0; y < moving->GetHeight(); ++y)
        for (int x = 0; x < moving->GetWidth(); ++x)
            differing += moving->GetPixel(x, y) != plain.GetCanvas()->GetPixel(x, y);
    EXPECT_GT(differing, 0) << "the characters are still on their way";
    for (int i = 0; i < 100 && caption.IsDropDownRunning(); ++i)
        XTimerManager::Tick(20);
    ASSERT_FALSE(caption.IsDropDownRunning());
    // The canvas is fetched again, since the pointer taken during the animation need not be the
    // current one.
    const XCanvas* done = caption.GetCanvas();
    ASSERT_EQ(done->GetWidth(), plain.GetWidth());
    int inked = 0;
    for (int y = 0; y < done->GetHeight(); ++y)
        for (int x = 0; x < done->GetWidth(); ++x) {
            ASSERT_EQ(done->GetPixel(x, y), plain.GetCanvas()->GetPixel(x, y)) << x << "," << y;
            // The ink is counted so that two equally empty pictures can't pass as a match.
            inked += done->GetPixel(x, y) != 0;
        }
    EXPECT_GT(inked, 20);
}

} // namespace

namespace {

// The second paint of one texture at one size stores its tiling; a third
// paint copies it. The font holds its texture from the first paint on, so
// no paint reads the file again: a paint at another size tiles what was
// read first, not the file's new content.
TEST_F(Caption, ATextureTiledTwiceInARowIsCachedForTheThird)
{
    const std::string texture = Scratch("cache") + "\\big.bmp";
    ASSERT_TRUE(qmtest::WriteSolidBmp(host::NativePath(texture), 200, 200, 0x0000FF));
    this->font.SetTexture(texture);
    // These two captions exist only for their paints: the first reads the file and the second
    // stores the tiling.
    auto first = std::make_unique<XCaption>(&this->font, 0, 0, 0, "HH");
    auto second = std::make_unique<XCaption>(&this->font, 0, 0, 0, "HH");
    // The file turns from red to blue under the same name, so any blue below would prove that it
    // was read again.
    ASSERT_TRUE(qmtest::WriteSolidBmp(host::NativePath(texture), 200, 200, 0xFF0000));
    XCaption third(&this->font, 0, 0, 0, "HH");
    EXPECT_GT(Count(*OnGrey(third, 0), 0x0000FF), 10) << "the cached tiling";
    EXPECT_EQ(Count(*OnGrey(third, 0), 0xFF0000), 0);
    // The longer text needs a wider tiling, so the stored one does not fit and a new one has to be
    // made from the texture in memory.
    XCaption other_size(&this->font, 0, 0, 0, "HHH");
    EXPECT_GT(Count(*OnGrey(other_size, 0), 0x0000FF), 10) << "another size tiles the texture the font holds";
    EXPECT_EQ(Count(*OnGrey(other_size, 0), 0xFF0000), 0);
    ASSERT_TRUE(qmtest::WriteSolidBmp(host::NativePath(texture + ".new"), 200, 200, 0xFF0000));
    // Only a different path makes the font let go of the texture it holds. The text is the same as
    // above, so the blue comes from the new file and not from a new size.
    this->font.SetTexture(texture + ".new");
    XCaption changed(&this->font, 0, 0, 0, "HHH");
    EXPECT_GT(Count(*OnGrey(changed, 0), 0xFF0000), 10) << "a texture set anew is read";
}

} // namespace

namespace {

// A texture that cannot be had (missing, or a header the game cannot show)
// leaves the letters in the font colour, or in white where that colour is
// the transparent one: in the back colour they would vanish.
TEST_F(Caption, ATextureThatCannotBeHadLeavesTheLettersInTheFontColour)
{
    const std::string unshowable = Scratch("unshowable") + "\\huge.bmp";
    ASSERT_TRUE(qmtest::WriteSolidBmp(host::NativePath(unshowable), 200, 200, 0x0000FF));
    {
        // The header says 30000 x 30000.
        std::FILE* f = std::fopen(host::NativePath(unshowable).c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        const int32_t side = 30000;
        // In a bitmap file the width is a 4-byte value at offset 18 and the height follows at 22,
        // so two writes in a row replace both. The mode "r+b" keeps the rest, and the file stays
        // far too short for the size it now claims.
        std::fseek(f, 18, SEEK_SET);
        std::fwrite(&side, 4, 1, f);
        std::fwrite(&side, 4, 1, f);
        std::fclose(f);
    }
    // The transparent colour equals the back colour from SetUp, so the background is keyed out
    // while the yellow letters remain. The last case then makes the font colour equal to it as
    // well.
    this->font.SetTransparent(true);
    this->font.SetTransparentColor(0);
    // Both failures have to end alike: a file that does not exist and one that exists but has an
    // impossible size.
    for (const std::string& texture : {Scratch("gone") + "\\missing.bmp", unshowable}) {
        SCOPED_TRACE(texture);
        this->font.SetTexture(texture);
        XCaption caption(&this->font, 0, 0, 0, "HH");
        ASSERT_NE(caption.GetCanvas(), nullptr);
        EXPECT_GT(Count(*OnGrey(caption, 0), 0x00FFFF), 10);
    }
    // The shipped forms give textured fonts the transparent colour black.
    this->font.SetColor(0);
    this->font.SetTexture(unshowable);
    XCaption black(&this->font, 0, 0, 0, "HH");
    ASSERT_NE(black.GetCanvas(), nullptr);
    EXPECT_GT(Count(*OnGrey(black, 0), 0xFFFFFF), 10) << "the strip's white ink";
}

} // namespace
