// The processor-specific forms of the host's pixel loops (host-internal):
// 256-bit loops where the processor has AVX2 and they are faster, plain
// ones elsewhere, both giving the same pixels. Row copies are memcpy on
// every processor and have no table.
#pragma once

#include <cstdint>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QM_WIDE_ROWS 1
#define QM_WIDE __attribute__((target("avx2")))
#endif

namespace host {

// Which loops the host's pixel work runs: the fastest this processor has,
// or the plain ones of every processor (the tests run both). The choice
// holds for the whole process until it is made again.
enum class PixelLoops { Fastest, Plain };
void UsePixelLoops(PixelLoops loops);

// The fastest loops take the wide fill and keyed rows from rows of so many
// pixels on: kWideRowsFrom where rows lie any other distance apart (800
// pixels), kWidePageRowsFrom where they lie a multiple of 4096 bytes
// apart (1024 pixels), there the wide loops lose on rows up to 80 pixels.
// Below, the plain loops are as fast or faster (bench_pixels measures both
// distances). The search for runs takes the wide form from kWideRunsFrom.
constexpr int kWideRowsFrom = 8;
constexpr int kWidePageRowsFrom = 120;
constexpr int kWideRunsFrom = 24;
// The width from which the fill and keyed rows take the wide form, for
// rows pitch 32-bit words apart.
constexpr int WideRowsFrom(int pitch)
{
    return pitch % 1024 == 0 ? kWidePageRowsFrom : kWideRowsFrom;
}

// Pixels [begin, end) of a row that a keyed copy draws.
struct PixelRun {
    int begin;
    int end;
};

// One table of the loops; rows of n pixels, pitches in 32-bit words.
struct RowLoops {
    // rows rows of n pixels set to raw
    void (*fill)(std::uint32_t* to, int pitch, int n, int rows, std::uint32_t raw);
    // rows rows, the source's colour bits where they are not the key's
    void (*keyed)(std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch, int n, int rows,
                  std::uint32_t raw_key);
    // appends a row's runs from x on; clears bare at a pixel with bits above the colour
    void (*runs_of)(const std::uint32_t* row, int x, int n, std::uint32_t raw_key, std::vector<PixelRun>& found,
                    bool& bare);
};

// The table in use (as UsePixelLoops chose).
const RowLoops& Loops();
// For the benchmarks: the plain table, and the wide loops at every width
// (null where the processor lacks them).
const RowLoops& PlainLoops();
const RowLoops* WideLoops();

} // namespace host
