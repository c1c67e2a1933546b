/*
 * Builds a fresh 800 x 600 desktop with scripted input for each test and drives it frame by frame.
 * Key helpers change the scripted keyboard and mouse helpers move the stored pointer or queue a
 * message; nothing reaches the controls until Frame polls, routes, paints, takes a message and
 * ticks the timers. The file-level keyboard and desktop pointers are shared by the helpers and are
 * set anew in SetUp, so input helpers work only after it. The remaining functions make test
 * pictures and read back or save what was drawn.
 */
#include "ControlsHarness.h"

#include <filesystem>

#include "controls/XDesktop.h"
#include "controls/base/StandInCalls.h"
#include "controls/base/XControl.h"
#include "core/PathAliases.h"
#include "core/XPathResolver.h"
#include "host/Events.h"
#include "host/Keyboard.h"
#include "host/Paths.h"
#include "host/PictureFile.h"
#include "platform/AnimationLibrary.h"
#include "platform/GlyphSet.h"
#include "platform/PictureFixtures.h"
#include "platform/XCanvas.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XGraphicDevice.h"
#include "platform/XTimerManager.h"
#include "support/TestSupport.h"

namespace ctest {

namespace {

host::ScriptedKeyboard* keyboard = nullptr; // owned by the host
XControl* current_desktop = nullptr;
// The standard controls on the stand-in desktop; they stay installed.
qmtest::StandInCalls<ControlCalls> harness_calls(&current_desktop);

// Only queues the message; it has no effect until a Frame takes it.
void Post(host::MessageKind x_kind, int x_x, int x_y)
{
    host::Message message;
    message.kind = x_kind;
    message.screen_x = x_x;
    message.screen_y = x_y;
    host::EventQueue::Post(message);
}

} // namespace

void ControlsTest::SetUpTestSuite() {}

ControlsTest::ControlsTest() = default;
ControlsTest::~ControlsTest() = default;

void ControlsTest::SetUp()
{
    // Some tests write their own forms.
    const std::string tree = qmtest::CopyTree("controls", {"Forms"});
    // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
    // TearDown, where a desktop that is still null is deleted harmlessly.
    ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(tree)));
    ASSERT_TRUE(LoadPathInfos("environment.xml"));
    XGraphicDevice::SetConfiguredKind(2);
    XGraphicDevice::InstallFactory();
    // As the game runs: lines and filled rectangles are off.
    XCanvas::SetLineDrawingEnabled(false);
    this->timers = std::make_unique<XTimerManager>();
    XGraphicDevice* device = XObject::GetGraphicDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_GE(device->SetWindowedMode({}, 800, 600, 0, 0), 0);
    auto scripted = std::make_unique<host::ScriptedKeyboard>();
    // Taken before the move, which leaves the unique_ptr empty.
    keyboard = scripted.get();
    host::SetKeyboard(std::move(scripted));
    this->keyboard_device = std::make_unique<XDirectInputKeyboard>();
    this->keyboard_device->Init({}, true);
    // The queue outlives a test, so messages left by an earlier one are dropped before the first
    // frame.
    host::EventQueue::Clear();
    InstallUpwardCalls(&harness_calls);

    // Bare: no title bar or client panel over the tests' controls.
    auto* root = new XDesktop(0, 0, 800, 600, "", 0, true, false, xfs_desktop, false);
    root->SetColor(0x503018);
    this->desktop = root;
    current_desktop = root;
    Upward().SetActiveForm(root);
    this->cursor_x = 0;
    this->cursor_y = 0;
    // The router's first call only records where the pointer starts.
    Frame();
}

void ControlsTest::TearDown()
{
    XControl::ResetInputState();
    for (auto it = this->made.rbegin(); it != this->made.rend(); ++it)
        delete *it;
    this->made.clear();
    // The desktop is not in the made list, so it goes separately, after the controls the test put
    // on it.
    delete this->desktop;
    this->desktop = nullptr;
    current_desktop = nullptr;
    XControl::FreeControlRoots();
    AnimationLibrary::DetachAll();
    // The reverse of SetUp: the device object goes before the scripted keyboard is uninstalled.
    this->keyboard_device.reset();
    host::SetKeyboard(nullptr);
    host::EventQueue::Clear();
    GlyphSet::ReleaseAllGlyphSets();
    XCanvas::ReleaseAll();
    this->timers.reset();
    for (int k = 1; k <= 3; ++k)
        XGraphicDevice::PicturesOfKind(k)->Clear();
    ReleasePathInfos();
}

void ControlsTest::Frame(int x_count)
{
    // The order matters: a message is taken after routing and painting, so a button change is
    // first routed in the following frame.
    for (int i = 0; i < x_count; ++i) {
        this->keyboard_device->Poll();
        XControl::SetCursorX(this->cursor_x);
        XControl::SetCursorY(this->cursor_y);
        GameStepOfFrame();
        XControl::RouteInput(this->cursor_x, this->cursor_y);
        this->desktop->PaintChanged(false);
        // The window procedure's part: at most one message a frame.
        host::Message message;
        // Two queued messages need two frames.
        if (host::EventQueue::Take(message)) {
            if (message.kind == host::MessageKind::LeftDown) {
                XControl::SetLeftButtonDown(true);
            } else if (message.kind == host::MessageKind::LeftUp) {
                XControl::SetLeftButtonUp(true);
                XControl::SetMouseCaptured(false);
            }
        }
        // At the default 20 ms, Frame(60) gives the timers 1200 ms.
        XTimerManager::Tick(this->frame_ms);
    }
}

// The button state is untouched, so a move between Press and Release is a drag.
void ControlsTest::MoveTo(int x_x, int x_y)
{
    this->cursor_x = x_x;
    this->cursor_y = x_y;
    Frame();
}

void ControlsTest::Press()
{
    Post(host::MessageKind::LeftDown, this->cursor_x, this->cursor_y);
    // The first frame takes the message at its end; the second routes the pointer with the button
    // down.
    Frame(2);
}

void ControlsTest::Release()
{
    Post(host::MessageKind::LeftUp, this->cursor_x, this->cursor_y);
    Frame(2);
}

// Takes five frames, one for the move and two each for press and release: 100 ms of timers by
// default.
void ControlsTest::Click(int x_x, int x_y)
{
    MoveTo(x_x, x_y);
    Press();
    Release();
}

void ControlsTest::KeyDown(int x_code)
{
    // The key stays held over later frames until it is released, which is how chords are built.
    keyboard->Press(x_code);
    Frame();
}

void ControlsTest::KeyUp(int x_code)
{
    keyboard->Release(x_code);
    Frame();
    // The keyboard keeps a release mark until a poll sees the key up
    // again; an idle frame clears it before the next press.
    Frame();
}

void ControlsTest::KeysUp(const std::vector<int>& x_codes)
{
    // All releases come before the first frame, so one poll sees them together; the second frame
    // clears the release marks as in KeyUp.
    for (int code : x_codes)
        keyboard->Release(code);
    Frame();
    Frame();
}

void ControlsTest::SetKeyHeld(int x_code, bool x_held)
{
    x_held ? keyboard->Press(x_code) : keyboard->Release(x_code);
}

void ControlsTest::SetNumLock(bool x_on)
{
    keyboard->SetToggled(x_on, false);
}

std::string ControlsTest::CurrentDirPath()
{
    XPathResolver resolver;
    return resolver.ResolvePath("$CurrentDir");
}

std::string ControlsTest::MakePicture(const std::string& x_name, int x_width, int x_height, std::uint32_t x_colour,
                                      std::uint32_t x_edge)
{
    // The colours are 0x00BBGGRR like the framework's; files hold RGB.
    auto rgb = [](std::uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
    // The lambda swaps the outer bytes and keeps the middle one: 0x00112233 becomes 0x00332211.
    host::PixelImage image(x_width, x_height, rgb(x_colour));
    for (int x = 0; x < x_width; ++x) {
        image.Set(x, 0, rgb(x_edge));
        image.Set(x, x_height - 1, rgb(x_edge));
    }
    for (int y = 0; y < x_height; ++y) {
        image.Set(0, y, rgb(x_edge));
        image.Set(x_width - 1, y, rgb(x_edge));
    }
    std::string path = CurrentDirPath() + "\\TestPictures\\" + x_name + ".bmp";
    std::filesystem::create_directories(std::filesystem::path(host::NativePath(path)).parent_path());
    host::WriteBmpFile(path, image);
    return path;
}

std::uint32_t ControlsTest::Pixel(XCanvas* x_canvas, int x_x, int x_y)
{
    // A null canvas gives a value with its top byte set, which no 0x00BBGGRR colour equals.
    // InkRows therefore reports its whole area as ink for a null canvas.
    return x_canvas ? x_canvas->GetPixel(x_x, x_y) : 0xFFFFFFFFu;
}

std::pair<int, int> ControlsTest::InkRows(XCanvas* x_canvas, int x_left, int x_top, int x_right, int x_bottom,
                                          std::uint32_t x_back)
{
    std::pair<int, int> rows{-1, -1};
    for (int y = x_top; y < x_bottom; ++y)
        for (int x = x_left; x < x_right; ++x)
            if (Pixel(x_canvas, x, y) != x_back) {
                // The first row is set once and the last is overwritten by each later row with
                // ink. Ink in rows 5 and 9 alone gives {5, 9}; blank rows between do not show.
                if (rows.first < 0)
                    rows.first = y;
                rows.second = y;
                break;
            }
    return rows;
}

std::string ControlsTest::Snapshot(XCanvas* x_canvas, const std::string& x_name)
{
    if (!x_canvas)
        return "";
    host::PixelImage image(x_canvas->GetWidth(), x_canvas->GetHeight());
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t c = x_canvas->GetPixel(x, y); // 0x00BBGGRR
            // The same byte swap as in MakePicture, from the canvas's order to the file's.
            image.Set(x, y, ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
        }
    // ScreenSnapshot writes to this folder too, so a name used with both refers to one file.
    std::string folder = qmtest::BinaryDir() + "/test-output/controls";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/" + x_name + ".png";
    host::WritePngFile(host::BackslashPath(path), image);
    return path;
}

int ControlsTest::ScreenPixel(int x_x, int x_y)
{
    host::Surface* back = XObject::GetGraphicDevice()->GetBackBuffer();
    host::Color colour = 0;
    // No back buffer and a failed read both give -1.
    if (back == nullptr || !back->ReadPixel(x_x, x_y, &colour))
        return -1;
    return static_cast<int>(colour);
}

std::string ControlsTest::ScreenSnapshot(const std::string& x_name)
{
    host::Surface* back = XObject::GetGraphicDevice()->GetBackBuffer();
    if (back == nullptr)
        return "";
    std::string folder = qmtest::BinaryDir() + "/test-output/controls";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/" + x_name + ".png";
    qmtest::WritePng(path, *back);
    return path;
}

} // namespace ctest
