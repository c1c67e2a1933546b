// Paths as the system writes them ("\"-separated text) and as the
// operating system takes them. Every call into the OS or a library
// converts with NativePath first.
#pragma once

#include <string>

namespace host {

// "\" becomes "/"; nothing else changes.
std::string NativePath(const std::string& system_path);

// "/" becomes "\": a path from the OS (the current folder, a test's
// scratch file) in the form the system writes.
std::string BackslashPath(const std::string& native_path);

// The one absolute-path test: a path is absolute when it begins with a
// separator ("/" or "\") or holds a drive colon.
bool IsAbsolutePath(const std::string& path);

// The process's current folder in system form ("\home\me\tree"), without
// a trailing separator; empty when it cannot be read.
std::string CurrentDirectory();

// The current folder as the operating system gives it ("/home/me/tree");
// empty when it cannot be read.
std::string NativeCurrentDirectory();

// Changes the current folder; false when it cannot.
bool SetCurrentDirectory(const std::string& system_path);
// The same for a path in the operating system's form, which may hold
// names that a system path cannot (a backslash).
bool EnterFolder(const std::string& native_path);

// The first folder or file name along a native path that holds a
// backslash, which a system path would take for a separator; empty when
// none does.
std::string NameWithBackslash(const std::string& native_path);

bool FileExists(const std::string& system_path);
bool DirectoryExists(const std::string& system_path);

// The data tree a program run from a shell works in (native paths): the
// one given, else the current folder when it holds environment.xml, else
// the built one.
std::string ChooseDataTree(const std::string& given, const std::string& built);

} // namespace host
