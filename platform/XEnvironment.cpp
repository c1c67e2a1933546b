/*
 * Brings the program's display up and runs its frames. The constructor works in a fixed order:
 * sound registry, hidden window, intro picture, graphic device, desktop, key code map; each step
 * that cannot be done without ends in Fail. Each frame, Render paints what changed and Present
 * shows it, except on devices that present while rendering, where Render does both. The registry,
 * the desktop and the active mark are class-wide, and the sound and size getters read the options
 * store.
 */
#include "platform/XEnvironment.h"

#include "core/NumberText.h"
#include "host/FramePresenter.h"
#include "host/Picture.h"
#include "host/Renderer.h"
#include "host/Texture.h"
#include "host/Window.h"
#include "platform/Direct3DSprites.h"
#include "platform/IKeyboardDevice.h"
#include "platform/MainWindow.h"
#include "platform/OptionsStore.h"
#include "platform/UpwardCalls.h"
#include "platform/XGraphicDevice.h"
#include "platform/XSoundRegistry.h"

#include <cstdio>
#include <memory>

namespace {

// Plain text that Fail hands to RaiseError with every failure, whichever step it came from.
const char* const kSignature =
    "XEnvironment::XEnvironment(XTypeInfo x_type_info, HINSTANCE x_hinstance, int x_cmd_show, "
    "string x_window_class, string x_title, int x_left, int x_top, int x_width, int x_height, bool "
    "x_window_mode):XObject(x_type_info)";

// Read from the options only after they changed: the main loop asks for
// it every frame.
ScreenSize OptionScreenSize()
{
    static ScreenSize size;
    static unsigned read_at = 0;
    static bool read = false;
    // The read mark covers the first call: a revision of 0 would match the initial read_at and
    // hand out a size that was never read.
    if (!read || read_at != OptionsStore::Revision()) {
        size = UsableScreenSize(OptionsStore::GetOption("Main\\Options\\Display\\Resolution"));
        read_at = OptionsStore::Revision();
        read = true;
    }
    return size;
}

} // namespace

XEnvironment::XEnvironment(XTypeInfo x_type_info, std::string x_window_class, std::string x_title, int x_left,
                           int x_top, int x_width, int x_height, std::string x_intro_path, bool x_window_mode,
                           int x_bits_per_pixel)
    : XObject(x_type_info)
{
    // At most one registry exists: one left by an earlier environment goes first, and deleting
    // null does nothing.
    delete XEnvironment::sound_registry;
    XEnvironment::sound_registry = new XSoundRegistry();
    // Functions are handed over, not values, so each call answers with the options as they are at
    // that moment.
    XSoundRegistry::SetSettings({&XEnvironment::IsSoundOn, &XEnvironment::IsMusicOn, &XEnvironment::GetSoundVolume,
                                 &XEnvironment::GetMusicVolume});
    if (XGraphicDevice* device = XObject::GetGraphicDevice()) {
        // The window is made before the device takes the display over.
        device->SetWindowed(true);
    }
    if (!this->InitWindow(x_left, x_top, x_width, x_height, x_window_mode)) {
        this->Fail("\\XEnvironment::Win32Form::Init", "XEnvironment::Win32Form::Init(...)==false !!!");
    }
    // Shown with the intro; a missing intro picture only skips the intro.
    this->LoadSplash(x_intro_path);
    this->DrawSplash();
    // Only DrawSplash needs the picture, so its memory is given back before the device is set up.
    this->intro_picture.reset();
    if (!host::Window::Get().Exists()) {
        this->Fail("\\XEnvironment::GetHWND()", "XEnvironment::GetHWND()==NULL !!!");
    }
    this->SetUpDevice(x_window_mode, x_width, x_height, x_bits_per_pixel);
    // The desktop takes its size from the resolution option, not from x_width and x_height.
    XEnvironment::desktop = Upward().CreateDesktop(GetScreenWidth(), GetScreenHeight(), kDesktopTitle);
    if (XEnvironment::desktop == nullptr) {
        this->Fail("\\XEnvironment::desktop", "XEnvironment::desktop==NULL !!!");
    }
    if (!IKeyboardDevice::InitCodeMap()) {
        this->Fail("\\XEnvironment::InitCodeMap", "IKeyboardDevice::InitCodeMap() not initialized. !!!");
    }
}

XEnvironment::~XEnvironment()
{
    if (XEnvironment::desktop != nullptr) {
        Upward().DestroyDesktop(XEnvironment::desktop);
    }
    // The pointer is class-wide and outlives this object; PaintChanged and Render test it for null
    // before they paint.
    XEnvironment::desktop = nullptr;
    delete XEnvironment::sound_registry;
    XEnvironment::sound_registry = nullptr;
    // Takes back the four option functions given in the constructor.
    XSoundRegistry::SetSettings({});
}

void XEnvironment::Fail(const char* name, const char* error)
{
    this->RaiseError(name, "\\XEnvironment", kSignature, error);
}

// Centres a window and puts a full-screen one at 0, 0. An 800 by 600 window on a 1920 by 1080
// screen lands at 560, 240; one wider than the screen gets a negative left, so it sticks out
// equally on both sides.
void XEnvironment::WindowPosition(int screen_width, int screen_height, int width, int height, bool window_mode,
                                  int* left, int* top)
{
    *left = window_mode ? (screen_width - width) / 2 : 0;
    *top = window_mode ? (screen_height - height) / 2 : 0;
}

bool XEnvironment::InitWindow(int x_left, int x_top, int x_width, int x_height, bool x_window_mode)
{
    // The request is only recorded here; the window opens where WindowPosition puts it.
    XEnvironment::requested_left = x_left;
    XEnvironment::requested_top = x_top;
    XEnvironment::requested_width = x_width;
    XEnvironment::requested_height = x_height;
    host::DisplayInfo display;
    // The display's size is needed for centring, so without it no window is made and the
    // constructor fails.
    if (!host::Window::QueryDisplay(display)) {
        return false;
    }
    int left = 0;
    int top = 0;
    WindowPosition(display.width, display.height, x_width, x_height, x_window_mode, &left, &top);
    // Made hidden, and shown once what draws into it is made.
    return OpenMainWindow(left, top, x_width, x_height, GetDeviceType() == 3);
}

void XEnvironment::ForceForeground(host::Window& x_window)
{
    x_window.Show();
}

bool XEnvironment::LoadSplash(const std::string& x_path)
{
    // An empty path never reaches the loader; like a picture that cannot be loaded, it leaves
    // null, which DrawSplash accepts.
    this->intro_picture = x_path.empty() ? nullptr : host::LoadPictureFile(x_path);
    return this->intro_picture != nullptr;
}

// Every path shows the window, which was opened hidden, whether or not a picture can be drawn. The
// answer is false only when a kind 3 device gets no renderer.
bool XEnvironment::DrawSplash()
{
    host::Window& window = host::Window::Get();
    const host::Surface* picture = this->intro_picture.get();
    if (!picture) {
        ForceForeground(window);
        return true;
    }
    if (GetDeviceType() != 3) {
        // The window's own surface, as the device of these kinds presents.
        std::unique_ptr<host::FramePresenter> presenter =
            host::FramePresenter::ForWindow(window.Handle(), picture->Width(), picture->Height());
        // Shown after the presenter is made and before the picture is presented; with no presenter
        // the window simply appears without it.
        ForceForeground(window);
        if (presenter)
            presenter->Present(*picture, {host::Rect{0, 0, picture->Width(), picture->Height()}});
        return true;
    }
    // The renderer before the window is shown: SDL may make the window anew
    // for it.
    std::unique_ptr<host::Renderer> renderer =
        host::Renderer::ForWindow(window.Handle(), window.Width(), window.Height());
    ForceForeground(window);
    if (!renderer) {
        return false;
    }
    // Declared after the renderer, so it is destroyed before it. Both are gone when this returns,
    // ahead of the device's own set-up on the same window.
    std::unique_ptr<host::Texture> texture = host::Texture::Create(*renderer, picture->Width(), picture->Height());
    if (texture && texture->Upload(*picture)) {
        renderer->Clear(0);
        renderer->Draw(*texture, 0, 0, picture->Width(), picture->Height(), 0, 0);
        renderer->Present();
    }
    return true;
}

void XEnvironment::SetUpDevice(bool x_window_mode, int x_width, int x_height, int x_bits_per_pixel)
{
    XGraphicDevice* device = XObject::GetGraphicDevice();
    host::WindowHandle handle = host::Window::Get().Handle();
    if (device == nullptr) {
        this->Fail("\\XEnvironment::_result", "GetGraphicDevice()->Init(GetHWND(),true)==false !!!");
    }
    device->SetWindowed(x_window_mode);
    if (!device->Init(handle, true)) {
        this->Fail("\\XEnvironment::_result", "GetGraphicDevice()->Init(GetHWND(),true)==false !!!");
    }
    // Starts negative so that a windowed start, which skips the full-screen try, still enters the
    // windowed set-up below.
    long result = -1;
    if (!x_window_mode) {
        result = device->SetFullscreenMode(handle, x_width, x_height, x_bits_per_pixel, 0, 0);
        if (result < 0) {
            // A display that refuses full screen still gets the game, in a window.
            std::fprintf(stderr, "quellmark: full screen is not available; running in a window\n");
            // The device was told full screen above; it must know of the change before
            // SetWindowedMode runs.
            device->SetWindowed(true);
        }
    }
    if (result < 0) {
        // Reached by a windowed start and by a refused full screen alike. The size is the
        // option's, and the place is where the window stands now.
        result = device->SetWindowedMode(handle, GetScreenWidth(), GetScreenHeight(), GetWindowLeft(), GetWindowTop());
    }
    if (result < 0) {
        this->Fail("\\XEnvironment::hr", "hr==E_FAIL !!!");
    }
}

void XEnvironment::PaintChanged(bool force)
{
    XGraphicDevice* device = XObject::GetGraphicDevice();
    if (device == nullptr || !XEnvironment::active || XEnvironment::desktop == nullptr)
        return;
    // The request is taken first because || skips its right side: with force in front, a forced
    // paint would leave the request standing. The return above comes earlier still, so a request
    // made while the program is inactive waits until it can be painted.
    force = device->TakeRepaintRequest() || force;
    Upward().PaintChanged(XEnvironment::desktop, force);
}

// Paints and finishes one frame. A device that presents in render answers true even when it has no
// renderer ready or the program is inactive, so a skipped frame is not reported as a failure.
bool XEnvironment::Render(bool force)
{
    XGraphicDevice* device = XObject::GetGraphicDevice();
    if (device == nullptr) {
        return false;
    }
    if (device->PresentsInRender()) {
        // The resource manager draws the device's frame over what was
        // painted, and presents it.
        host::Renderer* renderer = device->ReadyRenderer();
        // ReadyRenderer is asked even while inactive; only the painting and drawing are held back.
        if (renderer != nullptr && XEnvironment::active) {
            PaintChanged(force);
            Direct3DResourceManager::Get()->Render(renderer);
        }
        return true;
    }
    // While inactive a missing desktop is no failure: PaintChanged returns at once and the device
    // still ends its frame.
    if (XEnvironment::active && XEnvironment::desktop == nullptr) {
        return false;
    }
    PaintChanged(force);
    return device->EndFrame();
}

bool XEnvironment::Present()
{
    XGraphicDevice* device = XObject::GetGraphicDevice();
    // Render has already shown this frame, so a Flip here would be a second presentation.
    if (device != nullptr && device->PresentsInRender()) {
        return true;
    }
    return device != nullptr && device->Flip();
}

bool XEnvironment::UpdateScreenRect()
{
    XGraphicDevice* device = XObject::GetGraphicDevice();
    return device != nullptr && device->UpdateScreenRect();
}

// Answers before a device exists too, from the configured kind; InitWindow and DrawSplash choose
// by it.
int32_t XEnvironment::GetDeviceType()
{
    XGraphicDevice* device = XObject::GetGraphicDevice();
    return device != nullptr ? device->GetKind() : XGraphicDevice::GetConfiguredKind();
}

int XEnvironment::GetWindowLeft()
{
    return host::Window::Get().Left();
}

int XEnvironment::GetWindowTop()
{
    return host::Window::Get().Top();
}

bool XEnvironment::ProcessInput()
{
    // The answer is true whatever the routing did.
    Upward().RouteInput();
    return true;
}

bool XEnvironment::IsSoundOn()
{
    // Only the exact text "true" counts as on; "True" or "1" is off.
    return OptionsStore::GetOption("Main\\Options\\Audio\\Sound") == "true";
}

bool XEnvironment::IsMusicOn()
{
    return OptionsStore::GetOption("Main\\Options\\Audio\\Music") == "true";
}

int32_t XEnvironment::GetSoundVolume()
{
    // The option's text is converted on every call, and no range is applied here.
    return StrToInt(OptionsStore::GetOption("Main\\Options\\Audio\\SoundVolume"));
}

int32_t XEnvironment::GetMusicVolume()
{
    return StrToInt(OptionsStore::GetOption("Main\\Options\\Audio\\MusicVolume"));
}

int XEnvironment::GetScreenWidth()
{
    // A changed resolution shows at the first call after the options' revision moves; until then
    // the kept size is answered.
    return OptionScreenSize().width;
}

int XEnvironment::GetScreenHeight()
{
    return OptionScreenSize().height;
}
