// A control's published properties by key 1, 2, 3 ... in creation order.
// The map owns its properties. Walks keep their own position (Walk), so a
// walk inside a walk over the same map is safe.
#pragma once

#include <map>
#include <vector>

class XProperty;

class XPropertyMap {
public:
    XPropertyMap() = default;
    ~XPropertyMap();
    XPropertyMap(const XPropertyMap&) = delete;
    XPropertyMap& operator=(const XPropertyMap&) = delete;

    // False for a null property or a key already present (nothing taken).
    bool Add(int key, XProperty* property);
    // The property under the key, handed to the caller (not deleted).
    XProperty* Remove(int key);
    XProperty* Get(int key) const;
    // 0 when the property is not in the map.
    int FindKey(const XProperty* property) const;
    int Count() const { return static_cast<int>(this->entries.size()); }
    int LastKey() const;
    // The key after the given one (0 for the first); 0 past the last.
    int NextKey(int key) const;
    // A snapshot of the properties in key order.
    std::vector<XProperty*> Walk() const;
    void Clear();

private:
    std::map<int, XProperty*> entries; // owned properties
};
