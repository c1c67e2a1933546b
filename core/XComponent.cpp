#include "core/XComponent.h"

#include <utility>

XComponent::~XComponent()
{
    // Taken out first, so an object whose destructor reaches back into this
    // component finds the map already empty.
    std::map<std::string, XObject*> objects = std::exchange(this->owned_objects, {});
    for (auto& [name, object] : objects)
        delete object;
}

bool XComponent::AddOwnedObject(const std::string& name, XObject* object)
{
    if (object == nullptr)
        return false;
    return this->owned_objects.emplace(name, object).second;
}

XObject* XComponent::RemoveOwnedObject(const std::string& name)
{
    auto it = this->owned_objects.find(name);
    if (it == this->owned_objects.end())
        return nullptr;
    XObject* object = it->second;
    this->owned_objects.erase(it);
    return object;
}
