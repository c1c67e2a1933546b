// Settings of the renderer-based device (kind 3): the options table
// "config3d" in the options folder. Only the keys the device uses are kept;
// a missing key reads as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One display as the device found it at Init: whether the accelerated
// (kind 1) and the software (kind 2) renderer can be had, and its modes,
// the current desktop mode first.
struct Direct3DAdapterRecord {
    struct Mode {
        int32_t width = 0;
        int32_t height = 0;
        int32_t refresh_rate = 0;
        int32_t bits_per_pixel = 0;
    };
    std::string name;
    bool accelerated = false;
    bool software = false;
    std::vector<Mode> modes;
};

class Direct3DSettings {
public:
    Direct3DSettings();
    virtual ~Direct3DSettings();

    // Reads "$CurrentDir\$Options\config3d.xml", or the given system path;
    // false when the file cannot be read.
    bool Load(const std::string& path = "");
    // Fills the adapter records and the current display mode.
    void EnumerateAdapters();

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
    Direct3DAdapterRecord::Mode current_mode;
    std::vector<Direct3DAdapterRecord> adapters;
};
