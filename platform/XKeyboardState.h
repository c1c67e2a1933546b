// The router's table of key states for one frame, handed to a control's
// key events: key code -> 0 held this frame, 1 released this frame; a key
// not in the table reads 2.
#pragma once

#include "core/ObjectMap.h"
#include "core/XSimpleObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class XKeyboardState : public XSimpleObject {
public:
    explicit XKeyboardState(XObject* x_owner);

    // Adds the key; a key already present keeps its first state.
    void SetKeyState(int32_t key_code, int32_t state);
    // 0 held, 1 released, 2 absent (stored values other than 0 and 1 read 2).
    int32_t GetKeyState(int32_t key_code) const;
    // Restart: the first key; otherwise the next one. 0 past the last key.
    int32_t NextKey(bool restart);
    XObject* GetOwner() const { return this->owner; }

    // A released key in the order the keys were let go, with the modifier
    // keys as they stood at its release.
    struct Release {
        int32_t key_code;
        bool shift;
        bool ctrl;
    };
    void AddRelease(const Release& release) { this->releases.push_back(release); }
    // Empty when the record was made without the order.
    const std::vector<Release>& ReleasesInOrder() const { return this->releases; }

private:
    XObject* owner; // not owned
    std::unique_ptr<ObjectMap<int32_t, int32_t>> table;
    std::vector<Release> releases;
};
