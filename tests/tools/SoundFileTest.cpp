// The tree's music and effects are Ogg Vorbis streams of sensible length.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct OggFacts {
    int channels = 0;
    long rate = 0;
    double seconds = 0;
};

// Works from the highest byte down, so the first byte ends up lowest: 44 AC 00 00 gives
// 0x0000AC44, which is 44100. The caller keeps at + n inside bytes.
std::uint64_t Little(const std::string& bytes, std::size_t at, int n)
{
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The identification header's channels and rate, and the length from the
// granule position of the last page.
bool ReadOgg(const std::string& path, OggFacts& facts)
{
    std::string bytes = qmtest::ReadWholeFile(path);
    if (bytes.size() < 64 || bytes.compare(0, 4, "OggS") != 0)
        return false;
    // The seven matched bytes are the packet type 1 and "vorbis"; four version bytes follow, which
    // puts the channel count at 11 and the rate at 12.
    std::size_t id = bytes.find("\x01vorbis");
    if (id == std::string::npos)
        return false;
    facts.channels = static_cast<unsigned char>(bytes[id + 11]);
    facts.rate = long(Little(bytes, id + 12, 4));
    // The check above found a page at the start, so rfind has a match. The granule follows the
    // four letters, a version byte and a flag byte, hence + 6.
    std::size_t last = bytes.rfind("OggS");
    std::uint64_t granule = Little(bytes, last + 6, 8);
    // A granule counts samples per channel, so 88200 at 44100 is 2 seconds. A zero rate gives 0,
    // which is below each case's minimum.
    facts.seconds = facts.rate ? double(granule) / facts.rate : 0;
    return true;
}

} // namespace

TEST(ToolsSounds, MusicAndEffectsAreVorbisOfSensibleLength)
{
    struct Case {
        const char* file;
        double min_s, max_s;
    };
    const Case cases[] = {
        {"Music/music.ogg", 20, 60},
        {"Sound/Ball/track.ogg", 0.1, 3},
        {"Sound/Bubble/track.ogg", 0.1, 3},
        {"Sound/DiamondComplete/track.ogg", 0.1, 3},
        {"Sound/LevelComplete/track.ogg", 0.5, 4},
        {"Sound/Over/track.ogg", 0.5, 4},
        {"Sound/Stone/track.ogg", 0.1, 3},
        {"Sound/Teleport/track.ogg", 0.1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        OggFacts facts;
        ASSERT_TRUE(ReadOgg(qmtest::TreeDir() + "/" + c.file, facts));
        EXPECT_TRUE(facts.channels == 1 || facts.channels == 2);
        EXPECT_EQ(facts.rate, 44100);
        EXPECT_GE(facts.seconds, c.min_s);
        EXPECT_LE(facts.seconds, c.max_s);
    }
}
