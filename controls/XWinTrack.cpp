/*
 * Wraps a control in a frame that can be dragged, resized and selected. Presses on the overlay or
 * on a sizing dot reach static handlers, which set the tracking handle's mode and register the
 * frame for mouse tracking until the button is released. Layout carries the frame's size to the
 * control, and Paint copies the control's picture into the overlay. SyncProperty goes the other
 * way and lets the frame follow the control's values. The selected pointer is shared by all
 * frames.
 */
#include "controls/XWinTrack.h"

#include "controls/ControlSupport.h"
#include "controls/XImage.h"
#include "controls/base/EventHandler.h"
#include "controls/base/XProperty.h"
#include "controls/base/XTrackingHandle.h"
#include "core/NumberText.h"
#include "core/XPathResolver.h"
#include "platform/AlignmentBox.h"
#include "platform/XCanvas.h"

XWinTrack* XWinTrack::selected = nullptr;

namespace {
// Clockwise from the top left, so indexes 3, 4 and 5 are right middle, bottom right and bottom
// middle, the dots that get handlers in the constructor. Reordering this table would move the
// handlers to other edges.
constexpr int dot_modes[8] = {al_left_top,     al_top_center,    al_right_top,   al_right_center,
                              al_right_bottom, al_bottom_center, al_left_bottom, al_left_center};
constexpr int overlay_z = 150;
constexpr int dot_z = 160;
const char* const move_name = "OnTrackWinTrackOnMouseDown";
const char* const width_name = "OnTrackWinTrackOnMouseDown3";
const char* const corner_name = "OnTrackWinTrackOnMouseDown4";
const char* const height_name = "OnTrackWinTrackOnMouseDown5";

void StartDrag(void* x_context, int x_mode, const char* x_name)
{
    auto* track = static_cast<XWinTrack*>(x_context);
    if (!track)
        return;
    // The mode is set before tracking is registered, so that the first tracked movement already
    // acts in the right way.
    if (XTrackingHandle* handle = track->GetTrackingHandle())
        handle->SetMode(x_mode);
    XControl::RegisterMouseTracking(x_name, track);
}
} // namespace

std::string XWinTrack::DotPicture()
{
    return ResolvedResource("$CurrentDir\\$XWinTrack", "\\Default\\dot.bmp");
}

XWinTrack::XWinTrack(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : XWinControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    SetType(2);
    XControl::SetActive(false);
    XControl::SetVisible(true);
    SetSizeLocked(false);
    // The overlay gets a lower z-order than the dots (150 against 160 above the frame's own),
    // which keeps the dots reachable on top of it.
    this->overlay = new XImage(this, x_z_order + overlay_z, 0, 0, GetWidth(), GetHeight(), false);
    for (int i = 0; i < 8; ++i) {
        XImage* dot = new XImage(this, x_z_order + dot_z, 0, 0, 8, 8, false);
        this->dots[i] = dot;
        // Switched off during setup so that the dot's changes do not each ask the frame to
        // repaint.
        dot->SetRedrawParent(false);
        dot->SetPicture(DotPicture());
        dot->SetVisible(false);
        PlaceDot(i);
        dot->SetRedrawParent(true);
    }
    this->overlay->SetTransparent(true);
    this->overlay->SetEventHandler(1, new EventHandler(&XWinTrack::OnOverlayMouseDown, this), nullptr);
    this->overlay->SetEventHandler(3, new EventHandler(&XWinTrack::OnOverlayMouseUp, this), nullptr);
    // The sizing dots' mouse-down repeats every frame while the button is held.
    this->dots[3]->SetEventHandler(1, new EventHandler(&XWinTrack::OnWidthDotMouseDown, this, 0, 1), nullptr);
    this->dots[3]->SetEventHandler(3, new EventHandler(&XWinTrack::OnWidthDotMouseUp, this), nullptr);
    this->dots[4]->SetEventHandler(1, new EventHandler(&XWinTrack::OnCornerDotMouseDown, this, 0, 1), nullptr);
    this->dots[4]->SetEventHandler(3, new EventHandler(&XWinTrack::OnCornerDotMouseUp, this), nullptr);
    this->dots[5]->SetEventHandler(1, new EventHandler(&XWinTrack::OnHeightDotMouseDown, this, 0, 1), nullptr);
    this->dots[5]->SetEventHandler(3, new EventHandler(&XWinTrack::OnHeightDotMouseUp, this), nullptr);
    // Paint returns early until this is set, because the overlay and dots it works on are not
    // complete before.
    this->created = true;
    Paint();
}

XWinTrack::~XWinTrack()
{
    // The static pointer would otherwise dangle, and the next release on another frame would call
    // SetActive through it.
    if (selected == this)
        selected = nullptr;
    // StartDrag registered this frame by its address, so a drag still running must be dropped
    // before the frame is gone.
    XControl::UnregisterMouseTrackingOf(this);
    for (XImage*& dot : this->dots) {
        delete dot;
        dot = nullptr;
    }
    delete this->overlay;
    this->overlay = nullptr;
}

void XWinTrack::SetActive(bool x_active)
{
    if (x_active == IsActive())
        return;
    XControl::SetActive(x_active);
    for (XImage* dot : this->dots)
        if (dot)
            dot->SetVisible(x_active);
    Paint();
}

// Lets AlignmentBox fit the dot's own size into the frame. For a frame 100 wide and a dot 8 wide,
// a right-hand mode gives x = 92. When no position can be calculated the dot stays where it was.
void XWinTrack::PlaceDot(int x_index)
{
    XImage* dot = this->dots[x_index];
    AlignmentBox box;
    box.SetMode(dot_modes[x_index]);
    box.SetBounds(0, 0, GetWidth(), GetHeight());
    box.SetContentRect(0, 0, dot->GetWidth(), dot->GetHeight());
    if (!box.Calculate())
        return;
    dot->SetLeft(box.GetX());
    dot->SetTop(box.GetY());
}

void XWinTrack::UpdateLayout()
{
    // The control's align and anchors act on its frame: the frame follows
    // a resize of its owner, and the control follows the frame.
    if (XControl* control = this->tracked_control)
        control->ApplyAlignAndAnchors();
    ResizeKeeper keep;
    XControl::UpdateLayout();
    if (XControl* control = this->tracked_control) {
        control->MarkChanged(false);
        // A size lock would refuse the frame's size, so it is lifted for the two assignments and
        // then put back as it was.
        bool locked = control->IsSizeLocked();
        control->SetSizeLocked(false);
        control->SetWidth(GetWidth());
        control->SetHeight(GetHeight());
        control->SetSizeLocked(locked);
        control->Update();
    }
    Paint();
}

void XWinTrack::Paint()
{
    XControl::Invalidate(true);
    if (!this->created)
        return;
    XControl* control = this->tracked_control;
    // Type 2 is what this class sets for itself, so a tracked frame is not updated from here.
    if (control && control->GetType() != 2) {
        bool redraw = control->GetRedrawParent();
        // The control may be a child of this frame, and its Update could then call back into this
        // Paint.
        control->SetRedrawParent(false);
        control->MarkChanged(false);
        control->Update();
        control->SetRedrawParent(redraw);
    }
    RenderOverlay();
    OnPaint();
    XControl::DrawChildren(this);
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XWinTrack::RenderOverlay()
{
    XControl::SetTransparent(false);
    if (this->overlay) {
        this->overlay->SetWidth(GetWidth());
        this->overlay->SetHeight(GetHeight());
        this->overlay->SetTransparent(true);
        if (XCanvas* copy = this->overlay->GetCanvas()) {
            // Clears the previous copy first; a control that is hidden or has no canvas therefore
            // leaves the overlay empty.
            copy->Fill(0);
            if (XControl* control = this->tracked_control) {
                if (control->IsVisible()) {
                    if (XCanvas* surface = GetCanvas()) {
                        // A colour key left from a time when the control was transparent would
                        // still punch holes, so the surface is created anew at the frame's size.
                        if (surface->HasColorKey() && !control->IsTransparent())
                            surface->Create(GetWidth(), GetHeight(), true);
                        surface->Fill(control->GetColor());
                    }
                    if (XCanvas* source = control->GetCanvas())
                        copy->Draw(source, 0, 0);
                }
                if (control->IsTransparent())
                    if (XCanvas* surface = GetCanvas())
                        surface->SetColorKey(control->GetTransparentColor());
            }
        }
    }
    for (int i = 0; i < 8; ++i) {
        XImage* dot = this->dots[i];
        if (!dot)
            continue;
        dot->SetRedrawParent(false);
        dot->SetPicture(DotPicture());
        PlaceDot(i);
        dot->SetRedrawParent(true);
    }
}

void XWinTrack::SyncProperty(const std::string& x_name)
{
    XProperty* source = this->tracked_control ? this->tracked_control->FindProperty(x_name) : nullptr;
    if (!source)
        return;
    // Taken as a copy, since the value is needed again after both properties have been assigned
    // and exchanged.
    std::string value = source->GetValue();
    if (XProperty* own = FindProperty(x_name)) {
        own->SetValue(value);
        XControl::ExchangeProperty(own);
    }
    source->SetValue(value);
    XControl* control = source->GetOwner();
    if (!control)
        return;
    source->SetAssigned(true);
    // Left and Top are not applied to the control: inside a frame the position belongs to the
    // frame, which is moved below instead.
    if (x_name != "Left" && x_name != "Top")
        control->ExchangeProperty(source);
    auto* frame = dynamic_cast<XWinTrack*>(control->GetOwner());
    if (!frame)
        return;
    if (x_name == "Left")
        frame->SetLeft(StrToInt(value));
    if (x_name == "Top")
        frame->SetTop(StrToInt(value));
    // Applying the property may have resized the control. If it is now 120 wide and the frame 100,
    // the frame goes to 120; equal sizes are skipped to spare a needless resize.
    if (frame->GetWidth() != control->GetWidth())
        frame->SetWidth(control->GetWidth());
    if (frame->GetHeight() != control->GetHeight())
        frame->SetHeight(control->GetHeight());
    frame->Paint();
}

void XWinTrack::OnOverlayMouseDown(void* x_context)
{
    StartDrag(x_context, drag_move, move_name);
}

void XWinTrack::OnOverlayMouseUp(void* x_context)
{
    auto* track = static_cast<XWinTrack*>(x_context);
    if (!track)
        return;
    // Each kind of drag has its own name, so a release ends just the drag its press began.
    XControl::UnregisterMouseTracking(move_name);
    if (track->GetOwner())
        track->SyncProperty("Align");
    // The old frame hides its dots before the pointer moves on. Releasing on the frame already
    // selected skips this, and SetActive then finds nothing to change.
    if (selected && selected != track)
        selected->SetActive(false);
    selected = track;
    track->SetActive(true);
}

void XWinTrack::OnWidthDotMouseDown(void* x_context)
{
    StartDrag(x_context, drag_width, width_name);
}
void XWinTrack::OnWidthDotMouseUp(void*)
{
    XControl::UnregisterMouseTracking(width_name);
}
void XWinTrack::OnCornerDotMouseDown(void* x_context)
{
    StartDrag(x_context, drag_both, corner_name);
}
void XWinTrack::OnCornerDotMouseUp(void*)
{
    XControl::UnregisterMouseTracking(corner_name);
}
void XWinTrack::OnHeightDotMouseDown(void* x_context)
{
    StartDrag(x_context, drag_height, height_name);
}
void XWinTrack::OnHeightDotMouseUp(void*)
{
    XControl::UnregisterMouseTracking(height_name);
}
