// One alias record of "environment.xml": an alias, the text that replaces
// it, and the kind of path it names.
#pragma once

#include <cstdint>
#include <string>

enum PathType : int32_t {
    pt_file = 1,
    pt_register = 2,
    pt_memory = 3,
    pt_clipboard = 4,
};

class XPathInfo {
public:
    XPathInfo(std::string x_alias, std::string x_path, int32_t x_path_type);
    virtual ~XPathInfo() = default;

    std::string GetAlias() const { return this->alias; }
    std::string GetPath() const { return this->path; }
    int32_t GetPathType() const { return this->path_type; }

private:
    std::string alias; // compared exactly with path segments
    std::string path;
    int32_t path_type;
};
