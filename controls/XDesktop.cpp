#include "controls/XDesktop.h"

#include "controls/XPanel.h"
#include "controls/base/Composition.h"
#include "controls/base/ControlLinks.h"
#include "host/Events.h"
#include "platform/OptionsStore.h"
#include "platform/StartupOptions.h"
#include "platform/XCanvas.h"
#include "platform/XEnvironment.h"

namespace {

ScreenSize OptionScreenSize()
{
    return UsableScreenSize(OptionsStore::GetOption("Main\\Options\\Display\\Resolution"));
}

} // namespace

XDesktop::WindowLinks XDesktop::window_links = XDesktop::DefaultLinks();

XDesktop::WindowLinks XDesktop::DefaultLinks()
{
    return {
        []() { return OptionScreenSize().width; },
        []() { return OptionScreenSize().height; },
        // Minimising needs the host window: start-up installs the link.
        []() {},
        [](int x_code) { host::EventQueue::PostQuit(x_code); },
        [](bool) {},
    };
}

void XDesktop::SetWindowLinks(const WindowLinks& x_links)
{
    WindowLinks defaults = DefaultLinks();
    window_links.screen_width = x_links.screen_width ? x_links.screen_width : defaults.screen_width;
    window_links.screen_height = x_links.screen_height ? x_links.screen_height : defaults.screen_height;
    window_links.minimise_window = x_links.minimise_window ? x_links.minimise_window : defaults.minimise_window;
    window_links.quit = x_links.quit ? x_links.quit : defaults.quit;
    window_links.set_over_title_bar =
        x_links.set_over_title_bar ? x_links.set_over_title_bar : defaults.set_over_title_bar;
}

void XDesktop::ResetWindowLinks() { window_links = DefaultLinks(); }

void XDesktop::InstallEnvironmentLinks()
{
    EnvironmentDesktopLinks links;
    // The environment's desktop and cursor take over the base's links from
    // whatever a stage installed before, until the environment goes.
    links.create = [](int x_width, int x_height, const std::string& x_title) {
        auto* desktop = new XDesktop(0, 0, x_width, x_height, x_title, 0, false, false, 3, false);
        ControlLinks::Get().get_desktop = []() -> XControl* { return XEnvironment::GetDesktop(); };
        ControlLinks::Get().get_mouse_cursor = []() -> XControl* { return XEnvironment::GetMouseCursor(); };
        return desktop;
    };
    links.destroy = [](XDesktop* x_desktop) {
        ControlLinks::Get().get_desktop = nullptr;
        ControlLinks::Get().get_mouse_cursor = nullptr;
        delete x_desktop;
    };
    links.paint_changed = [](XDesktop* x_desktop, bool x_force) {
        if (x_force)
            x_desktop->ComposeWholeNext();
        XControl::SetRendering(true);
        XControl::SetPaintPass(true);
        x_desktop->EnableUpdate();
        bool painted = XControl::PaintMarkedControls();
        if (painted || x_force) {
            x_desktop->RepaintIfEnabled();
        }
        x_desktop->DisableUpdate();
        XControl::SetPaintPass(false);
        XControl::SetRendering(false);
    };
    links.route_input = []() { XControl::RouteInput(XControl::GetCursorX(), XControl::GetCursorY()); };
    XEnvironment::SetDesktopLinks(links);
}

XDesktop::XDesktop(int x_left, int x_top, int x_width, int x_height, std::string x_caption, int x_unused,
                   bool x_bare, bool x_changed, int x_form_style, bool x_no_minimise)
    : XForm(nullptr, 0, x_left, x_top, x_width, x_height, std::move(x_caption), x_unused, x_bare, x_changed,
            x_form_style, x_no_minimise)
{
    current = this;
    ControlLinks& links = ControlLinks::Get();
    if (links.get_desktop == nullptr)
        links.get_desktop = []() -> XControl* { return XDesktop::GetDesktop(); };
    this->created = 0;
    this->update_enabled = 0;
    this->SetVisible(true);
    this->SetName("XDesktop");
    if (this->GetCanvas() != nullptr)
        this->GetCanvas()->SetVisible(true);
    this->SetScreenLayer(true);
    this->created = 1;
}

XDesktop::~XDesktop()
{
    if (current == this)
        current = nullptr;
}

void XDesktop::SetWidth(int /*x_width*/) { XForm::SetWidth(GetScreenWidth()); }
void XDesktop::SetHeight(int /*x_height*/) { XForm::SetHeight(GetScreenHeight()); }
void XDesktop::SetLeft(int /*x_left*/) { XForm::SetLeft(0); }
void XDesktop::SetTop(int /*x_top*/) { XForm::SetTop(0); }

void XDesktop::Paint()
{
    this->XControl::Invalidate(true);
    if (!IsPaintPass() || this->update_enabled == 0)
        return;
    XForm::Paint();
    this->OnPaint();
}

bool XDesktop::RepaintIfEnabled()
{
    if (this->update_enabled != 0)
        this->Paint();
    return true;
}

void XDesktop::ComposeWholeNext() { this->Composer().ComposeWholeNext(); }
