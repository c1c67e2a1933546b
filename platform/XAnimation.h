// One registered animation: a folder of numbered pictures (first..last,
// each "<number>.bmp"), loaded on first use, with its playback state. The
// step position and the pause countdown belong to the animation, not to
// the controls that play it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class XCanvas;
class XPicture;

class XAnimation {
public:
    XAnimation(std::string x_name, int32_t x_first, int32_t x_last);
    virtual ~XAnimation();

    // Loads first..last (missing files skipped, keys 0.. without gaps).
    bool LoadFrames();
    // Marks the frames to leave the device, then deletes them.
    void ReleaseFrames();
    bool HasFrames() const { return this->frames != nullptr; }
    int32_t GetFrameCount() const;
    // The canvas of the frame at the index (frame 0 when outside), loading
    // the frames first; advances the step position. Null without frames.
    XCanvas* GetFrame(int32_t index);

    const std::string& GetName() const { return this->name; }
    bool playing = false;
    bool forward = true;
    int32_t current = 0;
    bool loop = false;
    int32_t pause = 0;
    int32_t countdown = 0;
    bool release_on_switch = false;
    bool numbered_variant = false;

private:
    std::unique_ptr<std::map<int32_t, std::unique_ptr<XPicture>>> frames;
    int32_t first = 0;
    int32_t last = 0;
    std::string name;
};
