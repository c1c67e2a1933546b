#include "host/Audio.h"

#include "host/Paths.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace host {
namespace {

constexpr int kFirstVoices = 16;
constexpr int kMostVoices = 64;

struct FreeMusic {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
struct FreeChunk {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using OwnedMusic = std::unique_ptr<Mix_Music, FreeMusic>;
using OwnedChunk = std::unique_ptr<Mix_Chunk, FreeChunk>;

int MixerVolume(int percent)
{
    return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
}

const char* ChannelName(AudioChannel channel)
{
    return channel == AudioChannel::Music ? "music" : "effect";
}

} // namespace

// One decoded file; a failed decode is kept too, so it is tried only once.
struct MixerAudio::Decoded {
    OwnedMusic music;
    OwnedChunk chunk;
    int volume = MIX_MAX_VOLUME;
};

MixerAudio::MixerAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kFirstVoices);
    this->open = true;
}

MixerAudio::~MixerAudio()
{
    if (!this->open)
        return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    this->music.clear();
    this->effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudio::Decoded* MixerAudio::Find(AudioChannel channel, const std::string& path)
{
    auto& table = channel == AudioChannel::Music ? this->music : this->effects;
    auto it = table.find(path);
    return it == table.end() ? nullptr : it->second.get();
}

bool MixerAudio::Load(AudioChannel channel, const std::string& path)
{
    if (!this->open)
        return false;
    if (Decoded* known = this->Find(channel, path))
        return known->music || known->chunk;
    auto decoded = std::make_unique<Decoded>();
    std::string native = NativePath(path);
    if (channel == AudioChannel::Music)
        decoded->music.reset(Mix_LoadMUS(native.c_str()));
    else
        decoded->chunk.reset(Mix_LoadWAV(native.c_str()));
    bool ok = decoded->music || decoded->chunk;
    auto& table = channel == AudioChannel::Music ? this->music : this->effects;
    table[path] = std::move(decoded);
    return ok;
}

bool MixerAudio::Play(AudioChannel channel, const std::string& path, bool repeat)
{
    if (!this->Load(channel, path))
        return false;
    Decoded* d = this->Find(channel, path);
    if (channel == AudioChannel::Music) {
        if (this->IsPlaying(channel, path))
            return true;
        Mix_VolumeMusic(d->volume);
        if (Mix_PlayMusic(d->music.get(), repeat ? -1 : 0) != 0)
            return false;
        this->current_music = path;
        return true;
    }
    Mix_VolumeChunk(d->chunk.get(), d->volume);
    if (Mix_PlayChannel(-1, d->chunk.get(), 0) >= 0)
        return true;
    // Every voice busy: add voices up to a bound; finished ones free themselves.
    int voices = Mix_AllocateChannels(-1);
    if (voices >= kMostVoices)
        return false;
    Mix_AllocateChannels(std::min(voices * 2, kMostVoices));
    return Mix_PlayChannel(-1, d->chunk.get(), 0) >= 0;
}

void MixerAudio::SetVolume(AudioChannel channel, const std::string& path, int percent)
{
    Decoded* d = this->Find(channel, path);
    if (d == nullptr)
        return;
    d->volume = MixerVolume(percent);
    if (channel == AudioChannel::Music) {
        if (path == this->current_music)
            Mix_VolumeMusic(d->volume);
    } else if (d->chunk) {
        // Read at mixing time, so voices that play now follow it too.
        Mix_VolumeChunk(d->chunk.get(), d->volume);
    }
}

bool MixerAudio::IsPlaying(AudioChannel channel, const std::string& path)
{
    if (!this->open)
        return false;
    if (channel == AudioChannel::Music)
        return path == this->current_music && Mix_PlayingMusic() != 0;
    Decoded* d = this->Find(channel, path);
    if (d == nullptr || !d->chunk)
        return false;
    int voices = Mix_AllocateChannels(-1);
    for (int v = 0; v < voices; ++v)
        if (Mix_Playing(v) != 0 && Mix_GetChunk(v) == d->chunk.get())
            return true;
    return false;
}

void MixerAudio::Stop(AudioChannel channel, const std::string& path)
{
    if (!this->open)
        return;
    if (channel == AudioChannel::Music) {
        if (path == this->current_music) {
            Mix_HaltMusic();
            this->current_music.clear();
        }
        return;
    }
    Decoded* d = this->Find(channel, path);
    if (d == nullptr || !d->chunk)
        return;
    int voices = Mix_AllocateChannels(-1);
    for (int v = 0; v < voices; ++v)
        if (Mix_Playing(v) != 0 && Mix_GetChunk(v) == d->chunk.get())
            Mix_HaltChannel(v);
}

int MixerAudio::PlayingVoices()
{
    return this->open ? Mix_Playing(-1) : 0;
}

bool RecordingAudio::Load(AudioChannel channel, const std::string& path)
{
    if (!this->open || this->unreadable.count(path) != 0)
        return false;
    if (this->loaded.insert({channel, path}).second)
        this->Record(std::string("load ") + ChannelName(channel) + " " + path);
    return true;
}

bool RecordingAudio::Play(AudioChannel channel, const std::string& path, bool repeat)
{
    if (!this->Load(channel, path))
        return false;
    if (channel == AudioChannel::Music) {
        if (this->current_music == path)
            return true;
        this->current_music = path;
        ++this->music_starts;
    } else {
        // A recorded voice never ends by itself; a real one would have
        // ended by the time every voice is busy, so the oldest goes.
        if (this->voices.size() >= static_cast<size_t>(kMostVoices))
            this->voices.erase(this->voices.begin());
        this->voices.push_back(path);
    }
    this->Record(std::string("play ") + ChannelName(channel) + " " + path + (repeat ? " repeat" : ""));
    return true;
}

void RecordingAudio::Record(std::string line)
{
    if (this->log.size() < kLogLines)
        this->log.push_back(std::move(line));
}

void RecordingAudio::SetVolume(AudioChannel channel, const std::string& path, int percent)
{
    if (this->loaded.count({channel, path}) == 0)
        return;
    percent = std::clamp(percent, 0, 100);
    this->volumes[{channel, path}] = percent;
    this->Record(std::string("volume ") + ChannelName(channel) + " " + path + " " + std::to_string(percent));
}

bool RecordingAudio::IsPlaying(AudioChannel channel, const std::string& path)
{
    if (channel == AudioChannel::Music)
        return this->current_music == path;
    return std::find(this->voices.begin(), this->voices.end(), path) != this->voices.end();
}

void RecordingAudio::Stop(AudioChannel channel, const std::string& path)
{
    if (!this->IsPlaying(channel, path))
        return;
    if (channel == AudioChannel::Music)
        this->current_music.clear();
    else
        this->voices.erase(std::remove(this->voices.begin(), this->voices.end(), path),
                           this->voices.end());
    this->Record(std::string("stop ") + ChannelName(channel) + " " + path);
}

int RecordingAudio::PlayingVoices()
{
    return static_cast<int>(this->voices.size());
}

int RecordingAudio::Volume(AudioChannel channel, const std::string& path) const
{
    auto it = this->volumes.find({channel, path});
    return it == this->volumes.end() ? 100 : it->second;
}

namespace {

// Cleared when the slot is destroyed at exit, so objects destroyed after it
// do not reach a dead output.
bool audio_alive = false;

struct AudioSlotHolder {
    AudioSlotHolder() { audio_alive = true; }
    ~AudioSlotHolder()
    {
        audio.reset();
        audio_alive = false;
    }
    std::unique_ptr<AudioOutput> audio;
};

std::unique_ptr<AudioOutput>& AudioSlot()
{
    static AudioSlotHolder holder;
    return holder.audio;
}

} // namespace

AudioOutput& CurrentAudio()
{
    auto& slot = AudioSlot();
    if (!slot)
        slot = std::make_unique<MixerAudio>();
    return *slot;
}

bool HasAudio()
{
    return audio_alive && AudioSlot() != nullptr;
}

void SetAudio(std::unique_ptr<AudioOutput> audio)
{
    AudioSlot() = std::move(audio);
}

} // namespace host
