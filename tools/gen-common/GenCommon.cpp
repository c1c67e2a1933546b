/*
 * Shared helpers for picture generators: finding the output folder, saving images, mixing colours,
 * and repeatable random numbers and noise. Save creates the folders, picks the format by file
 * ending and counts a failure instead of stopping, so a tool can write the rest and let ExitStatus
 * report the total at the end. The random numbers and the noise depend only on their seeds and
 * arguments, so a picture comes out the same on each run.
 */
#include "tools/gen-common/GenCommon.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace gen {

namespace {

// Generators may save from several threads.
std::atomic<int> failures = 0;

bool EndsWith(const std::string& text, const char* tail)
{
    std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Unsigned arithmetic wraps by definition, so the same point and seed give the same value
// everywhere.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed ^ (std::uint32_t(x) * 0x27D4EB2Du) ^ (std::uint32_t(y) * 0x165667B1u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double Lattice(int x, int y, int period, std::uint32_t seed)
{
    // The second % brings negative numbers into range: with period 4, -1 becomes 3 and 4 becomes
    // 0. The last cell thus blends into the first, which is what makes the noise tile.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return (Hash(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF);
}

// Keeps 0, 0.5 and 1 in place but is flat at both ends, so neighbouring cells meet without a
// crease.
double Smooth(double t)
{
    return t * t * (3 - 2 * t);
}

// Fills a pixel of value 0 with the average of its neighbours when all eight are non-zero. It
// reads from the original and writes to the copy, so one filled pixel cannot affect the next.
// Pixels on the border stay as they are.
PixelImage WithoutPinHoles(const PixelImage& image)
{
    PixelImage out = image;
    for (int y = 1; y + 1 < image.height; ++y)
        for (int x = 1; x + 1 < image.width; ++x) {
            if (image.At(x, y) != 0)
                continue;
            int r = 0, g = 0, b = 0;
            bool enclosed = true;
            for (int dy = -1; dy <= 1 && enclosed; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy)
                        continue;
                    std::uint32_t p = image.At(x + dx, y + dy);
                    if (p == 0) {
                        enclosed = false;
                        break;
                    }
                    r += Red(p);
                    g += Green(p);
                    b += Blue(p);
                }
            if (enclosed)
                out.Set(x, y, Visible(Rgb(r / 8, g / 8, b / 8)));
        }
    return out;
}

} // namespace

std::string OutDirFromArgs(int argc, char** argv, const char* tool)
{
    // Stops one short of the end, so an "--out" without a value falls through to the usage text
    // and an empty result.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--out") == 0)
            return argv[i + 1];
    std::fprintf(stderr, "usage: %s --out TREEDIR\n", tool);
    return {};
}

// Creates each level in turn: "a/b/c" makes a, a/b and a/b/c. A folder that already exists is
// fine, also when another thread has just made it. The empty part before a leading slash is
// skipped.
bool MakeDirs(const std::string& native_path)
{
    std::string partial;
    for (std::size_t i = 0; i <= native_path.size(); ++i) {
        if (i == native_path.size() || native_path[i] == '/') {
            if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
        if (i < native_path.size())
            partial += native_path[i];
    }
    return true;
}

void Save(const std::string& root, const std::string& relative, const PixelImage& image)
{
    std::string path = root + "/" + relative;
    // Found in any case, since the path was joined with a slash above.
    std::size_t slash = path.rfind('/');
    bool ok = MakeDirs(path.substr(0, slash));
    if (ok) {
        if (EndsWith(path, ".png"))
            ok = host::WritePngFile(path, image);
        else if (EndsWith(path, ".jpg"))
            ok = host::WriteJpegFile(path, image, 92);
        else if (EndsWith(path, ".bmp"))
            ok = host::WriteBmpFile(path, WithoutPinHoles(image));
        else
            ok = host::WriteBmpFile(path, image);
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++failures;
    }
}

void CountFailure()
{
    ++failures;
}

int ExitStatus(const char* tool)
{
    if (failures == 0)
        return 0;
    std::fprintf(stderr, "%s: %d files not written\n", tool, failures.load());
    return 1;
}

// At t = 0 the result is a, at 1 it is b, and values outside are clamped. Channels are rounded: 10
// and 20 at 0.25 give 12.5, so 13.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return Rgb(lerp(Red(a), Red(b)), lerp(Green(a), Green(b)), lerp(Blue(a), Blue(b)));
}

std::uint32_t Scale(std::uint32_t c, double f)
{
    // Clamped per channel: 200 times 1.5 is 300 and becomes 255, so strong brightening can shift
    // the hue.
    auto s = [f](int x) { return std::clamp(int(std::lround(x * f)), 0, 255); };
    return Rgb(s(Red(c)), s(Green(c)), s(Blue(c)));
}

std::uint32_t Random::Next()
{
    // Shifts and xors alone can never leave zero, so the state has to start from something else.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double Random::Unit()
{
    // Dropping the low 8 bits leaves 24, so the result runs from 0 to just below 1.
    return (Next() >> 8) / double(1u << 24);
}

int Random::Range(int low, int high)
{
    // Both ends are included: 3 to 5 takes a remainder of 3, adding 0, 1 or 2. The high end must
    // not be below the low one, as one less would divide by zero.
    return low + int(Next() % std::uint32_t(high - low + 1));
}

// Repeats every 1.0 in x and y. Each octave doubles the cells and halves the strength: period 4
// with three octaves uses 4, 8 and 16 cells weighted 1, 0.5 and 0.25. Dividing by their sum, 1.75,
// keeps the result within 0 to 1. At least one octave is needed, or that sum is zero.
double TileNoise(double x, double y, int period, std::uint32_t seed, int octaves)
{
    double sum = 0, weight = 0, amplitude = 1;
    int cells = std::max(1, period);
    for (int o = 0; o < octaves; ++o) {
        double fx = x * cells, fy = y * cells;
        int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
        // Gives each octave its own lattice values, so the finer layers do not repeat those of the
        // coarse one.
        std::uint32_t s = seed + std::uint32_t(o) * 7919u;
        double a = Lattice(ix, iy, cells, s), b = Lattice(ix + 1, iy, cells, s);
        double c = Lattice(ix, iy + 1, cells, s), d = Lattice(ix + 1, iy + 1, cells, s);
        sum += amplitude * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty);
        weight += amplitude;
        amplitude *= 0.5;
        cells *= 2;
    }
    return sum / weight;
}

} // namespace gen
