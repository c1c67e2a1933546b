#include "host/Surface.h"

#include "host/PixelRows.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace host {

namespace {

bool Inside(int x, int y, int w, int h, int width, int height)
{
    // Written so that no sum can overflow.
    return x >= 0 && y >= 0 && w >= 1 && h >= 1 && x <= width - w && y <= height - h;
}

constexpr std::uint32_t kColourBits = 0xFFFFFFu;
constexpr long kSmallPicture = 128 * 128;

// The pixel loops for every processor. The fill and the keyed rows are
// compiled twice, plainly and for AVX2 below; the search for runs has a
// form of its own for AVX2.

// Rows of n pixels, the pitch in 32-bit words.
inline __attribute__((always_inline)) void FillRows(std::uint32_t* to, int pitch, int n, int rows, std::uint32_t raw)
{
    for (int j = 0; j < rows; ++j, to += pitch)
        std::fill_n(to, n, raw);
}

// Every pixel is stored, the key colour's as the old one, so the loop
// vectorises. Rows of n pixels, pitches in 32-bit words.
inline __attribute__((always_inline)) void KeyedRows(std::uint32_t* to, int to_pitch, const std::uint32_t* from,
                                                     int from_pitch, int n, int rows, std::uint32_t raw_key)
{
    for (int j = 0; j < rows; ++j, to += to_pitch, from += from_pitch) {
        std::uint32_t* __restrict row = to;
        const std::uint32_t* __restrict source = from;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t p = source[i] & kColourBits;
            row[i] = p != raw_key ? p : row[i];
        }
    }
}

__attribute__((noinline)) void FillRowsPlain(std::uint32_t* to, int pitch, int n, int rows, std::uint32_t raw)
{
    FillRows(to, pitch, n, rows, raw);
}

__attribute__((noinline)) void KeyedRowsPlain(std::uint32_t* to, int to_pitch, const std::uint32_t* from,
                                              int from_pitch, int n, int rows, std::uint32_t raw_key)
{
    KeyedRows(to, to_pitch, from, from_pitch, n, rows, raw_key);
}

// Rows of n pixels, pitches in 32-bit words.
void CopyRows(std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch, int n, int rows)
{
    for (int j = 0; j < rows; ++j, to += to_pitch, from += from_pitch)
        std::memcpy(to, from, static_cast<std::size_t>(n) * 4);
}

// Rows of a keyed copy by their runs: of each source row (from, its pixel
// 0) the runs that fall within [from_x, from_x + n), copied to the target
// row at to (its pixel for from_x); row j's runs are found[row_start[j]] up
// to found[row_start[j + 1]].
void CopyRunRows(std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch, const int* row_start,
                 const PixelRun* found, int rows, int from_x, int n)
{
    for (int j = 0; j < rows; ++j, to += to_pitch, from += from_pitch) {
        for (const PixelRun* run = found + row_start[j]; run != found + row_start[j + 1] && run->begin < from_x + n;
             ++run) {
            const int begin = std::max(run->begin, from_x);
            const int end = std::min(run->end, from_x + n);
            if (begin < end)
                std::memcpy(to + (begin - from_x), from + begin, static_cast<std::size_t>(end - begin) * 4);
        }
    }
}

// Appends the runs of a row's pixels not of the key's colour, from x on;
// clears bare when one of them has bits above the colour.
void RunsOfRowPlain(const std::uint32_t* row, int x, int n, std::uint32_t raw_key, std::vector<PixelRun>& found,
                    bool& bare)
{
    while (x < n) {
        while (x < n && (row[x] & kColourBits) == raw_key)
            ++x;
        const int begin = x;
        for (; x < n && (row[x] & kColourBits) != raw_key; ++x)
            bare = bare && (row[x] & ~kColourBits) == 0;
        if (begin < x)
            found.push_back(PixelRun{begin, x});
    }
}

#ifdef QM_WIDE_ROWS
QM_WIDE void FillRowsWide(std::uint32_t* to, int pitch, int n, int rows, std::uint32_t raw)
{
    FillRows(to, pitch, n, rows, raw);
}

void FillRowsFastest(std::uint32_t* to, int pitch, int n, int rows, std::uint32_t raw)
{
    if (n >= WideRowsFrom(pitch))
        FillRowsWide(to, pitch, n, rows, raw);
    else
        FillRowsPlain(to, pitch, n, rows, raw);
}

QM_WIDE void KeyedRowsWide(std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch, int n, int rows,
                           std::uint32_t raw_key)
{
    KeyedRows(to, to_pitch, from, from_pitch, n, rows, raw_key);
}

// Rows a multiple of 4096 bytes apart in either picture keep short rows on
// the plain loop.
void KeyedRowsFastest(std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch, int n, int rows,
                      std::uint32_t raw_key)
{
    if (n >= std::max(WideRowsFrom(to_pitch), WideRowsFrom(from_pitch)))
        KeyedRowsWide(to, to_pitch, from, from_pitch, n, rows, raw_key);
    else
        KeyedRowsPlain(to, to_pitch, from, from_pitch, n, rows, raw_key);
}

QM_WIDE inline __m256i Load(const std::uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// With 256-bit vectors, eight pixels at a time while they are all of one
// side of the key; a run that reaches the row's last pixels ends in the
// plain loop.
QM_WIDE void RunsOfRowWide(const std::uint32_t* row, int x, int n, std::uint32_t raw_key, std::vector<PixelRun>& found,
                           bool& bare)
{
    const __m256i bits = _mm256_set1_epi32(static_cast<int>(kColourBits));
    const __m256i key = _mm256_set1_epi32(static_cast<int>(raw_key));
    __m256i high = _mm256_setzero_si256();
    int begin = -1; // of the run open at x
    for (; x + 8 <= n; x += 8) {
        const __m256i v = Load(row + x);
        high = _mm256_or_si256(high, _mm256_andnot_si256(bits, v));
        const int keyed = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(v, bits), key)));
        if ((keyed == 0xFF && begin < 0) || (keyed == 0 && begin >= 0))
            continue;
        for (int i = 0; i < 8; ++i) {
            const bool opaque = (keyed & (1 << i)) == 0;
            if (opaque && begin < 0) {
                begin = x + i;
            } else if (!opaque && begin >= 0) {
                found.push_back(PixelRun{begin, x + i});
                begin = -1;
            }
        }
    }
    // Pixels of a run are bare when no pixel of the row has higher bits.
    bare = bare && _mm256_testz_si256(high, high) != 0;
    if (begin >= 0) {
        for (; x < n && (row[x] & kColourBits) != raw_key; ++x)
            bare = bare && (row[x] & ~kColourBits) == 0;
        found.push_back(PixelRun{begin, x});
    }
    RunsOfRowPlain(row, x, n, raw_key, found, bare);
}

// Rows narrower than this have their runs found faster by the plain loop.
void RunsOfRowFastest(const std::uint32_t* row, int x, int n, std::uint32_t raw_key, std::vector<PixelRun>& found,
                      bool& bare)
{
    if (n - x >= kWideRunsFrom)
        RunsOfRowWide(row, x, n, raw_key, found, bare);
    else
        RunsOfRowPlain(row, x, n, raw_key, found, bare);
}
#endif

const RowLoops kPlainLoops{FillRowsPlain, KeyedRowsPlain, RunsOfRowPlain};

bool HasWideRows()
{
    static const bool wide = [] {
#ifdef QM_WIDE_ROWS
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
#else
        return false;
#endif
    }();
    return wide;
}

bool plain_chosen = false;

// Whether the 256-bit loops run here: the processor has them and the plain
// ones are not chosen.
bool WideRowsInUse()
{
    return !plain_chosen && HasWideRows();
}

} // namespace

void UsePixelLoops(PixelLoops loops)
{
    plain_chosen = loops == PixelLoops::Plain;
}

const RowLoops& PlainLoops()
{
    return kPlainLoops;
}

const RowLoops* WideLoops()
{
#ifdef QM_WIDE_ROWS
    static const RowLoops wide{FillRowsWide, KeyedRowsWide, RunsOfRowWide};
    if (HasWideRows())
        return &wide;
#endif
    return nullptr;
}

const RowLoops& Loops()
{
#ifdef QM_WIDE_ROWS
    static const RowLoops fastest{FillRowsFastest, KeyedRowsFastest, RunsOfRowFastest};
    if (WideRowsInUse())
        return fastest;
#endif
    return kPlainLoops;
}

void CopyPixelsTwice(std::uint32_t* to, int to_pitch, std::uint32_t* also, int also_pitch, const std::uint32_t* from,
                     int from_pitch, int w, int h)
{
    for (int j = 0; j < h; ++j, to += to_pitch, also += also_pitch, from += from_pitch) {
        std::memcpy(to, from, static_cast<std::size_t>(w) * 4);
        std::memcpy(also, from, static_cast<std::size_t>(w) * 4);
    }
}

struct Surface::KeyedRuns {
    // Unkept: too many runs, or pixels with bits above the colour, which
    // the runs' plain copy would not clear.
    enum class State { Seen, Found, Unkept };
    std::uint64_t content = 0;
    std::uint32_t key = 0;
    State state = State::Seen;
    int copies = 0;             // keyed copies of these pixels so far
    std::vector<int> row_start; // per row, its first run; one more at the end
    int first_row = 0;          // rows outside [first_row, end_row) have no run
    int end_row = 0;
    std::vector<PixelRun> found;
};

const Surface::KeyedRuns* Surface::RunsFor(std::uint32_t raw_key) const
{
    // Large pictures mostly change between their copies (a container's
    // canvas) or are copied seldom.
    if (this->handed_out || static_cast<long>(this->width) * this->height > kSmallPicture)
        return nullptr;
    if (!this->runs)
        this->runs = std::make_unique<KeyedRuns>();
    KeyedRuns& r = *this->runs;
    // The first keyed copy of these pixels goes pixel by pixel: only pixels
    // copied again pay for finding their runs.
    if (r.content != this->content || r.key != raw_key) {
        r.content = this->content;
        r.key = raw_key;
        r.state = KeyedRuns::State::Seen;
        r.copies = 0;
        r.row_start.clear();
        r.found.clear();
    }
    if (r.state == KeyedRuns::State::Seen && ++r.copies > 1) {
        const std::size_t most = static_cast<std::size_t>(this->width) * this->height / 16 + this->height;
        bool bare = true;
        r.row_start.assign(1, 0);
        for (int y = 0; y < this->height && r.found.size() <= most && bare; ++y) {
            Loops().runs_of(RowAt(y), 0, this->width, raw_key, r.found, bare);
            r.row_start.push_back(static_cast<int>(r.found.size()));
        }
        // The search stops early, before the last row, once the runs are too many.
        r.state = r.found.size() <= most && bare ? KeyedRuns::State::Found : KeyedRuns::State::Unkept;
        if (r.state == KeyedRuns::State::Unkept) {
            r.row_start.clear();
            r.found.clear();
            return nullptr;
        }
        r.first_row = 0;
        while (r.first_row < this->height && r.row_start[r.first_row + 1] == r.row_start[r.first_row])
            ++r.first_row;
        r.end_row = this->height;
        while (r.end_row > r.first_row && r.row_start[r.end_row] == r.row_start[r.end_row - 1])
            --r.end_row;
    }
    return r.state == KeyedRuns::State::Found ? &r : nullptr;
}

void MergeOverlapping(std::vector<Rect>& rects)
{
    // Merges the pairs in the order a scan from the front that starts over
    // after each merge finds them: the lowest first index, then the lowest
    // second. The rectangles before i meet none after them, so after a merge
    // into i only i can meet one of them, and the first it meets is next.
    auto around = [](const Rect& a, const Rect& b) {
        const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        return Rect{left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
    };
    std::size_t i = 0;
    while (i < rects.size()) {
        std::size_t j = i + 1;
        while (j < rects.size() && !Overlap(rects[i], rects[j]))
            ++j;
        if (j == rects.size()) {
            ++i;
            continue;
        }
        rects[i] = around(rects[i], rects[j]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        for (std::size_t k = 0; k < i;) {
            if (!Overlap(rects[k], rects[i])) {
                ++k;
                continue;
            }
            rects[k] = around(rects[k], rects[i]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            i = k;
            k = 0;
        }
    }
}

template <class Write>
void Surface::EachWritable(const Rect& area, Write write)
{
    if (!this->limited) {
        write(area);
        return;
    }
    for (const Rect& allowed : this->limit) {
        const Rect part = Intersect(area, allowed);
        if (part.w > 0 && part.h > 0)
            write(part);
    }
}

void Surface::LimitWrites(std::vector<Rect> rects)
{
    this->limit.clear();
    const Rect whole{0, 0, this->width, this->height};
    for (const Rect& r : rects) {
        const Rect part = Intersect(r, whole);
        if (part.w > 0 && part.h > 0)
            this->limit.push_back(part);
    }
    this->limited = !rects.empty();
}

std::unique_ptr<Surface> Surface::Create(int width, int height)
{
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (s == nullptr)
        return nullptr;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    auto surface = std::unique_ptr<Surface>(new Surface(s));
    surface->Fill(0);
    return surface;
}

std::unique_ptr<Surface> Surface::Adopt(SDL_Surface* sdl_surface)
{
    SDL_Surface* s = sdl_surface;
    if (s == nullptr)
        return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_RGB888 || s->w < 1 || s->h < 1 || s->w > kMaxSurfaceSide ||
        s->h > kMaxSurfaceSide || (s->pitch % 4) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    return std::unique_ptr<Surface>(new Surface(s));
}

void FreeSurface::operator()(SDL_Surface* s) const
{
    SDL_FreeSurface(s);
}

Surface::Surface(SDL_Surface* sdl_surface) : native(sdl_surface)
{
    SDL_Surface* s = sdl_surface;
    this->pixels = static_cast<std::uint32_t*>(s->pixels);
    this->width = s->w;
    this->height = s->h;
    this->pitch = s->pitch / 4;
}

Surface::~Surface() {}

void Surface::FillInside(std::uint32_t raw, const Rect& area)
{
    ++this->content;
    if (!this->limited && area.w == this->width && area.h == this->height) {
        this->filled_content = this->content;
        this->filled_raw = raw;
    }
    const auto fill = Loops().fill;
    EachWritable(
        area, [this, raw, fill](const Rect& part) { fill(RowAt(part.y) + part.x, this->pitch, part.w, part.h, raw); });
}

void Surface::Fill(Color color)
{
    FillInside(ToRaw(color), Rect{0, 0, this->width, this->height});
}

bool Surface::FillRect(Color color, int x, int y, int w, int h)
{
    if (!Inside(x, y, w, h, this->width, this->height))
        return false;
    FillInside(ToRaw(color), Rect{x, y, w, h});
    return true;
}

bool Surface::ReadPixel(int x, int y, Color* out) const
{
    if (x < 0 || y < 0 || x >= this->width || y >= this->height)
        return false;
    *out = FromRaw(Row(y)[x] & 0xFFFFFFu);
    return true;
}

bool Surface::WritePixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= this->width || y >= this->height)
        return false;
    ++this->content;
    EachWritable(Rect{x, y, 1, 1}, [&](const Rect&) { RowAt(y)[x] = ToRaw(color); });
    return true;
}

bool Surface::Blit(const Surface& source, int sx, int sy, int w, int h, int dx, int dy, const Color* key)
{
    if (&source == this)
        return false;
    if (!Inside(sx, sy, w, h, source.width, source.height) || !Inside(dx, dy, w, h, this->width, this->height))
        return false;
    // A picture made by copying a whole one over a plain surface (a piece's
    // own picture from the shared one) need not look for its runs again.
    // (Both sizes equal the copy's, so it starts at the corner of each.)
    const bool whole =
        w == this->width && h == this->height && w == source.width && h == source.height && !this->limited;
    const bool takes_runs =
        whole && (key == nullptr || (this->filled_content == this->content && this->filled_raw == ToRaw(*key)));
    ++this->content;
    const RowLoops& loops = Loops();
    if (key == nullptr) {
        EachWritable(Rect{dx, dy, w, h}, [&](const Rect& part) {
            const int from_x = sx + part.x - dx, from_y = sy + part.y - dy;
            CopyRows(RowAt(part.y) + part.x, this->pitch, source.RowAt(from_y) + from_x, source.pitch, part.w, part.h);
        });
        if (takes_runs)
            TakeRuns(source, key);
        return true;
    }
    const std::uint32_t raw_key = ToRaw(*key);
    const KeyedRuns* kept = source.RunsFor(raw_key);
    EachWritable(Rect{dx, dy, w, h}, [&](const Rect& part) {
        const int from_x = sx + part.x - dx, from_y = sy + part.y - dy;
        if (kept == nullptr) {
            loops.keyed(RowAt(part.y) + part.x, this->pitch, source.RowAt(from_y) + from_x, source.pitch, part.w,
                        part.h, raw_key);
            return;
        }
        // Rows without a run draw nothing.
        const int first_j = std::max(0, kept->first_row - from_y);
        const int end_j = std::min(part.h, kept->end_row - from_y);
        if (first_j < end_j)
            CopyRunRows(RowAt(part.y + first_j) + part.x, this->pitch, source.RowAt(from_y + first_j), source.pitch,
                        kept->row_start.data() + from_y + first_j, kept->found.data(), end_j - first_j, from_x, part.w);
    });
    if (takes_runs)
        TakeRuns(source, key);
    return true;
}

void Surface::TakeRuns(const Surface& source, const Color* key)
{
    const KeyedRuns* from = source.runs.get();
    if (this->handed_out || source.handed_out || from == nullptr || from->content != source.content ||
        from->state == KeyedRuns::State::Seen || (key != nullptr && from->key != ToRaw(*key)))
        return;
    // A keyed copy leaves only the colour bits: the copy finds its own runs
    // where the source's high bits kept them from being kept.
    if (key != nullptr && from->state == KeyedRuns::State::Unkept)
        return;
    if (!this->runs)
        this->runs = std::make_unique<KeyedRuns>();
    *this->runs = *from;
    this->runs->content = this->content;
}

} // namespace host
