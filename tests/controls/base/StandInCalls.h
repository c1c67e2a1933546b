// The upward calls of a test stage whose desktop and forms are stand-ins:
// the given root answers for the desktop, and a stand-in that is no XForm
// is activated and kept as the control base does alone. Real forms still
// go to Calls (BaseCalls or the standard controls' ControlCalls).
#pragma once

#include "controls/ControlCalls.h"
#include "controls/XForm.h"

namespace qmtest {

template <class Calls>
class StandInCalls : public Calls {
public:
    explicit StandInCalls(XControl* const* x_desktop) : desktop(x_desktop) {}

    XControl* Desktop() override { return *this->desktop; }
    XControl* ActiveForm() override
    {
        XControl* form = XForm::GetActiveForm();
        return form != nullptr ? form : this->BaseCalls::ActiveForm();
    }
    void SetActiveForm(XControl* x_form) override
    {
        if (x_form != nullptr && dynamic_cast<XForm*>(x_form) == nullptr) {
            if (XForm::GetActiveForm() != nullptr)
                XForm::SetActiveForm(nullptr);
            this->BaseCalls::SetActiveForm(x_form);
            return;
        }
        BaseCalls::Forget(this->BaseCalls::ActiveForm());
        Calls::SetActiveForm(x_form);
    }

private:
    XControl* const* desktop; // the stage's root, read at every call
};

} // namespace qmtest
