// gen-fonts --out TREEDIR: writes every .eng strip of the data tree into
// TREEDIR/Fonts. The face behind each name is ours to choose; the size is
// the digits after the last "_", as the reader takes it.

#include "tools/gen-common/GenCommon.h"
#include "tools/gen-fonts/EngStrip.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Family {
    const char* name;
    const char* face;
    std::vector<int> sizes;
};

// verdana: the framework's text face; machine: the game's big display
// texts (bold, condensed so long messages fit the screen).
const Family kFamilies[] = {
    {"verdana", "DejaVuSans.ttf", {10, 12, 14, 16, 18, 20, 24, 28, 32}},
    {"verdana_bold", "DejaVuSans-Bold.ttf", {14, 16, 18, 20, 24, 32}},
    {"machine", "DejaVuSansCondensed-Bold.ttf", {20, 24, 32, 40, 48, 58, 72}},
    {"mono", "DejaVuSansMono.ttf", {12, 14, 16, 20}},
    {"serif", "DejaVuSerif.ttf", {16, 20, 24, 32}},
};

} // namespace

int main(int argc, char** argv)
{
    std::string out = gen::OutDirFromArgs(argc, argv, "gen-fonts");
    if (out.empty())
        return 2;
    bool verbose = argc > 3 && std::string(argv[argc - 1]) == "-v";
    for (const Family& family : kFamilies) {
        for (int size : family.sizes) {
            std::string file = std::string(family.name) + "_" + std::to_string(size) + ".eng";
            gen::StripLayout layout;
            host::PixelImage strip = gen::RenderStrip(family.face, size, &layout);
            if (strip.IsEmpty()) {
                std::fprintf(stderr, "gen-fonts: cannot render %s from %s\n", file.c_str(), family.face);
                return 1;
            }
            if (verbose)
                std::printf("%s: pixel size %d, lead %d, baseline %d\n", file.c_str(), layout.pixel_size, layout.lead,
                            layout.baseline);
            gen::Save(out, "Fonts/" + file, strip);
        }
    }
    return gen::ExitStatus("gen-fonts");
}
