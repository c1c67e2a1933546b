// An XEntity that owns a map of named objects and keeps one text; the base
// of controls and of the data-store clients.
#pragma once

#include "core/XEntity.h"

#include <cstddef>
#include <map>
#include <string>

class XComponent : public XEntity {
public:
    XComponent() = default;
    XComponent(const XComponent&) = delete;
    XComponent& operator=(const XComponent&) = delete;
    // Deletes every object still in the owned-object map, once each.
    ~XComponent() override;

    // Takes ownership of the object under the name. False for a null
    // object or a name already present; the caller then keeps the object.
    bool AddOwnedObject(const std::string& name, XObject* object);
    // Hands the object back to the caller without deleting it; null when
    // absent.
    XObject* RemoveOwnedObject(const std::string& name);
    size_t GetOwnedObjectCount() const { return this->owned_objects.size(); }

    const std::string& GetComponentText() const { return this->text; }
    void SetComponentText(const std::string& x_text) { this->text = x_text; }

private:
    std::map<std::string, XObject*> owned_objects; // owned
    std::string text;
};
