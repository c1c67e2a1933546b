// Holder of the process-wide cache of resolved paths, keyed by the exact
// input text. Instances count themselves: the first empties the cache, the
// last clears it. The program keeps one instance for its whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class XPathCache {
public:
    // x_owns decides, class-wide, whether clearing deletes the cached texts.
    explicit XPathCache(bool x_owns);
    XPathCache(const XPathCache&) = delete;
    XPathCache& operator=(const XPathCache&) = delete;
    virtual ~XPathCache();

    static void Clear();
};

// The cached path for exactly this text, counting a hit; null when absent.
// The pointer is valid until the cache is cleared.
const std::string* FindCachedPath(const std::string& text);
// Stores a copy; an entry already present under the text stays unchanged.
void AddCachedPath(const std::string& text, const std::string& path);

size_t GetCachedPathCount();
// Hits plus one for an entry present, 0 when absent.
int32_t GetCachedPathUseCount(const std::string& text);
