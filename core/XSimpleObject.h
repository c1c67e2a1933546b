// An XEntity with nothing added; the base of small records such as the
// keyboard state table and the mouse press record.
#pragma once

#include "core/XEntity.h"

class XSimpleObject : public XEntity {
public:
    XSimpleObject() = default;
};
