// The game. It runs in the data tree given as its only argument, or in
// the current directory. SIGINT and SIGTERM end it with 128 + the signal.
#include "app/Install.h"
#include "app/MainLoop.h"
#include "host/Paths.h"
#include "host/StopSignals.h"

#include <cstdio>

int main(int argc, char** argv)
{
    host::CatchStopSignals();
    if (argc > 1 && !host::EnterFolder(argv[1])) {
        std::fprintf(stderr, "quellmark: cannot enter the data tree %s\n", argv[1]);
        return 1;
    }
    InstallQuellmark();
    return RunProgram(nullptr);
}
