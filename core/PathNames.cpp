/*
 * Cuts, compares and joins paths as text. ExtractFileName splits at backslashes alone, while
 * MakeRelativePath, ClimbsOut and BelowFolder accept either separator.
 */
#include "core/PathNames.h"

#include "host/Paths.h"

namespace {

bool IsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

bool SameChar(char a, char b)
{
    return a == b || (IsSeparator(a) && IsSeparator(b));
}

} // namespace

std::string ExtractFileName(const std::string& path)
{
    size_t last = path.rfind('\\');
    if (last == std::string::npos || last == 0)
        return path;
    return path.substr(last + 1);
}

std::string RemoveFileExtension(const std::string& name)
{
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    return name.substr(0, dot);
}

std::string MakeRelativePath(std::string base, std::string path)
{
    if (base.empty() || path.size() <= base.size() || !host::IsAbsolutePath(path))
        return path;
    // The path is longer than base by now, so neither this loop nor the check of the character
    // after base reads out of range.
    for (size_t i = 0; i < base.size(); ++i)
        if (!SameChar(base[i], path[i]))
            return path;
    // "\tree" is not the base of "\tree2\x": the cut must fall on a separator.
    if (!IsSeparator(base.back()) && !IsSeparator(path[base.size()]))
        return path;
    // A base that ends in a separator takes it along: "\a\b" under "\a\" gives "b".
    return path.substr(base.size());
}

bool ClimbsOut(const std::string& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = path.size();
        // Compares the whole segment, so a name such as "..x" does not count.
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::string BelowFolder(const std::string& folder, const std::string& name)
{
    if (name.empty() || IsSeparator(name[0]))
        return folder + name;
    return folder + "\\" + name;
}
