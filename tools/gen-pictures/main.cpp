// gen-pictures --out TREEDIR: draws every picture of the data tree. The
// output is the same on every run (fixed seeds, no clock).

#include "tools/gen-pictures/EditorPictures.h"
#include "tools/gen-pictures/Theme.h"

#include <functional>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    std::string out = gen::OutDirFromArgs(argc, argv, "gen-pictures");
    if (out.empty())
        return 2;
    // The groups share nothing but the output folder: they run side by
    // side, which keeps the build quick.
    void (*const groups[])(const std::string&) = {
        gen::MakeFills,      gen::MakeCursors,         gen::MakeIntro,        gen::MakeDesktops,
        gen::MakeWindowIcon, gen::MakeControlPictures, gen::MakeFormPictures, gen::MakeGamePictures,
        gen::MakeHelpPages,  gen::MakeEditorPictures,
    };
    std::vector<std::thread> threads;
    for (auto group : groups)
        threads.emplace_back(group, std::cref(out));
    for (std::thread& t : threads)
        t.join();
    return gen::ExitStatus("gen-pictures");
}
