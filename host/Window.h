// The program's one window: borderless, created once and kept for the
// whole process (a restart moves and resizes it), shown and raised on
// request, full screen on request. It also answers where it lies on the
// screen, takes and releases the mouse capture, and moves itself while the
// user drags it by its title strip (the drag runs from BeginDrag until the
// left button is released; the event queue steps it every frame).
#pragma once

#include "host/Mouse.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace host {

// The window as the devices take it (the SDL window); the same alias as
// the renderer's.
using WindowHandle = void*;

struct DisplayInfo {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    int refresh_rate = 0;
};

// One display: its name and modes, the current desktop mode first.
struct DisplayModes {
    std::string name;
    std::vector<DisplayInfo> modes;
};

// Full screen at the display mode of width x height where the display
// offers it, else over the desktop; off: a plain window of width x height
// centred on its display. False when it cannot be had.
bool SetWindowFullscreen(WindowHandle window, bool on, int width, int height);

class Window {
public:
    // The process's window object (the SDL window inside may not exist yet).
    static Window& Get();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window hidden at that rectangle, or moves and resizes the
    // one that exists. False when no window can be made (no display).
    // `for_renderer`: made for SDL's GL renderers where it can be, which
    // would otherwise make the window anew (and, once it is shown, wait on
    // the window manager to show it again).
    bool Open(const std::string& title, int left, int top, int width, int height, bool for_renderer = false);
    bool Exists() const { return this->window != nullptr; }
    // Destroys the SDL window; for process exit and tests only.
    void Destroy();

    // Restores it when minimised, shows it and brings it to the foreground.
    // The window manager shows it: when it has not within the limit (5 s,
    // or QM_WINDOW_MAP_LIMIT_MS), one line says so and the program goes on;
    // the window shows when the window manager gets to it. A stop signal
    // ends the wait.
    void Show();
    // After a Show that went on without the window manager: asks again
    // once a second until the window is shown. Called every frame.
    void StepShow();
    // Minimises it; without a window manager the minimised message is
    // posted here, as one would have sent it.
    void Minimize();
    void Move(int left, int top);
    void Resize(int width, int height);
    // SetWindowFullscreen on this window.
    bool SetFullscreen(bool on, int width, int height);
    // Between screen coordinates and those of the game's width x height
    // picture, which the window shows scaled to fit (aspect kept, centred)
    // when their sizes differ, as in full screen over the desktop.
    Point ScreenToPicture(Point screen, int width, int height) const;
    Point PictureToScreen(Point picture, int width, int height) const;
    bool ShowsPictureScaled(int width, int height) const;
    bool SetIcon(const std::string& system_path);
    // The system pointer over the window; hidden so only the drawn cursor shows.
    void SetSystemPointerVisible(bool visible);

    // Screen rectangle; all 0 without a window.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    bool IsMinimized() const;
    // Shown and not minimised.
    bool IsOnScreen() const;
    bool HasKeyboardFocus() const;
    bool ContainsScreenPoint(Point screen) const;
    // The pointer, as the frame read it (PointerReading), lies over the
    // shown window.
    bool IsPointerOver() const;

    void CaptureMouse(bool on);
    bool HasMouseCapture() const { return this->captured; }

    // Starts a drag by the title strip at the pointer's current position.
    void BeginDrag();
    bool IsDragging() const { return this->dragging; }
    // Moves the window with the pointer; true once, when the left button
    // has been released and the drag ends.
    bool StepDrag();

    // The desktop's size and depth; false without a display.
    static bool QueryDisplay(DisplayInfo& out);
    // Empty when a display can be used, else the one-line reason. The
    // unseen drivers (dummy, offscreen) count only when SDL_VIDEODRIVER
    // asks for them.
    static const std::string& DisplayProblem();
    // The renderer's try waited on the display for `ms` without an answer:
    // the display's first answer is awaited the rest of its 20 s, not 20 s
    // more.
    static void DisplayWaitedFor(long long ms);
    // Every display with its modes; empty without a display.
    static std::vector<DisplayModes> ListDisplays();

    // For the renderer, which draws into this window.
    SDL_Window* SdlHandle() const { return this->window.get(); }
    WindowHandle Handle() const { return this->window.get(); }
    // SDL's id of the window, for matching events; 0 without a window.
    std::uint32_t Id() const;

private:
    Window() = default;
    static bool EnsureVideo();

    struct DestroyWindow {
        void operator()(SDL_Window* w) const;
    };
    std::unique_ptr<SDL_Window, DestroyWindow> window;
    bool captured = false;
    bool dragging = false;
    bool show_pending = false;
    std::uint32_t show_asked_at = 0;
    Point drag_offset;
};

} // namespace host
