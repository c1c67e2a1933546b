// Helpers every test program shares: where the source, the built data
// tree and scratch folders are, reading a file whole, running a program.
#pragma once

#include <string>
#include <vector>

namespace qmtest {

// The source checkout (for committed fixtures under tests/).
std::string SourceDir();
// The data tree the build assembled (data/ plus generated files).
std::string TreeDir();
// The build folder (programs such as qmdata and quellmark-run).
std::string BinaryDir();
// A fresh empty folder for one test, removed at exit of the program.
std::string MakeScratchDir(const std::string& tag);
// A fresh copy of the built data tree, for tests that change options or
// files; removed at exit of the program.
std::string CopyTree(const std::string& tag);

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
