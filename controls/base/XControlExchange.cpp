// The property exchange of the base control: the 50 names in both
// directions. The exchange works on the property's owner; an assigned
// property repaints that owner whatever its name.
#include "controls/base/XControl.h"

#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"
#include "core/PathNames.h"
#include "core/XPathResolver.h"
#include "platform/FormBudget.h"
#include "platform/XFont.h"

#include <algorithm>
#include <functional>

using namespace property_text;

namespace {

// Translates between a control's state and property text, one property per call. The property's
// assigned flag picks the direction: clear means the control's value is written into the property,
// set means the property's text is applied to the control. ExchangeProperty looks the name up in
// the integer table, then the boolean table, then its own special names, and last among the fonts.
// On the way it marks the property as file, colour, enumeration or read-only, in both directions,
// so a plain read is enough to learn what kind of property it is.
struct IntRow {
    const char* name;
    bool colour;
    int (*get)(XControl&);
    void (*set)(XControl&, int);
};

// Lifts the size lock for this one call and then restores the earlier state, so a locked control
// takes the assigned width and is locked again afterwards.
void SetWidthUnlocked(XControl& c, int v)
{
    bool lock = c.IsSizeLocked();
    c.SetSizeLocked(false);
    c.SetWidth(v);
    c.SetSizeLocked(lock);
}

void SetHeightUnlocked(XControl& c, int v)
{
    bool lock = c.IsSizeLocked();
    c.SetSizeLocked(false);
    c.SetHeight(v);
    c.SetSizeLocked(lock);
}

// Names are compared exactly, including case. The lambdas capture nothing and so convert to the
// plain function pointers of the row; a setter that needs more than one call, as for Width and
// Height, gets a named function instead.
const IntRow int_rows[] = {
    {"Width", false, [](XControl& c) { return c.GetWidth(); }, SetWidthUnlocked},
    {"Height", false, [](XControl& c) { return c.GetHeight(); }, SetHeightUnlocked},
    {"Left", false, [](XControl& c) { return c.GetLeft(); }, [](XControl& c, int v) { c.SetLeft(v); }},
    {"Top", false, [](XControl& c) { return c.GetTop(); }, [](XControl& c, int v) { c.SetTop(v); }},
    {"Color", true, [](XControl& c) { return c.GetColor(); }, [](XControl& c, int v) { c.SetColor(v); }},
    {"TransparentColor", true, [](XControl& c) { return c.GetTransparentColor(); },
     [](XControl& c, int v) { c.SetTransparentColor(v); }},
    {"SelectedColor", true, [](XControl& c) { return c.GetSelectedColor(); },
     [](XControl& c, int v) { c.SetSelectedColor(v); }},
    {"PushedColor", true, [](XControl& c) { return c.GetPushedColor(); },
     [](XControl& c, int v) { c.SetPushedColor(v); }},
    {"TabOrder", false, [](XControl& c) { return c.GetTabOrder(); }, [](XControl& c, int v) { c.SetTabOrder(v); }},
    {"ZOrder", false, [](XControl& c) { return c.GetZOrder(); }, [](XControl& c, int v) { c.SetZOrder(v); }},
};

struct BoolRow {
    const char* name;
    bool (*get)(XControl&);
    void (*set)(XControl&, bool);
};

// The integer table is searched first, so a name placed in both tables would never reach its row
// here.
const BoolRow bool_rows[] = {
    {"Visible", [](XControl& c) { return c.IsVisible(); }, [](XControl& c, bool v) { c.SetVisible(v); }},
    {"Enabled", [](XControl& c) { return c.IsEnabled(); }, [](XControl& c, bool v) { c.SetEnabled(v); }},
    {"SynchroColors", [](XControl& c) { return c.GetSynchroColors(); },
     [](XControl& c, bool v) { c.SetSynchroColors(v); }},
    {"SynchroFonts", [](XControl& c) { return c.GetSynchroFonts(); },
     [](XControl& c, bool v) { c.SetSynchroFonts(v); }},
    {"TabStop", [](XControl& c) { return c.IsTabStop(); }, [](XControl& c, bool v) { c.SetTabStop(v); }},
    {"Transparent", [](XControl& c) { return c.IsTransparent(); }, [](XControl& c, bool v) { c.SetTransparent(v); }},
    {"DoubleBuffer", [](XControl& c) { return c.GetDoubleBuffer(); },
     [](XControl& c, bool v) { c.SetDoubleBuffer(v); }},
    {"AnchorLeft", [](XControl& c) { return c.GetAnchorLeft(); }, [](XControl& c, bool v) { c.SetAnchorLeft(v); }},
    {"AnchorRight", [](XControl& c) { return c.GetAnchorRight(); }, [](XControl& c, bool v) { c.SetAnchorRight(v); }},
    {"AnchorTop", [](XControl& c) { return c.GetAnchorTop(); }, [](XControl& c, bool v) { c.SetAnchorTop(v); }},
    {"AnchorBottom", [](XControl& c) { return c.GetAnchorBottom(); },
     [](XControl& c, bool v) { c.SetAnchorBottom(v); }},
};

// File names: written relative to the current folder; applied as the
// relative text below the current folder. A value that climbs out of the
// data tree is refused (false): nothing is applied.
bool ExchangeFile(XProperty* property, const std::string& base, const std::string& current,
                  const std::function<void(std::string)>& apply)
{
    property->SetIsFile(true);
    if (!property->IsAssigned()) {
        // An empty name is passed through as it is, so "no file" reads as empty text and not as a
        // path relative to the folder.
        property->SetValue(current.empty() ? current : MakeRelativePath(base, current));
        return true;
    }
    std::string value = property->GetValue();
    // Empty text clears the file and returns early, before the path check and the budget charge.
    if (value.empty()) {
        apply("");
        return true;
    }
    // The check is made on the relative form, so a full path is judged by where it lies in
    // relation to the base folder.
    std::string relative = MakeRelativePath(base, value);
    if (ClimbsOut(relative)) {
        TellClimbOut(*property, value);
        return false;
    }
    std::string file = BelowFolder(base, relative);
    // The picture counts against the budget of the form that names it.
    if (FormBudget* budget = FormBudget::Active())
        budget->ChargePictureFile(file);
    apply(std::move(file));
    // The property ends up with the same relative form that a read would give, whichever form was
    // assigned.
    property->SetValue(relative);
    return true;
}

XFont* FontOf(XControl& c, int family)
{
    return family == 0 ? c.GetFont() : family == 1 ? c.GetSelectedFont() : c.GetPushedFont();
}

// The 24 font properties: Font*, SelectedFont*, PushedFont*. False when
// the name is none of them.
bool ExchangeFont(XProperty* property, const std::string& name, const std::string& base, XControl& target)
{
    // The index of a prefix is the family number that FontOf expects, so the two must keep the
    // same order.
    static const char* const prefixes[3] = {"", "Selected", "Pushed"};
    int family = -1;
    std::string attribute;
    // For "SelectedFontSize", "PushedFont" fails at i = 2 and "SelectedFont" matches at i = 1,
    // which gives family 1 and attribute "Size". "FontSize" matches only at i = 0.
    for (int i = 2; i >= 0; --i) {
        std::string prefix = std::string(prefixes[i]) + "Font";
        if (name.compare(0, prefix.size(), prefix) == 0) {
            family = i;
            attribute = name.substr(prefix.size());
            break;
        }
    }
    static const char* const attributes[] = {"Name",  "Size",      "Texture",     "BackTexture",
                                             "Color", "BackColor", "Transparent", "TransparentColor"};
    // An unlisted attribute is turned down before any mark on the property is touched, so
    // "FontStyle" leaves it unchanged.
    if (family < 0 || std::find(std::begin(attributes), std::end(attributes), attribute) == std::end(attributes))
        return false;
    XFont* font = FontOf(target, family);
    bool assigned = property->IsAssigned();
    bool is_file = attribute == "Name" || attribute == "Texture" || attribute == "BackTexture";
    bool is_colour = attribute == "Color" || attribute == "BackColor" || attribute == "TransparentColor";
    property->SetIsFile(is_file);
    property->SetIsColor(is_colour);
    // The mark does not stop the exchange itself: an assigned Size still reaches SetSize below.
    if (attribute == "Size")
        property->SetReadOnly(true);
    // Handled before the null check because it has an answer without a font: a missing font reads
    // as transparent.
    if (attribute == "Transparent") {
        property->SetEnumList(bool_list);
        if (!assigned)
            property->SetValue(FromBool(font == nullptr || font->IsTransparent()));
        else if (font != nullptr)
            font->SetTransparent(ToBool(property->GetValue()));
        return true;
    }
    // Without a font the name still counts as handled; the property keeps the text it had.
    if (font == nullptr)
        return true;
    if (is_file) {
        std::string current = attribute == "Name"      ? font->GetFontName()
                              : attribute == "Texture" ? font->GetTexture()
                                                       : font->GetBackTexture();
        // The result is dropped because the return value here only says whether the name is a font
        // property; a refused path leaves the font as it was. The lambda may capture locals by
        // reference since it runs before ExchangeFile returns.
        ExchangeFile(property, base, current, [&](std::string file) {
            if (attribute == "Name")
                font->SetFontName(std::move(file));
            else if (attribute == "Texture")
                font->SetTexture(std::move(file));
            else
                font->SetBackTexture(std::move(file));
        });
        return true;
    }
    if (!assigned) {
        int value = attribute == "Size"        ? font->GetSize()
                    : attribute == "Color"     ? static_cast<int>(font->GetColor())
                    : attribute == "BackColor" ? static_cast<int>(font->GetBackColor())
                                               : static_cast<int>(font->GetTransparentColor());
        property->SetValue(FromInt(value));
        return true;
    }
    // The last branch relies on the attribute list above: a numeric attribute added there without
    // a branch of its own would be treated as TransparentColor, here and in the read.
    int value = ToInt(property->GetValue());
    if (attribute == "Size")
        font->SetSize(value);
    else if (attribute == "Color")
        font->SetColor(value);
    else if (attribute == "BackColor")
        font->SetBackColor(value);
    else
        font->SetTransparentColor(value);
    return true;
}

} // namespace

// False is returned only for a property without an owner. A null property, an unknown name and a
// refused file all give true, so the result does not tell whether anything was applied.
bool XControl::ExchangeProperty(XProperty* property)
{
    if (property == nullptr)
        return true;
    XControl* target = property->GetOwner();
    if (target == nullptr)
        return false;
    std::string base = XPathResolver().ResolvePath("$CurrentDir");
    std::string prop_name = property->GetName();
    bool assigned = property->IsAssigned();
    bool handled = false;

    for (const IntRow& row : int_rows) {
        if (prop_name != row.name)
            continue;
        if (row.colour)
            property->SetIsColor(true);
        if (assigned)
            row.set(*target, ToInt(property->GetValue()));
        else
            property->SetValue(FromInt(row.get(*target)));
        handled = true;
        break;
    }
    // After a match in the first table this loop only skips through its rows.
    for (const BoolRow& row : bool_rows) {
        if (handled || prop_name != row.name)
            continue;
        property->SetEnumList(bool_list);
        if (assigned)
            row.set(*target, ToBool(property->GetValue()));
        else
            property->SetValue(FromBool(row.get(*target)));
        handled = true;
        break;
    }
    // The empty branch keeps a name found in the tables away from the comparisons and the font
    // lookup below.
    if (handled) {
    } else if (prop_name == "Name") {
        if (assigned)
            target->SetName(property->GetValue());
        else
            property->SetValue(target->GetName());
    } else if (prop_name == "Texture") {
        ExchangeFile(property, base, target->GetTexture(),
                     [target](std::string file) { target->SetTexture(std::move(file)); });
    } else if (prop_name == "Owner") {
        // Read-only is a mark for others; assignment still works here, and CopyProperties relies
        // on it to give a clone its new owner by name.
        property->SetReadOnly(true);
        if (assigned)
            target->SetOwnerName(property->GetValue());
        else
            property->SetValue(target->GetOwner() != nullptr ? target->GetOwner()->GetName() : "");
    } else if (prop_name == "Type") {
        property->SetReadOnly(true);
        property->SetEnumList(type_list);
        // Assigning "xct_usercontrol" leaves the type alone. For other text the current type is
        // passed along as the fallback, while Align below falls back to xaNone.
        if (!assigned)
            property->SetValue(NameOf(type_keywords, target->GetType()));
        else if (property->GetValue() != "xct_usercontrol")
            target->SetType(ValueOf(type_keywords, property->GetValue(), target->GetType()));
    } else if (prop_name == "Align") {
        property->SetEnumList(align_list);
        if (assigned)
            target->SetAlign(ValueOf(align_names, property->GetValue(), xaNone));
        else
            property->SetValue(NameOf(align_names, target->GetAlign()));
    } else if (ExchangeFont(property, prop_name, base, *target)) {
        // Runs on this control and not on the target; in CopyProperties the two are the same,
        // because the owner is switched before the text is applied.
        if (assigned)
            this->SyncFonts();
    }
    // An assigned property repaints its owner even when no level knew it.
    if (assigned && IsLive(target))
        target->Paint();
    return true;
}
