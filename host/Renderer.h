// The presenting side of the graphic devices: a renderer that draws
// textures into the host window, or into an off-screen surface where no
// window exists (headless runs, tests). The window belongs to the host's
// window piece and outlives the renderer; the renderer belongs to a device.
#pragma once

#include "host/Surface.h"

#include <memory>
#include <string>

struct SDL_Renderer;

namespace host {

class Texture;

// The host window's native handle, opaque outside host/ (null: none).
using WindowHandle = void*;

// What a try at an accelerated renderer gave.
enum class Acceleration { Present, Missing, NotChecked };
// The verdict on a try on the video driver: the drivers that show nothing
// (dummy, offscreen) have no display hardware to judge; elsewhere only a
// renderer made and reported accelerated counts (SDL reports its GL
// renderers so, also on a software GL such as llvmpipe).
Acceleration JudgeAcceleration(const char* video_driver, bool renderer_made, bool accelerated);

class Renderer {
public:
    // Which renderer a window gets: any (an accelerated one where offered),
    // an accelerated one only, or the software one.
    enum class Preference { Any, Accelerated, Software };
    // Draws into the window at a logical size of width x height (scaled to
    // the window, aspect kept, centred); null when the window is null or no
    // renderer can be made.
    static std::unique_ptr<Renderer> ForWindow(WindowHandle window, int width, int height,
                                               Preference preference = Preference::Any);
    // Draws into an off-screen surface of that size; Screen() shows it.
    static std::unique_ptr<Renderer> Offscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int Width() const { return this->width; }
    int Height() const { return this->height; }

    bool Clear(Color color);
    // Draws the texture's (sx, sy, w, h) to (dx, dy) at the same size.
    bool Draw(Texture& texture, int sx, int sy, int w, int h, int dx, int dy);
    // Draws the whole texture as one quad of two triangles over the
    // rectangle (left, top)-(right, bottom), right and bottom exclusive.
    bool DrawQuad(Texture& texture, int left, int top, int right, int bottom);
    bool Present();
    // Reads what was drawn since the last present into a new surface of the
    // renderer's size; null when the output is scaled or cannot be read.
    std::unique_ptr<Surface> ReadFrame();
    // Shows a whole frame of the renderer's size and presents it: an
    // off-screen renderer copies it straight into its screen, a window's
    // goes through a streaming texture.
    bool PresentFrame(const Surface& frame);

    // The frame last presented by an off-screen renderer; null otherwise.
    const Surface* Screen() const { return this->screen.get(); }
    // Whether a present leaves what was drawn in the target, so the next
    // frame may draw only what changed: the software renderer's target (a
    // surface in memory), at the logical size (no scaling, no bars).
    bool KeepsFrame() const;

    // True once the display was reset or lost; textures must be re-made
    // and the frame painted again. Cleared by Recover().
    bool IsLost() const { return this->lost; }
    void MarkLost() { this->lost = true; }
    // Makes the renderer anew on the same window or surface; true on success.
    bool Recover();
    // Grows with every Recover: textures made at an older generation are gone.
    unsigned Generation() const { return this->generation; }
    // Whether the window wants its whole picture drawn again (shown,
    // exposed, resized, restored, or a new renderer) although nothing in it
    // changed; cleared by Present().
    bool NeedsRefresh() const { return this->refresh; }
    void MarkRefresh() { this->refresh = true; }
    // The window drawn into; null off screen.
    WindowHandle Window() const { return this->window; }

    SDL_Renderer* NativeHandle() const { return this->native.get(); }

    // Tries to make an accelerated renderer for the display, in a child
    // process, so that this one loads no graphics library for it and
    // survives one that fails badly; opens this process's display
    // (Window::DisplayProblem) while the child still holds its own. Only
    // before this process opened the display (the child would share its
    // connection), and not on the drivers that show nothing: NotChecked
    // then.
    // A try that gives no answer in time (10 s, or QM_RENDERER_TRY_LIMIT_MS;
    // QM_RENDERER_TRY_STALL holds the child back, for tests), or ends
    // without one, is NotChecked, with one line on stderr; a stop signal
    // ends the wait at once. An answer is kept (KeepTryVerdictsIn) and
    // given again without a try while nothing it depends on changed.
    static Acceleration TryAccelerated();
    // The folder (system path) for the kept answers; empty: none kept.
    // The folder and its file are used only as they are: a link or
    // anything but a plain file is neither read nor written through.
    static void KeepTryVerdictsIn(const std::string& system_folder);
    // Whether the video driver lists a renderer that says it is accelerated.
    static bool HasAcceleratedDriver();
    // Bits per pixel of the desktop mode of display 0; 0 when unknown.
    static int DesktopBitsPerPixel();

private:
    Renderer();
    bool Make();

    struct DestroyRenderer {
        void operator()(SDL_Renderer* r) const;
    };
    std::unique_ptr<SDL_Renderer, DestroyRenderer> native;
    WindowHandle window = nullptr;          // not owned
    std::unique_ptr<Surface> screen;        // off-screen target, or null
    std::unique_ptr<Texture> frame_texture; // made on the first window frame
    int width = 0;
    int height = 0;
    bool lost = false;
    bool refresh = true;
    unsigned generation = 0;
    Preference preference = Preference::Any;
};

} // namespace host

namespace host {

// The window's client area in screen coordinates; false without a window.
bool WindowScreenRect(WindowHandle window, int* left, int* top, int* width, int* height);
// Whether the video subsystem is up (it is started when it is not).
bool VideoAvailable();
// Pushes the event SDL sends when the display's render targets are reset.
void PostDisplayResetForTests();

} // namespace host
