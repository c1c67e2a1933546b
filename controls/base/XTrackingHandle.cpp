/*
 * Shares one table among all handles, created with the first and deleted with the last.
 */
#include "controls/base/XTrackingHandle.h"

XTrackingHandle::XTrackingHandle()
{
    if (handles++ == 0)
        table = new std::map<std::string, XControl*>();
}

XTrackingHandle::~XTrackingHandle()
{
    if (--handles == 0) {
        delete table;
        table = nullptr;
    }
}
