// A headless stage for control tests: a copy of the data tree as the
// current folder, the DirectDraw device with an 800 x 600 back buffer, a
// bare desktop as the root, the keyboard device on a scripted host
// keyboard, and a frame driver in the main loop's order (keys, pointer,
// routing, the desktop's paint pass, one window message, timers).
#pragma once

#include "controls/XDesktop.h"
#include "controls/base/XWinControl.h"
#include "platform/AnimationLibrary.h"
#include "platform/XDirectInputKeyboard.h"
#include "platform/XTimerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace host {
class ScriptedKeyboard;
}

namespace qmtest {

// A form-like container: type 3, paints its background, bevels and
// children.
class TestForm : public XWinControl {
public:
    TestForm(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);
    void Paint() override;
};

// A selectable button whose three states are three fill colours, pushed
// before selected: the stand-in for the picture button's three pictures.
class TestButton : public XWinControl {
public:
    static constexpr int normal_colour = 0x0000C0;   // red
    static constexpr int selected_colour = 0x00C000; // green
    static constexpr int pushed_colour = 0xC00000;   // blue

    TestButton(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);
    void SetSelected(bool value) override;
    void SetPushed(bool value) override;
    void Paint() override;
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds a control and keeps it until the test ends; controls are
    // deleted children first (in the reverse order of their making).
    template <typename T, typename... Args>
    T* Make(Args&&... args)
    {
        T* control = new T(std::forward<Args>(args)...);
        this->made.push_back(control);
        return control;
    }
    // Forgets a control the test deleted itself.
    void Forget(XControl* control);

    // Binds a logging handler to every kind but paint (8) and layout (14);
    // each call appends the control's name and the kind ("B18").
    void Watch(XControl* control, const std::string& name);
    // The entries logged since the last call.
    std::vector<std::string> TakeLog();

    // One frame of the main loop with the pointer at (x, y).
    void Frame();
    void MoveTo(int x, int y);
    // Queue window messages for the button through the host's queue.
    void Press(bool right = false) { this->PostButton(right, true); }
    void Release(bool right = false) { this->PostButton(right, false); }
    void KeyDown(int scan_code);
    void KeyUp(int scan_code);

    // A pixel of the presented back buffer (COLORREF layout).
    int Pixel(int x, int y) const;
    // Writes the back buffer as a PNG under the build's test output.
    void Snapshot(const std::string& name) const;

    XDesktop* root = nullptr; // made first, deleted last
    std::vector<std::string> log;

private:
    struct Watcher {
        std::vector<std::string>* log;
        std::string entry;
    };
    static void Append(void* context);
    void PostButton(bool right, bool down);
    std::vector<std::unique_ptr<Watcher>> watchers;
    std::vector<XControl*> made; // owned
    std::unique_ptr<XTimerManager> timers;
    std::unique_ptr<AnimationLibrary> animations;
    std::unique_ptr<XDirectInputKeyboard> keyboard_device;
    host::ScriptedKeyboard* keys = nullptr; // owned by the host
    int pointer_x = 400;
    int pointer_y = 300;
};

} // namespace qmtest
