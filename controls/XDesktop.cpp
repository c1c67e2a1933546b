#include "controls/XDesktop.h"

#include "controls/XPanel.h"
#include "controls/base/ControlLinks.h"
#include "host/Events.h"
#include "platform/OptionsStore.h"
#include "platform/StartupOptions.h"
#include "platform/XCanvas.h"
#include "platform/XEnvironment.h"

#include <algorithm>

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
    if (this->IsChanged()) {
        // The form draws nothing while changed: the next composition is whole.
        this->compose_whole = true;
        this->OnPaint();
        return;
    }
    XCanvas* picture = this->GetCanvas();
    std::vector<Look> now = CurrentLooks();
    Background background_now = CurrentBackground();
    std::vector<host::Rect> damage;
    const bool whole = this->compose_whole || picture == nullptr || !(background_now == this->background) ||
                       picture->GetVersion() != this->composed_version || !FindDamage(now, damage);
    if (whole) {
        XForm::Paint();
    } else if (!damage.empty()) {
        picture->LimitWrites(std::move(damage));
        XForm::Paint();
        picture->LimitWrites({});
    }
    this->compose_whole = false;
    this->looks = CurrentLooks();
    this->background = CurrentBackground();
    this->composed_version = picture != nullptr ? picture->GetVersion() : 0;
    this->OnPaint();
}

std::vector<XDesktop::Look> XDesktop::CurrentLooks()
{
    std::vector<Look> found;
    const host::Rect desktop{0, 0, this->GetWidth(), this->GetHeight()};
    auto add = [&](const XControl* control, int slot, int x, int y, int w, int h) {
        XCanvas* picture = control->GetCanvas();
        found.push_back(Look{control, slot, picture->GetPictureId(), picture->GetVersion(),
                             host::Intersect(host::Rect{x, y, w, h}, desktop)});
    };
    // As XForm::Paint draws them: the parts, then the visible children.
    const int parts_top[] = {0, GetTitleBarHeight()};
    const XControl* parts[] = {this->GetTitleBar(), this->GetClientPanel()};
    for (int i = 0; i < 2; ++i) {
        if (parts[i] != nullptr && parts[i]->GetCanvas() != nullptr)
            add(parts[i], i + 1, 0, parts_top[i], parts[i]->GetCanvas()->GetWidth(),
                parts[i]->GetCanvas()->GetHeight());
    }
    for (XControl* child : Children(this)) {
        XCanvas* picture = child->GetCanvas();
        if (!child->IsVisible() || picture == nullptr || !picture->IsDirty())
            continue;
        add(child, 0, child->GetLeft() - child->GetScrollOffsetX(), child->GetTop() - child->GetScrollOffsetY(),
            picture->GetWidth(), picture->GetHeight());
    }
    return found;
}

XDesktop::Background XDesktop::CurrentBackground() const
{
    Background now;
    now.textures[0] = this->GetTexture();
    now.textures[1] = this->GetTextureUpLeft();
    now.textures[2] = this->GetTextureUp();
    now.textures[3] = this->GetTextureUpRight();
    now.textures[4] = this->GetTextureLeft();
    now.textures[5] = this->GetTextureRight();
    now.textures[6] = this->GetTextureDownLeft();
    now.textures[7] = this->GetTextureDown();
    now.textures[8] = this->GetTextureDownRight();
    now.colour = this->StateColour();
    now.width = this->GetWidth();
    now.height = this->GetHeight();
    now.transparent = this->IsTransparent();
    now.transparent_colour = this->GetTransparentColor();
    now.shared_picture = this->GetUseSharedPicture();
    return now;
}

bool XDesktop::FindDamage(const std::vector<Look>& now, std::vector<host::Rect>& damage) const
{
    auto same_control = [](const Look& a, const Look& b) { return a.control == b.control && a.slot == b.slot; };
    auto find_in = [&](const std::vector<Look>& list, const Look& look) {
        return std::find_if(list.begin(), list.end(), [&](const Look& l) { return same_control(l, look); });
    };
    // Controls drawn both times must keep their order, or what lies over
    // what may have changed anywhere.
    std::vector<const Look*> kept_before, kept_now;
    for (const Look& look : this->looks)
        if (find_in(now, look) != now.end())
            kept_before.push_back(&look);
    for (const Look& look : now)
        if (find_in(this->looks, look) != this->looks.end())
            kept_now.push_back(&look);
    for (std::size_t i = 0; i < kept_now.size(); ++i)
        if (!same_control(*kept_before[i], *kept_now[i]))
            return false;

    auto add = [&](const host::Rect& r) {
        if (r.w > 0 && r.h > 0)
            damage.push_back(r);
    };
    for (const Look& look : now) {
        auto before = find_in(this->looks, look);
        if (before == this->looks.end()) {
            add(look.place);
        } else if (before->picture != look.picture || before->version != look.version ||
                   before->place.x != look.place.x || before->place.y != look.place.y ||
                   before->place.w != look.place.w || before->place.h != look.place.h) {
            add(before->place);
            add(look.place);
        }
    }
    for (const Look& look : this->looks)
        if (find_in(now, look) == now.end())
            add(look.place);
    host::MergeOverlapping(damage);
    // Much of the desktop at once is composed whole.
    long area = 0;
    for (const host::Rect& r : damage)
        area += static_cast<long>(r.w) * r.h;
    return area * 2 < static_cast<long>(this->GetWidth()) * this->GetHeight();
}

bool XDesktop::RepaintIfEnabled()
{
    if (this->update_enabled != 0)
        this->Paint();
    return true;
}
