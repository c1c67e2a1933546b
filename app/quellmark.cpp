// The game. It runs in the data tree given as its only argument, or in
// the current directory.
#include "app/Install.h"
#include "app/MainLoop.h"
#include "host/Paths.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc > 1 && !host::EnterFolder(argv[1])) {
        std::fprintf(stderr, "quellmark: cannot enter the data tree %s\n", argv[1]);
        return 1;
    }
    InstallQuellmark();
    return RunProgram(nullptr);
}
