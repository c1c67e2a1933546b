/*
 * Joins a picture button to a link object: the HyperLink property and SetHyperLink fill the link,
 * and OnClick opens it. The class keeps its own changed, deferred and created flags beside the
 * private ones of XGraphButton, so the three change methods set their own flags and then call the
 * base version to keep both sets in step.
 */
#include "controls/XHyperButton.h"

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/XHyperLink.h"
#include "controls/base/XProperty.h"

XHyperButton::XHyperButton(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                           bool x_changed)
    : XGraphButton(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed)
{
    this->changed = x_changed;
    this->link_property = new XProperty(this, "xdtString", "HyperLink", "", "");
    AddProperty(this->link_property);
    // Walks the whole property map, so the properties added by the base constructors get this
    // object as owner too.
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    SetSizeLocked(false);
    XControl::SetWidth(x_width);
    XControl::SetHeight(x_height);
    SetSizeLocked(false);
    SetSelectable(true);
    XControl::SetSelected(false);
    SetType(23);
    controls::SetDefaultFont(GetFont(), 0xFFFFFF, "");
    XControl::SetCaption("");
    XControl::SetVisible(true);
    SetCurrentColor(0);
    XControl::SetTransparent(false);
    XControl::Invalidate(true);
    if (!this->changed)
        XGraphButton::Invalidate();
    // Made last: until then SetHyperLink drops its text and GetHyperLink returns an empty string.
    this->link = std::make_unique<XHyperLink>();
    this->created = true;
}

XHyperButton::~XHyperButton()
{
    DeleteProperty(this->link_property);
    this->link_property = nullptr;
    this->link.reset();
}

bool XHyperButton::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    XGraphButton::MarkChanged(x_deferred);
    return x_deferred;
}

bool XHyperButton::Update()
{
    // Lowered before the base call, so that a virtual Paint reached from there is not held back by
    // this class's flag.
    this->changed = false;
    this->deferred = false;
    XGraphButton::Update();
    return true;
}

bool XHyperButton::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    XGraphButton::ClearChanged();
    return true;
}

void XHyperButton::Paint()
{
    // The invalidation is passed on even while changed is up; only the button's drawing waits for
    // Update.
    XControl::Invalidate(true);
    if (!this->changed)
        XGraphButton::Invalidate();
}

void XHyperButton::OnClick()
{
    // The result of Open is ignored, so the click event follows even when the link is empty or was
    // refused.
    if (this->link)
        this->link->Open();
    XControl::OnClick();
}

void XHyperButton::SetHyperLink(const std::string& x_link)
{
    if (this->link)
        this->link->SetLink(x_link);
}

std::string XHyperButton::GetHyperLink() const
{
    return this->link ? this->link->GetLink() : std::string();
}

bool XHyperButton::ExchangeProperty(XProperty* x_property)
{
    if (x_property && x_property->GetName() == "HyperLink") {
        if (x_property->IsAssigned())
            SetHyperLink(x_property->GetValue());
        else
            x_property->SetValue(GetHyperLink());
    }
    // Runs for HyperLink and for a null property as well; the base sees each exchange.
    XGraphButton::ExchangeProperty(x_property);
    return true;
}
