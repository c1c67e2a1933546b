/*
 * Keeps one process-wide table of sounds by file path and kind, and the option readers that decide
 * whether and how loudly they are heard. A play request first brings the output in line with the
 * options, then replays the record it finds or adds one and opens its file. Table and settings are
 * static, so XSoundRegistry objects share them, and destroying any one of them empties the table.
 */
#include "platform/XSoundRegistry.h"

#include "platform/XSound.h"

#include <new>

namespace {

struct RegistryState {
    // A multimap, because one path may be registered both as music and as an effect.
    std::multimap<std::string, SoundRecord> records;
    SoundSettings settings;
};

RegistryState& State()
{
    static RegistryState state;
    return state;
}

host::AudioChannel ChannelOf(int32_t kind)
{
    return kind == XSoundRegistry::kMusic ? host::AudioChannel::Music : host::AudioChannel::Effect;
}

bool IsPlayableKind(int32_t kind)
{
    return kind == XSoundRegistry::kMusic || kind == XSoundRegistry::kEffect;
}

} // namespace

XSoundRegistry::~XSoundRegistry()
{
    ReleaseAll();
}

void XSoundRegistry::Play(int32_t kind, const std::string& name, int32_t, bool play, bool repeat)
{
    if (!IsKindOn(kind) && IsPlayableKind(kind))
        play = false;
    FollowSettings();
    if (SoundRecord* known = Find(kind, name)) {
        // Registered already: no second stream, no second decode.
        if (!play)
            return;
        known->started = 1;
        // Registered while nothing could be heard: opened now.
        if (!known->sound->IsOpen()) {
            known->sound->Open(name, repeat, true, VolumeOfKind(kind));
            return;
        }
        // The sound keeps the repeat setting it was opened with; this request's is not applied.
        known->sound->SetVolume(VolumeOfKind(kind));
        known->sound->Play();
        return;
    }
    // Made with an empty name so that the constructor opens no file: the record must exist and the
    // output follow the options before anything is decoded.
    auto sound = std::make_unique<XSound>("", repeat, false, 0, ChannelOf(kind));
    XSound* made = sound.get();
    // On a null result the sound is already destroyed and `made` dangles; otherwise the record
    // keeps it alive.
    if (Add(kind, name, play ? 1 : 0, std::move(sound)) == nullptr)
        return;
    // The first sound made the output: silent at once when nothing is on.
    FollowSettings();
    if (IsPlayableKind(kind))
        made->Open(name, repeat, play, VolumeOfKind(kind));
}

void XSoundRegistry::FollowSettings()
{
    // Music off and effects on gives true && false, so the output stays audible; both must be off
    // to silence it.
    if (host::HasAudio())
        host::CurrentAudio().SetSilent(!IsKindOn(kMusic) && !IsKindOn(kEffect));
}

void XSoundRegistry::SetVolume(int32_t kind, int32_t percent)
{
    FollowSettings();
    for (auto& [name, record] : State().records)
        if (record.kind == kind)
            record.sound->SetVolume(percent);
}

SoundRecord* XSoundRegistry::Add(int32_t kind, const std::string& name, int32_t started, std::unique_ptr<XSound> sound)
{
    if (!sound)
        return nullptr;
    try {
        auto it = State().records.emplace(name, SoundRecord{kind, started, std::move(sound)});
        return &it->second;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void XSoundRegistry::ReleaseAll()
{
    auto& records = State().records;
    while (!records.empty()) {
        // The node leaves the table before its sound is destroyed, so the table never holds a
        // record without a sound.
        auto node = records.extract(records.begin());
        node.mapped().sound.reset();
    }
}

void XSoundRegistry::SetSettings(SoundSettings settings)
{
    State().settings = std::move(settings);
}

const SoundSettings& XSoundRegistry::GetSettings()
{
    return State().settings;
}

bool XSoundRegistry::IsKindOn(int32_t kind)
{
    const SoundSettings& s = State().settings;
    // Calling an empty std::function throws, so an unset reader is tested first.
    if (kind == kMusic)
        return s.is_music_on && s.is_music_on();
    if (kind == kEffect)
        return s.is_sound_on && s.is_sound_on();
    return false;
}

int32_t XSoundRegistry::VolumeOfKind(int32_t kind)
{
    const SoundSettings& s = State().settings;
    if (kind == kMusic)
        return s.music_volume ? s.music_volume() : 0;
    if (kind == kEffect)
        return s.sound_volume ? s.sound_volume() : 0;
    return 0;
}

SoundRecord* XSoundRegistry::Find(int32_t kind, const std::string& name)
{
    auto range = State().records.equal_range(name);
    // Equal names lie in the order they were added, so the oldest record of the kind wins.
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.kind == kind)
            return &it->second;
    return nullptr;
}

int32_t XSoundRegistry::GetRecordCount()
{
    return static_cast<int32_t>(State().records.size());
}
