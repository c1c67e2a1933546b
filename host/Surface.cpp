#include "host/Surface.h"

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

} // namespace

Rect Intersect(const Rect& a, const Rect& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top)
        return Rect{left, top, 0, 0};
    return Rect{left, top, right - left, bottom - top};
}

void MergeOverlapping(std::vector<Rect>& rects)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& a = rects[i];
                const Rect& b = rects[j];
                if (Intersect(a, b).w == 0)
                    continue;
                const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
                rects[i] = Rect{left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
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
    EachWritable(area, [this, raw](const Rect& part) {
        for (int j = part.y; j < part.y + part.h; ++j)
            std::fill_n(Row(j) + part.x, part.w, raw);
    });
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
    EachWritable(Rect{x, y, 1, 1}, [&](const Rect&) { Row(y)[x] = ToRaw(color); });
    return true;
}

bool Surface::Blit(const Surface& source, int sx, int sy, int w, int h, int dx, int dy, const Color* key)
{
    if (&source == this)
        return false;
    if (!Inside(sx, sy, w, h, source.width, source.height) || !Inside(dx, dy, w, h, this->width, this->height))
        return false;
    const std::uint32_t raw_key = key != nullptr ? ToRaw(*key) : 0;
    EachWritable(Rect{dx, dy, w, h}, [&](const Rect& part) {
        const int from_x = sx + part.x - dx, from_y = sy + part.y - dy;
        for (int j = 0; j < part.h; ++j) {
            const std::uint32_t* from = source.Row(from_y + j) + from_x;
            std::uint32_t* to = Row(part.y + j) + part.x;
            if (key == nullptr) {
                std::memcpy(to, from, static_cast<std::size_t>(part.w) * 4);
                continue;
            }
            // Every pixel is stored, the key colour's as the old one, so
            // the loop vectorises.
            for (int i = 0; i < part.w; ++i) {
                const std::uint32_t p = from[i] & 0xFFFFFFu;
                to[i] = p != raw_key ? p : to[i];
            }
        }
    });
    return true;
}

} // namespace host
