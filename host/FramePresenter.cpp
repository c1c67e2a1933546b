#include "host/FramePresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace host {

namespace {

// Changes are found in bands of rows cut into columns of this size.
constexpr int kBandRows = 16;
constexpr int kTileColumns = 32;
// More rectangles than this are shown as their bounding box.
constexpr std::size_t kMostRects = 96;

int Watch(void* data, SDL_Event* event)
{
    static_cast<FramePresenter*>(data)->Notice(event);
    return 1;
}

Rect Bounds(const std::vector<Rect>& rects)
{
    int left = rects.front().x, top = rects.front().y;
    int right = left + rects.front().w, bottom = top + rects.front().h;
    for (const Rect& r : rects) {
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.w);
        bottom = std::max(bottom, r.y + r.h);
    }
    return Rect{left, top, right - left, bottom - top};
}

// Whether the rows of one tile (n pixels wide) differ between two frames;
// now and was point at its top left pixel.
bool TileDiffers(const std::uint32_t* now, int now_pitch, const std::uint32_t* was, int was_pitch, int n, int rows)
{
    for (int y = 0; y < rows; ++y, now += now_pitch, was += was_pitch) {
        if (std::memcmp(now, was, static_cast<std::size_t>(n) * 4) != 0)
            return true;
    }
    return false;
}

// Marks in changed the tiles of a band, from first to last, that are
// looked at and differ; now and was point at the band's first row, which
// is width pixels wide. Whether any differs.
bool BandDiffers(const std::uint32_t* now, int now_pitch, const std::uint32_t* was, int was_pitch, int width, int rows,
                 const char* looked_at, char* changed, int first, int last)
{
    bool any = false;
    for (int t = first; t <= last; ++t) {
        const int x = t * kTileColumns;
        if (looked_at[t] &&
            TileDiffers(now + x, now_pitch, was + x, was_pitch, std::min(kTileColumns, width - x), rows))
            changed[t] = any = true;
    }
    return any;
}

} // namespace

std::unique_ptr<FramePresenter> FramePresenter::ForWindow(WindowHandle window, int width, int height)
{
    if (window == nullptr)
        return nullptr;
    // The window system's own image (shared memory on X11), not a GL
    // texture standing in for it: updating a few rectangles stays cheap.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto presenter = Offscreen(width, height);
    if (presenter)
        presenter->window = window;
    return presenter;
}

std::unique_ptr<FramePresenter> FramePresenter::Offscreen(int width, int height)
{
    auto presenter = std::unique_ptr<FramePresenter>(new FramePresenter());
    presenter->shown = Surface::Create(width, height);
    if (!presenter->shown)
        return nullptr;
    presenter->width = width;
    presenter->height = height;
    SDL_AddEventWatch(Watch, presenter.get());
    return presenter;
}

FramePresenter::~FramePresenter()
{
    SDL_DelEventWatch(Watch, this);
}

void FramePresenter::Notice(const void* sdl_event)
{
    const auto* event = static_cast<const SDL_Event*>(sdl_event);
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        this->lost = true;
        return;
    }
    if (AsksForWholePicture(sdl_event, this->window))
        this->refresh = true;
}

bool AsksForWholePicture(const void* sdl_event, WindowHandle window)
{
    const auto* event = static_cast<const SDL_Event*>(sdl_event);
    if (event->type != SDL_WINDOWEVENT || window == nullptr ||
        event->window.windowID != SDL_GetWindowID(static_cast<SDL_Window*>(window)))
        return false;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED: return true;
    default: return false;
    }
}

std::vector<Rect> FramePresenter::ChangedRects(const Surface& frame, const std::vector<Rect>& within) const
{
    std::vector<Rect> rects;
    if (frame.Width() != this->width || frame.Height() != this->height)
        return rects;
    const int tiles = (this->width + kTileColumns - 1) / kTileColumns;
    std::vector<char> changed(static_cast<std::size_t>(tiles));
    std::vector<char> looked_at(static_cast<std::size_t>(tiles));
    std::vector<Rect> open; // rectangles that reached the band above
    // Only the bands from the first drawn row to the last are looked at.
    int drawn_top = this->height;
    int drawn_bottom = 0;
    for (const Rect& r : within) {
        if (r.w >= 1 && r.h >= 1) {
            drawn_top = std::min(drawn_top, r.y);
            drawn_bottom = std::max(drawn_bottom, r.y + r.h);
        }
    }
    const int first_band = std::max(0, drawn_top) / kBandRows * kBandRows;
    for (int top = first_band; top < std::min(this->height, drawn_bottom); top += kBandRows) {
        const int rows = std::min(kBandRows, this->height - top);
        std::fill(changed.begin(), changed.end(), 0);
        std::fill(looked_at.begin(), looked_at.end(), 0);
        int first_tile = tiles;
        int last_tile = -1;
        for (const Rect& r : within) {
            if (r.w < 1 || r.h < 1 || r.y >= top + rows || r.y + r.h <= top)
                continue;
            const int first = std::max(0, r.x / kTileColumns);
            const int last = std::min(tiles - 1, (r.x + r.w - 1) / kTileColumns);
            for (int t = first; t <= last; ++t)
                looked_at[t] = 1;
            first_tile = std::min(first_tile, first);
            last_tile = std::max(last_tile, last);
        }
        const bool any = BandDiffers(frame.Row(top), frame.Pitch(), this->shown->Row(top), this->shown->Pitch(),
                                     this->width, rows, looked_at.data(), changed.data(), first_tile, last_tile);
        std::vector<Rect> band;
        for (int t = 0; any && t < tiles;) {
            if (!changed[t]) {
                ++t;
                continue;
            }
            int end = t;
            while (end < tiles && changed[end])
                ++end;
            const int x = t * kTileColumns;
            band.push_back(Rect{x, top, std::min(end * kTileColumns, this->width) - x, rows});
            t = end;
        }
        // A run under one of the same columns in the band above extends it.
        std::vector<Rect> next;
        for (Rect& r : band) {
            auto above =
                std::find_if(open.begin(), open.end(), [&](const Rect& o) { return o.x == r.x && o.w == r.w; });
            if (above != open.end()) {
                above->h += rows;
                next.push_back(*above);
                open.erase(above);
            } else {
                next.push_back(r);
            }
        }
        rects.insert(rects.end(), open.begin(), open.end());
        open = std::move(next);
    }
    rects.insert(rects.end(), open.begin(), open.end());
    if (rects.size() > kMostRects)
        rects = {Bounds(rects)};
    return rects;
}

PresentTally& Presented()
{
    static PresentTally tally;
    return tally;
}

bool FramePresenter::Present(const Surface& frame, const std::vector<Rect>& rects)
{
    if (frame.Width() != this->width || frame.Height() != this->height)
        return false;
    if (this->window == nullptr) {
        Keep(frame, rects, 0, rects.size());
        this->refresh = false;
        return true;
    }
    return ShowInWindow(frame, rects);
}

void FramePresenter::Keep(const Surface& frame, const std::vector<Rect>& rects, std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i) {
        const Rect& r = rects[i];
        this->shown->Blit(frame, r.x, r.y, r.w, r.h, r.x, r.y);
    }
}

bool FramePresenter::ShowInWindow(const Surface& frame, const std::vector<Rect>& rects)
{
    auto* sdl_window = static_cast<SDL_Window*>(this->window);
    SDL_Surface* target = SDL_GetWindowSurface(sdl_window);
    if (target == nullptr) {
        Keep(frame, rects, 0, rects.size());
        return false;
    }
    if (target != this->window_surface) {
        this->window_surface = target;
        this->refresh = true;
    }
    // A whole or scaled picture goes from the frame last shown, which takes
    // the rectangles first; otherwise each goes to both at once below.
    if (this->refresh || target->w != this->width || target->h != this->height)
        Keep(frame, rects, 0, rects.size());
    if (!this->refresh && rects.empty())
        return true;
    SDL_Surface* source = this->shown->NativeForReading();
    if (target->w == this->width && target->h == this->height) {
        if (this->refresh) {
            if (SDL_BlitSurface(source, nullptr, target, nullptr) != 0 || SDL_UpdateWindowSurface(sdl_window) != 0)
                return false;
            this->refresh = false;
            return true;
        }
        std::vector<SDL_Rect> update;
        update.reserve(rects.size());
        // A window picture of the frame's own format takes the rows as they are.
        const bool same_format =
            target->format->format == source->format->format && !SDL_MUSTLOCK(target) && target->pitch % 4 == 0;
        // Each rectangle goes from the frame to the copy kept and to the
        // window in one pass over its rows.
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            SDL_Rect from{r.x, r.y, r.w, r.h};
            SDL_Rect to = from;
            if (same_format && r.x >= 0 && r.y >= 0 && r.w >= 1 && r.h >= 1 && r.x + r.w <= this->width &&
                r.y + r.h <= this->height) {
                const int pitch = target->pitch / 4;
                CopyPixelsTwice(static_cast<std::uint32_t*>(target->pixels) + static_cast<std::ptrdiff_t>(r.y) * pitch +
                                    r.x,
                                pitch, this->shown->RowForWriting(r.y) + r.x, this->shown->Pitch(),
                                frame.Row(r.y) + r.x, frame.Pitch(), r.w, r.h);
            } else {
                Keep(frame, rects, i, i + 1);
                if (SDL_BlitSurface(source, &from, target, &to) != 0) {
                    Keep(frame, rects, i + 1, rects.size());
                    return false;
                }
            }
            update.push_back(from);
        }
        return SDL_UpdateWindowSurfaceRects(sdl_window, update.data(), static_cast<int>(update.size())) == 0;
    }
    // Another size: the frame scaled into the largest centred rectangle of
    // its aspect, black around it.
    const double scale =
        std::min(static_cast<double>(target->w) / this->width, static_cast<double>(target->h) / this->height);
    SDL_Rect into{0, 0, static_cast<int>(this->width * scale), static_cast<int>(this->height * scale)};
    into.x = (target->w - into.w) / 2;
    into.y = (target->h - into.h) / 2;
    if (this->refresh)
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (SDL_BlitScaled(source, nullptr, target, &into) != 0 || SDL_UpdateWindowSurface(sdl_window) != 0)
        return false;
    this->refresh = false;
    return true;
}

} // namespace host
