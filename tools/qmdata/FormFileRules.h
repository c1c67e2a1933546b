// The form loader's rules on a form file ("form_*.xml"), for `qmdata
// check`: the tables the loader visits carry the IDs 1, 2, 3 ... without a
// gap; every record carries every field of its table; every value reads
// back through the store as written (the store escapes ";" and "|"); an
// Owner names a control of an earlier record (or "XDesktop"); every
// control record has a ZOrder; control names are unique.
#pragma once

#include <string>
#include <vector>

namespace qmdata {

// True for a file name the form loader reads ("form_" ... ".xml").
bool IsFormFileName(const std::string& x_file_name);

// One line per breach, each naming the table and record; empty when the
// file keeps every rule. x_path is the file's native path.
std::vector<std::string> CheckFormFile(const std::string& x_path);

} // namespace qmdata
