// The drawn pointer: a control on the desktop above every form, never hit
// tested, that shows a picture file or a looping animation of the animation
// library. The main loop moves it to the pointer every frame; the router
// switches its animation by the state of the control under it.
#pragma once

#include "controls/base/XControl.h"

#include <memory>

class XPicture;

class MouseCursor : public XControl {
public:
    static constexpr int cursor_z_order = 2147418112; // 0x7FFF0000

    MouseCursor(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height);
    ~MouseCursor() override;

    bool IsCreated() override { return this->created != 0; }
    void SetCreated(bool value) override { this->created = value ? 1 : 0; }
    void Paint() override;

    // Mode 0 shows a picture file, any other mode plays the named animation
    // (looping, 4000 ms between cycles). A request for what is shown already
    // does nothing, so the router may ask every frame.
    void SetPicture(const std::string& x_name, int x_mode);
    // During the paint pass: the background, then the picture or the
    // current animation frame at 0, 0.
    void DrawPicture();

    int GetMode() const { return this->mode; }
    std::string GetCurrentName() const { return this->current_name; }

private:
    std::uint8_t created = 0;
    std::unique_ptr<XPicture> picture;
    int mode = 0;
    std::string current_name;
};
