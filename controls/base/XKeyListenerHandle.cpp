/*
 * Counts live handles: the first creates the shared table, the last deletes it.
 */
#include "controls/base/XKeyListenerHandle.h"

XKeyListenerHandle::XKeyListenerHandle()
{
    if (handles++ == 0)
        table = new std::map<std::string, XControl*>();
}

XKeyListenerHandle::~XKeyListenerHandle()
{
    if (--handles == 0) {
        delete table;
        table = nullptr;
    }
}
