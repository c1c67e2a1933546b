// One playable sound file on the host audio output (host/Audio.h): music
// on the one music stream, or an effect on mixer voices. The first sound
// of the process opens the output; without a device every sound stays
// closed and silent. Destroying a sound silences what plays its file.
#pragma once

#include "host/Audio.h"

#include <cstdint>
#include <string>

class XSound {
public:
    // Opens the file at once when the name is not empty.
    XSound(std::string x_file_name, bool x_repeat, bool x_play, int32_t x_volume,
           host::AudioChannel x_channel = host::AudioChannel::Effect);
    virtual ~XSound();
    XSound(const XSound&) = delete;
    XSound& operator=(const XSound&) = delete;

    // Decodes the file onto the output; plays it when asked and it opened.
    void Open(const std::string& x_file_name, bool x_repeat, bool x_play, int32_t x_volume);
    // Music: starts the stream unless it already plays this file. Effect:
    // a new voice, beside any that still play it.
    void Play();
    // Only a changed percent reaches the output.
    void SetVolume(int32_t percent);

    bool IsOpen() const { return this->open; }
    int32_t GetVolume() const { return this->volume; }
    static int32_t GetInstanceCount();

private:
    host::AudioChannel channel;
    int32_t volume = 0;
    std::string file_name;
    bool open = false;
    bool repeat;
};
