/*
 * Converts between system paths with backslashes and the slash paths the operating system takes,
 * and answers questions about files and the current directory. The conversion swaps separators
 * only: no path is resolved, shortened or checked by it.
 */
#include "host/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace host {

std::string NativePath(const std::string& system_path)
{
    std::string out = system_path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string BackslashPath(const std::string& native_path)
{
    std::string out = native_path;
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

bool IsAbsolutePath(const std::string& path)
{
    if (path.empty())
        return false;
    if (path[0] == '/' || path[0] == '\\')
        return true;
    // A colon anywhere counts, so "C:\data" is absolute without a leading separator.
    return path.find(':') != std::string::npos;
}

std::string CurrentDirectory()
{
    std::string dir = BackslashPath(NativeCurrentDirectory());
    // The size check keeps the lone "\" that stands for the root directory.
    if (dir.size() > 1 && dir.back() == '\\')
        dir.pop_back();
    return dir;
}

std::string NativeCurrentDirectory()
{
    // On the stack first: this is asked for every relative path.
    char here[4096];
    std::vector<char> longer;
    const char* found = ::getcwd(here, sizeof here);
    // Heap tries start at 8192 bytes and double up to 2 MiB. Any failure leads to the next try,
    // not just a short buffer, and after the last one the result is empty.
    for (size_t size = 2 * sizeof here; found == nullptr; size *= 2) {
        if (size > (2u << 20))
            return {};
        longer.resize(size);
        found = ::getcwd(longer.data(), longer.size());
    }
    return found;
}

bool SetCurrentDirectory(const std::string& system_path)
{
    return ::chdir(NativePath(system_path).c_str()) == 0;
}

bool EnterFolder(const std::string& native_path)
{
    // Passed on unconverted, so a folder whose real name holds a backslash can be entered.
    return ::chdir(native_path.c_str()) == 0;
}

std::string NameWithBackslash(const std::string& native_path)
{
    size_t at = native_path.find('\\');
    if (at == std::string::npos)
        return {};
    size_t start = native_path.rfind('/', at);
    start = start == std::string::npos ? 0 : start + 1;
    // The name runs between the slashes around the first backslash: "a/b\c/d" has it at 3, start 2
    // and end 5, giving "b\c".
    size_t end = native_path.find('/', at);
    return native_path.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool FileExists(const std::string& system_path)
{
    struct stat st {};
    return ::stat(NativePath(system_path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& system_path)
{
    struct stat st {};
    return ::stat(NativePath(system_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ChooseDataTree(const std::string& given, const std::string& built)
{
    if (!given.empty())
        return given;
    if (FileExists("environment.xml"))
        return NativeCurrentDirectory();
    return built;
}

} // namespace host
