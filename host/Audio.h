// Sound output: one music stream and effect voices. Files are decoded once
// per path and kept until the output is destroyed. Music plays on the one
// stream: playing a file there replaces what played, and asking again for
// the file that plays leaves it playing. Each effect play takes a free
// voice, which is released when the effect ends; an effect's volume reaches
// every voice that plays it. When no device opens, everything succeeds and
// stays silent. The recording output logs every request for tests.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace host {

enum class AudioChannel { Music, Effect };

// `count` 16-bit samples in the machine's order at `volume` (0..128, the
// mixer's full volume) into silence: the samples SDL's mixing gives, in
// fewer steps.
void ScaleSamples(const unsigned char* from, unsigned char* into, std::size_t count, int volume);

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A device is open; without one nothing is decoded or heard.
    virtual bool IsOpen() const = 0;
    // Decodes the file (once per path); false when it cannot be read.
    virtual bool Load(AudioChannel channel, const std::string& system_path) = 0;
    // Starts a loaded file; `repeat` loops it (music only).
    virtual bool Play(AudioChannel channel, const std::string& system_path, bool repeat) = 0;
    // Volume in percent (clamped to 0..100) of that file, applied to what
    // plays it now and to later plays.
    virtual void SetVolume(AudioChannel channel, const std::string& system_path, int percent) = 0;
    // Music: the stream plays this file. Effects: a voice plays it.
    virtual bool IsPlaying(AudioChannel channel, const std::string& system_path) = 0;
    // Silences what plays the file (the stream or its voices); it stays decoded.
    virtual void Stop(AudioChannel channel, const std::string& system_path) = 0;
    // Effect voices playing now.
    virtual int PlayingVoices() = 0;
    // Nothing may be heard (sound and music both off): the device may close
    // and drop what it decoded; it opens again on the next load or play
    // after the silence ends, and IsOpen answers as before.
    virtual void SetSilent(bool silent) { (void)silent; }
};

// SDL2_mixer. The device opens in the constructor and closes in the
// destructor, and while silent. Music short enough to be held decoded
// plays from memory on a voice of its own, so it is decoded once instead
// of at every mixing step, and only while it can be heard; longer music
// streams from its file.
class MixerAudio final : public AudioOutput {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool IsOpen() const override { return this->open; }
    bool Load(AudioChannel channel, const std::string& system_path) override;
    bool Play(AudioChannel channel, const std::string& system_path, bool repeat) override;
    void SetVolume(AudioChannel channel, const std::string& system_path, int percent) override;
    bool IsPlaying(AudioChannel channel, const std::string& system_path) override;
    void Stop(AudioChannel channel, const std::string& system_path) override;
    int PlayingVoices() override;
    void SetSilent(bool silent) override;
    // The music file plays from memory (not streamed).
    bool HoldsMusic(const std::string& system_path);
    // Bytes of music samples decoded in memory now: music is decoded when
    // it first plays at a volume above 0 and let go at volume 0.
    std::size_t DecodedMusicBytes();

private:
    struct Decoded;
    Decoded* Find(AudioChannel channel, const std::string& system_path);
    bool OpenDevice();
    void CloseDevice();
    // The device is open now (not closed by silence).
    bool Running() const { return this->open && !this->silent; }

    bool open = false;
    bool silent = false;
    std::map<std::string, std::unique_ptr<Decoded>> music;
    std::map<std::string, std::unique_ptr<Decoded>> effects;
    std::string current_music;
};

// Logs each request as one line ("play music <path> repeat", "volume
// effect <path> 80"); keeps the one-stream and voice rules in its state.
class RecordingAudio final : public AudioOutput {
public:
    explicit RecordingAudio(bool device_open = true) : open(device_open) {}

    bool IsOpen() const override { return this->open; }
    bool Load(AudioChannel channel, const std::string& system_path) override;
    bool Play(AudioChannel channel, const std::string& system_path, bool repeat) override;
    void SetVolume(AudioChannel channel, const std::string& system_path, int percent) override;
    bool IsPlaying(AudioChannel channel, const std::string& system_path) override;
    void Stop(AudioChannel channel, const std::string& system_path) override;
    int PlayingVoices() override;
    // Kept for tests; the rules and the log do not change with it.
    void SetSilent(bool x_silent) override { this->silent = x_silent; }
    bool IsSilent() const { return this->silent; }

    // A file that fails to decode.
    void SetUnreadable(const std::string& system_path) { this->unreadable.insert(system_path); }
    // Every effect voice ends.
    void FinishEffects() { this->voices.clear(); }
    // Times a music stream was started.
    int MusicStarts() const { return this->music_starts; }
    int Volume(AudioChannel channel, const std::string& system_path) const;
    // The first kLogLines requests since the last ClearLog: a long run
    // must not grow by every sound it plays.
    static constexpr std::size_t kLogLines = 1024;
    const std::vector<std::string>& Log() const { return this->log; }
    void ClearLog() { this->log.clear(); }

private:
    void Record(std::string line);

    bool open;
    bool silent = false;
    std::set<std::string> unreadable;
    std::set<std::pair<AudioChannel, std::string>> loaded;
    std::map<std::pair<AudioChannel, std::string>, int> volumes;
    std::string current_music;
    std::vector<std::string> voices;
    int music_starts = 0;
    std::vector<std::string> log;
};

// The output the framework plays through: opened on first use (SDL2_mixer)
// unless one was set, and kept until the process ends or it is replaced.
AudioOutput& CurrentAudio();
// An output exists now (false before the first use and after exit).
bool HasAudio();
// Replaces it (null: the next use opens SDL2_mixer again).
void SetAudio(std::unique_ptr<AudioOutput> audio);

} // namespace host
