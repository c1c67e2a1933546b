// gen-sounds --out TREEDIR: writes Music/music.ogg and the effects
// Sound/<name>/track.ogg, all synthesised.

#include "tools/gen-common/GenCommon.h"
#include "tools/gen-sounds/OggWriter.h"
#include "tools/gen-sounds/Sounds.h"

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

std::atomic<int> failures = 0;

void Write(const std::string& out, const std::string& folder, const std::string& file, const gen::Track& track,
           float quality)
{
    std::string dir = out + "/" + folder;
    if (!gen::MakeDirs(dir) ||
        !gen::WriteOggVorbis(dir + "/" + file, track.Data(), track.Channels(), track.Rate(), quality)) {
        std::fprintf(stderr, "gen-sounds: cannot write %s/%s\n", dir.c_str(), file.c_str());
        ++failures;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string out = gen::OutDirFromArgs(argc, argv, "gen-sounds");
    if (out.empty())
        return 2;
    // The music is most of the work: it runs beside the effects.
    std::thread music([&out] { Write(out, "Music", "music.ogg", gen::MakeMusic(), 0.3f); });
    for (const gen::Effect& effect : gen::kEffects)
        Write(out, std::string("Sound/") + effect.name, "track.ogg", effect.make(), 0.4f);
    music.join();
    return failures == 0 ? 0 : 1;
}
