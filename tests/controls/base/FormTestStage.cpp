/*
 * Builds a forms environment for a test, drives it frame by frame and takes it down again. Start
 * has to run first: it sets up the paths, the device, the options, the timers and the desktop, and
 * Load and Find work on that desktop. MoveTo only stores a pointer position and Press and Release
 * only queue a message at it; Frame hands them to the controls, paints and advances the timers.
 * Pixel and Snapshot then read the back buffer. Much of the state is static in the framework, so
 * TearDown resets it for the next test.
 */
#include "FormTestStage.h"

#include "controls/ControlCalls.h"
#include "controls/XDesktop.h"
#include "controls/base/XControl.h"
#include "core/PathAliases.h"
#include "core/XPathResolver.h"
#include "host/Events.h"
#include "host/Paths.h"
#include "platform/AnimationLibrary.h"
#include "platform/GlyphSet.h"
#include "platform/OptionsStore.h"
#include "platform/PictureFixtures.h"
#include "platform/XCanvas.h"
#include "platform/XGraphicDevice.h"
#include "platform/XTimerManager.h"
#include "support/TestSupport.h"

#include <filesystem>

namespace formtest {

namespace fs = std::filesystem;

namespace {

// Glyph sets keep canvases between tests; they go before the program's
// statics do, so the last canvas never outlives the device's stores.
class ReleaseGlyphSets : public ::testing::Environment {
public:
    void TearDown() override { GlyphSet::ReleaseAllGlyphSets(); }
};

// The constant exists for its initializer, which registers the environment without a change to
// main. Googletest takes ownership of the object.
const ::testing::Environment* const release_glyph_sets = ::testing::AddGlobalTestEnvironment(new ReleaseGlyphSets);

} // namespace

// Both are defined here because the header only forward-declares the types its unique_ptr members
// hold, and destroying those needs the complete types.
FormStage::FormStage() = default;
FormStage::~FormStage() = default;

std::string FormStage::SourceJson(const std::string& x_name)
{
    return qmtest::SourceDir() + "/tests/controls/base/forms/form_" + x_name + ".json";
}

std::string FormStage::FixtureXml(const std::string& x_name)
{
    return qmtest::SourceDir() + "/tests/controls/base/forms/form_" + x_name + ".xml";
}

// A failed ASSERT returns from Start only; the test body that called it runs on with what was
// built so far.
void FormStage::Start(int x_width, int x_height)
{
    std::string native = qmtest::CopyTree("forms", {"Forms"});
    // Without overwrite_existing, a test form with the name of a form already in the copy would
    // make copy_file throw.
    for (const auto& entry : fs::directory_iterator(qmtest::SourceDir() + "/tests/controls/base/forms"))
        if (entry.path().extension() == ".xml")
            fs::copy_file(entry.path(), fs::path(native) / "Forms" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    // environment.xml is named without a folder, so the current directory moves to the copy first;
    // aliases are resolved only after both steps.
    ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(native)));
    ASSERT_TRUE(LoadPathInfos("environment.xml"));
    this->tree = XPathResolver().ResolvePath("$CurrentDir");

    // The first framework object creates the device: the factory goes first.
    XGraphicDevice::SetConfiguredKind(2);
    XGraphicDevice::InstallFactory();
    this->options = std::make_unique<OptionsStore>();
    OptionsStore::Load(XPathResolver().ResolvePath("$CurrentDir\\$Options") + "\\options.xml");
    // Set after the load, so the test's size replaces a value read from options.xml. 800 and 600
    // are stored as "800 X 600".
    OptionsStore::SetOption("Main\\Options\\Display\\Resolution",
                            std::to_string(x_width) + " X " + std::to_string(x_height));
    this->timers = std::make_unique<XTimerManager>();
    XGraphicDevice* device = XObject::GetGraphicDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_GE(device->SetWindowedMode({}, x_width, x_height, 0, 0), 0);
    host::EventQueue::Clear();
    // The standard controls and forms, on the stage's desktop.
    static ControlCalls stage_calls;
    // The installed object is static and so outlives the fixture. The previous one is kept for
    // TearDown to put back.
    this->calls_before = InstallUpwardCalls(&stage_calls);

    this->stage_desktop = new XDesktop(0, 0, x_width, x_height, "Quellmark forms", 0, false, false, 3, false);
    std::string background = XPathResolver().ResolvePath("$CurrentDir\\$Desktop") + "\\DEFAULT_" +
                             std::to_string(x_width) + "x" + std::to_string(x_height) + ".bmp";
    this->stage_desktop->SetTexture(background);
    XForm::SetActiveForm(this->stage_desktop);
    this->pointer_x = x_width / 2;
    this->pointer_y = x_height / 2;
}

// Works from the top down: the desktop goes while canvases, timers, options and path aliases still
// exist, and the aliases go last.
void FormStage::TearDown()
{
    XControl::ResetInputState();
    delete this->stage_desktop;
    this->stage_desktop = nullptr;
    // The forms' calls go with the stage: other fixtures expect the base's.
    InstallUpwardCalls(this->calls_before);
    XControl::FreeControlRoots();
    AnimationLibrary::DetachAll();
    host::EventQueue::Clear();
    // Glyph sets hold canvases: they go before the canvases are released,
    // so the next test loads every picture afresh.
    GlyphSet::ReleaseAllGlyphSets();
    XCanvas::ReleaseAll();
    for (int k = 1; k <= 3; ++k)
        XGraphicDevice::PicturesOfKind(k)->Clear();
    this->timers.reset();
    this->options.reset();
    ReleasePathInfos();
}

bool FormStage::Load(const std::string& x_name, int x_z_order, bool x_design)
{
    XControl* area = this->stage_desktop->GetClientArea();
    return XControl::LoadFormFile(x_name, area != nullptr ? area : this->stage_desktop, x_z_order, x_design);
}

// The search leaves its result in static state that GetFound reads, so the two calls belong
// together. A miss does not stop the test, which then receives null.
XControl* FormStage::Find(const std::string& x_name)
{
    XControl::FindObject(this->stage_desktop, x_name);
    XControl* found = XControl::GetFound();
    EXPECT_NE(found, nullptr) << "no control named " << x_name;
    return found;
}

void FormStage::MoveTo(int x_x, int x_y)
{
    this->pointer_x = x_x;
    this->pointer_y = x_y;
}

namespace {

void PostButton(host::MessageKind x_kind, int x_x, int x_y)
{
    host::Message message;
    message.kind = x_kind;
    message.screen_x = x_x;
    message.screen_y = x_y;
    host::EventQueue::Post(message);
}

} // namespace

// Frame takes the message after routing and painting, so the first routing that sees the button
// down is the one in the following frame.
void FormStage::Press()
{
    PostButton(host::MessageKind::LeftDown, this->pointer_x, this->pointer_y);
}
void FormStage::Release()
{
    PostButton(host::MessageKind::LeftUp, this->pointer_x, this->pointer_y);
}

void FormStage::Frame(int x_count)
{
    for (int i = 0; i < x_count; ++i) {
        XControl::SetCursorX(this->pointer_x);
        XControl::SetCursorY(this->pointer_y);
        XControl::RouteInput(this->pointer_x, this->pointer_y);
        if (this->stage_desktop == nullptr)
            return;
        this->stage_desktop->PaintChanged(false);
        // The window procedure's part: at most one message per frame.
        host::Message message;
        // Press and Release queued together need two frames: the first takes the press, the second
        // the release.
        if (host::EventQueue::Take(message)) {
            if (message.kind == host::MessageKind::LeftDown)
                XControl::SetLeftButtonDown(true);
            else if (message.kind == host::MessageKind::LeftUp) {
                XControl::SetLeftButtonUp(true);
                XControl::SetMouseCaptured(false);
            } else if (message.kind == host::MessageKind::Quit) {
                // Take removed the message, so it is posted again with its code. Returning skips
                // the timers and the remaining frames, which would only take it again.
                host::EventQueue::PostQuit(message.code); // left for the test to see
                return;
            }
        }
        // A fixed step per frame keeps timing independent of the machine's speed: Frame(50) adds
        // up to 1000.
        XTimerManager::Tick(20);
    }
}

// The result is also -1 without a back buffer. A COLORREF leaves its top byte zero, so -1 cannot
// be mistaken for a colour.
int FormStage::Pixel(int x_x, int x_y) const
{
    host::Surface* back = XObject::GetGraphicDevice()->GetBackBuffer();
    host::Color colour = 0;
    if (back == nullptr || !back->ReadPixel(x_x, x_y, &colour))
        return -1;
    return static_cast<int>(colour);
}

// The path comes back even when there is no back buffer and nothing was written.
std::string FormStage::Snapshot(const std::string& x_name) const
{
    host::Surface* back = XObject::GetGraphicDevice()->GetBackBuffer();
    std::string dir = qmtest::BinaryDir() + "/test-output/forms";
    fs::create_directories(dir);
    std::string path = dir + "/" + x_name + ".png";
    if (back != nullptr)
        qmtest::WritePng(path, *back);
    return path;
}

} // namespace formtest
