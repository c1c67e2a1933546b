#include "host/Audio.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using host::AudioChannel;

// A mono 16-bit PCM WAV of `ms` milliseconds of a quiet square wave.
std::string WriteWav(const std::string& dir, const std::string& name, int ms)
{
    const int rate = 22050;
    const int samples = rate * ms / 1000;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        pcm[static_cast<std::size_t>(i)] = (i / 25) % 2 ? 2000 : -2000;
    auto put32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<char*>(&v), 4); };
    auto put16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<char*>(&v), 2); };
    std::string path = dir + "/" + name;
    std::ofstream f(path, std::ios::binary);
    std::uint32_t data_bytes = static_cast<std::uint32_t>(samples * 2);
    f.write("RIFF", 4);
    put32(f, 36 + data_bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, rate);
    put32(f, rate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, data_bytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), data_bytes);
    return path;
}

template <typename Done>
bool WaitFor(Done done)
{
    for (int i = 0; i < 400; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Runs first: once a device is open, SDL keeps the audio subsystem.
TEST(HostAudio, WithoutADeviceEverythingIsSilentAndSucceeds)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        host::MixerAudio audio;
        EXPECT_FALSE(audio.IsOpen());
        EXPECT_FALSE(audio.Load(AudioChannel::Effect, "/nowhere.ogg"));
        EXPECT_FALSE(audio.Play(AudioChannel::Music, "/nowhere.ogg", true));
        audio.SetVolume(AudioChannel::Music, "/nowhere.ogg", 50);
        EXPECT_EQ(audio.PlayingVoices(), 0);
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST(HostAudio, MixerPlaysEffectsOnVoicesThatAreReleased)
{
    std::string dir = qmtest::MakeScratchDir("audio");
    std::string blip = WriteWav(dir, "blip.wav", 30);
    host::MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen()) << "the dummy audio driver opens";
    EXPECT_FALSE(audio.Load(AudioChannel::Effect, dir + "/missing.wav"));
    EXPECT_FALSE(audio.Load(AudioChannel::Effect, dir + "/missing.wav"));
    ASSERT_TRUE(audio.Play(AudioChannel::Effect, blip, false));
    ASSERT_TRUE(audio.Play(AudioChannel::Effect, blip, false));
    audio.SetVolume(AudioChannel::Effect, blip, 40);
    EXPECT_TRUE(WaitFor([&] { return audio.PlayingVoices() == 0; }));
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Effect, blip));
}

TEST(HostAudio, MixerKeepsOneMusicStream)
{
    std::string dir = qmtest::MakeScratchDir("audio");
    std::string tune = WriteWav(dir, "tune.wav", 400);
    std::string other = WriteWav(dir, "other.wav", 400);
    host::MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    ASSERT_TRUE(audio.Play(AudioChannel::Music, tune, true));
    ASSERT_TRUE(audio.Play(AudioChannel::Music, tune, true));
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music, tune));
    ASSERT_TRUE(audio.Play(AudioChannel::Music, other, false));
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music, tune));
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music, other));
    audio.SetVolume(AudioChannel::Music, other, 0);
}

TEST(HostAudio, RecordingLogsRequestsAndKeepsTheRules)
{
    host::RecordingAudio audio;
    audio.SetUnreadable("bad.ogg");
    EXPECT_FALSE(audio.Load(AudioChannel::Effect, "bad.ogg"));
    EXPECT_TRUE(audio.Play(AudioChannel::Music, "m.ogg", true));
    EXPECT_TRUE(audio.Play(AudioChannel::Music, "m.ogg", true));
    EXPECT_EQ(audio.MusicStarts(), 1);
    EXPECT_TRUE(audio.Play(AudioChannel::Effect, "e.ogg", false));
    EXPECT_TRUE(audio.Play(AudioChannel::Effect, "e.ogg", false));
    EXPECT_EQ(audio.PlayingVoices(), 2);
    audio.SetVolume(AudioChannel::Effect, "e.ogg", 180);
    EXPECT_EQ(audio.Volume(AudioChannel::Effect, "e.ogg"), 100);
    audio.FinishEffects();
    EXPECT_EQ(audio.PlayingVoices(), 0);
    const std::vector<std::string> expected = {
        "load music m.ogg", "play music m.ogg repeat", "load effect e.ogg",
        "play effect e.ogg", "play effect e.ogg", "volume effect e.ogg 100",
    };
    EXPECT_EQ(audio.Log(), expected);

    // Recorded voices never end by themselves: a long run keeps as many as
    // a real mixer could play, and a bounded log.
    for (int i = 0; i < 5000; ++i)
        audio.Play(AudioChannel::Effect, "e" + std::to_string(i % 7) + ".ogg", false);
    EXPECT_EQ(audio.PlayingVoices(), 64);
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Effect, "e6.ogg"));
    EXPECT_EQ(audio.Log().size(), host::RecordingAudio::kLogLines);

    host::RecordingAudio closed(false);
    EXPECT_FALSE(closed.Play(AudioChannel::Music, "m.ogg", true));
    EXPECT_TRUE(closed.Log().empty());
}

} // namespace
