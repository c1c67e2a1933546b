// Base of the store's client database: a component with an owning map of
// named objects that nothing fills.
#pragma once

#include "core/ObjectMap.h"
#include "core/XComponent.h"

#include <string>

class XCustomDatabase : public XComponent {
public:
    XCustomDatabase();
    ~XCustomDatabase() override;

private:
    ObjectMap<std::string, XObject> objects{true};
};
