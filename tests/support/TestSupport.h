// Helpers every test program shares: where the source, the built data
// tree and scratch folders are, reading a file whole, running a program.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace qmtest {

// The source checkout (for committed fixtures under tests/).
std::string SourceDir();
// The data tree the build assembled (data/ plus generated files).
std::string TreeDir();
// The build folder (programs such as qmdata and quellmark-run).
std::string BinaryDir();
// A fresh empty folder, removed with all in it when the test that made it
// ends (at exit of the program when made outside a test).
std::string MakeScratchDir(const std::string& tag);
// A fresh data tree in a scratch folder: real copies of the folders the
// programs write (Options, HighScore, Levels, an empty Cache) and of the
// ones named in `copied` (for a test that changes them), the top files,
// and links to the suite tree's other folders, which nothing writes.
std::string CopyTree(const std::string& tag, const std::vector<std::string>& copied = {});
// Every folder a real copy: for tests that damage or link any file.
std::string CopyWholeTree(const std::string& tag);

// Holds what the program writes to the standard error (stdio and the
// descriptor) from its making until Take, which gives it back. One not
// taken (an assertion left the test) passes what it held on to stderr.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    std::string Take();

private:
    std::FILE* file = nullptr;
    int saved = -1;
};

// What the call wrote to the standard error.
std::string StderrOf(const std::function<void()>& call);

// A file's bytes as they are on disk; empty when it does not open.
std::string ReadWholeFile(const std::string& native_path);

// What a program run by RunProgram left: its exit status (-1 when it did
// not start or did not exit), its standard output and its standard error.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program with its arguments (no shell) and waits for it.
ProgramRun RunProgram(const std::vector<std::string>& argv);

} // namespace qmtest
