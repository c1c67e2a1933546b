// The application's sound service: sounds by file path and kind (0 music,
// 1 sound effect), each heard only while its option is on, with volumes
// in percent by kind. One record per file and kind: asking again for a
// registered file plays that record's sound again, so the music never
// runs twice and effects reuse their decoded file (each play a new voice).
// Records live until ReleaseAll; SetVolume reaches all of them.
#pragma once

#include "core/XObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class XSound;

// What the registry reads of the options at every request; the
// environment installs its option accessors here. An unset member counts
// as a missing option: off, volume 0.
struct SoundSettings {
    std::function<bool()> is_sound_on;
    std::function<bool()> is_music_on;
    std::function<int32_t()> sound_volume;
    std::function<int32_t()> music_volume;
};

struct SoundRecord {
    int32_t kind;    // 0 music, 1 sound effect
    int32_t started; // 1 once a request played it
    std::unique_ptr<XSound> sound;
};

class XSoundRegistry : public XObject {
public:
    static constexpr int32_t kMusic = 0;
    static constexpr int32_t kEffect = 1;

    XSoundRegistry() = default;
    // Releases every record.
    ~XSoundRegistry() override;

    // Plays the file as a sound of the kind. When the kind's option is off
    // the file is only registered, opened and silent. The third argument
    // is not used. Kinds other than 0 and 1 are registered, never opened.
    static void Play(int32_t kind, const std::string& name, int32_t unused, bool play, bool repeat);
    // The volume of every sound of the kind.
    static void SetVolume(int32_t kind, int32_t percent);
    // A new record beside any of the same name; null for a null sound.
    static SoundRecord* Add(int32_t kind, const std::string& name, int32_t started, std::unique_ptr<XSound> sound);
    static void ReleaseAll();

    static void SetSettings(SoundSettings settings);
    static const SoundSettings& GetSettings();
    // Option readers through the installed settings.
    static bool IsKindOn(int32_t kind);
    // With sound and music both off the output falls silent (its device
    // closes); with either on it opens again.
    static void FollowSettings();
    static int32_t VolumeOfKind(int32_t kind);

    // The first record of that file and kind; null when none.
    static SoundRecord* Find(int32_t kind, const std::string& name);
    static int32_t GetRecordCount();
};
