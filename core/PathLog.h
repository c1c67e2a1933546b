// Records, in memory, the distinct file paths resolved or loaded while the
// log is switched on. Start-up switches it off and nothing reads it; it is
// kept for diagnosis.
#pragma once

#include "core/XObject.h"

#include <string>
#include <vector>

class PathLog : public XObject {
public:
    // The first log object creates the holder of the logged set.
    PathLog();
    // Destroys the holder and with it the set.
    ~PathLog() override;

    // True when the path was taken: it is loggable and the set exists. A
    // path already present stays as it was.
    bool Add(std::string path);

    static void SetFolder(const std::string& x_folder);
    static std::string GetFolder();
    // The logged paths in byte order; empty without a set.
    static std::vector<std::string> GetLoggedPaths();
};

// Switching on replaces any log object by a new one with an empty set and
// sets the folder to the resolved $CurrentDir and a backslash; switching
// off only clears the flag. Nothing happens when the flag already has the
// value.
void EnablePathLog(bool on);

// Adds the path to the log when a log object exists.
void LogPath(std::string path);

// False for an empty path or one without a dot (a folder).
bool IsPathLoggable(const std::string& path);

// The log object, null while none exists.
PathLog* GetPathLog();
// Deletes the log object; part of releasing the path aliases.
void ReleasePathLog();
