/*
 * Checks what happens to sound requests on the effect and music channels, both on a mixer that
 * drives SDL and on a recorder that logs them. The mixer tests write short WAV files to a scratch
 * directory or take music from the game tree, hand the paths to the mixer, then read its state
 * back through queries. Effects end in their own time, so those checks poll instead of assuming a
 * moment. Tests that need sound stop at once if no device opened. SDL_AUDIODRIVER belongs to the
 * whole process, so a test that changes it puts it back. One test compares sample scaling directly
 * with SDL's own mixing.
 */
#include "host/Audio.h"

#include "support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using host::AudioChannel;

// A mono 16-bit PCM WAV of `ms` milliseconds of a quiet square wave.
std::string WriteWav(const std::string& dir, const std::string& name, int ms)
{
    const int rate = 22050;
    // The division drops the fraction: 30 ms gives 22050 * 30 / 1000 = 661 samples, and 1 ms gives
    // 22.
    const int samples = rate * ms / 1000;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(samples));
    // The sign flips every 25 samples, so a full wave takes 50 and sounds at 22050 / 50 = 441 Hz.
    for (int i = 0; i < samples; ++i)
        pcm[static_cast<std::size_t>(i)] = (i / 25) % 2 ? 2000 : -2000;
    // Both helpers copy the value's bytes as they lie in memory, which is the order WAV wants on a
    // little-endian machine.
    auto put32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<char*>(&v), 4); };
    auto put16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<char*>(&v), 2); };
    std::string path = dir + "/" + name;
    std::ofstream f(path, std::ios::binary);
    std::uint32_t data_bytes = static_cast<std::uint32_t>(samples * 2);
    f.write("RIFF", 4);
    // The RIFF size counts everything after its own field: 36 bytes of remaining header plus the
    // samples. For 30 ms that is 36 + 1322 = 1358, in a file of 1366 bytes.
    put32(f, 36 + data_bytes);
    f.write("WAVEfmt ", 8);
    // The format chunk's 16 bytes are the six fields that follow: PCM, one channel, the rate,
    // bytes a second, bytes a frame and bits a sample. The last four must agree with each other,
    // so a change to the sample width or channel count touches several of them.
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
    // The stream is flushed and closed as the function returns, so the caller can open, copy or
    // resize the file straight away.
    return path;
}

// Polls a condition that another thread brings about. It tests before it sleeps, so a condition
// that already holds costs no wait, and it gives up after 400 sleeps of 10 ms, about four seconds.
// A false result means the time ran out.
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
    // The text is copied because setenv may invalidate what getenv returned; afterwards the old
    // pointer is only tested for null, which tells an unset variable from an empty one.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner block destroys the mixer before the driver variable is restored.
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

// With SDL's own choice of driver, a machine without a sound card gets
// no lines of the sound libraries' own on stderr.
TEST(HostAudio, SystemDriverChoiceWritesNoLibraryLines)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    unsetenv("SDL_AUDIODRIVER");
    std::string err = qmtest::StderrOf([] { host::MixerAudio audio; });
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // No else is needed: a variable that was unset at the start is still unset here.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

// Two plays of the same file overlap as voices of their own, and both must be given back once
// their 30 ms are over. A missing file fails on the second load just as on the first.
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

// Asking for the tune that already plays succeeds and leaves it playing, while a different file
// replaces it. The second tune does not repeat, so its check has to come within its 400 ms.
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

TEST(HostAudio, MusicHeldInMemoryGivesWayToAStreamAndSilenceClosesTheDevice)
{
    std::string dir = qmtest::MakeScratchDir("audio");
    std::string tune = WriteWav(dir, "tune.wav", 400);
    std::string blip = WriteWav(dir, "blip.wav", 30);
    // 16-bit stereo at the device's rate: held; the mono WAV streams.
    const std::string music = qmtest::TreeDir() + "/Music/music.ogg";
    host::MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    ASSERT_TRUE(audio.Play(AudioChannel::Music, music, true));
    EXPECT_TRUE(audio.HoldsMusic(music));
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music, music));
    audio.SetVolume(AudioChannel::Music, music, 30);
    // Music is not counted among the voices; the count covers effects only.
    EXPECT_EQ(audio.PlayingVoices(), 0);
    ASSERT_TRUE(audio.Play(AudioChannel::Music, tune, false));
    EXPECT_FALSE(audio.HoldsMusic(tune));
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music, music));
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music, tune));
    ASSERT_TRUE(audio.Play(AudioChannel::Music, music, true));
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music, tune));
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music, music));
    audio.Stop(AudioChannel::Music, music);
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music, music));
    ASSERT_TRUE(audio.Play(AudioChannel::Music, music, true));

    audio.SetSilent(true);
    // Silence is not the same as having no device: the mixer still reports itself open, yet music
    // stops and new plays are refused until silence is lifted.
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music, music));
    EXPECT_FALSE(audio.Play(AudioChannel::Effect, blip, false));
    EXPECT_EQ(audio.PlayingVoices(), 0);
    audio.SetSilent(false);
    ASSERT_TRUE(audio.Play(AudioChannel::Music, music, true));
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music, music));
    ASSERT_TRUE(audio.Play(AudioChannel::Effect, blip, false));
    EXPECT_TRUE(WaitFor([&] { return audio.PlayingVoices() == 0; }));
}

// Music that cannot be heard holds no decoded samples: not when it is
// only opened, nor while it plays at volume 0; it is decoded again when
// it can be heard and keeps playing throughout.
TEST(HostAudio, MusicIsDecodedOnlyWhileItCanBeHeard)
{
    const std::string music = qmtest::TreeDir() + "/Music/music.ogg";
    host::MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    ASSERT_TRUE(audio.Load(AudioChannel::Music, music));
    EXPECT_EQ(audio.DecodedMusicBytes(), 0u);
    // The volume is set before the first play, so the music starts unheard; it counts as held
    // although no samples are decoded.
    audio.SetVolume(AudioChannel::Music, music, 0);
    ASSERT_TRUE(audio.Play(AudioChannel::Music, music, true));
    EXPECT_TRUE(audio.HoldsMusic(music));
    EXPECT_EQ(audio.DecodedMusicBytes(), 0u);
    struct Step {
        int volume;
        bool decoded;
    };
    // Each step starts from the volume the last one left: 0 to 60 decodes, 60 to 0 drops the
    // samples, 0 to 100 decodes again, and 100 to 30 keeps them because the music is still
    // audible.
    for (const Step step : {Step{60, true}, Step{0, false}, Step{100, true}, Step{30, true}}) {
        audio.SetVolume(AudioChannel::Music, music, step.volume);
        EXPECT_EQ(audio.DecodedMusicBytes() > 0, step.decoded) << "at volume " << step.volume;
        EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music, music)) << "at volume " << step.volume;
    }
}

// Damaged, hostile and missing sound files are left out; each that is
// there is named once on stderr, and none is waited on.
TEST(HostAudio, MixerNamesEachSoundItCannotPlayOnce)
{
    std::string dir = qmtest::MakeScratchDir("audio-damaged");
    std::string good = WriteWav(dir, "good.wav", 30);
    {
        std::string bytes = qmtest::ReadWholeFile(good);
        // Twenty bytes end just after the format chunk's length, so the header promises a format
        // that is not there.
        std::ofstream(dir + "/cut.wav", std::ios::binary) << bytes.substr(0, 20);
        std::ofstream(dir + "/noise.ogg", std::ios::binary) << "OggS and then nothing a decoder takes";
    }
    std::ofstream(dir + "/empty.ogg", std::ios::binary);
    ASSERT_EQ(::mkfifo((dir + "/fifo.ogg").c_str(), 0600), 0);
    std::filesystem::create_directories(dir + "/folder.ogg");
    // 200u << 20 is 200 MB, above both the 4 MB and the 32 MB limit in the table. The header stays
    // that of a real WAV, so the size alone has to cause the refusal.
    std::filesystem::resize_file(WriteWav(dir, "huge.wav", 1), 200u << 20); // sparse: no disk used
    struct Case {
        const char* name;
        AudioChannel channel;
        const char* said;
    };
    // Order matters for huge.wav: its effect row comes first and uses up the one message for that
    // path, so the music row then expects silence. A null text marks a file that is refused
    // without a word.
    const Case cases[] = {
        {"cut.wav", AudioChannel::Effect, "does not read as sound"},
        {"noise.ogg", AudioChannel::Music, "does not read as sound"},
        {"empty.ogg", AudioChannel::Effect, "does not read as sound"},
        {"fifo.ogg", AudioChannel::Music, "is not a regular file"},
        {"folder.ogg", AudioChannel::Effect, "is not a regular file"},
        {"huge.wav", AudioChannel::Effect, "is larger than 4 MB"},
        {"huge.wav", AudioChannel::Music, "is larger than 32 MB"},
        {"missing.ogg", AudioChannel::Music, nullptr},
    };
    host::MixerAudio audio;
    ASSERT_TRUE(audio.IsOpen());
    // A hang guard: nothing here waits for a writer.
    ::alarm(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        // The second channel of a file is a file of its own to tell.
        qmtest::StderrCapture captured;
        // Load and Play must both fail, yet the capture spans the two calls and is compared with a
        // single whole line, so a repeated message would fail the test.
        EXPECT_FALSE(audio.Load(c.channel, path));
        EXPECT_FALSE(audio.Play(c.channel, path, false));
        std::string said = captured.Take();
        if (c.said == nullptr) {
            EXPECT_EQ(said, "");
            continue;
        }
        const std::string word = c.channel == AudioChannel::Music ? "the music " : "the sound ";
        if (std::string(c.name) == "huge.wav" && c.channel == AudioChannel::Music)
            EXPECT_EQ(said, "") << "told once a run";
        else
            EXPECT_EQ(said, "quellmark: " + word + path + " " + c.said + "; it is not played\n");
    }
    ::alarm(0);
    // The refusals leave the mixer usable: an intact file still plays.
    EXPECT_TRUE(audio.Play(AudioChannel::Effect, good, false));
}

// Held music at less than full volume: the same samples as SDL's mixing
// into silence, at every volume, for the extremes and for lengths that
// end inside a vector step.
TEST(HostAudio, ScaledSamplesAreSdlsMixIntoSilence)
{
    std::vector<std::int16_t> samples = {-32768, -32767, -129, -128, -127, -1, 0, 1, 127, 128, 129, 32766, 32767};
    // Fills the 13 edge values up to 101 with spread-out ones; the cast wraps what does not fit.
    // For i = 7, 55433 - 20000 = 35433 becomes -30103.
    for (int i = 0; samples.size() < 101; ++i)
        samples.push_back(static_cast<std::int16_t>(i * 7919 - 20000));
    const auto* from = reinterpret_cast<const unsigned char*>(samples.data());
    for (int volume = 0; volume <= SDL_MIX_MAXVOLUME; ++volume) {
        for (std::size_t count :
             {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{33}, samples.size()}) {
            SCOPED_TRACE(testing::Message() << "volume " << volume << ", " << count << " samples");
            // One element more than the longest count, and whole vectors are compared, so a write
            // past the requested count shows up as a difference from SDL's zeros.
            std::vector<std::int16_t> sdl(samples.size() + 1, 0);
            std::vector<std::int16_t> ours(samples.size() + 1, 0);
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(sdl.data()), from, AUDIO_S16SYS, static_cast<Uint32>(count * 2),
                               volume);
            // The count here is in samples, whereas SDL's call above takes bytes, hence its count
            // * 2.
            host::ScaleSamples(from, reinterpret_cast<unsigned char*>(ours.data()), count, volume);
            ASSERT_EQ(ours, sdl);
        }
    }
}

// The recorder must follow the mixer's rules, so that code tested against it sees the same
// answers: one music stream, overlapping effects, and refusal of unreadable files or when closed.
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
    // The log holds what took effect, not each call: the failed load and the second play of the
    // same music are absent, a first play adds its own load line, and volume 180 appears as 100.
    const std::vector<std::string> expected = {
        "load music m.ogg",  "play music m.ogg repeat", "load effect e.ogg",
        "play effect e.ogg", "play effect e.ogg",       "volume effect e.ogg 100",
    };
    EXPECT_EQ(audio.Log(), expected);

    // Recorded voices never end by themselves: a long run keeps as many as
    // a real mixer could play, and a bounded log.
    for (int i = 0; i < 5000; ++i)
        audio.Play(AudioChannel::Effect, "e" + std::to_string(i % 7) + ".ogg", false);
    EXPECT_EQ(audio.PlayingVoices(), 64);
    // The last plays run through all seven names, ending with e1 at i = 4999, so e6 is among the
    // newest 64 voices.
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Effect, "e6.ogg"));
    EXPECT_EQ(audio.Log().size(), host::RecordingAudio::kLogLines);

    host::RecordingAudio closed(false);
    EXPECT_FALSE(closed.Play(AudioChannel::Music, "m.ogg", true));
    EXPECT_TRUE(closed.Log().empty());
}

} // namespace
