/*
 * Holds one process-wide flag that keeps its value until the next set.
 */
#include "platform/RestartRequest.h"

namespace {

bool restart_requested = false;

} // namespace

void SetRestartRequested(bool requested)
{
    restart_requested = requested;
}

bool IsRestartRequested()
{
    return restart_requested;
}
