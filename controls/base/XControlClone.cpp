// Copying controls through their published properties: every property of
// the source writes its state as text and the target applies that text.
#include "controls/base/XControl.h"

#include "controls/base/PropertyText.h"
#include "controls/base/XProperty.h"
#include "core/PathNames.h"
#include "core/XPathResolver.h"
#include "platform/UpwardCalls.h"

using namespace property_text;

namespace {

// Copies a control by sending each property through two exchanges: the source fills the property
// with text, then the same property object, lent to the target for a moment, is applied there. In
// between, geometry, z-order, owner and file names may be replaced in that text. Clone creates its
// target, Assign uses an existing one; both hand on the tables met on the way and then delete the
// map that gathered them, not the tables. The enum fixes the order of the argument arrays and must
// match the names in ReplaceIndex.
enum Replace { replace_left, replace_top, replace_width, replace_height, replace_z, replace_count };

int ReplaceIndex(const std::string& name)
{
    static const char* const names[replace_count] = {"Left", "Top", "Width", "Height", "ZOrder"};
    for (int i = 0; i < replace_count; ++i)
        if (name == names[i])
            return i;
    return -1;
}

} // namespace

// Copies every property of the source to the target. `replace` holds the
// geometry and z-order arguments (-1 keeps the source's value). For a clone
// the Owner takes the owner argument's name; for an assignment -1 geometry
// is not applied at all and ZOrder never is.
void XControl::CopyProperties(XControl* source, XControl* target, bool cloning, const int* replace, XControl* owner_arg,
                              std::map<int, void*>** items_met)
{
    std::string base = XPathResolver().ResolvePath("$CurrentDir");
    for (XProperty* property : source->properties.Walk()) {
        // The property is only borrowed from the source, so its assigned flag and owner are put
        // back at the end of each round.
        bool assigned = property->IsAssigned();
        property->SetAssigned(false);
        // Reading has to come first: it also sets marks that later steps ask for, such as IsFile.
        source->ExchangeProperty(property);
        property->SetAssigned(true);
        if (void* item = property->GetTable()) {
            if (*items_met == nullptr)
                *items_met = new std::map<int, void*>();
            // Keys run 1, 2, 3 in the order met; size + 1 is free because nothing is erased. A
            // table shared by two properties is entered once.
            if (ListLacks(*items_met, item))
                (*items_met)->emplace(static_cast<int>((*items_met)->size()) + 1, item);
        }
        bool apply = property->IsPublished();
        std::string prop_name = property->GetName();
        int index = ReplaceIndex(prop_name);
        if (index >= 0) {
            // With 80 for the width the text becomes "80"; with -1 the source's text stays, which
            // a clone applies and an assignment skips.
            if (replace[index] != -1)
                property->SetValue(FromInt(replace[index]));
            else if (!cloning)
                apply = false;
            if (!cloning && index == replace_z)
                apply = false;
        }
        if (cloning && prop_name == "Owner" && owner_arg != nullptr)
            property->SetValue(owner_arg->GetName());
        // An empty name stays empty, so the target clears its file instead of receiving the bare
        // folder.
        if (property->IsFile() && !property->GetValue().empty())
            property->SetValue(BelowFolder(base, property->GetValue()));
        property->SetOwner(target);
        if (apply)
            target->ExchangeProperty(property);
        property->SetOwner(source);
        property->SetAssigned(assigned);
    }
}

XControl* XControl::Clone(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                          bool x_shallow)
{
    std::string keyword = NameOf(type_keywords, this->type_code);
    if (keyword.empty())
        return nullptr;
    // Creation needs a real size, while the array below keeps the -1. For a source 120 wide and
    // x_width -1, the copy is created 120 wide and CopyProperties leaves the Width text as read.
    int w = x_width == -1 ? this->width : x_width;
    int h = x_height == -1 ? this->height : x_height;
    XControl* copy = Upward().CreateControl(keyword, x_owner, x_z_order, x_left, x_top, w, h, true);
    if (copy == nullptr)
        return nullptr;
    int replace[replace_count] = {x_left, x_top, x_width, x_height, x_z_order};
    std::map<int, void*>* items_met = nullptr;
    CopyProperties(this, copy, true, replace, x_owner, &items_met);
    // A shallow clone ends with its properties: no list items, no submenus, no Update.
    if (!x_shallow) {
        if (this->own_content_size != 0 && items_met != nullptr)
            CopyListItems(copy, items_met, this);
        if (keyword == "xct_mainmenu")
            Upward().CloneSubmenus(copy);
        copy->Update();
    }
    delete items_met;
    return copy;
}

void XControl::Assign(XControl* source, int x_left, int x_top, int x_width, int x_height, bool mark_changed,
                      bool copy_items)
{
    if (source == nullptr)
        return;
    if (mark_changed)
        this->MarkChanged(false);
    int replace[replace_count] = {x_left, x_top, x_width, x_height, -1};
    std::map<int, void*>* items_met = nullptr;
    CopyProperties(source, this, false, replace, nullptr, &items_met);
    // Both flags are needed for the items and the Update; otherwise only the properties are
    // copied.
    if (mark_changed && copy_items) {
        // A list assigned to itself already holds its items: copying them
        // would empty the list the copy reads from.
        if (items_met != nullptr && source != this)
            CopyListItems(this, items_met, source);
        this->Update();
    }
    delete items_met;
}

// Searches by value, since the keys are mere sequence numbers. A null list lacks everything.
bool XControl::ListLacks(const std::map<int, void*>* list, const void* object)
{
    if (list == nullptr)
        return true;
    for (const auto& entry : *list)
        if (entry.second == object)
            return false;
    return true;
}

void XControl::CopyListItems(XControl* target, const std::map<int, void*>* items, XControl* source)
{
    if (target == nullptr || items == nullptr)
        return;
    Upward().CopyListItems(target, items, source);
}
