#include "host/Surface.h"

#include <SDL.h>

#include <cstring>

namespace host {

namespace {

bool Inside(int x, int y, int w, int h, int width, int height)
{
    // Written so that no sum can overflow.
    return x >= 0 && y >= 0 && w >= 1 && h >= 1 && x <= width - w && y <= height - h;
}

} // namespace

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

std::unique_ptr<Surface> Surface::Adopt(void* sdl_surface)
{
    auto* s = static_cast<SDL_Surface*>(sdl_surface);
    if (s == nullptr)
        return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_RGB888 || s->w < 1 || s->h < 1 ||
        s->w > kMaxSurfaceSide || s->h > kMaxSurfaceSide || (s->pitch % 4) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    return std::unique_ptr<Surface>(new Surface(s));
}

Surface::Surface(void* sdl_surface) : native(sdl_surface)
{
    auto* s = static_cast<SDL_Surface*>(sdl_surface);
    this->pixels = static_cast<std::uint32_t*>(s->pixels);
    this->width = s->w;
    this->height = s->h;
    this->pitch = s->pitch / 4;
}

Surface::~Surface()
{
    SDL_FreeSurface(static_cast<SDL_Surface*>(this->native));
}

void Surface::Fill(Color color)
{
    const std::uint32_t raw = ToRaw(color);
    for (int y = 0; y < this->height; ++y) {
        std::uint32_t* row = Row(y);
        for (int x = 0; x < this->width; ++x)
            row[x] = raw;
    }
}

bool Surface::FillRect(Color color, int x, int y, int w, int h)
{
    if (!Inside(x, y, w, h, this->width, this->height))
        return false;
    const std::uint32_t raw = ToRaw(color);
    for (int j = y; j < y + h; ++j) {
        std::uint32_t* row = Row(j);
        for (int i = x; i < x + w; ++i)
            row[i] = raw;
    }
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
    Row(y)[x] = ToRaw(color);
    return true;
}

bool Surface::Blit(const Surface& source, int sx, int sy, int w, int h, int dx, int dy,
                   const Color* key)
{
    if (&source == this)
        return false;
    if (!Inside(sx, sy, w, h, source.width, source.height) ||
        !Inside(dx, dy, w, h, this->width, this->height))
        return false;
    if (key == nullptr) {
        for (int j = 0; j < h; ++j)
            std::memcpy(Row(dy + j) + dx, source.Row(sy + j) + sx, static_cast<std::size_t>(w) * 4);
        return true;
    }
    const std::uint32_t raw_key = ToRaw(*key);
    for (int j = 0; j < h; ++j) {
        const std::uint32_t* from = source.Row(sy + j) + sx;
        std::uint32_t* to = Row(dy + j) + dx;
        for (int i = 0; i < w; ++i) {
            const std::uint32_t p = from[i] & 0xFFFFFFu;
            if (p != raw_key)
                to[i] = p;
        }
    }
    return true;
}

} // namespace host
