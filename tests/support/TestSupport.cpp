#include "support/TestSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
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

std::string SourceDir()
{
    return FromEnv("QM_SOURCE_DIR", QM_SOURCE_DIR);
}
std::string TreeDir()
{
    return FromEnv("QM_TREE_DIR", QM_TREE_DIR);
}
std::string BinaryDir()
{
    return FromEnv("QM_BINARY_DIR", QM_BINARY_DIR);
}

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
    // The query cache is never invalidated: a copy whose files a test edits
    // must not answer from what earlier runs in the built tree cached.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(dir) / "Cache", error))
        fs::remove_all(entry.path(), error);
    return dir;
}

std::string ReadWholeFile(const std::string& native_path)
{
    std::ifstream in(native_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ProgramRun RunProgram(const std::vector<std::string>& argv)
{
    ProgramRun run;
    if (argv.empty())
        return run;
    // Output goes to files, so neither stream can fill up and stall the child.
    static const std::string scratch = MakeScratchDir("program-run");
    const std::string out_file = scratch + "/stdout.txt";
    const std::string err_file = scratch + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = ReadWholeFile(out_file);
    run.err = ReadWholeFile(err_file);
    return run;
}

} // namespace qmtest
