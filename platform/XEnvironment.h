// The application's environment: it opens or moves the main window, shows
// the intro picture, sets the graphic device to full screen or a window,
// creates the desktop and the sound registry, and once per frame paints
// what changed. Its state is class-wide, so the rest of the program reaches
// the window, the desktop, the drawn cursor and the option values through
// static calls. Start-up creates one; the window outlives it.
#pragma once

#include "core/XObject.h"
#include "platform/StartupOptions.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host {
class Surface;
class Window;
} // namespace host

class XControl;
class XDesktop;
class XSoundRegistry;

// The maker's title, shown in the desktop's caption bar.
inline constexpr const char* kDesktopTitle = "Tarvine Quellmark 1.1 - www.tarvine.example";
// The banner of start-up's message boxes.
inline constexpr const char* kFrameworkBanner = "Tarvine Sablo Objects ver. 0.3.0";

class XEnvironment : public XObject {
public:
    // Raises an XException (with one of the texts start-up reports) when the
    // window, the device or the desktop (Upward().CreateDesktop) cannot be
    // made. A missing or unreadable intro picture is skipped.
    XEnvironment(XTypeInfo x_type_info, std::string x_window_class, std::string x_title, int x_left, int x_top,
                 int x_width, int x_height, std::string x_intro_path, bool x_window_mode, int x_bits_per_pixel);
    // Deletes the desktop and the sound registry; the window stays.
    ~XEnvironment() override;

    // Paints the marked controls (while active, through
    // Upward().PaintChanged) and repaints the desktop when any was painted
    // or force is set; ends the frame. A device that presents in its render
    // step (kind 3) has the resource manager draw and present the frame.
    virtual bool Render(bool force);
    virtual bool Present();
    // The empty text; SetInfo ignores its argument.
    virtual std::string GetInfo() { return ""; }
    virtual void SetInfo(std::string) {}
    virtual bool UpdateScreenRect();

    static XDesktop* GetDesktop() { return desktop; }
    static void SetMouseCursor(XControl* cursor) { mouse_cursor = cursor; }
    static XControl* GetMouseCursor() { return mouse_cursor; }
    static void SetActive(bool value) { active = value; }
    static bool IsActive() { return active; }
    static void SetOverTitleBar(bool value) { over_title_bar = value; }
    static bool IsOverTitleBar() { return over_title_bar; }
    static int32_t GetDeviceType();
    static XSoundRegistry* GetSoundRegistry() { return sound_registry; }
    static int GetWindowLeft();
    static int GetWindowTop();
    // Routes the frame's input (Upward().RouteInput).
    static bool ProcessInput();
    // Hooks of the screen switch; no waitable timers exist, so no effect.
    static void WaitIdle() {}
    static void ResetIdle() {}

    // The options, read at every call. The screen size is that of
    // UsableScreenSize, so a bad stored resolution still gives 800 by 600.
    static bool IsSoundOn();
    static bool IsMusicOn();
    static int32_t GetSoundVolume();
    static int32_t GetMusicVolume();
    static int GetScreenWidth();
    static int GetScreenHeight();

    // Restores the window when minimised, shows it and brings it to the
    // foreground.
    static void ForceForeground(host::Window& x_window);
    // Start-up's intro: reads the picture (false, and none kept, for an
    // empty path or a file that cannot be read), then shows the window
    // with the picture in it at once when one was read (false only when
    // there was nothing to draw it on). The constructor drops the picture
    // once it is shown.
    bool LoadSplash(const std::string& x_path);
    bool DrawSplash();

    // The window's position: centred on the screen in windowed mode, at
    // 0, 0 in full screen.
    static void WindowPosition(int screen_width, int screen_height, int width, int height, bool window_mode, int* left,
                               int* top);

private:
    // Paints the marked controls into the back buffer (every kind).
    void PaintChanged(bool force);
    bool InitWindow(int x_left, int x_top, int x_width, int x_height, bool x_window_mode);
    void SetUpDevice(bool x_window_mode, int x_width, int x_height, int x_bits_per_pixel);
    [[noreturn]] void Fail(const char* name, const char* error);

    std::unique_ptr<host::Surface> intro_picture; // released once shown

    inline static XDesktop* desktop = nullptr;              // owned; deleted through Upward().DestroyDesktop
    inline static XControl* mouse_cursor = nullptr;         // not owned: shutdown deletes it
    inline static XSoundRegistry* sound_registry = nullptr; // owned
    inline static bool active = false;
    inline static bool over_title_bar = false;
    inline static int requested_left = 0;
    inline static int requested_top = 0;
    inline static int requested_width = 0;
    inline static int requested_height = 0;
};
