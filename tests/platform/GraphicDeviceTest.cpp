/*
 * Runs the three kinds of graphic device, mostly without a window, and checks what reaches the
 * screen. Canvases draw into a back buffer held by the picture store of the configured kind, and
 * the device then presents that buffer into an off-screen target or a window. Kind 3 also goes
 * through a resource manager that draws a frame only when something changed, and it needs a
 * settings file before Init. The configured kind, the picture stores, the factory and the
 * kept-frames switch are shared by the whole process, so tests set the kind they need and undo
 * what they switched on.
 */
#include "core/GraphicDeviceFactory.h"
#include "core/XObject.h"
#include "core/XOptions.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "platform/Direct3DSprites.h"
#include "platform/GraphicsFixture.h"
#include "platform/PictureFixtures.h"
#include "platform/XCanvas.h"
#include "platform/XDirect3DDevice.h"
#include "host/Renderer.h"
#include "platform/XDirectDrawDevice.h"
#include "platform/XGdiDevice.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace {

class Device : public qmtest::GraphicsTest {
protected:
    // The factory outlives a test, so it is taken out here; otherwise the first object of a later
    // test could create a device that the test did not ask for.
    void TearDown() override
    {
        ClearGraphicDeviceFactory();
        qmtest::GraphicsTest::TearDown();
    }
};

// Kind 3's settings with the software renderer.
bool WriteSoftwareSettings(const std::string& root)
{
    // Saving needs the folder; the call does no harm when it already exists.
    std::filesystem::create_directories(root + "/Options");
    XOptions options;
    options.Open(host::BackslashPath(root) + "\\Options\\config3d.xml");
    options.Set("Video\\RenderDevice", "2", false);
    return options.Save();
}

TEST_F(Device, TheFactoryMakesTheConfiguredKindForTheFirstObject)
{
    XGraphicDevice::InstallFactory();
    for (int32_t k : {1, 2, 3}) {
        XGraphicDevice::SetConfiguredKind(k);
        {
            // Constructing the first object is what makes the device. The inner scope ends that
            // object's life, and the device with it, before the next round configures another
            // kind.
            XCanvas first;
            ASSERT_NE(XObject::GetGraphicDevice(), nullptr);
            EXPECT_EQ(XObject::GetGraphicDevice()->GetKind(), k);
            // The device slots: the setters do nothing, the readers say true.
            IDevice& device = *XObject::GetGraphicDevice();
            device.SetAcquired(false);
            device.SetFlag(false);
            EXPECT_TRUE(device.IsAcquired());
            EXPECT_TRUE(device.GetFlag());
        }
        EXPECT_EQ(XObject::GetGraphicDevice(), nullptr) << "the last object deletes it";
    }
    // Kinds run from 1 to 3; the numbers just outside give null instead of a default kind.
    EXPECT_EQ(XGraphicDevice::CreateOfKind(4), nullptr);
    EXPECT_EQ(XGraphicDevice::PicturesOfKind(0), nullptr);
}

// Each k paints its back buffer through a canvas and presents it into
// the off-screen target, in a window-less (headless) run.
TEST_F(Device, HeadlessPresentShowsTheBackBuffer)
{
    // Only kind 3 depends on this file, and it has to be there before that device's Init.
    ASSERT_TRUE(WriteSoftwareSettings(TreeRoot()));
    for (int32_t k : {1, 2, 3}) {
        SCOPED_TRACE(k);
        // The canvases below take their pictures from the store of the configured kind, so it must
        // match the kind of the device made next.
        XGraphicDevice::SetConfiguredKind(k);
        // Declared before the canvases, so it is destroyed after them.
        std::unique_ptr<XGraphicDevice> device(XGraphicDevice::CreateOfKind(k));
        EXPECT_FALSE(device->Flip()) << "nothing to present before a mode set-up";
        // A null window handle selects the off-screen target.
        ASSERT_TRUE(device->Init(nullptr, true));
        // Mode set-ups return 0 on success and a negative value on failure.
        ASSERT_EQ(device->SetWindowedMode(nullptr, 64, 48, 0, 0), 0);
        EXPECT_TRUE(device->IsWindowed());
        XCanvas desktop;
        ASSERT_TRUE(desktop.AttachBackBuffer(1));
        EXPECT_EQ(desktop.GetWidth(), 64);
        EXPECT_EQ(desktop.GetZOrder(), 10000000) << "depth 0, hidden";
        XCanvas block;
        block.Create(10, 10, false);
        XGraphicDevice::PicturesOfKind(k)->Find(block.GetPictureId())->surface->Fill(0x00FF00);
        // The background goes in before the block is drawn, since a later fill would cover it.
        device->GetBackBuffer()->Fill(0x400000);
        ASSERT_TRUE(desktop.Draw(&block, 5, 6));
        ASSERT_TRUE(device->Flip());
        const host::Surface* frame = device->GetPresentedFrame();
        ASSERT_NE(frame, nullptr);
        host::Color c = 0;
        // The block's top left corner is at (5, 6), so that pixel is green, and (4, 6), one to the
        // left, still has the background. Together they fix the position to the pixel.
        frame->ReadPixel(5, 6, &c);
        EXPECT_EQ(c, 0x00FF00u);
        frame->ReadPixel(4, 6, &c);
        EXPECT_EQ(c, 0x400000u);
    }
}

// The environment's render step for kind 3, after its painting.
bool RenderStep(XDirect3DDevice& device)
{
    // Going through the manager instead of Flip lets the tests see whether a step drew a frame at
    // all: the manager also calls the probes registered with it.
    return Direct3DResourceManager::Get()->Render(device.ReadyRenderer());
}

// An object beside the device's frame in the resource manager: it counts
// the frames drawn and those drawn whole, and mends the last frame or not.
class FrameProbe : public Direct3DResource {
public:
    // Registers itself for its whole lifetime. Tests declare it after the device, so it leaves the
    // manager before the device goes.
    FrameProbe() : key(Direct3DResourceManager::Get()->Register(this)) {}
    ~FrameProbe() override { Direct3DResourceManager::Get()->Unregister(this->key); }
    void Prepare() override {}
    // The probe never asks for a frame, so each one it counts was caused by something else.
    bool HasChanges() override { return false; }
    bool MendsFrame() override { return this->mends; }
    // Counted apart from drawn: a whole frame raises both counters, a mended one only drawn.
    void DrawWhole() override { ++this->whole; }
    bool Draw() override
    {
        ++this->drawn;
        return true;
    }

    bool mends = true;
    int drawn = 0;
    int whole = 0;

private:
    int32_t key;
};

// Kind 3 draws a frame only after something was drawn into the back
// buffer, and uploads only where it was drawn. A pixel set behind the
// store's back stays off the screen until a full upload.
TEST_F(Device, KindThreeShowsOnlyWhatWasDrawn)
{
    ASSERT_TRUE(WriteSoftwareSettings(TreeRoot()));
    XGraphicDevice::SetConfiguredKind(3);
    XDirect3DDevice device;
    ASSERT_TRUE(device.Init(nullptr, true));
    ASSERT_EQ(device.SetWindowedMode(nullptr, 64, 48, 0, 0), 0);
    // Created before the first render step, so its count starts with the first frame.
    FrameProbe probe;
    XCanvas desktop;
    ASSERT_TRUE(desktop.AttachBackBuffer(1));
    XCanvas block;
    block.Create(10, 10, false);
    XDirect3DDevice::Pictures().Find(block.GetPictureId())->surface->Fill(0x00FF00);
    // This fill also bypasses the store, which does not matter yet because the first frame uploads
    // the whole buffer.
    device.GetBackBuffer()->Fill(0x400000);
    // Returns the running total, not the frames of this step; an unchanged number means that the
    // step drew nothing.
    auto frames_after_render_step = [&] {
        EXPECT_TRUE(RenderStep(device));
        return probe.drawn;
    };
    auto screen_at = [&](int x, int y) {
        host::Color c = 0;
        device.GetPresentedFrame()->ReadPixel(x, y, &c);
        return c;
    };
    ASSERT_EQ(frames_after_render_step(), 1);
    EXPECT_EQ(screen_at(40, 40), 0x400000u) << "the first frame goes whole";
    EXPECT_EQ(frames_after_render_step(), 1) << "nothing drawn since";

    // From here the back buffer and the screen differ at (40, 40). The checks below use that blue
    // pixel to tell a partial upload from a full one.
    device.GetBackBuffer()->WritePixel(40, 40, 0x0000FF);
    EXPECT_EQ(frames_after_render_step(), 1) << "a write the store did not see";
    // Drawn as the desktop composes: under a limit to what changed.
    ASSERT_TRUE(XDirect3DDevice::Pictures().LimitPictureWrites(desktop.GetPictureId(), {host::Rect{5, 6, 10, 10}}));
    ASSERT_TRUE(desktop.Draw(&block, 5, 6));
    // An empty list lifts the limit again.
    XDirect3DDevice::Pictures().LimitPictureWrites(desktop.GetPictureId(), {});
    EXPECT_EQ(frames_after_render_step(), 2);
    EXPECT_EQ(screen_at(5, 6), 0x00FF00u) << "the drawn rectangle";
    EXPECT_EQ(screen_at(40, 40), 0x400000u) << "only the drawn rectangle was uploaded";
    EXPECT_EQ(frames_after_render_step(), 2);

    ASSERT_TRUE(XDirect3DDevice::Pictures().LimitPictureWrites(desktop.GetPictureId(), {host::Rect{5, 6, 10, 10}}));
    ASSERT_TRUE(desktop.Draw(&block, 5, 6));
    XDirect3DDevice::Pictures().LimitPictureWrites(desktop.GetPictureId(), {});
    // The same block at the same place leaves the same pixels, and a drawing that changes nothing
    // causes no frame.
    EXPECT_EQ(frames_after_render_step(), 2) << "drawn again, but no pixel changed";

    // The reset forces a full upload, which finally brings the blue pixel from the earlier direct
    // write to the screen.
    device.NotifyDisplayReset();
    EXPECT_EQ(frames_after_render_step(), 3) << "a new renderer lacks the texture";
    EXPECT_EQ(screen_at(40, 40), 0x0000FFu) << "uploaded whole again";
    EXPECT_EQ(frames_after_render_step(), 3);
}

// Frames that draw only what changed show what a frame drawn whole shows:
// the back buffer, and over it a shown sprite, which turns mending off, as
// does another object of the resource manager that cannot mend. Off screen
// and in a window.
TEST_F(Device, KindThreeMendedFramesShowWhatWholeFramesShow)
{
    ASSERT_TRUE(WriteSoftwareSettings(TreeRoot()));
    XGraphicDevice::SetConfiguredKind(3);
    // GetDrawnFrame gives the comparison its pixels in both passes, including the one in a window,
    // where there is no off-screen target to read.
    XDirect3DDevice::KeepDrawnFrames(true);
    host::Window& window = host::Window::Get();
    // The off-screen pass comes first, so it runs even where no window can be opened.
    for (const bool in_window : {false, true}) {
        const std::string where = in_window ? "in a window" : "off screen";
        if (in_window && !window.Open("test", 0, 0, 64, 48))
            break; // no video driver
        host::WindowHandle handle = in_window ? window.SdlHandle() : nullptr;
        XDirect3DDevice device;
        ASSERT_TRUE(device.Init(handle, true)) << where;
        ASSERT_EQ(device.SetWindowedMode(handle, 64, 48, 0, 0), 0) << where;
        FrameProbe probe;
        PictureStore& store = XDirect3DDevice::Pictures();
        XCanvas desktop;
        ASSERT_TRUE(desktop.AttachBackBuffer(1)) << where;
        XCanvas block;
        block.Create(7, 5, false);
        auto on_screen = [&](int x, int y) {
            host::Color c = 0;
            device.GetDrawnFrame()->ReadPixel(x, y, &c);
            return c;
        };
        // A failed ASSERT in here leaves only the lambda, not the test. All 64 x 48 pixels are
        // compared, so remains of earlier frames outside the latest rectangle are found too.
        auto expect_screen_is_back_buffer = [&](const std::string& when) {
            ASSERT_NE(device.GetDrawnFrame(), nullptr) << when;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    host::Color want = 0;
                    device.GetBackBuffer()->ReadPixel(x, y, &want);
                    ASSERT_EQ(on_screen(x, y), want) << when << " at " << x << ", " << y;
                }
        };
        device.GetBackBuffer()->Fill(0x400000);
        // The first frame is always a whole one and brings the probe's count to 1. That is why the
        // loop expects frame + 2.
        ASSERT_TRUE(RenderStep(device)) << where;
        // A fixed seed, created anew in each pass, gives the same rectangles off screen and in the
        // window.
        std::mt19937 random(5);
        for (int frame = 0; frame < 16; ++frame) {
            // The last frames with an object that cannot mend beside.
            probe.mends = frame < 12;
            const std::string when = where + ", frame " + std::to_string(frame);
            // x goes up to 59 and the block is 7 wide, so some blocks may reach past the right
            // edge at 64 and get clipped. y goes up to 43, and 43 + 5 = 48 just fits.
            const int x = static_cast<int>(random() % 60), y = static_cast<int>(random() % 44);
            // A new colour for each frame, from 0x010203 to 0x102030, makes sure that pixels
            // change; a block in the same colour at the same place would draw no frame.
            store.Find(block.GetPictureId())->surface->Fill(0x010203 * (frame + 1));
            ASSERT_TRUE(store.LimitPictureWrites(desktop.GetPictureId(), {host::Rect{x, y, 7, 5}})) << when;
            ASSERT_TRUE(desktop.Draw(&block, x, y)) << when;
            store.LimitPictureWrites(desktop.GetPictureId(), {});
            // Taken before the step, because only the difference tells how this one frame was
            // drawn.
            const int whole = probe.whole;
            ASSERT_TRUE(RenderStep(device)) << when;
            ASSERT_EQ(probe.drawn, frame + 2) << when;
            EXPECT_EQ(probe.whole - whole, probe.mends ? 0 : 1) << when << ": drawn whole";
            expect_screen_is_back_buffer(when);
        }
        // With the probe able to mend again, the sprite is the only reason left for a whole frame.
        probe.mends = true;

        // A second picture with a texture, shown over the back buffer.
        auto lent = host::Surface::Create(8, 8);
        lent->Fill(0x00FF00);
        const int32_t sprite = store.CreatePicture(8, 8);
        // The cast is unchecked and relies on kind 3's store attaching a sprite layer to its
        // pictures.
        auto* layer = static_cast<XDirect3DSpriteLayer*>(store.Find(sprite)->attachment.get());
        // The surface stays owned by lent, which has to outlive the picture's use of it; the
        // picture is deleted before the end of the pass.
        ASSERT_TRUE(layer->Quad().Lend("#sprite", lent.get())) << where;
        store.SetPictureVisible(sprite, true);
        const int whole = probe.whole;
        ASSERT_TRUE(RenderStep(device)) << where;
        EXPECT_EQ(probe.whole, whole + 1) << where << ": another picture with a texture";
        // The sprite was never moved, so it covers (0, 0) to (7, 7).
        EXPECT_EQ(on_screen(4, 4), 0x00FF00u) << where;
        ASSERT_TRUE(store.DeletePicture(sprite, true)) << where;
        // Nothing was drawn into the back buffer since, yet this step must bring back the pixels
        // that the sprite had covered.
        ASSERT_TRUE(RenderStep(device)) << where;
        expect_screen_is_back_buffer(where + ", the sprite gone");
    }
    // Comes after the loop, when the device that presented into the window is already gone.
    window.Destroy();
    XDirect3DDevice::KeepDrawnFrames(false);
}

TEST_F(Device, PresentsIntoTheHostWindow)
{
    host::Window& window = host::Window::Get();
    if (!window.Open("test", 0, 0, 64, 48))
        GTEST_SKIP() << "no video driver";
    {
        // The inner scope destroys the device before the window it presents into.
        XDirectDrawDevice device;
        ASSERT_TRUE(device.Init(window.SdlHandle(), true));
        ASSERT_EQ(device.SetWindowedMode(window.SdlHandle(), 64, 48, 0, 0), 0);
        EXPECT_EQ(device.GetPresentedFrame(), nullptr) << "a window is no off-screen target";
        EXPECT_EQ(device.GetScreenRect().right - device.GetScreenRect().left, 64);
        device.GetBackBuffer()->Fill(0x00FF00);
        EXPECT_TRUE(device.Flip());
        EXPECT_TRUE(device.Flip());
        // A reset reported through SDL's queue is met by the next present.
        host::PostDisplayResetForTests();
        // The present that meets the reset fails and leaves a repaint request behind; the one
        // after it succeeds.
        EXPECT_FALSE(device.Flip());
        EXPECT_TRUE(device.TakeRepaintRequest());
        EXPECT_TRUE(device.Flip());
    }
    window.Destroy();
}

TEST_F(Device, ALostDisplayFailsOnePresentAndAsksForAFullRepaint)
{
    XDirectDrawDevice device;
    // The mode set-up works here without an Init before it, and the null handle again means no
    // window.
    ASSERT_EQ(device.SetFullscreenMode(nullptr, 32, 32, 16, 0, 0), 0);
    EXPECT_FALSE(device.IsWindowed());
    EXPECT_EQ(device.GetScreenRect().right, 32);
    EXPECT_TRUE(device.Flip());
    EXPECT_FALSE(device.TakeRepaintRequest());
    device.MarkDisplayLost();
    EXPECT_FALSE(device.Flip()) << "a failed present is reported";
    // Taking the request also clears it, so a caller that asks once per frame repaints once per
    // loss.
    EXPECT_TRUE(device.TakeRepaintRequest());
    EXPECT_FALSE(device.TakeRepaintRequest());
    EXPECT_TRUE(device.Flip()) << "recovered";
    // Unlike a lost display, a reset reported directly does not make the next present fail; it
    // only asks for the repaint.
    device.NotifyDisplayReset();
    EXPECT_TRUE(device.TakeRepaintRequest());
    EXPECT_TRUE(device.Flip());
}

TEST_F(Device, KindThreeNeedsItsSettingsFile)
{
    // Removes a file that an earlier test may have left in the tree.
    std::filesystem::remove(TreeRoot() + "/Options/config3d.xml");
    XDirect3DDevice device;
    EXPECT_FALSE(device.Init(nullptr, true));
    EXPECT_LT(device.SetWindowedMode(nullptr, 32, 32, 0, 0), 0);
    {
        XOptions options;
        options.Open(host::BackslashPath(TreeRoot()) + "\\Options\\config3d.xml");
        // Written without a render device, so the first value of the loop below meets a file in
        // which that key is missing.
        options.Set("Video\\Adapter", "3", false);
        options.Set("Video\\Hardware\\TNL", "64", false);
        ASSERT_TRUE(options.Save());
    }
    // A render device other than 1 or 2 (a missing key reads as 0), or text
    // that only begins with a number, is refused at once, naming the file.
    for (const char* value : {"", "0", "3", "-1", "bogus", "2x", "1e9", "1.5"}) {
        // The empty value writes nothing and must come first: every later round saves the key, and
        // it stays in the file.
        if (*value != '\0') {
            XOptions options;
            options.Open(host::BackslashPath(TreeRoot()) + "\\Options\\config3d.xml");
            options.Set("Video\\RenderDevice", value, false);
            ASSERT_TRUE(options.Save());
        }
        // A new capture for each value, so a message from an earlier round cannot satisfy the
        // check.
        qmtest::StderrCapture captured;
        EXPECT_FALSE(device.Init(nullptr, true)) << value;
        std::string said = captured.Take();
        // The message must repeat the text as it stands in the file, such as "2x", not the number
        // read from it.
        EXPECT_NE(said.find("the settings file of device 3, " + TreeRoot() +
                            "/Options/config3d.xml, names the render "
                            "device \"" +
                            value + "\""),
                  std::string::npos)
            << said;
        // A refused Init leaves the device without settings, so the mode set-up has to fail as
        // well.
        EXPECT_LT(device.SetWindowedMode(nullptr, 32, 32, 0, 0), 0) << value;
    }
    {
        XOptions options;
        options.Open(host::BackslashPath(TreeRoot()) + "\\Options\\config3d.xml");
        options.Set("Video\\RenderDevice", "1", false);
        ASSERT_TRUE(options.Save());
    }
    // The same device object recovers after all those refusals; a failed Init leaves nothing that
    // blocks a later one.
    ASSERT_TRUE(device.Init(nullptr, true));
    // These two values were saved before the loop and survived each rewriting of the render
    // device.
    EXPECT_EQ(device.GetSettings()->adapter, 3);
    EXPECT_EQ(device.GetSettings()->hardware_vertex_processing, 64);
    EXPECT_EQ(device.SetWindowedMode(nullptr, 32, 32, 0, 0), 0);
}

// The settings file is only read: a damaged one stays as it is, named on
// stderr, so the device starts again once it is mended.
TEST_F(Device, KindThreeLeavesADamagedSettingsFileWhereItIsAndNamesIt)
{
    std::string file = TreeRoot() + "/Options/config3d.xml";
    std::string good = "<?xml version=\"1.0\" ?><Root><Database Name=\"config3d\"><Table Name=\"Options\" ID=\"0\">"
                       "<Structure Name=\"OptionsStructure\"><Field Name=\"Name\" Type=\"xdtString\"/>"
                       "<Field Name=\"Value\" Type=\"xdtString\"/></Structure>"
                       "<Record Name=\"Video\\RenderDevice\" Value=\"2\" /></Table></Database></Root>";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Three ways of not being readable: XML that breaks off in the middle, no bytes at all, and
    // plain text.
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"not XML", "Video\\RenderDevice=2\n"},
    };
    std::filesystem::create_directories(TreeRoot() + "/Options");
    for (const Case& c : cases) {
        // Binary mode keeps the line end as written, so the bytes can be compared exactly
        // afterwards.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        // The second attempt shows that the first neither moved nor replaced the file: it must
        // meet the same damage and name it again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            XDirect3DDevice device;
            qmtest::StderrCapture captured;
            EXPECT_FALSE(device.Init(nullptr, true)) << c.name;
            std::string said = captured.Take();
            EXPECT_NE(said.find(file + ", does not read"), std::string::npos) << c.name << ": " << said;
            EXPECT_EQ(qmtest::ReadWholeFile(file), c.bytes) << c.name;
            // No renamed copy may appear beside the file either.
            EXPECT_FALSE(std::filesystem::exists(file + ".damaged")) << c.name;
        }
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    // A new device must start as soon as the file is readable, with no trace of the failed
    // attempts.
    XDirect3DDevice mended;
    ASSERT_TRUE(mended.Init(nullptr, true));
    EXPECT_EQ(mended.GetSettings()->render_device, 2);
}

TEST_F(Device, KindThreePicturesOfOneFileShareTheirSurface)
{
    // The store works on its own here; no device is created for this test.
    PictureStore& store = *XGraphicDevice::PicturesOfKind(3);
    auto image = host::Surface::Create(4, 4);
    image->Fill(0x0000FF);
    const std::string path = Scratch("d3d") + "\\shared.bmp";
    ASSERT_TRUE(qmtest::WriteBmp(host::NativePath(path), *image));
    const int32_t first = store.LoadPicture(path);
    const int32_t second = store.LoadPicture(path);
    ASSERT_GT(first, 0);
    // Each load gets its own, higher id even though both pictures come from one file.
    ASSERT_GT(second, first);
    host::Surface* shared = store.Find(first)->surface;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(store.Find(second)->surface, shared);
    // Copied into a string because the use count is still asked for after both pictures are gone.
    const std::string name = static_cast<XDirect3DSpriteLayer*>(store.Find(second)->attachment.get())->Quad().GetName();
    EXPECT_EQ(Direct3DSurfaceRegistry::UseCount(name), 2);
    ASSERT_TRUE(store.DeletePicture(first, true));
    // Deleting one picture gives up one use. The surface has to stay valid for the other, which
    // the pixel read below confirms.
    EXPECT_EQ(Direct3DSurfaceRegistry::UseCount(name), 1);
    EXPECT_EQ(store.Find(second)->surface, shared);
    host::Color c = 0;
    ASSERT_TRUE(store.Find(second)->surface->ReadPixel(3, 3, &c));
    EXPECT_EQ(c, 0x0000FFu);
    ASSERT_TRUE(store.DeletePicture(second, true));
    // The last user releases the entry, so the registry holds nothing for this name any more.
    EXPECT_EQ(Direct3DSurfaceRegistry::UseCount(name), 0);
}

TEST_F(Device, KindThreeDrawsOnlyShownPicturesWithATexture)
{
    {
        XOptions options;
        options.Open(host::BackslashPath(TreeRoot()) + "\\Options\\config3d.xml");
        options.Set("Video\\RenderDevice", "1", false);
        ASSERT_TRUE(options.Save());
    }
    XDirect3DDevice device;
    ASSERT_TRUE(device.Init(nullptr, true));
    ASSERT_EQ(device.SetWindowedMode(nullptr, 32, 32, 0, 0), 0);
    XDirect3DDevice::KeepDrawnFrames(true);
    PictureStore& store = XDirect3DDevice::Pictures();
    struct Case {
        const char* name;
        bool shown;
        bool textured;
        bool dropped; // made a surface again after the texture
        bool drawn;
    };
    // The first row is the only one that should show; each of the others lacks one condition:
    // being visible, having a texture, or still having it.
    const Case cases[] = {
        {"shown, with a texture", true, true, false, true},
        {"hidden, with a texture", false, true, false, false},
        {"shown, without a texture", true, false, false, false},
        {"shown, its texture dropped", true, true, true, false},
    };
    for (const Case& c : cases) {
        const int32_t id = store.CreatePicture(8, 8);
        ASSERT_GT(id, 0) << c.name;
        // The picture's own surface gets the same blue as the lent texture. A blue pixel in the
        // row without a texture would therefore show that the surface itself was drawn.
        store.Find(id)->surface->Fill(0x0000FF);
        // Only the back buffer gets a texture from the store: lend one.
        auto lent = host::Surface::Create(8, 8);
        lent->Fill(0x0000FF);
        if (c.textured) {
            auto* layer = static_cast<XDirect3DSpriteLayer*>(store.Find(id)->attachment.get());
            ASSERT_TRUE(layer->Quad().Lend("#drawn", lent.get())) << c.name;
            if (c.dropped) {
                // Making the quad a plain surface again replaces the lent texture, so being
                // textured once is not enough.
                ASSERT_TRUE(layer->Quad().Create("#surface", 8, 8, XDirect3DQuad::kSurface)) << c.name;
            }
        }
        store.SetPictureVisible(id, c.shown);
        ASSERT_TRUE(device.Flip()) << c.name;
        const host::Surface* frame = device.GetDrawnFrame();
        ASSERT_NE(frame, nullptr) << c.name;
        host::Color pixel = 0;
        ASSERT_TRUE(frame->ReadPixel(4, 4, &pixel)) << c.name;
        // Compares two truth values: blue must appear exactly in the rows that expect a drawing.
        EXPECT_EQ(pixel == 0x0000FFu, c.drawn) << c.name << ": " << std::hex << pixel;
        // Pictures of all rows lie at the same place, so one left behind would show in the next
        // row. It also has to go before lent does.
        ASSERT_TRUE(store.DeletePicture(id, true)) << c.name;
    }
    XDirect3DDevice::KeepDrawnFrames(false);
}

TEST_F(Device, DisplayChecksGiveTheirTextsOnlyOnFailure)
{
    std::string message;
    const long status = XDirectDrawDevice::CheckSystemRequirements(&message);
    // The dummy video driver's desktop has 24 bits per pixel.
    EXPECT_EQ(status, 0) << message;
    EXPECT_TRUE(message.empty());
    // Headless there is no display hardware to try a renderer on.
    EXPECT_EQ(host::Renderer::TryAccelerated(), host::Acceleration::NotChecked);
    // A result of NotChecked counts as no objection: status 0 and no text.
    EXPECT_EQ(XDirectDrawDevice::CheckHardwareAcceleration(&message), 0);
    EXPECT_TRUE(message.empty());
}

// What one try at an accelerated renderer gave, as the child reports it.
host::Acceleration trial_result = host::Acceleration::NotChecked;

// Separates the judgement from the hardware: each row feeds made-up findings to JudgeAcceleration,
// and the device's check then turns the verdict into a status and a text.
TEST_F(Device, TheAccelerationWarningFollowsWhatTheTryAtARendererShowed)
{
    struct Case {
        const char* driver; // null: no video driver started
        bool made;
        bool accelerated;
        bool warned;
    };
    // What a failed try means depends on the driver. Without a renderer, "x11", "wayland" and
    // "kmsdrm" warn, while "dummy", "offscreen" and a missing driver do not.
    const Case cases[] = {
        {"x11", true, true, false},  // a GPU, or Mesa's llvmpipe: SDL says accelerated
        {"x11", true, false, true},  // only the software renderer
        {"x11", false, false, true}, // no renderer could be made
        {"wayland", true, true, false},   {"wayland", false, false, true},    {"kmsdrm", false, false, true},
        {"dummy", false, false, false}, // nothing shown: no display hardware to judge
        {"offscreen", true, true, false}, {"offscreen", false, false, false}, {nullptr, false, false, false},
    };
    // The lambda captures nothing and reads the variable at namespace scope, so it is installed
    // once and returns the verdict of the current row.
    XDirectDrawDevice::SetAccelerationProbe([] { return trial_result; });
    for (const Case& c : cases) {
        const std::string name = std::string(c.driver != nullptr ? c.driver : "no driver") +
                                 (c.made ? " made" : " none") + (c.accelerated ? " accelerated" : "");
        trial_result = host::JudgeAcceleration(c.driver, c.made, c.accelerated);
        // Fresh for each row, so text from a warning row cannot leak into the check of a silent
        // one.
        std::string message;
        const long status = XDirectDrawDevice::CheckHardwareAcceleration(&message);
        EXPECT_EQ(status < 0, c.warned) << name;
        EXPECT_EQ(message, c.warned ? "No hardware accelerated DirectDraw devices.\nView support "
                                      "hardware/software acceleration into DirectX settings."
                                    : "")
            << name;
    }
    // Takes the probe out again, so later checks do not get the verdict of the last row.
    XDirectDrawDevice::SetAccelerationProbe(nullptr);
}

} // namespace

// A deleted picture's file content may be kept for the next load. The test changes the file on
// disk in between, so the colour tells where the second picture came from: blue was kept, red was
// read again.
TEST_F(Device, APictureLoadedAgainAfterItsDeletionIsNotReadAgainUnlessDrawnInto)
{
    struct Case {
        const char* name;
        int side;
        bool drawn_into; // the deleted picture no longer holds its file
        bool read_again;
    };
    // Two things prevent keeping: a picture that was drawn into no longer matches its file, and
    // one of 200 x 200 is read again although it was untouched.
    const Case cases[] = {
        {"kept.bmp", 8, false, false},
        {"drawn.bmp", 8, true, true},
        {"large.bmp", 200, false, true},
    };
    for (int32_t store_kind : {1, 2}) {
        PictureStore& store = *XGraphicDevice::PicturesOfKind(store_kind);
        // Drops pictures and kept files of earlier tests, which would disturb the count of kept
        // files at the end.
        store.Clear();
        for (const Case& c : cases) {
            // A folder for each kind, so the second store does not meet the files that the first
            // one used.
            const std::string path = Scratch("kept" + std::to_string(store_kind)) + "\\" + c.name;
            ASSERT_TRUE(qmtest::WriteSolidBmp(host::NativePath(path), c.side, c.side, 0x0000FF));
            const int32_t first = store.LoadPicture(path);
            ASSERT_GT(first, 0);
            if (c.drawn_into) {
                // Painted through the store and not directly on the surface, so the store can
                // notice that the picture has left its file.
                ASSERT_TRUE(store.FillPicture(first, 0x00FF00));
            }
            ASSERT_TRUE(store.DeletePicture(first, true));
            // The file changes on disk: only a picture read again shows it.
            ASSERT_TRUE(qmtest::WriteSolidBmp(host::NativePath(path), c.side, c.side, 0xFF0000));
            const int32_t second = store.LoadPicture(path);
            // Even a picture served from a kept file gets a new id; the old one is not revived.
            ASSERT_GT(second, first);
            host::Color pixel = 0;
            // Reads the far corner, so a picture that came back only in part would be noticed.
            ASSERT_TRUE(store.Find(second)->surface->ReadPixel(c.side - 1, c.side - 1, &pixel));
            EXPECT_EQ(pixel, c.read_again ? 0xFF0000u : 0x0000FFu) << store_kind << " " << c.name;
            // A kept file serves one load; the next one reads the file.
            const int32_t third = store.LoadPicture(path);
            ASSERT_TRUE(store.Find(third)->surface->ReadPixel(0, 0, &pixel));
            EXPECT_EQ(pixel, 0xFF0000u) << store_kind << " " << c.name;
            EXPECT_NE(store.Find(third)->surface, store.Find(second)->surface);
        }
        // The kept content was handed over to the second load, and the pictures still alive do not
        // count as kept.
        EXPECT_EQ(store.KeptFiles(), 0u);
        store.Clear();
    }
}
