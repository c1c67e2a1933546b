// Settings of the renderer-based device (kind 3): the options table
// "config3d" in the options folder. Only the keys the device uses are kept;
// a missing key reads as 0.
#pragma once

#include <cstdint>
#include <string>

class Direct3DSettings {
public:
    Direct3DSettings();
    virtual ~Direct3DSettings();

    // Reads "$CurrentDir\$Options\config3d.xml", or the given system path;
    // false when the file cannot be read.
    bool Load(const std::string& path = "");

    int32_t adapter = 0;
    int32_t render_device = 0;
    bool full_screen = false;
    int32_t screen_mode = 0;
    int32_t resolution_width = 0;
    int32_t resolution_height = 0;
    int32_t refresh_rate = 0;
    int32_t depth_buffer_format = 0;
    int32_t depth_buffer_count = 0;
    int32_t hardware_vertex_processing = 0;
    std::string base_name = "config3d";
};
