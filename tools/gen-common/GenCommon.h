// What every data-tree generator needs: the --out argument, folders,
// saving a picture by its extension, colours and a deterministic random
// source (the tree must come out byte-identical on every build).
#pragma once

#include "host/PictureFile.h"

#include <cstdint>
#include <string>

namespace gen {

using host::PixelImage;

// The tree folder named by "--out DIR"; empty (and a usage line on
// stderr) when it is missing.
std::string OutDirFromArgs(int argc, char** argv, const char* tool);

// Creates the folder and its parents; false when it cannot.
bool MakeDirs(const std::string& native_path);

// Writes root + "/" + relative (relative uses "/" separators), making its
// folders. ".bmp" and ".eng" are written as BMP, ".png" as PNG, ".jpg" as
// JPEG. A failure is counted and reported at the end by ExitStatus.
// In a ".bmp" picture a black pixel whose eight neighbours all show is a
// pin-hole left where two shapes meet; it takes their average colour, so
// keyed pictures are transparent only where meant. Strips (".eng") are
// written as they are.
void Save(const std::string& root, const std::string& relative, const PixelImage& image);
// Counts a failure that is not a file write (told on stderr by the caller).
void CountFailure();
int ExitStatus(const char* tool);

// Colours are 0x00RRGGBB.
constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return (std::uint32_t(r & 0xFF) << 16) | (std::uint32_t(g & 0xFF) << 8) | std::uint32_t(b & 0xFF);
}
inline int Red(std::uint32_t c)
{
    return int(c >> 16 & 0xFF);
}
inline int Green(std::uint32_t c)
{
    return int(c >> 8 & 0xFF);
}
inline int Blue(std::uint32_t c)
{
    return int(c & 0xFF);
}

// Linear blend, t = 0 gives a, t = 1 gives b.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t);
// Multiplies each channel by f (> 1 lightens), clamped.
std::uint32_t Scale(std::uint32_t c, double f);
// A visible colour never exactly black: (0,0,0) becomes (1,1,1).
inline std::uint32_t Visible(std::uint32_t c)
{
    return (c & 0xFFFFFF) == 0 ? Rgb(1, 1, 1) : (c & 0xFFFFFF);
}

// xorshift; the same seed always gives the same numbers.
class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t Next();
    // In [0, 1).
    double Unit();
    // In [low, high].
    int Range(int low, int high);

private:
    std::uint32_t state;
};

// Smooth value noise in [0, 1] at (x, y), repeating every period cells,
// for seamless tiles; octaves halve the cell size each time.
double TileNoise(double x, double y, int period, std::uint32_t seed, int octaves = 4);

} // namespace gen
