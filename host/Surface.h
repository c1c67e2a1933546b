// Pixel surfaces of the graphic back-ends: one 32-bit format without
// alpha (0x00RRGGBB in memory), colours exchanged as COLORREF values
// (0x00BBGGRR). Copies never clip: a rectangle that does not lie wholly
// inside the source and the target is refused and nothing is drawn.
#pragma once

#include <cstdint>
#include <memory>

namespace host {

using Color = std::uint32_t; // COLORREF: 0x00BBGGRR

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
    bool Blit(const Surface& source, int sx, int sy, int w, int h, int dx, int dy,
              const Color* key = nullptr);

    // Raw rows for host-internal use: Pitch() is in 32-bit words.
    std::uint32_t* Row(int y) { return this->pixels + static_cast<std::size_t>(y) * this->pitch; }
    const std::uint32_t* Row(int y) const { return this->pixels + static_cast<std::size_t>(y) * this->pitch; }
    int Pitch() const { return this->pitch; }
    // The SDL surface behind it, as an opaque pointer for other host pieces.
    void* NativeHandle() const { return this->native; }

    // Raw pixel value of a colour and back.
    static std::uint32_t ToRaw(Color color)
    {
        return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
    }
    static Color FromRaw(std::uint32_t raw)
    {
        return ((raw & 0xFFu) << 16) | (raw & 0xFF00u) | ((raw >> 16) & 0xFFu);
    }

    // Takes over an SDL surface already in the host format (host-internal).
    static std::unique_ptr<Surface> Adopt(void* sdl_surface);

private:
    explicit Surface(void* sdl_surface);

    void* native = nullptr; // SDL_Surface, owned
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

using OwnedPictureSurface = std::unique_ptr<Surface>;

} // namespace host
