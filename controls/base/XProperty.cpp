/*
 * Builds properties and reports file names that leave the data tree. The property overload of
 * TellClimbOut works out the form file and the owner's name, then passes them to the text
 * overload, which prints. RecordNameScope swaps the record name used there, so nested scopes must
 * end in reverse order.
 */
#include "controls/base/XProperty.h"

#include "controls/base/XControl.h"
#include "core/XDatabase.h"
#include "core/XXMLDatabase.h"
#include "host/Paths.h"

#include <cstdio>

XProperty::XProperty(XControl* x_owner, std::string x_data_type, std::string x_name, std::string x_value,
                     std::string x_value_list)
    : owner(x_owner), data_type(std::move(x_data_type)), name(std::move(x_name)), value(std::move(x_value)),
      value_list(std::move(x_value_list))
{}

void TellClimbOut(const std::string& file, const std::string& what, const std::string& owner, const std::string& value)
{
    const std::string from = file.empty() ? file : host::NativePath(file) + ": ";
    std::fprintf(stderr, "quellmark: %sthe %s of %s points outside the data tree (%s); it is left out\n", from.c_str(),
                 what.c_str(), owner.c_str(), value.c_str());
}

namespace {

// The control whose record the loader applies, and that record's Name.
const XControl* named_control = nullptr; // not owned
std::string named_as;

} // namespace

void TellClimbOut(const XProperty& property, const std::string& value)
{
    // The data source is an untyped pointer, so whoever sets it must pass an XDatabase; null just
    // leaves out the file name.
    const auto* database = static_cast<const XDatabase*>(property.GetDataSource());
    const XXMLDatabase* store = database != nullptr ? database->GetXMLDatabase() : nullptr;
    const XControl* owner = property.GetOwner();
    // The record's Name wins only for the control in the current scope and only when not empty; no
    // owner gives a question mark.
    const std::string owner_name = owner == nullptr                              ? std::string("?")
                                   : owner == named_control && !named_as.empty() ? named_as
                                                                                 : owner->GetName();
    TellClimbOut(store != nullptr ? store->GetFilePath() : std::string(), property.GetName(), owner_name, value);
}

// The outer scope's values are saved before the body overwrites them, and the destructor puts them
// back.
RecordNameScope::RecordNameScope(const XControl* control, std::string name)
    : previous_control(named_control), previous_name(std::move(named_as))
{
    named_control = control;
    named_as = std::move(name);
}

RecordNameScope::~RecordNameScope()
{
    named_control = this->previous_control;
    named_as = std::move(this->previous_name);
}
