/*
 * Builds the stage on which control tests run and drives it one frame at a time. SetUp puts the
 * data tree, device, managers, scripted keyboard and root desktop in place, and TearDown takes
 * them apart with the controls going first. Tests set a pointer position, queue button messages
 * and press scripted keys; Frame then hands these to the controls, paints, and takes one queued
 * message. Handlers bound by Watch write into a log shared with TakeLog. The two test controls
 * draw during a paint pass, and outside one their Paint just leaves a mark.
 */
#include "controls/base/ControlFixture.h"

#include "controls/XDesktop.h"
#include "controls/base/EventHandler.h"
#include "controls/base/StandInCalls.h"
#include "core/PathAliases.h"
#include "host/Events.h"
#include "host/Keyboard.h"
#include "host/Paths.h"
#include "platform/AnimationLibrary.h"
#include "platform/GlyphSet.h"
#include "platform/PictureFixtures.h"
#include "platform/XCanvas.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XEnvironment.h"
#include "platform/XGraphicDevice.h"
#include "platform/XTimerManager.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>

namespace qmtest {

TestForm::TestForm(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : XWinControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->SetType(xct_form);
    this->SetColor(0x404040);
    this->SetVisible(true);
}

void TestForm::Paint()
{
    // The mark is set before the pass check, so a call made outside a paint pass still records
    // that the form needs drawing.
    this->Invalidate(true);
    if (!IsPaintPass())
        return;
    this->PaintBackground();
    this->PaintBevels();
    DrawChildren(this);
}

TestButton::TestButton(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : XWinControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->SetSynchroColors(false);
    this->SetColor(normal_colour);
    this->SetSelectedColor(selected_colour);
    this->SetPushedColor(pushed_colour);
    this->SetSelectable(true);
    this->SetVisible(true);
    // Comes last so that the colours and visibility are already set. Inside a constructor the call
    // resolves to TestButton's own Paint, even for a derived class.
    this->Paint();
}

void TestButton::SetSelected(bool value)
{
    // The base class takes the new state first, because Paint chooses its fill by asking IsPushed
    // and IsSelected.
    XWinControl::SetSelected(value);
    this->Paint();
}

void TestButton::SetPushed(bool value)
{
    XWinControl::SetPushed(value);
    this->Paint();
}

void TestButton::Paint()
{
    this->Invalidate(true);
    if (!IsPaintPass())
        return;
    this->PaintBackground();
    // A button both pushed and selected is filled with 0xC00000, the pushed colour. The fill comes
    // before bevels and children because it would cover them if drawn later.
    if (this->GetCanvas() != nullptr)
        this->GetCanvas()->Fill(this->IsPushed()     ? this->GetPushedColor()
                                : this->IsSelected() ? this->GetSelectedColor()
                                                     : this->GetColor());
    this->PaintBevels();
    DrawChildren(this);
    // Reached in a paint pass alone: outside one, the early return above has already left.
    if (this->GetOwner() != nullptr)
        this->GetOwner()->Paint();
}

namespace {

// stage_calls holds the address of this pointer, not its value, so it can be constructed before
// any desktop exists and follows each test's root as SetUp and TearDown change it.
XControl* stage_root = nullptr;
StandInCalls<BaseCalls> stage_calls(&stage_root);
UpwardCalls* saved_calls = nullptr;

} // namespace

void ControlTest::SetUp()
{
    const std::string tree = CopyTree("controls_base");
    // The folder changes first because environment.xml is named relative to it.
    ASSERT_TRUE(host::SetCurrentDirectory(host::BackslashPath(tree)));
    ASSERT_TRUE(LoadPathInfos("environment.xml"));
    XGraphicDevice::SetConfiguredKind(2);
    XGraphicDevice::InstallFactory();
    // As the game runs: lines and filled rectangles are off.
    XCanvas::SetLineDrawingEnabled(false);
    this->timers = std::make_unique<XTimerManager>();
    this->animations = std::make_unique<AnimationLibrary>();
    XGraphicDevice* device = XObject::GetGraphicDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_GE(device->SetWindowedMode(nullptr, 800, 600, 0, 0), 0);

    auto keyboard = std::make_unique<host::ScriptedKeyboard>();
    // Taken before the move, which hands the keyboard to the host and leaves the local pointer
    // empty. KeyDown and KeyUp use this borrowed pointer.
    this->keys = keyboard.get();
    host::SetKeyboard(std::move(keyboard));
    this->keyboard_device = std::make_unique<XDirectInputKeyboard>();
    this->keyboard_device->Init(nullptr, true);
    // Messages left over from earlier work must not reach this test's first frame.
    host::EventQueue::Clear();

    // Installed before the desktop is built, so calls made by its constructor already go to the
    // stage, with stage_root still null at that point.
    saved_calls = InstallUpwardCalls(&stage_calls);
    this->root = new XDesktop(0, 0, 800, 600, "", 0, true, false, xfs_desktop, false);
    this->root->SetColor(0x404040);
    stage_root = this->root;
    Upward().SetActiveForm(this->root);
}

void ControlTest::Forget(XControl* control)
{
    // Removes the pointer without deleting the control; without this, TearDown would delete it a
    // second time. A control not in the list changes nothing.
    this->made.erase(std::remove(this->made.begin(), this->made.end(), control), this->made.end());
}

void ControlTest::TearDown()
{
    for (auto it = this->made.rbegin(); it != this->made.rend(); ++it)
        delete *it;
    this->made.clear();
    delete this->root;
    this->root = nullptr;
    stage_root = nullptr;
    // A test may have given the environment its drawn cursor.
    XEnvironment::SetMouseCursor(nullptr);
    // Put back after the last control is deleted, so destructors still run against the stage's
    // calls.
    InstallUpwardCalls(saved_calls);
    XControl::FreeControlRoots();
    AnimationLibrary::DetachAll();
    // The device reads the host's keyboard, so it goes before that keyboard is dropped.
    this->keyboard_device.reset();
    host::SetKeyboard(nullptr);
    host::EventQueue::Clear();
    GlyphSet::ReleaseAllGlyphSets();
    XCanvas::ReleaseAll();
    this->animations.reset();
    this->timers.reset();
    // Clears kinds 1 to 3, not just the kind 2 that SetUp configured, so no pictures carry over
    // into the next test.
    for (int k = 1; k <= 3; ++k)
        XGraphicDevice::PicturesOfKind(k)->Clear();
    ReleasePathInfos();
}

void ControlTest::Append(void* context)
{
    auto* watcher = static_cast<Watcher*>(context);
    watcher->log->push_back(watcher->entry);
}

void ControlTest::Watch(XControl* control, const std::string& name)
{
    // Kinds 1 to 18 without the two skipped ones give 16 handlers, each with its own log entry.
    for (int kind = 1; kind <= 18; ++kind) {
        if (kind == ev_paint || kind == ev_layout)
            continue;
        // The handler keeps a raw address, so each watcher lives on the heap: when the vector
        // grows, the pointers move but the watchers stay put.
        auto watcher = std::make_unique<Watcher>(Watcher{&this->log, name + std::to_string(kind)});
        control->SetEventHandler(kind, new EventHandler(Append, watcher.get()), nullptr);
        this->watchers.push_back(std::move(watcher));
    }
}

std::vector<std::string> ControlTest::TakeLog()
{
    std::vector<std::string> taken;
    // Swapping empties the log but keeps the same vector object, whose address the watchers hold.
    taken.swap(this->log);
    return taken;
}

void ControlTest::MoveTo(int x, int y)
{
    this->pointer_x = x;
    this->pointer_y = y;
}

void ControlTest::PostButton(bool right, bool down)
{
    host::Message message;
    message.kind = right ? (down ? host::MessageKind::RightDown : host::MessageKind::RightUp)
                         : (down ? host::MessageKind::LeftDown : host::MessageKind::LeftUp);
    // The position is copied when the message is posted, so MoveTo has to come before Press or
    // Release to affect it.
    message.screen_x = this->pointer_x;
    message.screen_y = this->pointer_y;
    host::EventQueue::Post(message);
}

void ControlTest::KeyDown(int scan_code)
{
    this->keys->Press(scan_code);
}

void ControlTest::KeyUp(int scan_code)
{
    this->keys->Release(scan_code);
}

void ControlTest::Frame()
{
    this->keyboard_device->Poll();
    XControl::SetCursorX(this->pointer_x);
    XControl::SetCursorY(this->pointer_y);
    if (XControl* cursor = XEnvironment::GetMouseCursor()) {
        cursor->SetLeft(this->pointer_x);
        cursor->SetTop(this->pointer_y);
    }
    // Routing runs before this frame's message is taken below, so a button posted now is first
    // seen by the next frame's routing. A Press followed by a Release needs two frames to be taken
    // from the queue.
    XControl::RouteInput(this->pointer_x, this->pointer_y);
    this->root->PaintChanged(false);

    // The window procedure's part: at most one message per frame.
    host::Message message;
    if (host::EventQueue::Take(message)) {
        switch (message.kind) {
        case host::MessageKind::LeftDown: XControl::SetLeftButtonDown(true); break;
        case host::MessageKind::LeftUp:
            // Letting go of the left button also ends mouse capture; the right button leaves
            // capture alone.
            XControl::SetLeftButtonUp(true);
            XControl::SetMouseCaptured(false);
            break;
        case host::MessageKind::RightDown: XControl::SetRightButtonDown(true); break;
        case host::MessageKind::RightUp: XControl::SetRightButtonUp(true); break;
        default: break;
        }
    }
    // A fixed step per frame, so timers advance with the number of frames and not with the clock.
    XTimerManager::Tick(20);
}

int ControlTest::Pixel(int x, int y) const
{
    host::Surface* back = XObject::GetGraphicDevice()->GetBackBuffer();
    host::Color colour = 0;
    // A missing back buffer or a failed read gives -1, which cannot equal a colour whose top byte
    // is zero.
    if (back == nullptr || !back->ReadPixel(x, y, &colour))
        return -1;
    return static_cast<int>(colour);
}

void ControlTest::Snapshot(const std::string& name) const
{
    host::Surface* back = XObject::GetGraphicDevice()->GetBackBuffer();
    if (back == nullptr)
        return;
    std::string dir = BinaryDir() + "/test-output/controls_base";
    std::filesystem::create_directories(dir);
    WritePng(dir + "/" + name + ".png", *back);
}

} // namespace qmtest
