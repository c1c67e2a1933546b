/*
 * Sizes, places, draws and times the hint box. SetCaption measures the text and rebuilds the
 * surface, but showing is left to OnTimer, which serves both the rest timer and the display timer
 * and tells them apart by display_timer_id, where -1 means that no display is running. A first
 * tick places and shows the box and starts the display timer; a tick during a display hides it.
 * Paint draws nothing until the object is created and its changed flag is down.
 */
#include "controls/XHint.h"

#include <algorithm>

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/XDesktop.h"
#include "controls/base/XProperty.h"
#include "platform/AlignmentBox.h"
#include "platform/XCanvas.h"
#include "platform/XCaption.h"
#include "platform/XEnvironment.h"
#include "platform/XFont.h"
#include "platform/XTimerManager.h"

namespace {
constexpr int display_period = 5000;
}

// The created flag stays false until the end, so the Paint inside SetCaption draws nothing on a
// half-built object; the closing Paint does the first drawing, unless x_changed holds it back
// until Update.
XHint::XHint(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : XWinControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = false;
    SetSelectable(false);
    XControl::SetEnabled(false);
    this->timer_id = -1;
    this->display_timer_id = -1;
    this->changed = x_changed;
    XControl::SetColor(0xE1FFFF);
    SetType(22);
    this->caption_property = new XProperty(this, "xdtString", "Caption", "XHint", "");
    AddProperty(this->caption_property);
    XControl::SetVisible(false);
    XWinControl::SetBevelOuter(2);
    XWinControl::SetBevelInner(0);
    XWinControl::SetOuterUpColor(0x00000A);
    XWinControl::SetOuterDownColor(0x00000A);
    XWinControl::SetBevelWidth(0);
    XWinControl::SetBorderWidth(1);
    // Without a font there is no caption object; SetCaption then skips the resizing and
    // RenderCaption draws only the background.
    if (XFont* state_font = GetFont()) {
        controls::SetDefaultFont(state_font, 0xFFFFFF, "");
        state_font->SetText("XHint");
        this->caption_object = std::make_unique<XCaption>(state_font, GetLeft(), GetTop(), GetZOrder(), "XHint");
        this->caption_object->SetOwnerControl(this);
    }
    SetCaption("XHint");
    this->created = true;
    XHint::Paint();
}

XHint::~XHint()
{
    // Cleared first, so a StopDisplay reached during teardown would no longer address the timers
    // of the owner.
    this->timer_owner = nullptr;
    XControl::SetVisible(false);
    // The display timer has this object as its target, so it must be gone before the object is.
    XTimerManager::KillById(this->display_timer_id);
    this->display_timer_id = -1;
    DeleteProperty(this->caption_property);
    this->caption_property = nullptr;
    this->caption_object.reset();
}

bool XHint::MarkChanged(bool x_deferred)
{
    this->changed = true;
    return x_deferred;
}

bool XHint::Update()
{
    // Lowered before the call, because Paint returns early while the flag is up.
    this->changed = false;
    XHint::Paint();
    return true;
}

bool XHint::ClearChanged()
{
    // Ends the hold without drawing; the next Paint request draws again.
    this->changed = false;
    return true;
}

// Ends a display: the display timer stops and the rest timer is left
// inactive until the router restarts it.
void XHint::StopDisplay()
{
    XControl::SetVisible(false);
    XTimerManager::KillById(this->display_timer_id);
    // This wakes the timers aimed at the owner, the rest timer among them, so the rest timer has
    // to be switched off by its id afterwards; in the reverse order it would be left running.
    if (this->timer_owner)
        XTimerManager::SetActiveByTarget(this->timer_owner, true);
    XTimerManager::SetActiveById(this->timer_id, false);
    this->display_timer_id = -1;
}

void XHint::SetCaption(std::string x_text)
{
    if (!x_text.empty()) {
        std::string spaced = " " + x_text + " ";
        XControl::SetCaption(spaced);
        XFont* state_font = GetFont();
        if (state_font)
            state_font->SetText(spaced);
        if (this->caption_object) {
            this->caption_object->SetText(spaced);
            if (state_font) {
                state_font->SetChanged(true);
                this->caption_object->UpdateFont(state_font);
            }
            // The border and bevel count on both sides. With the constructor's border of 1 and
            // bevel width of 0 the frame is 2, so a caption of 60 x 14 gives a hint of 62 x 16.
            int frame = 2 * (GetBorderWidth() + GetBevelWidth());
            int w = this->caption_object->GetWidth() + frame;
            int h = this->caption_object->GetHeight() + frame;
            // The lock is lifted just for this resize and then put back as it was, so a locked
            // hint still follows its text.
            bool locked = IsSizeLocked();
            SetSizeLocked(false);
            XControl::SetHeight(h);
            XControl::SetWidth(w);
            SetSizeLocked(locked);
            CreateSurface(w, h, false);
        }
    } else {
        XControl::SetCaption("");
        XControl::SetVisible(false);
        if (this->display_timer_id != -1)
            StopDisplay();
    }
    XHint::Paint();
}

void XHint::Hide()
{
    // The emptied caption also makes OnTimer return early, so later ticks cannot show the hint
    // until a new text is set.
    SetCaption("");
    XControl::SetVisible(false);
    if (this->display_timer_id != -1)
        StopDisplay();
}

void XHint::OnMouseEnter()
{
    XWinControl::OnMouseEnter();
    if (this->display_timer_id != -1)
        StopDisplay();
}

// Either shows the hint or ends its display. An empty caption leaves everything as it is.
void XHint::OnTimer()
{
    XControl::OnTimer();
    if (GetCaption().empty())
        return;
    // Unlike StopDisplay, this leaves the active state of the rest timer alone; after a display
    // that timer is still off from the showing branch below.
    auto hide = [&] {
        XControl::SetVisible(false);
        if (this->display_timer_id != -1)
            XTimerManager::KillById(this->display_timer_id);
        this->display_timer_id = -1;
    };
    // A running display means that this tick ends it. The hint is also withheld when the pointer
    // is no longer over the highlighted control or the cursor is hidden.
    if (XControl::GetHighlightedControl() != XControl::GetHoverControl() || this->display_timer_id != -1 ||
        !XControl::IsCursorShown()) {
        hide();
        return;
    }
    // Must come before StartTimer: the display timer targets this hint, and when the hint is also
    // the timer owner, a later call would switch the new timer off too.
    if (this->timer_owner)
        XTimerManager::SetActiveByTarget(this->timer_owner, false);
    int x = XControl::GetCursorX();
    int y = XControl::GetCursorY();
    // When a cursor control exists, its position replaces the plain coordinates as the anchor.
    if (XControl* cursor = XEnvironment::GetMouseCursor()) {
        x = cursor->GetLeft();
        y = cursor->GetTop();
    }
    PlaceAt(x, y);
    SetLeft(this->placed_left);
    SetTop(this->placed_top);
    XControl::SetVisible(true);
    XTimerManager::SetActiveById(this->timer_id, false);
    this->display_timer_id = XTimerManager::StartTimer(this, display_period, true, false, true);
}

// Keeps the hint on the screen. On 800 x 600 with a hint of 100 x 20 and a cursor height of 32,
// the anchor (750, 100) gives left 700 and top 80, while (750, 500) gives left 700 and top 532.
void XHint::PlaceAt(int x_x, int x_y)
{
    // The desktop has the display resolution's size.
    XControl* desktop = XDesktop::GetDesktop();
    int screen_width = desktop ? desktop->GetWidth() : 800;
    int screen_height = desktop ? desktop->GetHeight() : 600;
    XControl* cursor = XEnvironment::GetMouseCursor();
    int cursor_height = cursor ? cursor->GetHeight() : 32;
    int w = GetWidth();
    int h = GetHeight();
    int new_left = x_x;
    if (x_x + w > screen_width)
        new_left = screen_width - w;
    // In the lower half the hint goes below the pointer, clear of the
    // cursor picture.
    int new_top = x_y > screen_height / 2 ? x_y + cursor_height : x_y - h;
    if (x_y + h > screen_height)
        new_top = screen_height - h;
    // A hint wider than the screen got a negative left above; it starts at 0 instead, so the
    // beginning of the text stays visible.
    if (new_left < 0)
        new_left = 0;
    if (new_top < 0)
        new_top = 0;
    // Needed because the earlier bottom test leaves out the cursor height: with the sizes above, y
    // = 570 passes that test (590), yet the top became 602; here it turns into 580.
    if (new_top + h > screen_height)
        new_top = screen_height - h;
    this->placed_left = new_left;
    this->placed_top = new_top;
}

void XHint::Paint()
{
    XControl::Invalidate(true);
    if (!IsCreated() || this->changed)
        return;
    RenderCaption();
    PaintBevels();
    // The owner is repainted last, after the hint's own surface is complete.
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XHint::RenderCaption()
{
    PaintBackground();
    XCanvas* target = GetCanvas();
    XCanvas* text_canvas = this->caption_object ? this->caption_object->GetCanvas() : nullptr;
    if (!target || !text_canvas)
        return;
    // The text is placed within the whole hint, and the drawn size is cut to the hint's, so a
    // caption larger than the surface does not ask for more than fits.
    AlignmentBox box;
    box.SetBounds(0, 0, GetWidth(), GetHeight());
    box.SetContentRect(0, 0, text_canvas->GetWidth(), text_canvas->GetHeight());
    box.SetContentRows(this->caption_object->GetLetterRows());
    box.SetMode(8);
    box.Calculate();
    text_canvas->SetLeft(box.GetX());
    text_canvas->SetTop(box.GetY());
    target->DrawRows(text_canvas, box.GetX(), box.GetY(), std::min(text_canvas->GetWidth(), GetWidth()),
                     std::min(text_canvas->GetHeight(), GetHeight()));
}

bool XHint::ExchangeProperty(XProperty* x_property)
{
    if (x_property && x_property->GetName() == "Caption") {
        if (x_property->IsAssigned())
            SetCaption(x_property->GetValue());
        else
            x_property->SetValue(GetCaption());
    }
    // The bevel properties are not the hint's: straight to the base control.
    XControl::ExchangeProperty(x_property);
    return true;
}
