/*
 * Keeps six picture paths for a two-state button and loads the three that fit its state. Assigned
 * property text is reduced to a path relative to the current folder, which is what the property
 * shows, while the full tree path is what gets stored; reading back makes it relative again.
 */
#include "controls/CheckPictures.h"

#include "controls/ControlSupport.h"
#include "controls/XGraphButton.h"
#include "core/PathNames.h"
#include "core/XPathResolver.h"

namespace controls {

namespace {
// Both tables follow the order of the Index enum, since one number picks the property, the file
// and the stored name.
const char* const property_names[6] = {"CheckPicture",   "CheckSelectedPicture",   "CheckPushedPicture",
                                       "UnCheckPicture", "UnCheckSelectedPicture", "UnCheckPushedPicture"};
const char* const file_names[6] = {"\\checked_unactive.bmp",   "\\checked_active.bmp",   "\\checked_push.bmp",
                                   "\\unchecked_unactive.bmp", "\\unchecked_active.bmp", "\\unchecked_push.bmp"};
} // namespace

void CheckPictures::SetDefaults(const std::string& x_alias)
{
    for (int i = 0; i < 6; ++i)
        this->names[i] = ResolvedResource("$CurrentDir\\" + x_alias, file_names[i]);
}

void CheckPictures::AddProperties(XGraphButton* x_button)
{
    for (int i = 0; i < 6; ++i) {
        this->properties[i] = new XProperty(x_button, "xdtString", property_names[i], "", "");
        x_button->AddProperty(this->properties[i]);
    }
}

void CheckPictures::DeleteProperties(XGraphButton* x_button)
{
    // Taken by reference, so that the array's own pointers are nulled once the button has deleted
    // the records.
    for (XProperty*& property : this->properties) {
        x_button->DeleteProperty(property);
        property = nullptr;
    }
}

bool CheckPictures::SetName(int x_index, const std::string& x_path)
{
    if (this->names[x_index] == x_path)
        return false;
    this->names[x_index] = x_path;
    return true;
}

void CheckPictures::Apply(XGraphButton* x_button, bool x_checked) const
{
    // Checked loads entries 0, 1 and 2, unchecked 3, 4 and 5. The qualified calls below bypass any
    // override in a derived control.
    int first = x_checked ? check : uncheck;
    x_button->XGraphButton::MarkChanged(false);
    x_button->SetPicture(this->names[first]);
    x_button->SetSelectedPicture(this->names[first + 1]);
    x_button->SetPushedPicture(this->names[first + 2]);
    x_button->XGraphButton::Update();
}

int CheckPictures::IndexOf(const std::string& x_name)
{
    for (int i = 0; i < 6; ++i)
        if (x_name == property_names[i])
            return i;
    return -1;
}

std::string CheckPictures::Assigned(const XProperty& x_property, const std::string& x_cur, std::string& x_value)
{
    if (x_value.empty())
        return std::string();
    // Kept because the next line overwrites x_value, and a climb out is reported with the text as
    // given.
    const std::string given = x_value;
    x_value = RelativeTo(x_cur, x_value);
    if (ClimbsOut(x_value))
        TellClimbOut(x_property, given);
    return x_value.empty() ? x_value : TreePath(x_cur, x_value);
}

std::string CheckPictures::ReadBack(int x_index, const std::string& x_cur) const
{
    const std::string& stored = this->names[x_index];
    return stored.empty() ? std::string() : RelativeTo(x_cur, stored);
}

} // namespace controls
