/*
 * Manages a single log object and the folder text beside it. EnablePathLog creates the object,
 * whose constructor creates the holder of the set; LogPath then passes paths to Add, which stores
 * them there. ReleasePathLog undoes this in one step, as deleting the object deletes the holder
 * too.
 */
#include "core/PathLog.h"

#include "core/PathLogHolder.h"
#include "core/XPathResolver.h"

#include <memory>

namespace {

bool log_enabled = false;
PathLog* log_object = nullptr;   // owned; deleted by ReleasePathLog
PathLogHolder* holder = nullptr; // owned by the log object

std::string& Folder()
{
    static std::string folder;
    return folder;
}

} // namespace

PathLog::PathLog()
{
    if (holder == nullptr)
        holder = new PathLogHolder;
}

PathLog::~PathLog()
{
    delete holder;
    holder = nullptr;
}

bool PathLog::Add(std::string path)
{
    if (!IsPathLoggable(path))
        return false;
    ObjectMap<std::string, std::string>* set = PathLogHolder::GetSet();
    if (set == nullptr)
        return false;
    // The map's Add also refuses a key it already has; asking first lets a repeated path count as
    // taken.
    if (set->Contains(path))
        return true;
    auto copy = std::make_unique<std::string>(path);
    if (!set->Add(path, copy.get()))
        return false;
    // The map owns the copy only once Add has returned true; until then the unique_ptr deletes it
    // on failure.
    copy.release();
    return true;
}

void PathLog::SetFolder(const std::string& x_folder)
{
    Folder() = x_folder;
}

std::string PathLog::GetFolder()
{
    return Folder();
}

std::vector<std::string> PathLog::GetLoggedPaths()
{
    std::vector<std::string> paths;
    if (ObjectMap<std::string, std::string>* set = PathLogHolder::GetSet())
        for (const auto& [path, entry] : *set)
            paths.push_back(path);
    return paths;
}

void EnablePathLog(bool on)
{
    if (on == log_enabled)
        return;
    log_enabled = on;
    if (!on)
        return;
    // The old object must go before the new one is made, because its destructor deletes the holder
    // that the new constructor would otherwise keep using.
    ReleasePathLog();
    log_object = new PathLog;
    PathLog::SetFolder(XPathResolver().ResolvePath("$CurrentDir") + "\\");
}

void LogPath(std::string path)
{
    if (log_object != nullptr)
        log_object->Add(std::move(path));
}

bool IsPathLoggable(const std::string& path)
{
    return !path.empty() && path.find('.') != std::string::npos;
}

PathLog* GetPathLog()
{
    return log_object;
}

void ReleasePathLog()
{
    delete log_object;
    log_object = nullptr;
}
