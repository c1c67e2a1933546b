/*
 * Checks how canvases share, create and paint pictures. Pictures loaded from files are counted by
 * path in a table common to all canvases, and the fixture's store tells by id whether a picture
 * still exists on the device. The use count and the device are separate matters: a picture without
 * users may stay in the store. The table and the switch for line drawing are static, so what a
 * test does to them through one canvas reaches the others.
 */
#include "host/Paths.h"
#include "platform/GraphicsFixture.h"
#include "platform/PictureFixtures.h"
#include "platform/XCanvas.h"
#include "platform/XPicture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Canvas : public qmtest::GraphicsTest {
protected:
    std::string Solid(const std::string& name, int w, int h, COLORREF color)
    {
        const std::string path = Scratch("canvas") + "\\" + name;
        EXPECT_TRUE(qmtest::WriteSolidBmp(host::NativePath(path), w, h, color));
        return path;
    }
    // Takes the bare id, so a test can still ask after the canvas is gone; the id has to be read
    // before that.
    bool OnDevice(int32_t id) { return Store().Find(id) != nullptr; }
};

TEST_F(Canvas, PicturesOfOneFileAreSharedUntilTheirLastUserGoes)
{
    struct Case {
        const char* name;
        int w, h;
        bool stays_after_last; // small pictures stay cached on the device
    };
    // The last two differ by a single row: 200 x 200, which is 40000 pixels, goes with its last
    // user, while 200 x 199, which is 39800, stays.
    const Case cases[] = {{"small.bmp", 100, 100, true}, {"large.bmp", 200, 200, false}, {"wide.bmp", 200, 199, true}};
    for (const Case& c : cases) {
        const std::string path = Solid(c.name, c.w, c.h, 0x00FF00);
        auto a = std::make_unique<XCanvas>();
        auto b = std::make_unique<XCanvas>();
        ASSERT_TRUE(a->LoadFromFile(path));
        ASSERT_TRUE(b->LoadFromFile(path));
        const int32_t id = a->GetPictureId();
        EXPECT_EQ(b->GetPictureId(), id) << c.name;
        EXPECT_EQ(XCanvas::GetSharedUseCount(path), 2) << c.name;
        a.reset();
        EXPECT_TRUE(OnDevice(id)) << c.name << ": still used by the other canvas";
        EXPECT_EQ(b->GetPixel(5, 5), 0x00FF00u) << c.name;
        b.reset();
        EXPECT_EQ(OnDevice(id), c.stays_after_last) << c.name;
    }
}

TEST_F(Canvas, ReleaseOnUnloadFreesASmallPictureWithItsLastUser)
{
    const std::string path = Solid("frame.bmp", 16, 16, 0xFF);
    auto picture = std::make_unique<XPicture>();
    ASSERT_TRUE(picture->LoadFromFile(path));
    const int32_t id = picture->GetCanvas()->GetPictureId();
    // A picture of 16 x 16 is small enough to stay cached without this flag, so its absence below
    // comes from the flag alone. It has to be set before the picture is destroyed.
    picture->SetReleaseOnUnload(true);
    picture.reset();
    EXPECT_FALSE(OnDevice(id));
}

TEST_F(Canvas, FailedLoadsKeepTheOldSizeAndSharedPicturesReportOneSize)
{
    XPicture fresh;
    EXPECT_FALSE(fresh.LoadFromFile(Scratch("canvas") + "\\missing.bmp"));
    EXPECT_EQ(fresh.GetWidth(), 0);
    const std::string path = Solid("p.bmp", 7, 5, 0xFF);
    XPicture one, two;
    ASSERT_TRUE(one.LoadFromFile(path));
    ASSERT_TRUE(two.LoadFromFile(path));
    EXPECT_EQ(two.GetWidth(), 7);
    EXPECT_EQ(two.GetHeight(), 5);
    // The failed load keeps the reported width of 7 but gives up the share in the old file, so the
    // use count falls from 2 to 1.
    EXPECT_FALSE(one.LoadFromFile(Scratch("canvas") + "\\missing.bmp"));
    EXPECT_EQ(one.GetWidth(), 7);
    EXPECT_EQ(XCanvas::GetSharedUseCount(path), 1);
}

TEST_F(Canvas, CreateRulesAndNegativeCoordinates)
{
    XCanvas canvas;
    ASSERT_TRUE(canvas.Create(10, 10, false));
    const int32_t id = canvas.GetPictureId();
    EXPECT_FALSE(canvas.IsVisible());
    // The same size and flag keep the existing picture, and a zero width fails without harming it.
    // A change of the last argument alone makes a new picture and frees the old one.
    EXPECT_TRUE(canvas.Create(10, 10, false));
    EXPECT_EQ(canvas.GetPictureId(), id);
    EXPECT_FALSE(canvas.Create(0, 10, false));
    EXPECT_EQ(canvas.GetPictureId(), id);
    EXPECT_TRUE(canvas.Create(10, 10, true));
    EXPECT_NE(canvas.GetPictureId(), id);
    EXPECT_FALSE(OnDevice(id));
    XCanvas source;
    source.Create(2, 2, false);
    // Negative coordinates are refused as a whole, not clipped to the part that would fit.
    EXPECT_FALSE(canvas.Draw(&source, -1, 0));
    EXPECT_FALSE(canvas.Draw(nullptr, 0, 0));
    EXPECT_FALSE(canvas.DrawRect(&source, 0, 0, 0, -1, 1, 1));
    EXPECT_FALSE(canvas.CopyFrom(&source, -1, 0, 1, 1));
    XCanvas empty;
    // A canvas without a picture has no position: the setter has no effect and the getter answers
    // -1.
    empty.SetLeft(4);
    EXPECT_EQ(empty.GetLeft(), -1);
}

TEST_F(Canvas, OneSwitchForLinesAndFilledRectangles)
{
    XCanvas canvas;
    canvas.Create(8, 6, false);
    canvas.Fill(0);
    // While switched off, both calls report success but draw nothing, so callers can't tell from
    // the result. The switch is static and has to be on again before other tests draw.
    XCanvas::SetLineDrawingEnabled(false);
    EXPECT_TRUE(canvas.DrawLine(0xFF, 0, 0, 7, 0));
    EXPECT_TRUE(canvas.FillRect(0xFF, 0, 0, 3, 3));
    EXPECT_EQ(canvas.GetPixel(0, 0), 0u);
    XCanvas::SetLineDrawingEnabled(true);
    // End points belong to the line, so on a canvas 8 wide the last valid x is 7, and 8 is
    // refused.
    EXPECT_FALSE(canvas.DrawLine(0xFF, 0, 0, 8, 0));
    // The four numbers are two corners, both included and in either order, not a corner with a
    // size. From 3, 2 to 1, 1 the fill covers x 1 to 3 and y 1 to 2, so 4, 2 stays untouched.
    EXPECT_TRUE(canvas.FillRect(0xFF, 3, 2, 1, 1));
    EXPECT_EQ(canvas.GetPixel(1, 1), 0xFFu);
    EXPECT_EQ(canvas.GetPixel(3, 2), 0xFFu);
    EXPECT_EQ(canvas.GetPixel(4, 2), 0u);
    EXPECT_FALSE(canvas.FillRect(0xFF, 0, 0, 8, 1));
    // The frame runs along the outermost pixels, here up to 7, 5 on a canvas of 8 x 6, and leaves
    // the inside alone.
    EXPECT_TRUE(canvas.DrawFrame(0xFF00));
    EXPECT_EQ(canvas.GetPixel(7, 5), 0xFF00u);
    EXPECT_EQ(canvas.GetPixel(5, 3), 0u);
}

TEST_F(Canvas, EdgeTexturesForceTheInsetFillAndLoadOnce)
{
    const std::string fill = Solid("fill.bmp", 8, 8, 0x00FF00);
    const std::string up = Solid("up.bmp", 4, 4, 0xFF0000);
    XCanvas canvas;
    canvas.Create(40, 40, false);
    canvas.Fill(0xFF);
    canvas.SetTextureUp(up);
    // Setting the same edge again must not take a second share, or the count would be 2 and the
    // picture would outlive its user.
    canvas.SetTextureUp(up);
    EXPECT_EQ(XCanvas::GetSharedUseCount(up), 1);
    XCanvas fill_canvas;
    ASSERT_TRUE(fill_canvas.LoadFromFile(fill));
    // With an edge texture set, the fill starts 8 pixels in: x = 2 keeps the old colour and x = 10
    // has the fill. The edge picture is 4 high, so y = 1 lies within its strip.
    ASSERT_TRUE(canvas.PaintTextures(&fill_canvas, 0, 0));
    EXPECT_EQ(canvas.GetPixel(2, 20), 0xFFu) << "mode 9 leaves an 8-pixel margin";
    EXPECT_EQ(canvas.GetPixel(10, 20), 0x00FF00u);
    EXPECT_EQ(canvas.GetPixel(20, 1), 0xFF0000u) << "the top edge strip";
    EXPECT_FALSE(canvas.PaintTextures(nullptr, 0, 0));
}

// A fill under a covering texture is skipped: the cover has to be whole.
TEST_F(Canvas, TexturesCoverOnlyWhenOpaqueAndWithoutEdges)
{
    const std::string fill = Solid("cover.bmp", 8, 8, 0x00FF00);
    XCanvas fill_canvas;
    ASSERT_TRUE(fill_canvas.LoadFromFile(fill));
    XCanvas canvas;
    // Neither 21 nor 13 is a multiple of the 8-pixel tile, so the tiles at the right and bottom
    // have to be cut. The loop checks each pixel, since a single gap would break the promise of a
    // full cover.
    canvas.Create(21, 13, false);
    canvas.Fill(0xFF);
    EXPECT_FALSE(canvas.TexturesCover(nullptr));
    EXPECT_FALSE(canvas.TexturesCover(&canvas));
    ASSERT_TRUE(canvas.TexturesCover(&fill_canvas));
    ASSERT_TRUE(canvas.PaintTextures(&fill_canvas, 0, 0));
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(canvas.GetPixel(x, y), 0x00FF00u) << x << "," << y;

    XCanvas keyed;
    ASSERT_TRUE(keyed.Create(8, 8, false));
    keyed.Fill(0);
    // With a colour key the texture can let the ground through, so a fill below it may not be left
    // out.
    ASSERT_TRUE(keyed.SetColorKey(0));
    EXPECT_FALSE(canvas.TexturesCover(&keyed));
    canvas.SetTextureUp(Solid("edge.bmp", 4, 4, 0xFF0000));
    EXPECT_FALSE(canvas.TexturesCover(&fill_canvas)) << "mode 9 leaves a margin";
}

TEST_F(Canvas, ReleaseAllEmptiesTheSharedTableUntilTheNextFirstCanvas)
{
    const std::string path = Solid("r.bmp", 4, 4, 0xFF);
    {
        // The inner block ends the life of both canvases before the next one is made. While they
        // live the emptied table stays unusable, so the second canvas can't load; only a canvas
        // made when none is left sets it up again.
        XCanvas canvas;
        canvas.SetTextureLeft(path);
        ASSERT_EQ(XCanvas::GetSharedUseCount(path), 1);
        XCanvas::ReleaseAll();
        EXPECT_EQ(XCanvas::GetSharedUseCount(path), 0);
        XCanvas other;
        EXPECT_FALSE(other.LoadFromFile(path));
    }
    XCanvas after;
    EXPECT_TRUE(after.LoadFromFile(path));
}

} // namespace
