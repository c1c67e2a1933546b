/*
 * Converts between property values and their text by linear search over constant tables. NameOf
 * goes from value to name and ValueOf from name to value, while HasName only tells whether a name
 * is there; the array templates of the header supply the element count. Each search stops at the
 * first match and compares names by content, case included. The list strings repeat the names of
 * the tables in an order of their own.
 */
#include "controls/base/PropertyText.h"

#include "core/NumberText.h"

namespace property_text {

std::string FromInt(int value)
{
    return IntToStr(value);
}

int ToInt(const std::string& text)
{
    return StrToInt(text);
}

std::string NameOf(const EnumName* table, std::size_t count, int value)
{
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].value == value)
            return table[i].name;
    return {};
}

// When the fallback is also a value in the table, the result alone does not show whether the name
// was found; HasName does.
int ValueOf(const EnumName* table, std::size_t count, std::string_view name, int fallback)
{
    for (std::size_t i = 0; i < count; ++i)
        if (name == table[i].name)
            return table[i].value;
    return fallback;
}

bool HasName(const EnumName* table, std::size_t count, std::string_view name)
{
    for (std::size_t i = 0; i < count; ++i)
        if (name == table[i].name)
            return true;
    return false;
}

// Codes 12, 14, 16 and 22 have no keyword, so NameOf gives the empty text for them.
const EnumName type_keywords[23] = {
    {0, "xct_control"},
    {1, "xct_label"},
    {2, "xct_wintrack"},
    {3, "xct_form"},
    {4, "xct_edit"},
    {5, "xct_panel"},
    {6, "xct_combobox"},
    {7, "xct_groupbox"},
    {8, "xct_radiobutton"},
    {9, "xct_checkbox"},
    {10, "xct_radiogroup"},
    {11, "xct_graphbutton"},
    {13, "xct_scrollbar"},
    {15, "xct_customlistview"},
    {17, "xct_listbox"},
    {18, "xct_popupmenu"},
    {19, "xct_mainmenu"},
    {20, "xct_progressbar"},
    {21, "xct_image"},
    {23, "xct_hyperbutton"},
    {24, "xct_toolbar"},
    {25, "xct_tabcontrol"},
    {0x7FFFFFFF, "xct_usercontrol"},
};

const char* const type_list = "xct_checkbox;xct_combobox;xct_control;xct_edit;xct_form;xct_graphbutton;"
                              "xct_groupbox;xct_label;xct_panel;xct_radiobutton;xct_radiogroup;xct_wintrack;"
                              "xct_customlistview;xct_usercontrol;xct_listbox;xct_popupmenu;xct_mainmenu;"
                              "xct_progressbar;xct_hyperbutton;xct_toolbar;xct_tabcontrol;xct_image;xct_scrollbar";

const EnumName align_names[9] = {
    {0, "xaNone"},   {1, "xaTop"},       {2, "xaBottom"},     {3, "xaLeft"},          {4, "xaRight"},
    {5, "xaClient"}, {6, "xaHorCenter"}, {7, "xaVertCenter"}, {8, "xaHorVertCenter"},
};

// The position in this list is not the value: xaBottom stands first but is 2 in align_names.
const char* const align_list = "xaBottom;xaClient;xaLeft;xaNone;xaRight;xaTop;xaVertCenter;xaHorVertCenter;xaHorCenter";

const EnumName bevel_names[4] = {
    {0, "xbcNone"},
    {1, "xbcLowered"},
    {2, "xbcRaised"},
    {3, "xbcSpace"},
};

const char* const bevel_list = "xbcLowered;xbcNone;xbcRaised;xbcSpace";

} // namespace property_text
