// gen-pictures --out TREEDIR: draws every picture of the data tree. The
// output is the same on every run (fixed seeds, no clock).

#include "tools/gen-pictures/Theme.h"

int main(int argc, char** argv)
{
    std::string out = gen::OutDirFromArgs(argc, argv, "gen-pictures");
    if (out.empty())
        return 2;
    gen::MakeFills(out);
    gen::MakeCursors(out);
    gen::MakeIntro(out);
    gen::MakeDesktops(out);
    gen::MakeWindowIcon(out);
    gen::MakeControlPictures(out);
    gen::MakeFormPictures(out);
    gen::MakeGamePictures(out);
    gen::MakeHelpPages(out);
    return gen::ExitStatus("gen-pictures");
}
