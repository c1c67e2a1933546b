/*
 * Loads a form once, in the constructor, and then answers lookups by name through the global
 * search of XControl. Two flags steer what follows: loaded says there was a container to load
 * into, file_read says the file itself was taken.
 */
#include "controls/FormLayoutLoader.h"

#include "controls/XDesktop.h"
#include "controls/XForm.h"
#include "controls/base/XControl.h"
#include "platform/XEnvironment.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

XControl* FindAnywhere(const char* x_name)
{
    // The search leaves its result in shared state, so it is read back at once, before another
    // search can replace it.
    XControl::FindObject(nullptr, x_name);
    return XControl::GetFound();
}

std::string ClassName(const std::type_info& x_type)
{
    int status = 0;
    // The demangled name comes from malloc, hence free as the deleter; if demangling fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(x_type.name(), nullptr, nullptr, &status),
                                                &std::free);
    return status == 0 && name != nullptr ? std::string(name.get()) : std::string(x_type.name());
}

} // namespace

FormLayoutLoader::FormLayoutLoader(std::string x_form_name, XControl* x_owner) : form_name(std::move(x_form_name))
{
    XDesktop* desktop = XEnvironment::GetDesktop();
    XControl* container = x_owner;
    if (container == nullptr && desktop != nullptr) {
        container = desktop->GetClientArea();
    }
    if (container == nullptr) {
        return;
    }
    // Set before the file is read, so lookups still run after a failed read, but ReportMiss stays
    // silent then.
    this->loaded = true;
    this->file_read = container->LoadFormFile(this->form_name, container, -1, false);
    this->form = desktop != nullptr ? desktop : dynamic_cast<XForm*>(FindAnywhere(this->form_name.c_str()));
}

XControl* FormLayoutLoader::FindNamed(const char* x_name) const
{
    return this->loaded ? FindAnywhere(x_name) : nullptr;
}

void FormLayoutLoader::ReportMiss(const char* x_name, XControl* x_found, const std::type_info& x_wanted) const
{
    if (!this->loaded || !this->file_read) {
        return;
    }
    if (x_found == nullptr) {
        std::fprintf(stderr, "quellmark: form %s has no control %s\n", this->form_name.c_str(), x_name);
    } else {
        std::fprintf(stderr, "quellmark: form %s: control %s is not a %s\n", this->form_name.c_str(), x_name,
                     ClassName(x_wanted).c_str());
    }
}
