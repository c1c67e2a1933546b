// Graphic device of kind 3, on the host's accelerated renderer: every
// picture is a sprite layer (Direct3DSprites.h) whose resource comes from
// the surface or texture registry; the frame is drawn as textured quads by
// the device's own object in the resource manager.
// Pictures start shown and their colour keys can be replaced. Pixels are
// read and filled through the image surfaces in memory. Pictures are read
// with the device's own decoders (libpng, libjpeg). Init needs the
// "config3d" settings file; both mode set-ups make the renderer.
#pragma once

#include "platform/Direct3DSettings.h"
#include "platform/Direct3DSprites.h"
#include "platform/XGraphicDevice.h"

#include <array>
#include <memory>
#include <vector>

// The fixed render states; the quads are drawn pre-transformed, so the
// lights and matrices are kept for the reset but change no pixel.
struct Direct3DRenderStates {
    using Matrix = std::array<float, 16>; // row-major, row vectors
    bool lighting = false;
    bool dithering = false;
    bool z_buffer = false;
    bool specular = false;
    bool linear_filters = false;
    std::array<float, 3> light_direction{};
    float light_range = 0.0F;
    uint32_t ambient = 0;
    Matrix projection{};
    Matrix view{};
    Matrix world{};

    // The states after the device is made, for a screen of that size.
    static Direct3DRenderStates SetUp(int32_t width, int32_t height);
    // The states a reset re-applies over the set-up ones.
    void ApplyReset();
};

class XDirect3DDevice : public XGraphicDevice {
public:
    XDirect3DDevice();
    ~XDirect3DDevice() override;

    // False when the settings file cannot be read.
    bool Init(host::WindowHandle window, bool flag) override;
    long SetFullscreenMode(host::WindowHandle window, int32_t width, int32_t height, int32_t bits_per_pixel,
                           int32_t unused1, int32_t unused2) override;
    long SetWindowedMode(host::WindowHandle window, int32_t width, int32_t height, int32_t left, int32_t top) override;
    // Draws and presents the frame when it changed, through the resource
    // manager as the environment's render step does; false while the
    // display is lost (it is then made anew and a full repaint requested).
    bool Flip() override;
    int32_t GetKind() const override { return 3; }
    PictureStore& GetPictures() override { return Pictures(); }

    // Keeps a copy of every frame drawn, read back from the renderer (for
    // snapshots of what the renderer drew); the last one, or null.
    static void KeepDrawnFrames(bool keep);
    const host::Surface* GetDrawnFrame() const { return this->drawn_frame.get(); }
    bool PresentsInRender() const override { return true; }
    host::Renderer* ReadyRenderer() override;

    static PictureStore& Pictures();
    const Direct3DSettings* GetSettings() const { return this->settings.get(); }

protected:
    host::Renderer::Preference RendererPreference() const override;
    void ReleasingRenderer() override;

private:
    // The device's object in the resource manager, registered while the
    // device lives.
    class Frame;

    long MakeDevice(host::WindowHandle window, int32_t width, int32_t height, bool windowed);
    // Hands what changed in the back buffer since the last call (looked for
    // where it was drawn into) to its texture; true when the frame must be
    // drawn and presented again: pixels changed, the window wants its
    // picture again, the renderer lacks the texture, or the screen shows
    // more than the back buffer. Decides whether the next DrawFrame mends.
    bool TakeFrameChanges();
    // Every visible picture with a texture, in id order, as its quad; when
    // mending, only the rectangles changed since the last frame, over a
    // screen that kept the rest (so nothing clears it before): the renderer
    // keeps its frames, the back buffer is the one picture with a texture
    // and covers the screen, and the last frame was drawn.
    bool DrawFrame();
    // The quad of the back-buffer picture (with its texture), or null.
    XDirect3DQuad* BackBufferQuad();
    // Whether the back buffer alone makes the screen.
    bool OnlyBackBufferDrawn(const XDirect3DQuad& back, const host::Renderer& target) const;

    std::unique_ptr<Direct3DSettings> settings;
    Direct3DRenderStates states;
    std::unique_ptr<host::Surface> drawn_frame;
    // The back buffer as last handed to its texture.
    std::unique_ptr<host::FramePresenter> uploaded;
    // The screen rectangles changed since the last frame drawn.
    std::vector<host::Rect> unshown;
    // The quad whose picture alone the renderer holds, as last drawn.
    const XDirect3DQuad* screen_of = nullptr;
    bool mend = false;
    std::unique_ptr<Frame> frame;
    int32_t frame_key = 0;
    inline static bool keep_drawn_frames = false;
};
