/*
 * Runs a picture button whose pictures follow a checked flag. Construction, clicks, new picture
 * names and assigned properties all go through SetChecked, which stores the flag and applies the
 * matching pictures. MarkChanged, Update and ClearChanged move this class's flags together with
 * the base's, and Paint holds back while the base is marked changed.
 */
#include "controls/XCheckBox.h"

#include "controls/ControlSupport.h"
#include "controls/base/XProperty.h"

// The base is given false as its last argument; x_changed is kept only in this class's own flag.
XCheckBox::XCheckBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
    : XGraphButton(x_owner, x_z_order, x_left, x_top, x_width, x_height, false)
{
    this->pictures.SetDefaults("$XCheckBox");
    this->pictures.AddProperties(this);
    XWinControl::SetBevelOuter(0);
    XWinControl::SetBevelInner(0);
    XWinControl::SetBevelWidth(0);
    XWinControl::SetBorderWidth(0);
    this->changed = x_changed;
    this->deferred = false;
    SetSelectable(true);
    this->checked_property = new XProperty(this, "xdtBoolean", "Checked", "", "");
    AddProperty(this->checked_property);
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    SetType(9);
    // Applies the unchecked pictures while created is still false, so any Paint reached from here
    // returns at once and the call below does the first drawing.
    SetChecked(false);
    this->created = true;
    Paint();
}

XCheckBox::~XCheckBox()
{
    this->pictures.DeleteProperties(this);
    DeleteProperty(this->checked_property);
    this->checked_property = nullptr;
}

// The base gets false whatever x_deferred is; the deferral is noted only here.
bool XCheckBox::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    XGraphButton::MarkChanged(false);
    return x_deferred;
}

bool XCheckBox::Update()
{
    this->changed = false;
    this->deferred = false;
    XGraphButton::Update();
    return true;
}

bool XCheckBox::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    XGraphButton::ClearChanged();
    return true;
}

// Invalidate comes before the hold test, so a held box stays marked for later. The test names
// XGraphButton because the override here would return this class's own flag.
void XCheckBox::Paint()
{
    if (!this->created)
        return;
    XControl::Invalidate(true);
    if (XGraphButton::IsChanged())
        return;
    XGraphButton::Invalidate();
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

// There is no test for an equal state: SetName passes the present state again to load a changed
// picture.
void XCheckBox::SetChecked(bool x_checked)
{
    this->checked = x_checked;
    this->pictures.Apply(this, x_checked);
}

// A name equal to the stored one reloads nothing.
void XCheckBox::SetName(int x_index, const std::string& x_path)
{
    if (this->pictures.SetName(x_index, x_path))
        SetChecked(this->checked);
}

void XCheckBox::SetColor(Colour x_color)
{
    XControl::SetColor(x_color);
    Paint();
}

void XCheckBox::SetSelectedColor(Colour x_color)
{
    XControl::SetSelectedColor(x_color);
    Paint();
}

void XCheckBox::SetPushedColor(Colour x_color)
{
    XControl::SetPushedColor(x_color);
    Paint();
}

void XCheckBox::SetTransparentColor(Colour x_color)
{
    if (x_color == GetTransparentColor())
        return;
    XControl::SetTransparentColor(x_color);
    Paint();
}

void XCheckBox::SetTransparent(bool x_transparent)
{
    if (x_transparent == IsTransparent())
        return;
    XControl::SetTransparent(x_transparent);
    Paint();
}

// Calls XControl::OnClick directly, past any version in XGraphButton.
void XCheckBox::OnClick()
{
    SetChecked(!this->checked);
    XControl::OnClick();
}

bool XCheckBox::ExchangeProperty(XProperty* x_property)
{
    std::string cur = controls::CurrentDir();
    if (x_property) {
        // Assigned values come back through SetChecked and SetName, so the pictures follow them.
        // The base then sees each record as well, even a null one.
        controls::CheckPictures::ExchangeChecked(x_property, this->checked,
                                                 [this](bool x_checked) { SetChecked(x_checked); });
        this->pictures.Exchange(x_property, cur,
                                [this](int x_index, const std::string& x_path) { SetName(x_index, x_path); });
    }
    XGraphButton::ExchangeProperty(x_property);
    return true;
}
