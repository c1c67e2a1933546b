// Shows the frames of a CPU-drawn back buffer: in the window through the
// window's own surface (no renderer, no GL), updating only the rectangles
// asked for, or into an off-screen screen surface where no window exists
// (headless runs, tests). It keeps a copy of the frame last shown, against
// which the next frame's changes are found. A window larger than the frame
// (full screen over the desktop) shows it scaled into a centred rectangle
// of the frame's aspect.
#pragma once

#include "host/Surface.h"

#include <memory>
#include <vector>

namespace host {

using WindowHandle = void*;

class FramePresenter {
public:
    // Null when the window is null, a side is below 1 or memory is short.
    static std::unique_ptr<FramePresenter> ForWindow(WindowHandle window, int width, int height);
    static std::unique_ptr<FramePresenter> Offscreen(int width, int height);
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    int Width() const { return this->width; }
    int Height() const { return this->height; }

    // The parts of the frame that differ from the frame last shown, looked
    // for only within the given rectangles, as few rectangles (bands of
    // rows, cut into runs of changed columns); empty when nothing differs
    // or the frame has another size.
    std::vector<Rect> ChangedRects(const Surface& frame, const std::vector<Rect>& within) const;

    // Shows those rectangles of the frame (each lying inside it). When the
    // window asks for a full picture (shown, exposed, resized, a new
    // surface) the whole frame last shown goes with them. False when the
    // frame has another size or the window's surface cannot be had.
    bool Present(const Surface& frame, const std::vector<Rect>& rects);
    // The window wants its whole picture again although no pixel changed.
    bool NeedsRefresh() const { return this->refresh; }

    // The frame last shown by an off-screen presenter; null with a window.
    const Surface* Screen() const { return this->window == nullptr ? this->shown.get() : nullptr; }

    // A reset or lost display (SDL reports it through its queue).
    bool IsLost() const { return this->lost; }
    void MarkLost() { this->lost = true; }

    // Called from SDL's event watch.
    void Notice(const void* sdl_event);

private:
    FramePresenter() = default;
    bool ShowInWindow(const Surface& frame, const std::vector<Rect>& rects);
    // Copies rectangles [first, end) of the frame into the frame last shown.
    void Keep(const Surface& frame, const std::vector<Rect>& rects, std::size_t first, std::size_t end);

    WindowHandle window = nullptr;  // not owned
    std::unique_ptr<Surface> shown; // the frame last shown
    void* window_surface = nullptr; // SDL's, not owned; to notice a new one
    int width = 0;
    int height = 0;
    bool refresh = true;
    bool lost = false;
};

// What was shown since the start: the presents that sent pixels, and how
// many they sent (a renderer's present sends its whole output).
struct PresentTally {
    long long presents = 0;
    long long pixels = 0;
};
PresentTally& Presented();

// Whether an SDL event tells that the window was shown, exposed, resized
// or restored, and so wants its whole picture again.
bool AsksForWholePicture(const void* sdl_event, WindowHandle window);

} // namespace host
