// A control's published property read and assigned by name, as a form file
// and the designer do: one exchange with the assigned flag clear or set.
// Header only, so only the test programs that link the controls need it.
#pragma once

#include "controls/base/XControl.h"
#include "controls/base/XProperty.h"

#include <gtest/gtest.h>

#include <string>

namespace qmtest {

// What the control writes into the property (cleared first, so a stale
// text cannot pass for it), or "<missing>" without such a property.
inline std::string ReadProperty(XControl* x_control, const std::string& x_name)
{
    XProperty* property = x_control->FindProperty(x_name);
    if (property == nullptr)
        return "<missing>";
    property->SetValue("");
    property->SetAssigned(false);
    x_control->ExchangeProperty(property);
    return property->GetValue();
}

// Hands the text to the control; a missing property fails the test.
inline void AssignProperty(XControl* x_control, const std::string& x_name, const std::string& x_value)
{
    XProperty* property = x_control->FindProperty(x_name);
    ASSERT_NE(property, nullptr) << x_name;
    property->SetValue(x_value);
    property->SetAssigned(true);
    x_control->ExchangeProperty(property);
    property->SetAssigned(false);
}

} // namespace qmtest
