// Small text operations on system paths ("\" separators).
#pragma once

#include <string>

// The text after the last backslash; the whole text when it has none or
// its only backslash is the first character; empty after a trailing one.
std::string ExtractFileName(const std::string& path);

// The text before the last dot; empty when there is none.
std::string RemoveFileExtension(const std::string& name);

// An absolute path under base loses base ("\a\b" under "\a" gives "\b").
// Every other path (relative, outside base, or base empty) comes back
// unchanged. "\" and "/" count as the same separator.
std::string MakeRelativePath(std::string base, std::string path);

// True when a "\"- or "/"-separated segment of the path is "..": a path
// from a data file that would climb out of the data tree.
bool ClimbsOut(const std::string& path);

// The name below the folder: a "\" goes between them unless the name
// begins with a separator, so "2\x.bmp" below "\t" is "\t\2\x.bmp",
// never the sibling "\t2\x.bmp". Whether the name climbs out is the
// caller's to check.
std::string BelowFolder(const std::string& folder, const std::string& name);
