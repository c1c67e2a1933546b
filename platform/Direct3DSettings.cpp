/*
 * Fills the settings object from two independent sources: an options table on disk and the
 * displays the host reports. Load first makes sure the file can be read, then copies its values
 * into the fields, and last refuses a render device other than 1 or 2. EnumerateAdapters rebuilds
 * the adapter records and leaves what Load stored alone, so the two can run in either order.
 */
#include "platform/Direct3DSettings.h"

#include "core/NumberText.h"
#include "core/XOptions.h"
#include "core/XPathResolver.h"
#include "host/FileBytes.h"
#include "host/Paths.h"
#include "host/Renderer.h"
#include "host/Window.h"

#include <cstdio>

Direct3DSettings::Direct3DSettings() = default;

Direct3DSettings::~Direct3DSettings() = default;

bool Direct3DSettings::Load(const std::string& path)
{
    const std::string file =
        path.empty() ? XPathResolver().ResolvePath("$CurrentDir\\$Options") + "\\" + this->base_name + ".xml" : path;
    // The options table would make a missing file an empty table; the
    // device needs a real one. The file is only read, so a damaged one
    // stays where it is for the player to mend.
    std::string fault_words;
    // Stays null while the file reads well. It may point into fault_words, which is therefore
    // declared outside the branch and must stay unchanged until the message is printed.
    const char* fault = nullptr;
    XOptions options;
    if (host::ReadProblem problem = host::ProblemOf(file); problem != host::ReadProblem::None) {
        fault_words = host::ProblemWords(problem, 0);
        fault = fault_words.c_str();
    } else {
        options.Open(file, false);
        if (options.IsDamagedFileKept() || options.IsPartlyRead())
            fault = "does not read";
    }
    if (fault != nullptr) {
        std::fprintf(stderr, "quellmark: the settings file of device 3, %s, %s\n", host::NativePath(file).c_str(),
                     fault);
        return false;
    }
    // Up to here a failed load leaves the fields as they were. From here on they are overwritten,
    // even when the render device is then refused and the result is false.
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
    // 1 accelerated, 2 software: no other device can be made. "2x" or
    // "1e9" is no number, whatever its first digits.
    const std::string device_text = options.Get("Video\\RenderDevice");
    // Skips leading blanks and signs, then wants digits up to the end: " +2" passes, while "2x"
    // stops at the x and "2 " at the trailing blank, so both become device 0 and are refused
    // below.
    const size_t digits = device_text.find_first_not_of(" \t+-");
    const bool number_text =
        digits == std::string::npos ||
        (digits < device_text.size() && device_text.find_first_not_of("0123456789", digits) == std::string::npos);
    if (!number_text)
        this->render_device = 0;
    if (this->render_device != 1 && this->render_device != 2) {
        std::fprintf(stderr,
                     "quellmark: the settings file of device 3, %s, names the render device \"%s\"%s; only 1 "
                     "(accelerated) and 2 (software) can be made\n",
                     host::NativePath(file).c_str(), device_text.c_str(), number_text ? "" : ", which is not a number");
        return false;
    }
    return true;
}

void Direct3DSettings::EnumerateAdapters()
{
    this->adapters.clear();
    // Asked once, as the answer is not tied to a display; each record gets the same one.
    const bool accelerated = host::Renderer::HasAcceleratedDriver();
    for (const host::DisplayModes& display : host::Window::ListDisplays()) {
        Direct3DAdapterRecord record;
        record.name = display.name;
        record.accelerated = accelerated;
        record.software = true;
        for (const host::DisplayInfo& mode : display.modes)
            record.modes.push_back({mode.width, mode.height, mode.refresh_rate, mode.bits_per_pixel});
        this->adapters.push_back(std::move(record));
    }
    // Only the first display sets the current mode; with no display or no mode the former value
    // stays.
    if (!this->adapters.empty() && !this->adapters[0].modes.empty())
        this->current_mode = this->adapters[0].modes[0];
}
