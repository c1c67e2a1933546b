/*
 * Shows one picture, or the current animation frame in its place, on the control's surface. Most
 * setters store their value and call Repaint, which invalidates the control, lets PlacePicture
 * compose the surface and then raises OnPaint. With auto_size on, PlacePicture also gives the
 * control the picture's size and pins it there through the constraints; with it off, the picture
 * is cut to the control and aligned in it. ExchangeProperty moves the three own properties in and
 * out through the same setters.
 */
#include "controls/XImage.h"

#include <algorithm>

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"
#include "core/PathNames.h"
#include "platform/AlignmentBox.h"
#include "platform/AnimationLibrary.h"
#include "platform/XCanvas.h"
#include "platform/XPicture.h"

XImage::XImage(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : XGraphicControl(x_owner, x_z_order, x_left, x_top, x_width, x_height)
{
    this->created = false;
    this->changed = x_changed;
    this->auto_size = true;
    this->image_align = 8;
    this->picture_property = new XProperty(this, "xdtString", "Picture", "", "");
    this->auto_size_property = new XProperty(this, "xdtBoolean", "AutoSize", "", "");
    this->image_align_property = new XProperty(this, "xdtEnum", "ImageAlign", "al_center", "");
    AddProperty(this->picture_property);
    AddProperty(this->auto_size_property);
    AddProperty(this->image_align_property);
    SetType(21);
    XControl::SetColor(0xFFFFFF);
    XControl::SetTransparent(false);
    controls::SetDefaultFont(GetFont(), 0, "");
    // Must exist before the closing Repaint, which otherwise finds no picture canvas and leaves
    // just the background.
    this->picture = std::make_unique<XPicture>();
    XControl::SetVisible(true);
    this->created = true;
    Repaint();
}

XImage::~XImage()
{
    this->picture.reset();
    // Loops over the addresses of the members, so each pointer is itself nulled once its property
    // is deleted.
    for (XProperty** property : {&this->picture_property, &this->auto_size_property, &this->image_align_property}) {
        DeleteProperty(*property);
        *property = nullptr;
    }
}

bool XImage::MarkChanged(bool x_deferred)
{
    this->changed = true;
    return x_deferred;
}

bool XImage::Update()
{
    // Repaint does not test this flag, so the setters compose the surface whether it is up or
    // down.
    this->changed = false;
    Repaint();
    return true;
}

bool XImage::ClearChanged()
{
    this->changed = false;
    return true;
}

void XImage::Repaint()
{
    XControl::Invalidate(true);
    PlacePicture();
    OnPaint();
}

void XImage::Paint()
{
    Repaint();
}

void XImage::SetPicture(std::string x_file)
{
    // The name is kept as given, even when there is no picture object to load it; ExchangeProperty
    // reads it back from here.
    this->picture_name = x_file;
    if (!this->picture)
        return;
    this->picture->LoadFromFile(x_file);
    // A locked control takes the picture's size here, even with auto_size off, and is locked
    // again. An unlocked one keeps its size at this point and is resized in PlacePicture only if
    // auto_size is on.
    if (IsSizeLocked()) {
        SetSizeLocked(false);
        XControl::SetHeight(this->picture->GetHeight());
        XControl::SetWidth(this->picture->GetWidth());
        SetSizeLocked(true);
    }
    Repaint();
}

void XImage::SetImageAlign(int x_align)
{
    // An unchanged value returns early and so saves a full composition and a paint event.
    if (x_align == this->image_align)
        return;
    this->image_align = x_align;
    Repaint();
}

void XImage::SetAutoSize(bool x_on)
{
    if (x_on == this->auto_size)
        return;
    this->auto_size = x_on;
    Repaint();
}

void XImage::SetColor(Colour x_color)
{
    XControl::SetColor(x_color);
    Repaint();
}

void XImage::SetSelectedColor(Colour x_color)
{
    XControl::SetSelectedColor(x_color);
    Repaint();
}

void XImage::SetPushedColor(Colour x_color)
{
    XControl::SetPushedColor(x_color);
    Repaint();
}

// Does not repaint by itself. With auto_size on, the next PlacePicture brings back the size of a
// loaded picture.
void XImage::SetHeight(int x_height)
{
    if (x_height != GetHeight())
        XControl::SetHeight(x_height);
}

void XImage::SetWidth(int x_width)
{
    if (x_width != GetWidth())
        XControl::SetWidth(x_width);
}

void XImage::SetTransparentColor(Colour x_color)
{
    if (x_color == GetTransparentColor())
        return;
    XControl::SetTransparentColor(x_color);
    Repaint();
}

void XImage::SetTransparent(bool x_transparent)
{
    if (x_transparent == IsTransparent())
        return;
    XControl::SetTransparent(x_transparent);
    Repaint();
}

void XImage::PlacePicture()
{
    PaintBackground();
    XCanvas* target = GetCanvas();
    // A frame that is found replaces the picture: it is drawn at the top left, with no resizing or
    // alignment. If the library has no such frame, the picture is drawn as usual.
    if (target && target->IsShowingFrame()) {
        if (XCanvas* frame = AnimationLibrary::GetFrame(target->GetAnimationName(), target->GetFrameIndex())) {
            target->Draw(frame, 0, 0);
            return;
        }
    }
    XCanvas* picture_canvas = this->picture ? this->picture->GetCanvas() : nullptr;
    if (!this->picture || !target || !picture_canvas)
        return;
    int w = this->picture->GetWidth();
    int h = this->picture->GetHeight();
    XConstraints limits = GetConstraints();
    if (this->auto_size) {
        // A picture without an extent changes neither size nor constraints, so the control does
        // not collapse to nothing.
        if (w > 0 && h > 0) {
            bool locked = IsSizeLocked();
            SetSizeLocked(false);
            XControl::SetWidth(w);
            XControl::SetHeight(h);
            SetSizeLocked(locked);
            // Read again after the resizing, so the limits written back build on the current
            // constraints and not on the copy taken before it.
            limits = GetConstraints();
            // Equal minimum and maximum pin the size: a picture of 64 x 48 sets both widths to 64
            // and both heights to 48.
            limits.SetMinWidth(w);
            limits.SetMaxWidth(w);
            limits.SetMinHeight(h);
            limits.SetMaxHeight(h);
            SetConstraints(limits);
        }
    } else {
        // Overwrites all four limits, so a size pinned while auto_size was on does not outlast it.
        limits.SetMinWidth(-1);
        limits.SetMaxWidth(-1);
        limits.SetMinHeight(-1);
        limits.SetMaxHeight(-1);
        SetConstraints(limits);
    }
    // The size change may have made the surface anew.
    target = GetCanvas();
    if (!target)
        return;
    // Cuts the picture to the control: one of 200 x 50 in a control of 120 x 80 is drawn as 120 x
    // 50, and the alignment then works with that cut size.
    int pw = std::min(w, GetWidth());
    int ph = std::min(h, GetHeight());
    AlignmentBox box;
    box.SetBounds(0, 0, GetWidth(), GetHeight());
    box.SetContentRect(0, 0, pw, ph);
    box.SetMode(this->image_align);
    box.Calculate();
    picture_canvas->SetLeft(box.GetX());
    picture_canvas->SetTop(box.GetY());
    target->DrawRect(picture_canvas, box.GetX(), box.GetY(), 0, 0, pw, ph);
}

bool XImage::ExchangeProperty(XProperty* x_property)
{
    const std::string base = controls::CurrentDir();
    // A missing property or one without an owner is turned away before anything is read or
    // changed; the base is not called either.
    if (!x_property || !x_property->GetOwner())
        return false;
    const std::string key = x_property->GetName();
    const bool assigned = x_property->IsAssigned();
    if (key == "Picture") {
        x_property->SetIsFile(true);
        if (!assigned) {
            x_property->SetValue(this->picture_name.empty() ? std::string()
                                                            : controls::RelativeTo(base, this->picture_name));
        } else if (x_property->GetValue().empty()) {
            // Handled apart, so that an empty value stays empty and is not resolved against the
            // current directory into a path.
            SetPicture("");
            x_property->SetValue("");
        } else {
            std::string relative = controls::RelativeTo(base, x_property->GetValue());
            if (ClimbsOut(relative))
                TellClimbOut(*x_property, x_property->GetValue());
            // The path to load is rebuilt from the relative form, and the property gets that same
            // form back, so the stored text and the loaded file agree.
            SetPicture(controls::TreePath(base, relative));
            x_property->SetValue(relative);
        }
    } else if (key == "ImageAlign") {
        // The list of names is attached on reading as well as on assigning, before the value is
        // converted.
        x_property->SetEnumList(controls::align_list);
        if (assigned)
            SetImageAlign(controls::AlignFromName(x_property->GetValue(), this->image_align));
        else
            x_property->SetValue(controls::AlignName(this->image_align));
    } else if (key == "AutoSize") {
        x_property->SetEnumList(property_text::bool_list);
        if (assigned)
            SetAutoSize(property_text::ToBool(x_property->GetValue()));
        else
            x_property->SetValue(property_text::FromBool(this->auto_size));
    }
    // The base also sees the three names handled above; its result does not affect the returned
    // true.
    XGraphicControl::ExchangeProperty(x_property);
    return true;
}
