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
