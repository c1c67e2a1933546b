// pngdiff A B [TOLERANCE [ALLOWED]]: compares two pictures pixel by pixel.
// A pixel differs when one of its channels differs by more than TOLERANCE
// (default 0). Prints "N of M pixels differ" and exits 0 when N is at most
// ALLOWED (default 0), 1 when more differ, 2 when a picture cannot be read
// or the sizes differ.
#include "host/Texture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: pngdiff A B [TOLERANCE [ALLOWED]]\n");
        return 2;
    }
    const int tolerance = argc > 3 ? std::atoi(argv[3]) : 0;
    const long allowed = argc > 4 ? std::atol(argv[4]) : 0;
    auto a = host::LoadTexturePictureFile(argv[1]);
    auto b = host::LoadTexturePictureFile(argv[2]);
    if (!a || !b) {
        std::fprintf(stderr, "pngdiff: cannot read %s\n", !a ? argv[1] : argv[2]);
        return 2;
    }
    if (a->Width() != b->Width() || a->Height() != b->Height()) {
        std::fprintf(stderr, "pngdiff: sizes differ: %dx%d and %dx%d\n", a->Width(), a->Height(), b->Width(),
                     b->Height());
        return 2;
    }
    long differing = 0;
    for (int y = 0; y < a->Height(); ++y) {
        const std::uint32_t* ra = a->Row(y);
        const std::uint32_t* rb = b->Row(y);
        for (int x = 0; x < a->Width(); ++x) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int ca = static_cast<int>((ra[x] >> shift) & 0xFF);
                const int cb = static_cast<int>((rb[x] >> shift) & 0xFF);
                if (std::abs(ca - cb) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    std::printf("%ld of %ld pixels differ\n", differing, static_cast<long>(a->Width()) * a->Height());
    return differing <= allowed ? 0 : 1;
}
