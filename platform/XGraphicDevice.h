// The one graphic device of the process: it takes over the display (full
// screen or a window), keeps the back buffer the desktop draws into and
// presents it once per frame. Kinds: 1 XGdiDevice, 2 XDirectDrawDevice
// (the configured one), 3 XDirect3DDevice. Each kind keeps its pictures in
// a PictureStore of its own, which XCanvas reaches through PicturesOfKind.
//
// Present target: the device presents into the host window handed to
// Init/Set*Mode; with a null window it presents into an off-screen surface
// (headless runs and tests), readable through GetPresentedFrame. Kinds 1
// and 2 show only the rectangles of the back buffer that changed since the
// last present, through the window's own surface; kind 3 draws through the
// host renderer.
#pragma once

#include "host/FramePresenter.h"
#include "host/Renderer.h"
#include "platform/IDevice.h"
#include "host/Surface.h"
#include "platform/PictureStore.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class XGraphicDevice : public IDevice {
public:
    XGraphicDevice();
    ~XGraphicDevice() override;
    XGraphicDevice(const XGraphicDevice&) = delete;
    XGraphicDevice& operator=(const XGraphicDevice&) = delete;

    // The device slots; only Init is the graphic device's own.
    bool Init(host::WindowHandle window, bool flag) override;
    void SetAcquired(bool) override {}
    bool IsAcquired() override { return true; }
    void SetFlag(bool) override {}
    bool GetFlag() override { return true; }
    void SetOption(int32_t) override {}
    int32_t GetOption() override { return 0; }
    bool Release() override { return true; }

    // Negative results are failures.
    virtual long SetFullscreenMode(host::WindowHandle window, int32_t width, int32_t height, int32_t bits_per_pixel,
                                   int32_t unused1, int32_t unused2) = 0;
    virtual long SetWindowedMode(host::WindowHandle window, int32_t width, int32_t height, int32_t left,
                                 int32_t top) = 0;
    virtual void SetWindowed(bool x_windowed) { this->windowed = x_windowed; }
    virtual bool IsWindowed() { return this->windowed; }
    virtual bool EndFrame() { return true; }
    // Presents the back buffer; false when nothing could be shown.
    virtual bool Flip();
    virtual bool UpdateScreenRect();

    virtual int32_t GetKind() const = 0;
    virtual PictureStore& GetPictures() = 0;

    // True for a device that draws and presents the frame in the
    // environment's render step (kind 3, through the resource manager);
    // the environment's Present then has nothing left to do.
    virtual bool PresentsInRender() const { return false; }
    // That step's renderer after the lost-display check; null while the
    // display is lost, and for a device that presents in Flip.
    virtual host::Renderer* ReadyRenderer() { return nullptr; }

    // A lost or reset display (reported by the host's event queue, or met
    // by a failed present): the screen objects are made anew and a full
    // repaint is requested, which the environment takes with
    // TakeRepaintRequest before its next render.
    void NotifyDisplayReset();
    // The display is gone: the next present fails and recovers it.
    void MarkDisplayLost();
    bool TakeRepaintRequest();

    ScreenRect GetScreenRect() const { return this->screen_rect; }
    // The rectangles the last Flip showed (kinds 1 and 2); empty when it
    // showed nothing.
    const std::vector<host::Rect>& GetLastPresented() const { return this->last_presented; }
    host::Surface* GetBackBuffer() const { return this->back_buffer.get(); }
    // The last frame an off-screen device presented; null with a window.
    const host::Surface* GetPresentedFrame() const;

    // The device kind the process is configured with (2 unless changed,
    // which only tests do); XEnvironment::GetDeviceType answers it.
    static int32_t GetConfiguredKind();
    static void SetConfiguredKind(int32_t kind);
    // The picture store of a kind; null for a kind that is none of 1, 2, 3.
    static PictureStore* PicturesOfKind(int32_t kind);
    // Installs the factory by which the first framework object creates the
    // device of the configured kind. Start-up and tests call it.
    static void InstallFactory();
    // A new device of the kind, or null.
    static XGraphicDevice* CreateOfKind(int32_t kind);

protected:
    // Builds the back buffer and the presenting renderer for width x height.
    bool MakeScreen(host::WindowHandle window, int32_t width, int32_t height);
    void ReleaseScreen();
    // Both mode set-ups: the screen objects, the windowed flag and the
    // screen rectangle; 0 or a negative status.
    long SetUpScreen(host::WindowHandle window, int32_t width, int32_t height, bool windowed);
    // The destructors' part: screen objects and every picture of the kind.
    void ReleaseEverything();
    // Uploads the back buffer and presents it.
    bool PresentBackBuffer();
    // The presenting renderer, or null before a mode set-up.
    host::Renderer* GetRenderer() const { return this->renderer.get(); }
    // Which renderer the device asks the window for.
    virtual host::Renderer::Preference RendererPreference() const { return host::Renderer::Preference::Any; }
    // Called just before the renderer goes (textures it made go with it).
    virtual void ReleasingRenderer() {}
    // Makes the renderer anew after a lost display; false when it fails.
    bool RecoverScreen();

    host::WindowHandle window = nullptr; // not owned: the host's
    bool windowed = true;
    ScreenRect screen_rect;

private:
    bool UsesRenderer() const { return GetKind() == 3; }
    bool PresentChanges();

    std::unique_ptr<host::Surface> back_buffer;
    std::unique_ptr<host::Renderer> renderer;
    std::unique_ptr<host::FramePresenter> presenter; // kinds 1 and 2
    std::vector<host::Rect> last_presented;
    int32_t screen_width = 0;
    int32_t screen_height = 0;
    bool repaint_requested = false;
};
