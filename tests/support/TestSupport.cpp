/*
 * Finds the build's folders, makes scratch folders and data tree copies, captures the standard
 * error and runs child programs. MakeScratchDir is the one source of scratch folders: it files
 * each in a registry, under the running test or under the program. A gtest listener hooked in
 * before main empties the test's list as each test ends, and the registry's destructor clears the
 * rest at exit. MakeTree and RunProgram take their folders from MakeScratchDir, so what they write
 * lives no longer than the test that called them.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace qmtest {
namespace {

// A variable set to the empty string counts as unset, so the fallback is used.
std::string FromEnv(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : fallback;
}

void RemoveScratch(const fs::path& dir)
{
    // Being set is enough, whatever the value: an empty QM_KEEP_SCRATCH keeps the folders too.
    if (std::getenv("QM_KEEP_SCRATCH") != nullptr)
        return;
    std::error_code ec;
    // A test may have taken its own rights to the folder away, and without them remove_all could
    // not list or empty it. The error_code forms keep a failed cleanup from throwing, which
    // matters because the registry's destructor calls this as well.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
}

// Folders made during a test go when it ends; the others at exit.
struct ScratchRegistry {
    std::vector<fs::path> of_test;
    std::vector<fs::path> of_program;
    ~ScratchRegistry()
    {
        EndTest();
        for (const auto& d : of_program)
            RemoveScratch(d);
    }
    void EndTest()
    {
        for (const auto& d : of_test)
            RemoveScratch(d);
        of_test.clear();
    }
};

ScratchRegistry& Registry()
{
    // Built on first use, so a folder can be made even while other globals are still being
    // initialised.
    static ScratchRegistry registry;
    return registry;
}

class ScratchPerTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override { Registry().EndTest(); }
};

// The constant exists for its initialiser, which runs before main and so needs no help from a test
// program's own main. The listener list owns the object and deletes it.
const bool scratch_per_test = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchPerTest);
    return true;
}();

// The folders the programs write: always real folders in a tree copy.
const char* const kWrittenFolders[] = {"Options", "HighScore", "Levels", "Cache"};

std::string MakeTree(const std::string& tag, bool whole, const std::vector<std::string>& copied)
{
    // Absolute, because a relative link target would be resolved from the folder holding the link.
    const fs::path from = fs::absolute(TreeDir());
    const fs::path dir = MakeScratchDir(tag);
    // What this turns down becomes a link, so a write below it would land in the built tree
    // itself.
    auto is_copied = [&](const std::string& name) {
        return whole ||
               std::find(std::begin(kWrittenFolders), std::end(kWrittenFolders), name) != std::end(kWrittenFolders) ||
               std::find(copied.begin(), copied.end(), name) != copied.end();
    };
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory())
            fs::copy_file(entry.path(), dir / name);
        else if (is_copied(name))
            fs::copy(entry.path(), dir / name, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(entry.path(), dir / name);
    }
    // The query cache is never invalidated: a copy whose files a test edits
    // must not answer from what earlier runs in the built tree cached.
    std::error_code error;
    // With the error_code form a tree without a Cache folder gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir / "Cache", error))
        fs::remove_all(entry.path(), error);
    return dir.string();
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
    // The process ID keeps programs running at once apart and the counter keeps calls apart, as in
    // "dump-4711-2". The loop steps over folders left by an earlier process with the same ID.
    static int counter = 0;
    fs::path base = fs::temp_directory_path() / "quellmark-tests";
    fs::create_directories(base);
    fs::path dir;
    do {
        dir = base / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    } while (fs::exists(dir));
    fs::create_directories(dir);
    // gtest has no current test in suite-wide set-up either, so folders made there last until
    // exit.
    bool in_test = ::testing::UnitTest::GetInstance()->current_test_info() != nullptr;
    (in_test ? Registry().of_test : Registry().of_program).push_back(dir);
    return dir.string();
}

std::string CopyTree(const std::string& tag, const std::vector<std::string>& copied)
{
    return MakeTree(tag, false, copied);
}

std::string CopyWholeTree(const std::string& tag)
{
    return MakeTree(tag, true, {});
}

// Text already buffered is flushed first, or it would end up in the capture. Without a temporary
// file nothing is redirected and Take returns an empty string.
StderrCapture::StderrCapture()
{
    std::fflush(stderr);
    this->file = std::tmpfile();
    if (this->file == nullptr)
        return;
    // The real descriptor must be duplicated before dup2 replaces it.
    this->saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(this->file), STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    if (this->saved >= 0)
        std::fputs(Take().c_str(), stderr);
}

std::string StderrCapture::Take()
{
    if (this->file == nullptr)
        return "";
    // Flushed while descriptor 2 still leads to the file, so buffered text is counted as captured.
    std::fflush(stderr);
    ::dup2(this->saved, STDERR_FILENO);
    ::close(this->saved);
    this->saved = -1;
    std::string said;
    // Both descriptors share one file offset, which the writes left at the end.
    std::rewind(this->file);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, this->file)) > 0;)
        said.append(buffer, n);
    std::fclose(this->file);
    this->file = nullptr;
    return said;
}

std::string StderrOf(const std::function<void()>& call)
{
    StderrCapture capture;
    call();
    return capture.Take();
}

std::string ReadWholeFile(const std::string& native_path)
{
    std::ifstream in(native_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The first argument is the program's path and is not looked up in PATH. An empty list returns at
// once with status -1.
ProgramRun RunProgram(const std::vector<std::string>& argv)
{
    ProgramRun run;
    if (argv.empty())
        return run;
    // Output goes to files, so neither stream can fill up and stall the child.
    const std::string scratch = MakeScratchDir("program-run");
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
    // A child ended by a signal keeps status -1, but what it wrote until then is still read below.
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = ReadWholeFile(out_file);
    run.err = ReadWholeFile(err_file);
    return run;
}

} // namespace qmtest
