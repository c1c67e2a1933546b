/*
 * Keeps the properties in an ordered map, so the last and next keys follow from key order.
 * FindKey, LastKey and NextKey return 0 for no result, so 0 must not be used as a real key.
 */
#include "controls/base/XPropertyMap.h"

#include "controls/base/XProperty.h"

XPropertyMap::~XPropertyMap()
{
    this->Clear();
}

bool XPropertyMap::Add(int key, XProperty* property)
{
    if (property == nullptr)
        return false;
    return this->entries.emplace(key, property).second;
}

XProperty* XPropertyMap::Remove(int key)
{
    auto found = this->entries.find(key);
    if (found == this->entries.end())
        return nullptr;
    XProperty* property = found->second;
    this->entries.erase(found);
    return property;
}

XProperty* XPropertyMap::Get(int key) const
{
    auto found = this->entries.find(key);
    return found == this->entries.end() ? nullptr : found->second;
}

int XPropertyMap::FindKey(const XProperty* property) const
{
    for (const auto& [key, held] : this->entries)
        if (held == property)
            return key;
    return 0;
}

int XPropertyMap::LastKey() const
{
    return this->entries.empty() ? 0 : this->entries.rbegin()->first;
}

// The given key need not exist: with keys 1, 2 and 5, both 2 and 3 lead to 5, and 5 leads to 0.
int XPropertyMap::NextKey(int key) const
{
    auto next = this->entries.upper_bound(key);
    return next == this->entries.end() ? 0 : next->first;
}

std::vector<XProperty*> XPropertyMap::Walk() const
{
    std::vector<XProperty*> all;
    all.reserve(this->entries.size());
    for (const auto& entry : this->entries)
        all.push_back(entry.second);
    return all;
}

void XPropertyMap::Clear()
{
    // The entries are moved out first, so the map is already empty while the properties are being
    // deleted.
    std::map<int, XProperty*> doomed;
    doomed.swap(this->entries);
    for (auto& entry : doomed)
        delete entry.second;
}
