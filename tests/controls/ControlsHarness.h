// A headless desktop for the standard controls' tests: a copy of the built
// data tree as the current folder, the path aliases, an 800 x 600 bare
// desktop painted as the program paints it, the scripted keyboard,
// framework timers stepped in 20 ms frames, and PNG snapshots of what the
// controls drew.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controls/XDesktop.h"

class XCanvas;
class XControl;
class XDirectInputKeyboard;
class XTimerManager;

namespace ctest {

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    ControlsTest();
    ~ControlsTest() override;

    XControl* Desktop() { return desktop; }
    // Keeps a control made by the test; TearDown deletes them newest first
    // (the control base orphans children, it does not delete them).
    template <class T>
    T* Own(T* x_control)
    {
        this->made.push_back(x_control);
        return x_control;
    }
    // One frame: keyboard poll, the game's step, router at the pointer,
    // paint pass, then frame_ms of timers.
    void Frame(int x_count = 1);
    // What the main loop runs between the polls and the routing.
    virtual void GameStepOfFrame() {}
    void MoveTo(int x_x, int x_y);
    void Press();
    void Release();
    // Press and release at a point, a frame each.
    void Click(int x_x, int x_y);
    void KeyDown(int x_code);
    void KeyUp(int x_code);
    // Releases held keys in one frame.
    void KeysUp(const std::vector<int>& x_codes);
    // Holds or lets go of a key for the next poll, without a frame.
    static void SetKeyHeld(int x_code, bool x_held);
    void SetNumLock(bool x_on);
    // A solid picture with a border of x_edge, written into the tree copy;
    // returns its resolved path.
    static std::string MakePicture(const std::string& x_name, int x_width, int x_height, std::uint32_t x_colour,
                                   std::uint32_t x_edge);
    static std::string CurrentDirPath();
    // 0x00BBGGRR of one pixel of a canvas.
    static std::uint32_t Pixel(XCanvas* x_canvas, int x_x, int x_y);
    // The first and last rows of a canvas's area [x_left, x_right) x
    // [x_top, x_bottom) with a pixel other than x_back; {-1, -1} for none.
    static std::pair<int, int> InkRows(XCanvas* x_canvas, int x_left, int x_top, int x_right, int x_bottom,
                                       std::uint32_t x_back);
    // Writes the canvas as snapshots/NAME.png under the build folder;
    // returns the file path.
    static std::string Snapshot(XCanvas* x_canvas, const std::string& x_name);
    // A pixel of the device's back buffer (0x00BBGGRR), -1 outside.
    static int ScreenPixel(int x_x, int x_y);
    // Writes the back buffer as snapshots/NAME.png under the build folder.
    static std::string ScreenSnapshot(const std::string& x_name);

    int cursor_x = 0;
    int cursor_y = 0;
    // The milliseconds each frame gives the timer manager.
    std::uint32_t frame_ms = 20;

private:
    XDesktop* desktop = nullptr;
    std::vector<XControl*> made;
    std::unique_ptr<XTimerManager> timers;
    std::unique_ptr<XDirectInputKeyboard> keyboard_device;
};

} // namespace ctest
