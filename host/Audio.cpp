#include "host/Audio.h"
#include "host/FileBytes.h"

#include "host/Paths.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef QM_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

namespace host {
namespace {

constexpr int kFirstVoices = 16;
constexpr int kMostVoices = 64;
// Samples per mixing step: about 93 ms at 44.1 kHz, so the mixer wakes
// some 11 times a second.
constexpr int kStepSamples = 4096;
// Music held decoded up to this size (16-bit stereo at 44.1 kHz: about
// 50 s); longer music streams.
constexpr double kMostMusicBytes = 9.0 * 1024 * 1024;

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

// Music held in memory: a thread of its own decodes the whole Ogg Vorbis
// file, in the device's format (16-bit samples at its rate and channel
// count), into a buffer of its exact size, and the mixer plays what is
// decoded so far; repeats play from memory. The samples are those the
// streaming player gives, so the music starts at once and sounds the
// same. Nothing is decoded before the music is first heard (`Hold`), and
// `LetGo` frees the samples while it cannot be heard; the place it plays
// at is kept.
class HeldMusic {
public:
    // Null when the bytes are no such file, do not match the device or
    // would take more than `most_bytes`. The bytes outlive the music.
    static std::unique_ptr<HeldMusic> Open(const std::string& bytes, double most_bytes)
    {
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS)
            return nullptr;
        auto held = std::unique_ptr<HeldMusic>(new HeldMusic());
        held->source = &bytes;
        if (!held->OpenFile())
            return nullptr;
        const vorbis_info* info = ov_info(&held->file, -1);
        const ogg_int64_t frames = ov_pcm_total(&held->file, -1);
        if (info == nullptr || info->rate != frequency || info->channels != channels || frames <= 0)
            return nullptr;
        const double size = static_cast<double>(frames) * channels * 2;
        if (size > most_bytes)
            return nullptr;
        held->frame_bytes = static_cast<size_t>(channels) * 2;
        held->size = static_cast<size_t>(size);
        return held;
    }

    // Decodes the music into memory unless it is held already; without
    // the memory it stays silent.
    void Hold()
    {
        if (this->decoder.joinable() || this->samples)
            return;
        if (!this->file_open && !this->OpenFile())
            return;
        std::unique_ptr<Uint8[]> buffer(new (std::nothrow) Uint8[this->size]);
        if (!buffer)
            return;
        {
            std::lock_guard<std::mutex> hold(this->lock);
            this->samples = std::move(buffer);
        }
        this->decoder = std::thread([this] { this->Decode(); });
    }

    // Frees the decoded samples; a later Hold decodes them again.
    void LetGo()
    {
        this->StopDecoder();
        std::lock_guard<std::mutex> hold(this->lock);
        this->samples.reset();
        this->ready.store(0, std::memory_order_release);
        this->complete.store(false, std::memory_order_release);
    }

    size_t HeldBytes()
    {
        std::lock_guard<std::mutex> hold(this->lock);
        return this->samples ? this->size : 0;
    }

    ~HeldMusic()
    {
        if (Mix_GetMusicHookData() == this)
            Mix_HookMusic(nullptr, nullptr);
        this->StopDecoder();
    }

    // From the start; the mixer's music step is this music's from now on.
    void Start(bool x_repeat, int x_volume)
    {
        {
            std::lock_guard<std::mutex> hold(this->lock);
            this->position = 0;
            this->repeat = x_repeat;
            this->volume = x_volume;
            this->playing = true;
        }
        Mix_HookMusic(&HeldMusic::Mix, this);
    }
    void Halt()
    {
        std::lock_guard<std::mutex> hold(this->lock);
        this->playing = false;
    }
    bool Playing()
    {
        std::lock_guard<std::mutex> hold(this->lock);
        return this->playing;
    }
    void SetVolume(int x_volume)
    {
        std::lock_guard<std::mutex> hold(this->lock);
        this->volume = x_volume;
    }

private:
    HeldMusic() = default;

    bool OpenFile()
    {
        this->at = 0;
        this->file_open = ov_open_callbacks(this, &this->file, nullptr, 0, kMemoryReader) == 0;
        return this->file_open;
    }

    // The decoder ends and its file closes: the next decode reads from
    // the start.
    void StopDecoder()
    {
        this->cancel = true;
        if (this->decoder.joinable())
            this->decoder.join();
        this->cancel = false;
        if (this->file_open)
            ov_clear(&this->file);
        this->file_open = false;
    }

    // vorbisfile's reads, over the file's bytes in memory.
    static size_t Read(void* into, size_t size, size_t count, void* data)
    {
        auto* m = static_cast<HeldMusic*>(data);
        if (size == 0)
            return 0;
        size_t items = std::min(count, (m->source->size() - m->at) / size);
        std::memcpy(into, m->source->data() + m->at, items * size);
        m->at += items * size;
        return items;
    }
    static int Seek(void* data, ogg_int64_t offset, int whence)
    {
        auto* m = static_cast<HeldMusic*>(data);
        ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                                                : static_cast<ogg_int64_t>(m->source->size());
        ogg_int64_t to = base + offset;
        if (to < 0 || to > static_cast<ogg_int64_t>(m->source->size()))
            return -1;
        m->at = static_cast<size_t>(to);
        return 0;
    }
    static long Tell(void* data) { return static_cast<long>(static_cast<HeldMusic*>(data)->at); }
    static constexpr ov_callbacks kMemoryReader = {&HeldMusic::Read, &HeldMusic::Seek, nullptr, &HeldMusic::Tell};

    const std::string* source = nullptr;
    size_t at = 0;

    void Decode()
    {
        const int big_endian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
        size_t filled = 0;
        while (filled < this->size && !this->cancel) {
            int section = 0;
            const long got =
                ov_read(&this->file, reinterpret_cast<char*>(this->samples.get() + filled),
                        static_cast<int>(std::min<size_t>(this->size - filled, 1 << 16)), big_endian, 2, 1, &section);
            if (got == OV_HOLE)
                continue;
            if (got <= 0)
                break;
            filled += static_cast<size_t>(got);
            this->ready.store(filled - filled % this->frame_bytes, std::memory_order_release);
        }
        // A file shorter than it said, or damaged, plays what it holds. A
        // cancelled decode is not the end of the music: taken as the end, an
        // early cancel would stop the music for good.
        if (!this->cancel)
            this->complete.store(true, std::memory_order_release);
    }

    // The mixer's music step, on the audio thread; the stream comes silent. Until the decoder has reached the place,
    // the rest of the step stays silent.
    static void SDLCALL Mix(void* data, Uint8* stream, int length)
    {
        auto* m = static_cast<HeldMusic*>(data);
        std::lock_guard<std::mutex> hold(m->lock);
        size_t done = 0;
        const size_t wanted = static_cast<size_t>(std::max(length, 0));
        while (m->playing && done < wanted) {
            const bool complete = m->complete.load(std::memory_order_acquire);
            const size_t ready = m->ready.load(std::memory_order_acquire);
            if (m->position >= ready) {
                if (!complete)
                    return;
                if (m->repeat && ready > 0)
                    m->position = 0;
                else
                    m->playing = false;
                continue;
            }
            const size_t n = std::min(wanted - done, ready - m->position);
            if (m->volume == MIX_MAX_VOLUME)
                std::memcpy(stream + done, m->samples.get() + m->position, n);
            else
                ScaleSamples(m->samples.get() + m->position, stream + done, n / 2, m->volume);
            done += n;
            m->position += n;
        }
    }

    OggVorbis_File file{};
    bool file_open = false;
    std::unique_ptr<Uint8[]> samples;
    size_t size = 0;
    size_t frame_bytes = 4;
    std::atomic<size_t> ready{0};
    std::atomic<bool> complete{false};
    std::atomic<bool> cancel{false};
    std::thread decoder;
    // The playing state, shared by the mixer and the program under the lock.
    std::mutex lock;
    size_t position = 0;
    bool playing = false;
    bool repeat = false;
    int volume = MIX_MAX_VOLUME;
};

} // namespace

void ScaleSamples(const unsigned char* from, unsigned char* into, size_t count, int volume)
{
    for (size_t i = 0; i < count; ++i) {
        Sint16 sample;
        std::memcpy(&sample, from + 2 * i, 2);
        sample = static_cast<Sint16>(sample * volume / MIX_MAX_VOLUME);
        std::memcpy(into + 2 * i, &sample, 2);
    }
}

namespace {

const char* ChannelName(AudioChannel channel)
{
    return channel == AudioChannel::Music ? "music" : "effect";
}

} // namespace

// The largest files read: music plays from its bytes in memory, effects
// are decoded whole, so theirs is the smaller cap.
constexpr uint64_t kMusicFileLimit = 32u << 20;
constexpr uint64_t kEffectFileLimit = 4u << 20;

// One decoded file; a failed decode is kept too, so it is tried only once.
// Music is either held decoded in memory (held) or streamed (music), both
// from the file's bytes.
struct MixerAudio::Decoded {
    std::string bytes; // outlives held and music
    std::unique_ptr<HeldMusic> held;
    OwnedMusic music;
    OwnedChunk chunk;
    int volume = MIX_MAX_VOLUME;
};

MixerAudio::MixerAudio()
{
    this->open = this->OpenDevice();
}

MixerAudio::~MixerAudio()
{
    if (this->Running())
        this->CloseDevice();
}

namespace {

#ifdef QM_HAVE_ALSA
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA prints its own lines for every card it cannot find while SDL
// probes it; whether there is sound is told once, by the caller.
void SilenceAlsa()
{
#ifdef QM_HAVE_ALSA
    snd_lib_error_set_handler(&QuietAlsa);
#endif
}

} // namespace

bool MixerAudio::OpenDevice()
{
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kStepSamples) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kFirstVoices);
    return true;
}

void MixerAudio::CloseDevice()
{
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Held music unhooks itself first.
    this->music.clear();
    this->effects.clear();
    this->current_music.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::SetSilent(bool x_silent)
{
    if (!this->open || x_silent == this->silent)
        return;
    if (x_silent) {
        this->CloseDevice();
        this->silent = true;
        return;
    }
    this->silent = false;
    if (!this->OpenDevice())
        this->open = false;
}

bool MixerAudio::HoldsMusic(const std::string& path)
{
    Decoded* d = this->Find(AudioChannel::Music, path);
    return d != nullptr && d->held != nullptr;
}

size_t MixerAudio::DecodedMusicBytes()
{
    size_t bytes = 0;
    for (auto& [path, d] : this->music)
        if (d->held)
            bytes += d->held->HeldBytes();
    return bytes;
}

MixerAudio::Decoded* MixerAudio::Find(AudioChannel channel, const std::string& path)
{
    auto& table = channel == AudioChannel::Music ? this->music : this->effects;
    auto it = table.find(path);
    return it == table.end() ? nullptr : it->second.get();
}

bool MixerAudio::Load(AudioChannel channel, const std::string& path)
{
    if (!this->Running())
        return false;
    if (Decoded* known = this->Find(channel, path))
        return known->held || known->music || known->chunk;
    auto decoded = std::make_unique<Decoded>();
    const bool is_music = channel == AudioChannel::Music;
    const uint64_t limit = is_music ? kMusicFileLimit : kEffectFileLimit;
    ReadProblem problem = ReadFileUpTo(path, limit, decoded->bytes);
    if (problem == ReadProblem::None && decoded->bytes.size() <= INT_MAX) {
        if (is_music)
            decoded->held = HeldMusic::Open(decoded->bytes, kMostMusicBytes);
        SDL_RWops* rw = decoded->held
                            ? nullptr
                            : SDL_RWFromConstMem(decoded->bytes.data(), static_cast<int>(decoded->bytes.size()));
        if (rw != nullptr && is_music)
            decoded->music.reset(Mix_LoadMUS_RW(rw, 1));
        else if (rw != nullptr)
            decoded->chunk.reset(Mix_LoadWAV_RW(rw, 1));
    }
    bool ok = decoded->held || decoded->music || decoded->chunk;
    if (!ok && problem != ReadProblem::Missing)
        TellOnce(path, std::string(is_music ? "the music " : "the sound ") + NativePath(path) + " " +
                           (problem == ReadProblem::None ? std::string("does not read as sound")
                                                         : ProblemWords(problem, limit)) +
                           "; it is not played");
    if (!decoded->held && !decoded->music)
        decoded->bytes.clear();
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
        // The one stream: what played there stops.
        this->Stop(channel, this->current_music);
        if (d->held) {
            if (d->volume > 0)
                d->held->Hold();
            d->held->Start(repeat, d->volume);
        } else {
            Mix_HookMusic(nullptr, nullptr);
            Mix_VolumeMusic(d->volume);
            if (Mix_PlayMusic(d->music.get(), repeat ? -1 : 0) != 0)
                return false;
        }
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
        if (path == this->current_music) {
            if (d->held) {
                // Decoded while it can be heard, only.
                if (d->volume > 0)
                    d->held->Hold();
                else
                    d->held->LetGo();
                d->held->SetVolume(d->volume);
            } else
                Mix_VolumeMusic(d->volume);
        }
    } else if (d->chunk) {
        // Read at mixing time, so voices that play now follow it too.
        Mix_VolumeChunk(d->chunk.get(), d->volume);
    }
}

bool MixerAudio::IsPlaying(AudioChannel channel, const std::string& path)
{
    if (!this->Running())
        return false;
    if (channel == AudioChannel::Music) {
        if (path != this->current_music)
            return false;
        Decoded* d = this->Find(channel, path);
        if (d == nullptr)
            return false;
        return d->held ? d->held->Playing() : Mix_PlayingMusic() != 0;
    }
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
    if (!this->Running())
        return;
    if (channel == AudioChannel::Music) {
        if (path == this->current_music) {
            Decoded* d = this->Find(channel, path);
            if (d != nullptr && d->held)
                d->held->Halt();
            else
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
    return this->Running() ? Mix_Playing(-1) : 0;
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
        this->voices.erase(std::remove(this->voices.begin(), this->voices.end(), path), this->voices.end());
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
