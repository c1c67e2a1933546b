/*
 * Keeps one program-wide pointer to the installed interface and falls back to a default object,
 * built on the first call of Upward.
 */
#include "platform/UpwardCalls.h"

#include "host/Events.h"

namespace {

UpwardCalls* installed = nullptr; // not owned

} // namespace

void UpwardCalls::QuitProgram(int code)
{
    host::EventQueue::PostQuit(code);
}

UpwardCalls& Upward()
{
    static UpwardCalls defaults;
    return installed != nullptr ? *installed : defaults;
}

UpwardCalls* InstallUpwardCalls(UpwardCalls* calls)
{
    UpwardCalls* before = installed;
    installed = calls;
    return before;
}
