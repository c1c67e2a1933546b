/*
 * Implements a picture button whose pictures depend on a checked state. SetChecked stores the
 * state and has the pictures helper apply it to the button; construction, a changed picture path
 * and the Checked property all pass through it. Paint draws once construction is finished and
 * while the changed flag is clear, and Update clears that flag and paints.
 */
#include "controls/XRadioButton.h"

#include "controls/ControlSupport.h"
#include "controls/base/XProperty.h"

XRadioButton::XRadioButton(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                           bool x_changed)
    : XGraphButton(x_owner, x_z_order, x_left, x_top, x_width, x_height, false)
{
    // The base is given false, so x_changed holds back only this class's own Paint.
    this->changed = x_changed;
    XWinControl::SetBevelOuter(0);
    XWinControl::SetBevelInner(0);
    XWinControl::SetBevelWidth(0);
    XWinControl::SetBorderWidth(0);
    this->pictures.SetDefaults("$XRadioButton");
    this->pictures.AddProperties(this);
    this->checked_property = new XProperty(this, "xdtBoolean", "Checked", "", "");
    AddProperty(this->checked_property);
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    SetType(8);
    // Applies the unchecked pictures before created is set, so the button has its state when the
    // first Paint below runs.
    SetChecked(false);
    this->created = true;
    Paint();
}

XRadioButton::~XRadioButton()
{
    this->pictures.DeleteProperties(this);
    DeleteProperty(this->checked_property);
    this->checked_property = nullptr;
}

bool XRadioButton::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    return x_deferred;
}

bool XRadioButton::Update()
{
    this->changed = false;
    this->deferred = false;
    Paint();
    return true;
}

bool XRadioButton::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    return true;
}

void XRadioButton::Paint()
{
    if (!this->created)
        return;
    // Comes before the changed test, so a held button is still marked invalid.
    XControl::Invalidate(true);
    if (this->changed)
        return;
    DrawButton();
    SetBevelRepaint(true);
    OnPaint();
    if (GetRedrawParent() && GetOwner())
        GetOwner()->Paint();
}

void XRadioButton::SetChecked(bool x_checked)
{
    // There is no test for an equal value, because SetName passes the current state again to bring
    // a new picture into use.
    this->checked = x_checked;
    this->pictures.Apply(this, x_checked);
}

void XRadioButton::SetName(int x_index, const std::string& x_path)
{
    if (this->pictures.SetName(x_index, x_path))
        SetChecked(this->checked);
}

bool XRadioButton::ExchangeProperty(XProperty* x_property)
{
    std::string cur = controls::CurrentDir();
    if (x_property) {
        controls::CheckPictures::ExchangeChecked(x_property, this->checked,
                                                 [this](bool x_checked) { SetChecked(x_checked); });
        this->pictures.Exchange(x_property, cur,
                                [this](int x_index, const std::string& x_path) { SetName(x_index, x_path); });
    }
    XGraphButton::ExchangeProperty(x_property);
    return true;
}
