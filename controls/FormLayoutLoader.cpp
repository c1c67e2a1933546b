#include "controls/FormLayoutLoader.h"

#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/base/XControl.h"
#include "platform/XEnvironment.h"

namespace {

XControl* FindNamed(const char* name)
{
    XControl::FindObject(nullptr, name);
    return XControl::GetFound();
}

} // namespace

XForm* LoadFormLayout(const std::string& form_name, XControl* owner, std::initializer_list<LayoutField> fields)
{
    XDesktop* desktop = XEnvironment::GetDesktop();
    XControl* container = owner;
    if (container == nullptr && desktop != nullptr) {
        container = desktop->GetClientArea();
    }
    if (container == nullptr) {
        for (const LayoutField& f : fields) {
            *f.field = nullptr;
        }
        return nullptr;
    }
    container->LoadFormFile(form_name, container, -1, false);
    XForm* form = dynamic_cast<XForm*>(FindNamed(form_name.c_str()));
    if (desktop != nullptr) {
        form = desktop;
    }
    for (const LayoutField& f : fields) {
        *f.field = FindNamed(f.name);
    }
    return form;
}
