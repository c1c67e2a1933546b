// The interfaces every input device implements: IDevice (the slots every
// framework device has) and IInputDevice (its cooperation settings). The
// keyboard and mouse interfaces extend IInputDevice.
#pragma once

#include "host/Window.h"

#include <cstdint>

class IDevice {
public:
    // Creates the device for the window; `acquire` also acquires it.
    virtual bool Init(host::WindowHandle window, bool acquire) = 0;
    virtual void SetAcquired(bool acquired) = 0;
    virtual bool IsAcquired() = 0;
    // A flag that Init clears and nothing reads.
    virtual void SetFlag(bool flag) = 0;
    virtual bool GetFlag() = 0;
    // No effect in any device; GetOption answers 0.
    virtual void SetOption(int32_t option) = 0;
    virtual int32_t GetOption() = 0;
    // Gives up what the device holds.
    virtual bool Release() = 0;
    virtual ~IDevice() = default;
};

// The setters return the value they store. The settings take effect when
// the device is next created (Init).
class IInputDevice : public IDevice {
public:
    virtual bool SetExclusive(bool exclusive) = 0;
    virtual bool IsExclusive() = 0;
    virtual bool SetForeground(bool foreground) = 0;
    virtual bool IsForeground() = 0;
    virtual bool SetBuffered(bool buffered) = 0;
    virtual bool IsBuffered() = 0;
    virtual int32_t SetBufferSize(int32_t size) = 0;
    virtual int32_t GetBufferSize() = 0;
};
