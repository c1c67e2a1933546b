#include "core/PathAliases.h"

#include "core/PathLog.h"
#include "core/XPathCache.h"
#include "host/Paths.h"
#include "host/XmlDocument.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

std::vector<std::unique_ptr<XPathInfo>>& AliasList()
{
    static std::vector<std::unique_ptr<XPathInfo>> list;
    return list;
}

std::optional<int32_t> PathTypeFromText(const std::string& text)
{
    if (text == "pt_file")
        return pt_file;
    if (text == "pt_register")
        return pt_register;
    if (text == "pt_memory")
        return pt_memory;
    if (text == "pt_clipboard")
        return pt_clipboard;
    return std::nullopt;
}

// An alias path is joined after another path ("$CurrentDir\\$Forms"), so
// it must stay below it: plain segments after a leading "\\", no "..", no
// drive colon, no "/" (which would make it absolute here).
bool StaysInsideTree(const std::string& path)
{
    if (path.empty())
        return true;
    if (path[0] != '\\' || path.find_first_of(":/") != std::string::npos || path.compare(0, 2, "\\\\") == 0)
        return false;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        std::string segment = path.substr(start, end - start);
        if (segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool LoadPathInfos(std::string file)
{
    ReleasePathInfos();
    AddPathInfo(new XPathInfo("$CurrentDir", host::CurrentDirectory(), pt_file));

    host::XmlDocument document;
    if (!document.LoadFile(file))
        return false;
    std::optional<host::XmlNodeSet> records = document.SelectNodes("//XPathInfo");
    if (!records)
        return false;
    for (size_t i = 0; i < records->GetCount(); ++i) {
        host::XmlNode node = records->GetNode(i);
        // An attribute that is absent and one that cannot be read both fail
        // the load.
        std::optional<std::string> alias = node.GetAttribute("alias");
        std::optional<std::string> path = node.GetAttribute("path");
        std::optional<std::string> type_text = node.GetAttribute("path_type");
        if (!alias || !path || !type_text)
            return false;
        std::optional<int32_t> type = PathTypeFromText(*type_text);
        if (!type) {
            ReleasePathInfos();
            return false;
        }
        if (!StaysInsideTree(*path)) {
            // Left out, the alias would resolve to itself, and
            // "$CurrentDir\$Alias" to a folder beside the tree: it stands
            // for the tree's folder of its name ("$Levels": "\Levels")
            // instead.
            const std::string bare = alias->compare(0, 1, "$") == 0 ? alias->substr(1) : *alias;
            std::string inside = !bare.empty() && StaysInsideTree("\\" + bare) ? "\\" + bare : "\\";
            std::fprintf(stderr,
                         "quellmark: %s: the alias %s points outside the data tree (%s); %s inside the tree is used\n",
                         host::NativePath(file).c_str(), alias->c_str(), path->c_str(), inside.c_str());
            AddPathInfo(new XPathInfo(*alias, inside, *type));
            continue;
        }
        AddPathInfo(new XPathInfo(*alias, *path, *type));
    }
    return true;
}

void ReleasePathInfos()
{
    XPathCache::Clear();
    ReleasePathLog();
    AliasList().clear();
}

void AddPathInfo(XPathInfo* info)
{
    if (info != nullptr)
        AliasList().emplace_back(info);
}

std::string FindPathAlias(std::string segment)
{
    for (const auto& info : AliasList()) {
        if (info->GetAlias() != segment)
            continue;
        std::string path = info->GetPath();
        return path.empty() ? segment : path;
    }
    return segment;
}

size_t GetPathInfoCount()
{
    return AliasList().size();
}

const XPathInfo* GetPathInfo(size_t index)
{
    return index < AliasList().size() ? AliasList()[index].get() : nullptr;
}
