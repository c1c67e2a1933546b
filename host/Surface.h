// Pixel surfaces of the graphic back-ends: one 32-bit format without
// alpha (0x00RRGGBB in memory), colours exchanged as COLORREF values
// (0x00BBGGRR). Copies never clip: a rectangle that does not lie wholly
// inside the source and the target is refused and nothing is drawn. A
// surface may be given a list of rectangles to which writes are limited;
// what such a limit leaves out counts as drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace host {

// The one deleter of SDL surfaces; every surface host/ owns is held as an
// OwnedSurface.
struct FreeSurface {
    void operator()(SDL_Surface* s) const;
};
using OwnedSurface = std::unique_ptr<SDL_Surface, FreeSurface>;

using Color = std::uint32_t; // COLORREF: 0x00BBGGRR

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The common part of two rectangles; w or h is 0 when they do not meet.
inline Rect Intersect(const Rect& a, const Rect& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top)
        return Rect{left, top, 0, 0};
    return Rect{left, top, right - left, bottom - top};
}
// Whether two rectangles share any pixel (Intersect's w is not 0), without
// making their intersection.
inline bool Overlap(const Rect& a, const Rect& b)
{
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}
// Replaces rectangles that overlap by the box around them, until none do.
void MergeOverlapping(std::vector<Rect>& rects);

// A host-internal copy of w by h pixels from raw rows into two places at
// once (neither overlapping the source); pitches in 32-bit words.
void CopyPixelsTwice(std::uint32_t* to, int to_pitch, std::uint32_t* also, int also_pitch, const std::uint32_t* from,
                     int from_pitch, int w, int h);

// The largest side a surface may have; larger requests are refused.
constexpr int kMaxSurfaceSide = 8192;

class Surface {
public:
    // A new surface cleared to black; null when a side is below 1 or above
    // kMaxSurfaceSide, or memory cannot be had.
    static std::unique_ptr<Surface> Create(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return this->width; }
    int Height() const { return this->height; }

    // The whole surface, or one rectangle (refused when outside).
    void Fill(Color color);
    bool FillRect(Color color, int x, int y, int w, int h);

    // False outside the surface; *out untouched then.
    bool ReadPixel(int x, int y, Color* out) const;
    bool WritePixel(int x, int y, Color color);

    // Copies the rectangle (sx, sy, w, h) of source to (dx, dy). With a key,
    // source pixels of the key's colour leave the target unchanged. Refused
    // (false, nothing drawn) when w or h is below 1 or the rectangle is not
    // wholly inside source and target. Source and target may not be the same.
    bool Blit(const Surface& source, int sx, int sy, int w, int h, int dx, int dy, const Color* key = nullptr);

    // From now on writes reach only the parts of these rectangles that lie
    // inside the surface; an empty list lifts the limit. Whether a write is
    // refused does not depend on the limit.
    void LimitWrites(std::vector<Rect> rects);
    bool IsLimited() const { return this->limited; }
    const std::vector<Rect>& WriteLimit() const { return this->limit; }

    // Raw rows for host-internal use: Pitch() is in 32-bit words. Taking a
    // row for writing counts as a change of the pixels.
    const std::uint32_t* Row(int y) const { return RowAt(y); }
    std::uint32_t* RowForWriting(int y)
    {
        ++this->content;
        return RowAt(y);
    }
    int Pitch() const { return this->pitch; }
    // The SDL surface behind it, for other host pieces. For SDL calls that
    // only read it (the source of a blit).
    SDL_Surface* NativeForReading() const { return this->native.get(); }
    // For SDL calls that write it. What they write there is not seen, so
    // the surface keeps no knowledge of its pixels from then on.
    SDL_Surface* NativeForWriting()
    {
        this->handed_out = true;
        return this->native.get();
    }

    // Raw pixel value of a colour and back.
    static std::uint32_t ToRaw(Color color)
    {
        return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
    }
    static Color FromRaw(std::uint32_t raw) { return ((raw & 0xFFu) << 16) | (raw & 0xFF00u) | ((raw >> 16) & 0xFFu); }

    // Takes over an SDL surface already in the host format (host-internal).
    static std::unique_ptr<Surface> Adopt(SDL_Surface* sdl_surface);

private:
    explicit Surface(SDL_Surface* sdl_surface);
    // Fills the rectangle (inside the surface), within the write limit.
    void FillInside(std::uint32_t raw, const Rect& area);
    // The target rectangle of a copy cut by each rectangle of the limit
    // (the whole when there is none).
    template <class Write>
    void EachWritable(const Rect& area, Write write);

    std::uint32_t* RowAt(int y) const { return this->pixels + static_cast<std::size_t>(y) * this->pitch; }
    // Where a keyed copy from this surface draws: per row, the runs of
    // pixels not of the key's colour. Null until the same pixels are
    // copied with the same key a second time, when the runs are too many
    // to be worth it, or when a pixel has bits above the colour.
    struct KeyedRuns;
    const KeyedRuns* RunsFor(std::uint32_t raw_key) const;
    // After a copy of the whole source over the whole surface that left it
    // the source's pixels (or their colours, for a keyed copy over a surface
    // filled with the key's colour), the source's runs hold here too.
    void TakeRuns(const Surface& source, const Color* key);

    OwnedSurface native;
    std::uint32_t* pixels = nullptr;
    std::uint64_t content = 0; // counts the changes of the pixels
    // The change that filled the whole surface with one colour, and that
    // colour (raw); no change of that number when the last was another.
    std::uint64_t filled_content = ~std::uint64_t{0};
    std::uint32_t filled_raw = 0;
    bool handed_out = false;
    mutable std::unique_ptr<KeyedRuns> runs;
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::vector<Rect> limit;
    bool limited = false;
};

using OwnedPictureSurface = std::unique_ptr<Surface>;

} // namespace host
