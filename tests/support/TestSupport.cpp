#include "support/TestSupport.h"

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace qmtest {
namespace {

std::string FromEnv(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : fallback;
}

struct ScratchRegistry {
    std::vector<fs::path> dirs;
    ~ScratchRegistry()
    {
        if (std::getenv("QM_KEEP_SCRATCH") != nullptr)
            return;
        for (const auto& d : dirs) {
            std::error_code ec;
            fs::permissions(d, fs::perms::owner_all, fs::perm_options::add, ec);
            fs::remove_all(d, ec);
        }
    }
};

ScratchRegistry& Registry()
{
    static ScratchRegistry registry;
    return registry;
}

} // namespace

std::string SourceDir() { return FromEnv("QM_SOURCE_DIR", QM_SOURCE_DIR); }
std::string TreeDir() { return FromEnv("QM_TREE_DIR", QM_TREE_DIR); }
std::string BinaryDir() { return FromEnv("QM_BINARY_DIR", QM_BINARY_DIR); }

std::string MakeScratchDir(const std::string& tag)
{
    static int counter = 0;
    fs::path base = fs::temp_directory_path() / "quellmark-tests";
    fs::create_directories(base);
    fs::path dir;
    do {
        dir = base / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    } while (fs::exists(dir));
    fs::create_directories(dir);
    Registry().dirs.push_back(dir);
    return dir.string();
}

std::string CopyTree(const std::string& tag)
{
    std::string dir = MakeScratchDir(tag);
    fs::copy(TreeDir(), dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return dir;
}

} // namespace qmtest
