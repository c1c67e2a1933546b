/*
 * Installs the device factory, then passes on the address of a static object, which stays valid
 * after the return.
 */
#include "app/Install.h"

#include "app/QuellmarkCalls.h"
#include "platform/UpwardCalls.h"
#include "platform/XGraphicDevice.h"

void InstallQuellmark()
{
    XGraphicDevice::InstallFactory();
    static QuellmarkCalls calls;
    InstallUpwardCalls(&calls);
}
