// Common base of the drawing layer's value classes (XFont among them).
#pragma once

#include "core/XEntity.h"

#include <cstdint>

class XGraphicObject : public XEntity {
public:
    XGraphicObject();
    ~XGraphicObject() override;

private:
    uint8_t reserved = 0;
};
