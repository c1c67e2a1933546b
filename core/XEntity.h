// An XObject with three spare one-argument hooks; the base of most value
// and utility classes of the framework.
#pragma once

#include "core/XObject.h"

#include <cstdint>

class XEntity : public XObject {
public:
    XEntity() = default;
    explicit XEntity(XTypeInfo x_type_info);

    // Reserved slots: they do nothing and no class gives them a body.
    virtual void ReservedHook1(int32_t argument);
    virtual void ReservedHook2(int32_t argument);
    virtual void ReservedHook3(int32_t argument);
};
