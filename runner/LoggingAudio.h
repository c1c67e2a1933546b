// An audio output that writes one line per play or volume request
// ("FRAME play KIND PATH", "FRAME volume KIND PERCENT"; kind 0 music,
// 1 effect) and passes every request on to the output it wraps.
#pragma once

#include "host/Audio.h"

#include <cstdio>
#include <functional>
#include <memory>

class LoggingAudio final : public host::AudioOutput {
public:
    // `frame` tells the frame of each request; the file is not owned.
    LoggingAudio(std::unique_ptr<host::AudioOutput> x_inner, std::FILE* x_log, std::function<int()> x_frame);

    bool IsOpen() const override { return this->inner->IsOpen(); }
    bool Load(host::AudioChannel channel, const std::string& system_path) override;
    bool Play(host::AudioChannel channel, const std::string& system_path, bool repeat) override;
    void SetVolume(host::AudioChannel channel, const std::string& system_path, int percent) override;
    bool IsPlaying(host::AudioChannel channel, const std::string& system_path) override;
    int PlayingVoices() override { return this->inner->PlayingVoices(); }
    void SetSilent(bool silent) override { this->inner->SetSilent(silent); }
    void Stop(host::AudioChannel channel, const std::string& system_path) override;

private:
    std::unique_ptr<host::AudioOutput> inner;
    std::FILE* log;
    std::function<int()> frame;
};
