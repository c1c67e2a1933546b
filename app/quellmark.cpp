// The game. It runs in the data tree given as its only argument, or in
// the current directory.
#include "host/Paths.h"
#include "platform/MainLoop.h"
#include "platform/ShellReady.h"
#include "platform/XGraphicDevice.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (!QM_SHELL_READY) {
        std::fprintf(stderr, "quellmark: the application shell is not built yet\n");
        return 1;
    }
    if (argc > 1 && !host::SetCurrentDirectory(host::SystemPath(argv[1]))) {
        std::fprintf(stderr, "quellmark: cannot enter the data tree %s\n", argv[1]);
        return 1;
    }
    XGraphicDevice::InstallFactory();
    return RunProgram(nullptr);
}
