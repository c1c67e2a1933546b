// The process-wide alias list that path resolution reads. Its first record
// is always $CurrentDir (the current directory when the list was loaded),
// so the file cannot redefine it; of two records with one alias the
// earlier wins.
#pragma once

#include "core/XPathInfo.h"

#include <cstddef>
#include <string>

// Replaces the list by $CurrentDir and every XPathInfo element of the file
// (at any depth, in document order). False for a file that does not load,
// an XPathInfo without one of alias, path and path_type or whose attribute
// cannot be read (the records before it stay), and an unknown path_type
// (the list is then empty, without $CurrentDir). An alias whose path would
// lead outside the data tree (a ".." segment, a drive colon, "/", or no
// leading "\\") is said on stderr and stands for the folder of its own name
// inside the tree ("\\$Alias"; "\\" for a name that cannot be a folder).
bool LoadPathInfos(std::string file);

// Clears the path cache, deletes the path-log object and every record.
void ReleasePathInfos();

// Appends the record, which the list then owns; null is ignored.
void AddPathInfo(XPathInfo* info);

// The path of the first record whose alias equals the segment; the segment
// itself when none matches or that record's path is empty.
std::string FindPathAlias(std::string segment);

size_t GetPathInfoCount();
// Null for an index out of range; the list keeps ownership.
const XPathInfo* GetPathInfo(size_t index);
