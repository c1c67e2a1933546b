/*
 * Keeps one process-wide map of resolved paths behind free functions and counts its holders. The
 * first holder fixes owns_texts and empties the map, and the last clears it. The map is a local
 * static built on first use, so program_path_cache can reach it during static initialisation and
 * still clear it at exit.
 */
#include "core/XPathCache.h"

#include "core/ObjectMap.h"

#include <memory>

namespace {

int32_t holder_count = 0;
bool owns_texts = true;

using PathMap = ObjectMap<std::string, std::string>;

PathMap& Cache()
{
    static PathMap cache(true);
    return cache;
}

// The program's one holder, alive from before the entry function until exit.
XPathCache program_path_cache(true);

} // namespace

XPathCache::XPathCache(bool x_owns)
{
    if (++holder_count == 1) {
        owns_texts = x_owns;
        Clear();
    }
}

XPathCache::~XPathCache()
{
    if (--holder_count == 0)
        Clear();
}

void XPathCache::Clear()
{
    PathMap& cache = Cache();
    if (owns_texts) {
        cache.Clear();
        return;
    }
    // Not owning: the texts belong to whoever stored them.
    while (!cache.IsEmpty())
        cache.Remove(cache.begin()->first);
}

const std::string* FindCachedPath(const std::string& text)
{
    return Cache().Get(text);
}

void AddCachedPath(const std::string& text, const std::string& path)
{
    if (Cache().Contains(text))
        return;
    // The map takes over the raw pointer only when Add succeeds; otherwise the unique_ptr still
    // owns the text and frees it.
    auto copy = std::make_unique<std::string>(path);
    if (Cache().Add(text, copy.get()))
        copy.release();
}

size_t GetCachedPathCount()
{
    return Cache().GetCount();
}

int32_t GetCachedPathUseCount(const std::string& text)
{
    return Cache().GetUseCount(text);
}
