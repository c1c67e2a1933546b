/*
 * Expands a path text by passing each backslash-separated segment through FindPathAlias, asking
 * the cache first and filling it afterwards so that a repeated text skips the lookups.
 */
#include "core/XPathResolver.h"

#include "core/PathAliases.h"
#include "core/PathLog.h"
#include "core/XPathCache.h"

std::string XPathResolver::ResolvePath(std::string text)
{
    const std::string* cached = FindCachedPath(text);
    if (cached != nullptr && !cached->empty())
        return *cached;

    std::string result;
    std::string segment;
    for (char ch : text) {
        if (ch != '\\') {
            segment += ch;
            continue;
        }
        result += FindPathAlias(segment);
        segment.clear();
    }
    // A text ending in a backslash has nothing left here, whereas an empty segment inside the loop
    // is still looked up.
    if (!segment.empty())
        result += FindPathAlias(segment);

    AddCachedPath(text, result);
    LogPath(result);
    return result;
}

std::string ResolveAliases(const std::string& text)
{
    return XPathResolver().ResolvePath(text);
}

std::string ResolvedResource(const std::string& alias_path, const std::string& file)
{
    std::string path = ResolveAliases(alias_path) + file;
    LogPath(path);
    return path;
}
