/*
 * Sends play, load and volume requests through the logging wrapper to a recording output and
 * checks both ends. The log must hold the play and volume requests in call order, and the recorder
 * must show that they still arrived.
 */
#include "runner/LoggingAudio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(LoggingAudio, EachPlayAndVolumeRequestIsOneLineAndReachesTheOutput)
{
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    int frame = 7;
    auto inner = std::make_unique<host::RecordingAudio>();
    // Taken before the move, because the wrapper owns the recorder afterwards; the pointer stays
    // good while audio lives.
    host::RecordingAudio* recording = inner.get();
    LoggingAudio audio(std::move(inner), log, [&] { return frame; });

    ASSERT_TRUE(audio.Load(host::AudioChannel::Music, "/t/Music/music.ogg"));
    ASSERT_TRUE(audio.Play(host::AudioChannel::Music, "/t/Music/music.ogg", true));
    // The lambda captured frame by reference, so the lines logged from here on start with 9.
    frame = 9;
    audio.SetVolume(host::AudioChannel::Music, "/t/Music/music.ogg", 0);
    audio.Load(host::AudioChannel::Effect, "/t/Sound/Ball/track.ogg");
    audio.Play(host::AudioChannel::Effect, "/t/Sound/Ball/track.ogg", false);
    audio.SetVolume(host::AudioChannel::Effect, "/t/Sound/Ball/track.ogg", 80);

    std::rewind(log);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, log) != nullptr) {
        text += buffer;
    }
    std::fclose(log);
    // The two Load calls leave no line; Music is written as 0 and Effect as 1.
    EXPECT_EQ(text, "7 play 0 /t/Music/music.ogg\n"
                    "9 volume 0 0\n"
                    "9 play 1 /t/Sound/Ball/track.ogg\n"
                    "9 volume 1 80\n");
    EXPECT_EQ(recording->MusicStarts(), 1);
    EXPECT_EQ(recording->Volume(host::AudioChannel::Effect, "/t/Sound/Ball/track.ogg"), 80);
    EXPECT_TRUE(audio.IsPlaying(host::AudioChannel::Music, "/t/Music/music.ogg"));
}
