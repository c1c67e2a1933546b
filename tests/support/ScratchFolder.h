// The scratch folder of a fuzzer or benchmark, which do not link the test
// support: one per program, made under TMPDIR (or the system's temporary
// folder) the first time it is asked for and removed with everything in
// it when the program exits.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace qmtest {

// The folder's native path; the tag starts its name. Aborts when no
// folder can be made: the program has nowhere to put its inputs.
inline const std::string& ProgramScratchDir(const char* tag)
{
    static const struct Folder {
        std::string path;
        explicit Folder(const char* x_tag)
        {
            std::error_code error;
            std::filesystem::path base = std::filesystem::temp_directory_path(error);
            std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / x_tag).string() + ".XXXXXX";
            if (::mkdtemp(pattern.data()) == nullptr)
                std::abort();
            this->path = pattern;
        }
        ~Folder()
        {
            std::error_code error;
            std::filesystem::remove_all(this->path, error);
        }
    } folder(tag);
    return folder.path;
}

} // namespace qmtest
