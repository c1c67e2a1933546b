// Loading a form file for code that names its controls: the form goes
// into the desktop (or an owner) and each named control is looked up into
// a field, null when the file lacks it.
#pragma once

#include <initializer_list>
#include <string>

class XControl;
class XForm;

// One named control and where its lookup goes.
struct LayoutField {
    const char* name;
    XControl** field;
};

// Loads the form into the owner (null: the desktop) and fills the fields;
// returns the form, the desktop whenever one exists.
XForm* LoadFormLayout(const std::string& form_name, XControl* owner,
                      std::initializer_list<LayoutField> fields);
