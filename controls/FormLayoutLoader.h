// Loading a form file for code that names its controls: the form goes
// into the desktop (or an owner) and each named control is looked up by
// its class. A required control the file lacks, or has of another class,
// is named on stderr with its form; the caller gets null either way.
#pragma once

#include <string>
#include <typeinfo>

class XControl;
class XForm;

// Whether a form may lack a control: a missing required one is reported,
// a missing optional one stays silent.
enum class ControlPresence { Required, Optional };

class FormLayoutLoader {
public:
    // Loads the form into the owner (null: the desktop's client area).
    // With neither nothing loads, and every lookup gives null silently.
    FormLayoutLoader(std::string x_form_name, XControl* x_owner);

    // The desktop whenever one exists, else the loaded form itself.
    XForm* GetForm() const { return this->form; }

    // The control named so anywhere in the desktop, if it is a T.
    template <class T>
    T* Find(const char* x_name, ControlPresence x_presence = ControlPresence::Required) const
    {
        XControl* found = FindNamed(x_name);
        T* typed = dynamic_cast<T*>(found);
        if (typed == nullptr && x_presence == ControlPresence::Required)
            ReportMiss(x_name, found, typeid(T));
        return typed;
    }

private:
    // Null when nothing was loaded.
    XControl* FindNamed(const char* x_name) const;
    // Silent when nothing was loaded or the file did not read: the form
    // loader has named the file then.
    void ReportMiss(const char* x_name, XControl* x_found, const std::type_info& x_wanted) const;

    std::string form_name;
    XForm* form = nullptr; // owned by the desktop
    bool loaded = false;
    bool file_read = false;
};
