#include "platform/Direct3DSettings.h"

#include "core/NumberText.h"
#include "core/XOptions.h"
#include "core/XPathResolver.h"
#include "host/Paths.h"

Direct3DSettings::Direct3DSettings() = default;

Direct3DSettings::~Direct3DSettings() = default;

bool Direct3DSettings::Load(const std::string& path)
{
    const std::string file =
        path.empty() ? XPathResolver().ResolvePath("$CurrentDir\\$Options") + "\\" + this->base_name + ".xml" : path;
    // The options table would make a missing file an empty table; the
    // device needs a real one.
    if (!host::FileExists(file))
        return false;
    XOptions options;
    if (!options.Open(file))
        return false;
    auto number = [&](const char* key) { return StrToInt(options.Get(key)); };
    this->adapter = number("Video\\Adapter");
    this->render_device = number("Video\\RenderDevice");
    this->full_screen = number("Video\\Fullscreen") != 0;
    this->screen_mode = number("Video\\ScreenMode");
    this->resolution_width = number("Video\\Resolution\\Width");
    this->resolution_height = number("Video\\Resolution\\Height");
    this->refresh_rate = number("Video\\Resolution\\RefreshRate");
    this->depth_buffer_format = number("Video\\DepthBuffer\\Format");
    this->depth_buffer_count = number("Video\\DepthBuffer\\Count");
    this->hardware_vertex_processing = number("Video\\Hardware\\TNL");
    return true;
}
