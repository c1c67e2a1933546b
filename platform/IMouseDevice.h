// The mouse interface: motion of the last poll and eight buttons.
#pragma once

#include "platform/IDevice.h"

#include <cstdint>

class IMouseDevice : public IInputDevice {
public:
    virtual int32_t GetDeltaX() = 0;
    virtual int32_t GetDeltaY() = 0;
    virtual int32_t GetDeltaZ() = 0;
    // False outside 0..7.
    virtual bool IsButtonDown(int32_t button) = 0;
};
