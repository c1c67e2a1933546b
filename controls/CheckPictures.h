// The six state-picture names of a check box or radio button (checked and
// unchecked triples), their published records and their exchange; the two
// twin controls hold one each.
#pragma once

#include <array>
#include <string>

class XGraphButton;
class XProperty;

namespace controls {

class CheckPictures {
public:
    enum Index { check, check_selected, check_pushed, uncheck, uncheck_selected, uncheck_pushed };

    // Default names under the resolved alias folder (x_alias "$XCheckBox").
    void SetDefaults(const std::string& x_alias);
    // The six records, added to the button's property map.
    void AddProperties(XGraphButton* x_button);
    void DeleteProperties(XGraphButton* x_button);

    const std::string& Name(int x_index) const { return this->names[x_index]; }
    // True when the stored name changed.
    bool SetName(int x_index, const std::string& x_path);
    // Holds the picture button, loads the triple of the state (every call,
    // also when the state is unchanged) and releases it with one repaint.
    void Apply(XGraphButton* x_button, bool x_checked) const;
    // Exchanges one of the six names; x_set is the owner's name setter.
    // False for any other property.
    template <class Set>
    bool Exchange(XProperty* x_property, const std::string& x_cur, Set x_set);
    // "Checked": true exactly for the text "true"; x_set is SetChecked.
    template <class Set>
    static void ExchangeChecked(XProperty* x_property, bool x_checked, Set x_set);

private:
    // -1 for a property that is not one of the six.
    static int IndexOf(const std::string& x_name);
    // The value to store for an assigned text, and the text to leave.
    static std::string Assigned(const XProperty& x_property, const std::string& x_cur, std::string& x_value);
    std::string ReadBack(int x_index, const std::string& x_cur) const;
    std::array<std::string, 6> names;
    std::array<XProperty*, 6> properties{}; // owned by the property map
};

} // namespace controls

#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"

template <class Set>
bool controls::CheckPictures::Exchange(XProperty* x_property, const std::string& x_cur, Set x_set)
{
    int index = IndexOf(x_property->GetName());
    if (index < 0)
        return false;
    x_property->SetIsFile(true);
    if (!x_property->IsAssigned()) {
        x_property->SetValue(ReadBack(index, x_cur));
        return true;
    }
    std::string value = x_property->GetValue();
    x_set(index, Assigned(*x_property, x_cur, value));
    x_property->SetValue(value);
    return true;
}

template <class Set>
void controls::CheckPictures::ExchangeChecked(XProperty* x_property, bool x_checked, Set x_set)
{
    if (x_property->GetName() != "Checked")
        return;
    x_property->SetEnumList(property_text::bool_list);
    if (x_property->IsAssigned())
        x_set(x_property->GetValue() == "true");
    else
        x_property->SetValue(x_checked ? "true" : "false");
}
