// The mouse device: the pointer motion, wheel and buttons of the host
// pointer, read once per frame (host/Mouse.h: motion comes from positions,
// so the main loop's warps never come back as motion). The x and y motion
// are doubled: the drawn cursor moves two pixels per pixel of pointer
// movement. All state is class-wide; one mouse object at a time.
#pragma once

#include "platform/IMouseDevice.h"

#include <cstdint>

class XDirectInputMouse : public IMouseDevice {
public:
    XDirectInputMouse();
    ~XDirectInputMouse() override;
    XDirectInputMouse(const XDirectInputMouse&) = delete;
    XDirectInputMouse& operator=(const XDirectInputMouse&) = delete;

    bool Init(host::WindowHandle window, bool acquire) override;
    void SetAcquired(bool acquired) override;
    bool IsAcquired() override;
    void SetFlag(bool flag) override;
    bool GetFlag() override;
    void SetOption(int32_t) override {}
    int32_t GetOption() override { return 0; }
    // Also clears the motion and the buttons; false while another mouse exists.
    bool Release() override;

    bool SetExclusive(bool exclusive) override;
    bool SetForeground(bool foreground) override;
    bool SetBuffered(bool buffered) override;
    // Stored and answered: the motion is read from pointer positions in
    // every mode, and the buffered mode is never used.
    bool IsExclusive() override;
    bool IsForeground() override;
    bool IsBuffered() override;
    int32_t SetBufferSize(int32_t size) override;
    int32_t GetBufferSize() override;

    int32_t GetDeltaX() override;
    int32_t GetDeltaY() override;
    // Wheel motion, 120 per wheel step.
    int32_t GetDeltaZ() override;
    bool IsButtonDown(int32_t button) override;

    // 0 on success (also without a device); negative when the pointer could
    // not be read: the motion is then 0 and the buttons keep their values.
    virtual long Poll();
};
