/*
 * Checks the sound registry against a recording audio whose log, voices and volumes the tests read
 * back. A test changes the fixture's options, which the registry reads through callbacks, then
 * calls the static Play, SetVolume or ReleaseAll and compares the result. Kind 0 goes to the music
 * channel and kind 1 to the effect channel; kind 2 gets a record but stays closed. One test swaps
 * in the real mixer, and the last one tries a single XSound with no registry and no device.
 */
#include "host/Audio.h"
#include "platform/XSound.h"
#include "platform/XSoundRegistry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using host::AudioChannel;

// The options the registry reads, changed by each test.
struct Options {
    bool sound = true;
    bool music = true;
    int32_t sound_volume = 70;
    int32_t music_volume = 40;
};

class SoundRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host takes over the audio; the raw pointer kept here is only for looking and holds
        // until the next SetAudio.
        auto owned = std::make_unique<host::RecordingAudio>();
        this->audio = owned.get();
        host::SetAudio(std::move(owned));
        SoundSettings settings;
        // The callbacks read the fixture's options when they are called, so a test can change a
        // field without calling SetSettings again.
        settings.is_sound_on = [this] { return this->options.sound; };
        settings.is_music_on = [this] { return this->options.music; };
        settings.sound_volume = [this] { return this->options.sound_volume; };
        settings.music_volume = [this] { return this->options.music_volume; };
        XSoundRegistry::SetSettings(settings);
        this->registry = std::make_unique<XSoundRegistry>();
    }
    void TearDown() override
    {
        // The registry goes first, while the audio its sounds use is still installed. The settings
        // are emptied because their callbacks capture this fixture, which is about to be
        // destroyed.
        this->registry.reset();
        XSoundRegistry::SetSettings({});
        host::SetAudio(nullptr);
    }

    // Compares whole lines, so a repeating start is counted only if "repeat" is part of the text
    // asked for.
    int Count(const std::string& line) const
    {
        const auto& log = this->audio->Log();
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }

    Options options;
    host::RecordingAudio* audio = nullptr;
    std::unique_ptr<XSoundRegistry> registry;
};

TEST_F(SoundRegistry, EffectsOnDecodeOncePlayEachRequest)
{
    for (int i = 0; i < 3; ++i)
        XSoundRegistry::Play(1, "Ball.ogg", 0, true, false);
    EXPECT_EQ(XSoundRegistry::GetRecordCount(), 1);
    EXPECT_EQ(Count("load effect Ball.ogg"), 1);
    EXPECT_EQ(Count("play effect Ball.ogg"), 3);
    // Three requests share one record and one load, but each gets its own voice, so an effect can
    // overlap itself.
    EXPECT_EQ(this->audio->PlayingVoices(), 3);
    EXPECT_EQ(this->audio->Volume(AudioChannel::Effect, "Ball.ogg"), 70);
    // Finished voices are released; the record plays again.
    this->audio->FinishEffects();
    XSoundRegistry::Play(1, "Ball.ogg", 0, true, false);
    // One voice, not four: the three finished ones no longer count.
    EXPECT_EQ(this->audio->PlayingVoices(), 1);
}

TEST_F(SoundRegistry, EffectsOffRegisterOnceSilent)
{
    this->options.sound = false;
    XSoundRegistry::Play(1, "Ball.ogg", 0, true, false);
    XSoundRegistry::Play(1, "Ball.ogg", 0, true, false);
    EXPECT_EQ(XSoundRegistry::GetRecordCount(), 1);
    EXPECT_EQ(Count("play effect Ball.ogg"), 0);
    SoundRecord* record = XSoundRegistry::Find(1, "Ball.ogg");
    ASSERT_NE(record, nullptr);
    // Switching effects off stops the playing, not the loading: the sound is open although nothing
    // was started.
    EXPECT_EQ(record->started, 0);
    EXPECT_TRUE(record->sound->IsOpen());
    // Switched on, the same record plays.
    this->options.sound = true;
    XSoundRegistry::Play(1, "Ball.ogg", 0, true, false);
    EXPECT_EQ(XSoundRegistry::GetRecordCount(), 1);
    EXPECT_EQ(Count("play effect Ball.ogg"), 1);
}

TEST_F(SoundRegistry, OneMusicStreamHoweverOftenAsked)
{
    XSoundRegistry::Play(0, "music.ogg", 0, true, true);
    XSoundRegistry::Play(0, "music.ogg", 0, true, true);
    XSoundRegistry::Play(0, "music.ogg", 0, true, true);
    // A later request finds the stream playing and leaves it alone, unlike an effect, where each
    // request adds a voice.
    EXPECT_EQ(this->audio->MusicStarts(), 1);
    EXPECT_EQ(XSoundRegistry::GetRecordCount(), 1);
    EXPECT_EQ(Count("play music music.ogg repeat"), 1);
    EXPECT_TRUE(this->audio->IsPlaying(AudioChannel::Music, "music.ogg"));
}

TEST_F(SoundRegistry, MusicOffIsSilentUntilSwitchedOn)
{
    this->options.music = false;
    XSoundRegistry::Play(0, "music.ogg", 0, true, true);
    EXPECT_EQ(this->audio->MusicStarts(), 0);
    this->options.music = true;
    // Changed while music is off, so 55 rather than the initial 40 shows that the option is read
    // again for the later request.
    this->options.music_volume = 55;
    XSoundRegistry::Play(0, "music.ogg", 0, true, true);
    EXPECT_EQ(this->audio->MusicStarts(), 1);
    EXPECT_EQ(this->audio->Volume(AudioChannel::Music, "music.ogg"), 55);
}

TEST_F(SoundRegistry, VolumesByKindReachEverySoundOnlyWhenChanged)
{
    XSoundRegistry::Play(0, "music.ogg", 0, true, true);
    XSoundRegistry::Play(1, "Ball.ogg", 0, true, false);
    XSoundRegistry::Play(1, "Stone.ogg", 0, true, false);
    // The arguments are kind, then volume: this mutes the music and must leave the effects at 70.
    XSoundRegistry::SetVolume(0, 0);
    EXPECT_EQ(this->audio->Volume(AudioChannel::Music, "music.ogg"), 0);
    EXPECT_EQ(this->audio->Volume(AudioChannel::Effect, "Ball.ogg"), 70);
    XSoundRegistry::SetVolume(1, 80);
    EXPECT_EQ(this->audio->Volume(AudioChannel::Effect, "Ball.ogg"), 80);
    EXPECT_EQ(this->audio->Volume(AudioChannel::Effect, "Stone.ogg"), 80);
    this->audio->ClearLog();
    // Both effects are already at 80, so the same call again must not reach the audio at all.
    XSoundRegistry::SetVolume(1, 80);
    EXPECT_TRUE(this->audio->Log().empty());
}

TEST_F(SoundRegistry, AZeroVolumeOptionReachesANewSound)
{
    // Zero is a volume like any other; taking it for "not set" and using a default would fail
    // here.
    this->options.sound_volume = 0;
    XSoundRegistry::Play(1, "Ball.ogg", 0, true, false);
    EXPECT_EQ(this->audio->Volume(AudioChannel::Effect, "Ball.ogg"), 0);
}

TEST_F(SoundRegistry, OtherKindsAndUnreadableFilesStayClosed)
{
    XSoundRegistry::Play(2, "x.ogg", 0, true, false);
    // The record is made even when its sound cannot open. The assertion stops the test before a
    // null record is dereferenced.
    ASSERT_NE(XSoundRegistry::Find(2, "x.ogg"), nullptr);
    EXPECT_FALSE(XSoundRegistry::Find(2, "x.ogg")->sound->IsOpen());
    this->audio->SetUnreadable("bad.ogg");
    XSoundRegistry::Play(1, "bad.ogg", 0, true, false);
    ASSERT_NE(XSoundRegistry::Find(1, "bad.ogg"), nullptr);
    EXPECT_FALSE(XSoundRegistry::Find(1, "bad.ogg")->sound->IsOpen());
    EXPECT_EQ(this->audio->PlayingVoices(), 0);
}

TEST_F(SoundRegistry, ReleaseAllStopsWhatPlays)
{
    XSoundRegistry::Play(0, "music.ogg", 0, true, true);
    XSoundRegistry::ReleaseAll();
    EXPECT_EQ(XSoundRegistry::GetRecordCount(), 0);
    EXPECT_FALSE(this->audio->IsPlaying(AudioChannel::Music, "music.ogg"));
    // A restart asks for the music again and it starts again.
    XSoundRegistry::Play(0, "music.ogg", 0, true, true);
    // Counts both starts, the one before ReleaseAll and the one after. A record kept from before
    // could have made the second request look like a repeat.
    EXPECT_EQ(this->audio->MusicStarts(), 2);
}

TEST_F(SoundRegistry, TheOutputFallsSilentWhileSoundAndMusicAreBothOff)
{
    struct Step {
        bool sound, music, silent;
    };
    // The rows alternate between silent and audible, so each has to change the state left by the
    // one before. Either option alone is enough to bring the output back.
    const Step steps[] = {{false, false, true}, {true, false, false}, {false, false, true}, {false, true, false}};
    XSoundRegistry::Play(1, "blip.ogg", 0, true, false);
    for (const Step& step : steps) {
        this->options.sound = step.sound;
        this->options.music = step.music;
        // This call makes the registry look at the options again. From the second row on the
        // volume is already 50, so the silence has to follow the options even when the volume
        // stays the same.
        XSoundRegistry::SetVolume(1, 50);
        EXPECT_EQ(this->audio->IsSilent(), step.silent) << step.sound << step.music;
    }
}

// Through the real mixer (the dummy driver): music registered while
// nothing could be heard is opened and played once music is switched on.
TEST_F(SoundRegistry, MusicRegisteredInSilencePlaysWhenSwitchedOn)
{
    auto owned = std::make_unique<host::MixerAudio>();
    host::MixerAudio* mixer = owned.get();
    ASSERT_TRUE(mixer->IsOpen());
    // This replaces the recorder, so the fixture's audio pointer must not be used in the rest of
    // this test.
    host::SetAudio(std::move(owned));
    const std::string music = qmtest::TreeDir() + "/Music/music.ogg";
    this->options.sound = false;
    this->options.music = false;
    XSoundRegistry::Play(0, music, 0, true, true);
    EXPECT_FALSE(mixer->IsPlaying(AudioChannel::Music, music));
    this->options.music = true;
    XSoundRegistry::Play(0, music, 0, true, true);
    EXPECT_EQ(XSoundRegistry::GetRecordCount(), 1);
    EXPECT_TRUE(mixer->IsPlaying(AudioChannel::Music, music));
    // Drops the sounds while the mixer is still installed; the reset in TearDown then finds
    // nothing to do.
    this->registry.reset();
}

TEST(SoundWithoutDevice, EverySoundIsMadeButNeverOpened)
{
    host::SetAudio(std::make_unique<host::RecordingAudio>(false));
    XSound sound("music.ogg", true, true, 50, AudioChannel::Music);
    EXPECT_FALSE(sound.IsOpen());
    sound.Play();
    sound.SetVolume(20);
    // The volume is remembered although there was no open sound to apply it to.
    EXPECT_EQ(sound.GetVolume(), 20);
    // The sound is still alive here and is destroyed after the audio is taken away, so its
    // destructor has to cope with that.
    host::SetAudio(nullptr);
}

} // namespace
