#include "platform/Direct3DSettings.h"

#include "host/Paths.h"

Direct3DSettings::Direct3DSettings() = default;

Direct3DSettings::~Direct3DSettings() = default;

bool Direct3DSettings::Load(const std::string& path)
{
    // FIXME: read the keys through XOptions once the options table lands.
    const std::string file =
        path.empty() ? host::CurrentDirectory() + "\\Options\\" + this->base_name + ".xml" : path;
    return host::FileExists(file);
}
