// The picture contract, run against the picture stores of all three device
// kinds; where the kinds' contracts differ, each row says what its kind does.
#include "platform/FormBudget.h"
#include "platform/XDirect3DDevice.h"
#include "platform/XDirectDrawDevice.h"
#include "platform/XGdiDevice.h"

#include "PictureFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

namespace {

// Holds what the kinds do differently, so that one test body can serve all three. The tests read
// these fields where the results part.
struct KindRules {
    int32_t kind;
    const char* name;
    // When true, a second call to set the colour key still gives true, but the first key stays in
    // force.
    bool key_once;
    bool visible_when_made;
    // The depth a picture has straight after it is made, before any call sets one.
    int32_t created_depth;
    bool reads_pixels;
    // Whether drawing a rectangle of no width gives true. The target stays unchanged either way.
    bool empty_rect_succeeds;
    bool fills;
};

// gtest names a case by this, not by the struct's bytes.
void PrintTo(const KindRules& rules, std::ostream* out)
{
    *out << rules.name;
}

// Gdi alone refuses an empty rectangle. DirectDraw alone keeps its first key and starts at the
// base depth. Direct3D alone makes its pictures visible.
const KindRules kKinds[] = {
    {1, "Gdi", false, false, 0, true, false, true},
    {2, "DirectDraw", true, false, kPictureBaseDepth, true, true, true},
    {3, "Direct3D", false, true, 0, true, true, true},
};

class PictureContract : public ::testing::TestWithParam<KindRules> {
protected:
    // The store is looked up by kind, not made here, so it may still hold pictures from elsewhere.
    // It is cleared before and after each test, and the sums of held pixels rely on starting at 0.
    void SetUp() override
    {
        this->store = XGraphicDevice::PicturesOfKind(GetParam().kind);
        ASSERT_NE(this->store, nullptr);
        this->store->Clear();
    }
    void TearDown() override { this->store->Clear(); }

    // Reads through the surface, so that kinds without pixel reads can be
    // checked too.
    COLORREF Pixel(int32_t id, int x, int y)
    {
        // A start value that no test expects, so a read that fails to write the colour shows up as
        // a mismatch.
        COLORREF c = 0xDEADBEEF;
        this->store->Find(id)->surface->ReadPixel(x, y, &c);
        return c;
    }
    // Fills the surface directly and not through FillPicture, so setting up a picture does not
    // lean on the call that other tests check. The size must not be 0, or there is no record to
    // fill.
    int32_t Solid(int w, int h, COLORREF color)
    {
        const int32_t id = this->store->CreatePicture(w, h);
        this->store->Find(id)->surface->Fill(color);
        return id;
    }
    // Counts target pixels of a colour inside and outside a rectangle.
    void ExpectOnlyRect(int32_t id, int x1, int y1, int x2, int y2, COLORREF inside, COLORREF outside)
    {
        // The right and bottom edges lie outside the rectangle. Equal corners therefore make an
        // empty one, and the call then checks that the whole target has the outside colour.
        const PictureRecord* p = this->store->Find(id);
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x) {
                const bool in = x >= x1 && x < x2 && y >= y1 && y < y2;
                // A failed assert leaves only this helper; the test that called it runs on.
                ASSERT_EQ(Pixel(id, x, y), in ? inside : outside) << x << "," << y;
            }
    }

    // Borrowed from XGraphicDevice: the fixture empties it but does not delete it.
    PictureStore* store = nullptr;
};

TEST_P(PictureContract, IdsAreNeverReusedAndMissingPicturesGiveTheNoPictureResults)
{
    PictureStore& s = *this->store;
    const int32_t a = s.CreatePicture(4, 4);
    ASSERT_GT(a, 0);
    ASSERT_TRUE(s.DeletePicture(a, true));
    const int32_t b = s.CreatePicture(4, 4);
    EXPECT_GT(b, a);
    EXPECT_EQ(s.CreatePicture(0, 4), 0);
    EXPECT_EQ(s.CreatePicture(4, 0), 0);
    // 0 is what a refused creation returns and a is a deleted id; both must act alike. The results
    // are not uniform: width gives 0 but height and depth give -1, and a fill reports success.
    // Picture b is alive, so the draws fail because of id alone.
    for (int32_t id : {0, a}) {
        EXPECT_EQ(s.GetPictureZOrder(id), -1);
        EXPECT_EQ(s.GetPictureWidth(id), 0);
        EXPECT_EQ(s.GetPictureHeight(id), -1);
        EXPECT_TRUE(s.FillPicture(id, 0xFF));
        EXPECT_FALSE(s.SetPictureLeft(id, 1));
        EXPECT_FALSE(s.SetPictureVisible(id, true));
        EXPECT_FALSE(s.IsPictureVisible(id));
        EXPECT_FALSE(s.SetPictureColorKey(id, 0));
        EXPECT_FALSE(s.PictureHasColorKey(id));
        EXPECT_EQ(s.GetPicturePixel(id, 0, 0), 0u);
        EXPECT_FALSE(s.DrawPicture(b, id, 0, 0));
        EXPECT_FALSE(s.DrawPicture(id, b, 0, 0));
        EXPECT_FALSE(s.CopyPicture(b, id, 0, 0, 1, 1));
        EXPECT_FALSE(s.PaintPictureTextures(b, id, 0, 0));
    }
    EXPECT_FALSE(s.DeletePicture(0, true));
}

// What the store holds is summed as pictures come and go, the back buffer
// aside; under a form budget a file is refused by the size its header
// gives, before it is read whole or decoded, with the budget's one line,
// and nothing loads after. A header the game cannot show costs the budget
// nothing: the decoder refuses the picture with its own line.
TEST_P(PictureContract, HeldPixelsAreSummedAndALoadPastTheBudgetIsRefusedByItsHeader)
{
    PictureStore& s = *this->store;
    const std::string dir = qmtest::MakeScratchDir("held");
    const std::string small = dir + "/small.png";
    // 30 x 20 = 600 pixels, which is exactly the budget used below.
    ASSERT_TRUE(qmtest::WritePng(small, *host::Surface::Create(30, 20)));
    // Headers that say 2048 x 2048 and 30000 x 30000 over a body that does
    // not decode.
    auto sized = [&](const char* x_name, const char(&x_size)[8]) {
        const std::string path = dir + "/" + x_name;
        EXPECT_TRUE(qmtest::WritePng(path, *host::Surface::Create(1, 1)));
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // In a PNG the width and height start at byte 16, four bytes each with the highest first.
        // Only these eight are overwritten, so the real image data no longer fits the header.
        file.seekp(16);
        file.write(x_size, sizeof x_size);
        return path;
    };
    // The bytes 0, 0, 8, 0 give 8 x 256 = 2048, and 0x75, 0x30 below give 0x7530 = 30000.
    const std::string big = sized("big.png", {0, 0, 8, 0, 0, 0, 8, 0});
    const std::string huge = sized("huge.png", {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30});
    EXPECT_EQ(s.HeldPixels(), 0);
    const int32_t made = s.CreatePicture(10, 10);
    ASSERT_NE(s.LoadPicture(host::BackslashPath(small)), 0);
    // 10 x 10 + 30 x 20 = 700; deleting the first picture takes its 100 off again.
    EXPECT_EQ(s.HeldPixels(), 700);
    s.DeletePicture(made, true);
    EXPECT_EQ(s.HeldPixels(), 600);

    const std::string form = "\\Forms\\form_F.xml";
    const std::string line = "quellmark: form file " + host::NativePath(form) + ": P takes its controls past 600 "
                             "pixels of canvases with the picture ";
    {
        // The store already holds 600 pixels here, yet one more picture of 600 still fits: the
        // budget counts what is loaded after it was made.
        FormBudget budget(form, 600, &s);
        budget.SetControl("P");
        {
            qmtest::StderrCapture captured;
            EXPECT_EQ(s.LoadPicture(host::BackslashPath(huge)), 0);
            EXPECT_EQ(captured.Take(), "quellmark: the picture " + huge +
                                           " is 30000 x 30000, larger than the game can show; it is left out\n");
        }
        EXPECT_FALSE(budget.IsSpent());
        qmtest::StderrCapture captured;
        EXPECT_NE(s.LoadPicture(host::BackslashPath(small)), 0) << "what fits loads";
        // The first load used 600 of 600, which is allowed. This one would make 1200, so it is
        // refused and the budget is spent.
        EXPECT_EQ(s.LoadPicture(host::BackslashPath(small)), 0) << "past the limit by one more";
        EXPECT_EQ(captured.Take(), line + small + " (30 x 20); the rest of the form is left out\n");
        EXPECT_TRUE(budget.IsSpent());
        EXPECT_EQ(s.LoadPicture(host::BackslashPath(small)), 0) << "a spent budget loads nothing";
    }
    // 600 from before and 600 from the one load that fitted; the refused loads add nothing.
    EXPECT_EQ(s.HeldPixels(), 1200);
    {
        // A new budget starts unspent, so this refusal comes from the size in the header, 2048 x
        // 2048 against 600.
        FormBudget budget(form, 600, &s);
        budget.SetControl("P");
        qmtest::StderrCapture captured;
        EXPECT_EQ(s.LoadPicture(host::BackslashPath(big)), 0);
        EXPECT_EQ(captured.Take(), line + big + " (2048 x 2048); the rest of the form is left out\n")
            << "refused before it is decoded";
    }
    // A budget ends with its scope. Without one the same file gets as far as the decoder and fails
    // there, with the decoder's message.
    EXPECT_EQ(FormBudget::Active(), nullptr);
    {
        qmtest::StderrCapture captured;
        EXPECT_EQ(s.LoadPicture(host::BackslashPath(big)), 0);
        EXPECT_NE(captured.Take().find("does not read as a picture"), std::string::npos);
    }
    s.Clear();
    EXPECT_EQ(s.HeldPixels(), 0);
}

TEST_P(PictureContract, DepthFollowsHideAndShow)
{
    PictureStore& s = *this->store;
    const int32_t id = s.CreatePicture(2, 2);
    EXPECT_EQ(s.IsPictureVisible(id), GetParam().visible_when_made);
    EXPECT_EQ(s.GetPictureZOrder(id), GetParam().created_depth);
    // Hiding adds 10000000 to the depth, so 5 becomes 10000005, and showing takes it off. Hiding
    // twice adds it once. Two of the kinds make pictures hidden, and their first hide still moves
    // the depth.
    s.SetPictureZOrder(id, 5);
    s.SetPictureVisible(id, false);
    EXPECT_EQ(s.GetPictureZOrder(id), 10000005);
    s.SetPictureVisible(id, false);
    EXPECT_EQ(s.GetPictureZOrder(id), 10000005);
    s.SetPictureVisible(id, true);
    EXPECT_EQ(s.GetPictureZOrder(id), 5);
    // The base depth is the exception: hiding and showing leave it as it is.
    s.SetPictureZOrder(id, kPictureBaseDepth);
    s.SetPictureVisible(id, false);
    EXPECT_EQ(s.GetPictureZOrder(id), kPictureBaseDepth);
    s.SetPictureVisible(id, true);
    EXPECT_EQ(s.GetPictureZOrder(id), kPictureBaseDepth);
}

TEST_P(PictureContract, SourceRectangleInsideTheScreenRectIsDrawnElseTheWhole)
{
    PictureStore& s = *this->store;
    const int32_t source = Solid(4, 4, 0x111111);
    this->store->Find(source)->surface->FillRect(0xFFFFFF, 1, 1, 2, 2);
    s.SetPictureLeft(source, 10);
    s.SetPictureTop(source, 20);
    // The rectangle is in screen coordinates. With the picture at 10, 20 it becomes 1, 1 to 3, 3
    // in the source, which is just the white block, and that lands at 0, 0 in the target.
    ASSERT_TRUE(s.SetPictureSourceRect(source, 11, 21, 13, 23));
    const int32_t target = Solid(6, 6, 0x0000FF);
    ASSERT_TRUE(s.DrawPicture(target, source, 0, 0));
    ExpectOnlyRect(target, 0, 0, 2, 2, 0xFFFFFF, 0x0000FF);
    // Each of the four stores tests the mark when it is usable and makes it
    // usable untested otherwise: after the usable rectangle above, one
    // outside it ends usable and the draw is refused (nothing clipped);
    // on a fresh picture the same rectangle ends unusable and the whole
    // picture is drawn.
    ASSERT_TRUE(s.SetPictureSourceRect(source, 0, 0, 2, 2));
    EXPECT_FALSE(s.DrawPicture(target, source, 2, 2));
    EXPECT_EQ(Pixel(target, 2, 2), 0x0000FFu);
    const int32_t fresh = Solid(4, 4, 0x111111);
    s.SetPictureLeft(fresh, 10);
    s.SetPictureTop(fresh, 20);
    ASSERT_TRUE(s.SetPictureSourceRect(fresh, 0, 0, 2, 2));
    ASSERT_TRUE(s.DrawPicture(target, fresh, 2, 2));
    // The whole 4 x 4 picture drawn at 2, 2 reaches pixel 5, 5, while 0, 0 keeps the white of the
    // first draw.
    EXPECT_EQ(Pixel(target, 5, 5), 0x111111u);
    EXPECT_EQ(Pixel(target, 0, 0), 0xFFFFFFu);
}

TEST_P(PictureContract, ColourKeyAndKeyedBlitLeaveTargetUnderBlack)
{
    PictureStore& s = *this->store;
    const int32_t source = Solid(4, 4, 0);
    this->store->Find(source)->surface->FillRect(0xFFFFFF, 1, 1, 2, 2);
    const int32_t target = Solid(4, 4, 0x0000FF);
    ASSERT_TRUE(s.SetPictureColorKey(source, 0));
    EXPECT_TRUE(s.PictureHasColorKey(source));
    ASSERT_TRUE(s.DrawPicture(target, source, 0, 0));
    ExpectOnlyRect(target, 1, 1, 3, 3, 0xFFFFFF, 0x0000FF);
    // A second key: set once on one kind, replaced on the others.
    ASSERT_TRUE(s.SetPictureColorKey(source, 0xFFFFFF));
    const int32_t second = Solid(4, 4, 0x00FF00);
    ASSERT_TRUE(s.DrawPicture(second, source, 0, 0));
    // If the first key stayed, black is still left out and the white block shows. If it was
    // replaced, white is left out, so the target shows through the middle and black is drawn
    // around it.
    if (GetParam().key_once)
        ExpectOnlyRect(second, 1, 1, 3, 3, 0xFFFFFF, 0x00FF00);
    else
        ExpectOnlyRect(second, 1, 1, 3, 3, 0x00FF00, 0);
}

TEST_P(PictureContract, AKeyedDrawKeysOnlyThatDraw)
{
    PictureStore& s = *this->store;
    const int32_t source = Solid(4, 4, 0);
    this->store->Find(source)->surface->FillRect(0xFFFFFF, 1, 1, 2, 2);
    const int32_t target = Solid(6, 6, 0x0000FF);
    ASSERT_TRUE(s.DrawPictureKeyed(target, source, 1, 1, 0));
    ExpectOnlyRect(target, 2, 2, 4, 4, 0xFFFFFF, 0x0000FF);
    // The key was passed for one draw and must not be stored on the source.
    EXPECT_FALSE(s.PictureHasColorKey(source));
    // The source's own key gives way to the one given.
    ASSERT_TRUE(s.SetPictureColorKey(source, 0xFFFFFF));
    // The source's own key would now leave out the white block. That the block still appears shows
    // the key passed in is the one used.
    const int32_t second = Solid(4, 4, 0x00FF00);
    ASSERT_TRUE(s.DrawPictureKeyed(second, source, 0, 0, 0));
    ExpectOnlyRect(second, 1, 1, 3, 3, 0xFFFFFF, 0x00FF00);
    EXPECT_FALSE(s.DrawPictureKeyed(second, source, 3, 3, 0));
    EXPECT_FALSE(s.DrawPictureKeyed(second, 0, 0, 0, 0));
}

TEST_P(PictureContract, RectanglesOutsideSourceOrTargetAreRefused)
{
    PictureStore& s = *this->store;
    const int32_t source = Solid(4, 4, 0xFFFFFF);
    const int32_t target = Solid(6, 6, 0x0000FF);
    // Nothing is clipped: a source edge at 5 in a picture 4 wide is refused, as is a 4 wide
    // picture placed at 3 in a target 6 wide, since 3 + 4 = 7.
    EXPECT_FALSE(s.DrawPictureRect(target, source, 0, 0, 2, 2, 5, 4));
    EXPECT_FALSE(s.DrawPicture(target, source, 3, 0));
    EXPECT_FALSE(s.CopyPicture(target, source, 0, 0, 4, 5));
    EXPECT_FALSE(s.DrawPictureRect(target, source, -1, 0, 0, 0, 1, 1));
    ExpectOnlyRect(target, 0, 0, 0, 0, 0, 0x0000FF);
    EXPECT_EQ(s.DrawPictureRect(target, source, 0, 0, 0, 0, 0, 4), GetParam().empty_rect_succeeds);
    ExpectOnlyRect(target, 0, 0, 0, 0, 0, 0x0000FF);
    ASSERT_TRUE(s.CopyPicture(target, source, 0, 0, 2, 3));
    ExpectOnlyRect(target, 0, 0, 2, 3, 0xFFFFFF, 0x0000FF);
    // The 2 x 2 corner of the source at 4, 4 ends exactly at the target's edge, so it is still
    // allowed.
    ASSERT_TRUE(s.DrawPictureRect(target, source, 4, 4, 2, 2, 4, 4));
    EXPECT_EQ(Pixel(target, 5, 5), 0xFFFFFFu);
}

TEST_P(PictureContract, FillPixelsAndLines)
{
    PictureStore& s = *this->store;
    const int32_t id = s.CreatePicture(3, 2);
    EXPECT_EQ(s.FillPicture(id, 0x123456), GetParam().fills);
    const COLORREF expected = GetParam().fills ? 0x123456u : 0u;
    EXPECT_EQ(Pixel(id, 2, 1), expected);
    EXPECT_EQ(s.GetPicturePixel(id, 2, 1), GetParam().reads_pixels ? expected : 0u);
    // Reading past an edge gives 0, which looks the same as a black pixel.
    EXPECT_EQ(s.GetPicturePixel(id, 3, 0), 0u);
    EXPECT_EQ(s.GetPicturePixel(id, 0, -1), 0u);
    const int32_t line = Solid(8, 8, 0);
    const bool offers_lines = GetParam().kind == 2;
    EXPECT_EQ(s.DrawPictureLine(line, 5, 2, 5, 7, 0xFFFFFF), offers_lines);
    if (offers_lines) {
        // Both ends of the line are drawn: from 2 to 7 it covers six rows, so the open edge is 8.
        ExpectOnlyRect(line, 5, 2, 6, 8, 0xFFFFFF, 0);
        // A slanted line is accepted but draws nothing, so pixel 1, 1 stays black.
        EXPECT_TRUE(s.DrawPictureLine(line, 1, 1, 4, 4, 0xFF));
        EXPECT_EQ(Pixel(line, 1, 1), 0u);
        EXPECT_FALSE(s.DrawPictureLine(line, 0, 0, 8, 0, 0xFF));
    }
}

struct TileCase {
    const char* name;
    int32_t mode;
    // W and H size the target, w and h the texture.
    int W, H, w, h;
    int x1, y1, x2, y2; // the area the texture covers
};

TEST_P(PictureContract, EveryTilingMode)
{
    // An edge leaves one texture width free at each end: 100 wide with a texture of 16 covers 16
    // to 84. On a target 32 wide that leaves 32 - 2 x 16 = 0, so nothing is painted, and the call
    // still succeeds.
    const TileCase cases[] = {
        {"fill", 0, 40, 30, 16, 16, 0, 0, 40, 30},
        {"top edge", 1, 100, 40, 16, 8, 16, 0, 84, 8},
        {"bottom edge", 2, 100, 40, 16, 8, 16, 32, 84, 40},
        {"left edge", 3, 40, 100, 8, 16, 0, 16, 8, 84},
        {"right edge", 4, 40, 100, 8, 16, 32, 16, 40, 84},
        {"top left", 5, 40, 40, 8, 6, 0, 0, 8, 6},
        {"top right", 6, 40, 40, 8, 6, 32, 0, 40, 6},
        {"bottom left", 7, 40, 40, 8, 6, 0, 34, 8, 40},
        {"bottom right", 8, 40, 40, 8, 6, 32, 34, 40, 40},
        {"inset 8", 9, 40, 40, 64, 64, 8, 8, 32, 32},
        {"inset 9 x 6", 10, 40, 40, 5, 5, 9, 6, 31, 34},
        {"edge on a 32-wide target", 1, 32, 40, 16, 8, 0, 0, 0, 0},
        {"edge on a narrow target", 1, 20, 40, 16, 8, 0, 0, 0, 0},
    };
    PictureStore& s = *this->store;
    for (const TileCase& c : cases) {
        const int32_t target = Solid(c.W, c.H, 0x0000FF);
        const int32_t texture = Solid(c.w, c.h, 0x00FF00);
        EXPECT_TRUE(s.PaintPictureTextures(target, texture, 0, c.mode)) << c.name;
        // The helper's message gives only the pixel, so the trace adds which mode failed.
        SCOPED_TRACE(c.name);
        ExpectOnlyRect(target, c.x1, c.y1, c.x2, c.y2, 0x00FF00, 0x0000FF);
    }
}

TEST_P(PictureContract, ScrolledFillRotatesTheTilingButNotTheSharedSource)
{
    PictureStore& s = *this->store;
    const int32_t texture = Solid(2, 10, 0);
    for (int y = 0; y < 10; ++y)
        this->store->Find(texture)->surface->FillRect(static_cast<COLORREF>(y + 1), 0, y, 2, 1);
    const int32_t target = Solid(3, 12, 0x0000FF);
    // Painted twice with the same scroll of 3, to show that the shift does not add up between
    // calls.
    ASSERT_TRUE(s.PaintPictureTextures(target, texture, 3, 0));
    ASSERT_TRUE(s.PaintPictureTextures(target, texture, 3, 0));
    // Row 0 shows source row 7 (rotated down by 3, not by 6), and the
    // source is as it was.
    EXPECT_EQ(Pixel(target, 0, 0), 8u);
    // A target row shows the source row 3 above it, counted round the 10 rows. Row 3 shows source
    // row 0, colour 1, and row 10 shows source row 7, colour 8.
    EXPECT_EQ(Pixel(target, 0, 3), 1u);
    EXPECT_EQ(Pixel(target, 2, 10), 8u);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(Pixel(texture, 0, y), static_cast<COLORREF>(y + 1));
    // A scroll as large as the texture's height, 10, paints nothing, though the call still gives
    // true.
    const int32_t untouched = Solid(3, 3, 0x0000FF);
    EXPECT_TRUE(s.PaintPictureTextures(untouched, texture, 10, 0));
    ExpectOnlyRect(untouched, 0, 0, 0, 0, 0, 0x0000FF);
}

// The last argument ends each test's name with its kind. gtest needs these names to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(AllKinds, PictureContract, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindRules>& p) { return p.param.name; });

} // namespace
