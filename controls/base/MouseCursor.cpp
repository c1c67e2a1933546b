/*
 * Draws the mouse cursor as a control, from a picture file in mode 0 or from an animation of the
 * AnimationLibrary in any other mode. SetPicture loads the source, sizes the control and its
 * surface to it and stores the name and mode, from which DrawPicture later chooses what to draw.
 * Drawing happens only during a paint pass; at other times a change just invalidates the control.
 */
#include "controls/base/MouseCursor.h"

#include "core/XPathResolver.h"
#include "platform/AnimationLibrary.h"
#include "platform/XCanvas.h"
#include "platform/XPicture.h"

MouseCursor::MouseCursor(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height)
    : XControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->SetColor(0);
    this->SetTransparentColor(0);
    this->SetTransparent(true);
    this->SetType(xct_mousecursor);
    // Must exist before the SetPicture call below, which loads the default cursor into it.
    this->picture = std::make_unique<XPicture>();
    this->SetVisible(true);
    this->SetHitTestable(false);
    this->SetPicture(XPathResolver().ResolvePath("$CurrentDir\\$Cursors") + "\\Default\\default.bmp", 0);
    this->SetName("MouseCursor");
    this->created = 1;
}

MouseCursor::~MouseCursor()
{
    this->picture.reset();
    this->current_name.clear();
}

void MouseCursor::SetPicture(const std::string& x_name, int x_mode)
{
    if (x_name.empty() || x_name == this->current_name)
        return;
    // The size lock is lifted only while the control takes the picture's size, then put back as
    // the caller had it.
    bool lock = this->IsSizeLocked();
    if (x_mode == 0) {
        if (this->picture != nullptr && this->picture->LoadFromFile(x_name)) {
            int w = this->picture->GetWidth();
            int h = this->picture->GetHeight();
            if (XCanvas* own = this->picture->GetCanvas()) {
                own->SetLeft(this->GetLeft());
                own->SetTop(this->GetTop());
            }
            this->SetSizeLocked(false);
            this->SetHeight(h);
            this->SetWidth(w);
            this->SetSizeLocked(lock);
            this->CreateSurface(w, h, true);
        }
    } else {
        XCanvas* before = this->GetCanvas();
        // Read before CreateSurface below and set again at the end, so the frame index carries
        // over to the new animation.
        int frame = before != nullptr ? before->GetFrameIndex() : 0;
        // Leaves the old animation while current_name and the surface still name it; both take the
        // new name further down.
        if (this->mode == 1 && !this->current_name.empty())
            AnimationLibrary::Detach(this);
        // The first frame gives the size of the whole cursor; without one the control becomes 0 by
        // 0.
        XCanvas* first = AnimationLibrary::GetFrame(x_name, 0);
        int w = first != nullptr ? first->GetWidth() : 0;
        int h = first != nullptr ? first->GetHeight() : 0;
        this->SetSizeLocked(false);
        this->SetHeight(h);
        this->SetWidth(w);
        this->SetSizeLocked(lock);
        this->CreateSurface(w, h, true);
        if (XCanvas* surface = this->GetCanvas()) {
            surface->SetColorKey(0);
            surface->SetAnimationName(x_name);
            AnimationLibrary::Attach(this);
            AnimationLibrary::SetLoop(x_name, true, 4000);
            AnimationLibrary::Rewind(x_name);
            AnimationLibrary::SetPlaying(x_name, true);
            surface->SetFrameIndex(frame);
        }
    }
    // Stored before drawing, because DrawPicture reads both the mode and the name.
    this->mode = x_mode;
    this->current_name = x_name;
    this->Invalidate(true);
    if (IsPaintPass()) {
        this->DrawPicture();
        this->OnPaint();
    }
}

void MouseCursor::Paint()
{
    // Comes before the check, so a call outside a paint pass still marks the control for
    // repainting.
    this->Invalidate(true);
    if (!IsPaintPass())
        return;
    this->DrawPicture();
    this->OnPaint();
}

void MouseCursor::DrawPicture()
{
    if (!IsPaintPass())
        return;
    XCanvas* surface = this->GetCanvas();
    if (surface == nullptr)
        return;
    this->PaintBackground();
    // Mode 0 draws the loaded picture; otherwise the surface's own frame index picks the frame,
    // and if there is none only the background remains.
    if (this->mode == 0) {
        if (this->picture != nullptr && this->picture->GetCanvas() != nullptr)
            surface->Draw(this->picture->GetCanvas(), 0, 0);
        return;
    }
    if (XCanvas* frame = AnimationLibrary::GetFrame(this->current_name, surface->GetFrameIndex()))
        surface->Draw(frame, 0, 0);
}
