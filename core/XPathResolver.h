// Expands the aliases of a path text. Callers construct one around each
// resolution; it carries no state between calls.
#pragma once

#include <string>

class XPathResolver {
public:
    XPathResolver() = default;
    virtual ~XPathResolver() = default;

    // Each "\"-separated segment becomes FindPathAlias of it and the pieces
    // are joined without separators, so leading, trailing and doubled
    // backslashes vanish. Results are cached per text (an empty result is
    // recomputed) and go to the path log when it exists. Never fails.
    std::string ResolvePath(std::string text);
};

// ResolvePath through a resolver of its own, for callers that keep none.
std::string ResolveAliases(const std::string& text);
// ResolveAliases of an alias path ("$CurrentDir\$Fonts") followed by the
// file part ("\verdana_14.eng"); the whole path also goes to the path log.
std::string ResolvedResource(const std::string& alias_path, const std::string& file);
