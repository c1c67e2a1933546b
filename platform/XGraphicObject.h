// Common base of the drawing layer's value classes (XFont among them).
#pragma once

#include "core/XEntity.h"

#include <cstdint>

class XGraphicObject : public XEntity {
public:
    XGraphicObject();
    ~XGraphicObject() override;

private:
    // A spare byte, 0 after construction.
    [[maybe_unused]] uint8_t reserved = 0;
};
