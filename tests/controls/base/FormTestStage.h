// A headless stage for the forms' tests: a copy of the built data tree with
// the test form files in its Forms folder, the path aliases, the options
// table with the display resolution, the DirectDraw device with a back
// buffer of that size, the standard controls, and the real desktop. Frames
// run in the main loop's order (routing, painting, one window message,
// timers).
#pragma once

#include "platform/UpwardCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class OptionsStore;
class XControl;
class XDesktop;
class XTimerManager;

namespace formtest {

class FormStage : public ::testing::Test {
public:
    // The test form source "form_NAME.json" next to this file, and its XML.
    static std::string SourceJson(const std::string& x_name);
    static std::string FixtureXml(const std::string& x_name);

public:
    FormStage();
    ~FormStage() override;
    void TearDown() override;

    // Builds the stage at the resolution; the desktop is then Desktop().
    void Start(int x_width, int x_height);
    XDesktop* Desktop() const { return this->stage_desktop; }
    // The tree copy's current-folder path ("\"-separated).
    const std::string& TreePath() const { return this->tree; }

    // LoadFormFile into the desktop's client area.
    bool Load(const std::string& x_name, int x_z_order = -1, bool x_design = false);
    // The control of that Name in the desktop's tree; a failure when none.
    XControl* Find(const std::string& x_name);

    // One frame; the pointer stays where MoveTo put it.
    void Frame(int x_count = 1);
    void MoveTo(int x_x, int x_y);
    void Press();
    void Release();
    // A back-buffer pixel as COLORREF (0x00BBGGRR), -1 outside.
    int Pixel(int x_x, int x_y) const;
    // Writes the back buffer as test-output/forms/NAME.png; the path.
    std::string Snapshot(const std::string& x_name) const;

private:
    std::string tree;
    UpwardCalls* calls_before = nullptr;
    XDesktop* stage_desktop = nullptr; // owned
    std::unique_ptr<OptionsStore> options;
    std::unique_ptr<XTimerManager> timers;
    int pointer_x = 0;
    int pointer_y = 0;
};

// 0x00BBGGRR of r, g, b.
constexpr int Rgb(int x_r, int x_g, int x_b)
{
    return x_r | (x_g << 8) | (x_b << 16);
}

} // namespace formtest
