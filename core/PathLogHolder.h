// Keeps the class-wide set of logged paths. Instances count themselves:
// the first creates an empty set, the last deletes it with its copies.
#pragma once

#include "core/ObjectMap.h"

#include <cstdint>
#include <string>

class PathLogHolder {
public:
    PathLogHolder();
    PathLogHolder(const PathLogHolder&) = delete;
    PathLogHolder& operator=(const PathLogHolder&) = delete;
    virtual ~PathLogHolder();

    // The set while a holder lives, else null. Each entry owns its copy.
    static ObjectMap<std::string, std::string>* GetSet();

private:
    static inline int32_t instance_count = 0;
};
