/*
 * Turns a keyword from a form file into a new control by searching a fixed table of keywords and
 * creator functions. Create and Knows share the same search, so a keyword that Knows accepts has a
 * creator for Create to call. The table keeps no track of what it builds: the pointer from new
 * goes straight back to the caller.
 */
#include "controls/FormFactory.h"

#include "controls/XCheckBox.h"
#include "controls/XComboBox.h"
#include "controls/XCustomListView.h"
#include "controls/XEdit.h"
#include "controls/XGraphButton.h"
#include "controls/XGroupBox.h"
#include "controls/XHyperButton.h"
#include "controls/XImage.h"
#include "controls/XLabel.h"
#include "controls/XListBox.h"
#include "controls/XMainMenu.h"
#include "controls/XPanel.h"
#include "controls/XPopupMenu.h"
#include "controls/XProgressBar.h"
#include "controls/XRadioButton.h"
#include "controls/XRadioGroup.h"
#include "controls/XScrollBar.h"
#include "controls/XScrollBox.h"
#include "controls/XTabControl.h"
#include "controls/XToolBar.h"

#include <iterator>

namespace form_factory {

namespace {

// Gives each class a plain function of the Creator signature, so its address can stand in a row. T
// needs a constructor taking these seven arguments in this order.
template <class T>
XControl* Make(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed)
{
    return new T(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed);
}

// Form files create the list-always-shown combo box.
XControl* MakeComboBox(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                       bool x_changed)
{
    // The extra argument before x_changed is why the combo box cannot go through Make.
    return new XComboBox(x_owner, x_z_order, x_left, x_top, x_width, x_height, 0, x_changed);
}

const Row rows[] = {
    {"xct_label", &Make<XLabel>},
    {"xct_customlistview", &Make<XCustomListView>},
    {"xct_panel", &Make<XPanel>},
    {"xct_image", &Make<XImage>},
    {"xct_graphbutton", &Make<XGraphButton>},
    {"xct_toolbar", &Make<XToolBar>},
    {"xct_scrollbox", &Make<XScrollBox>},
    {"xct_scrollbar", &Make<XScrollBar>},
    {"xct_checkbox", &Make<XCheckBox>},
    {"xct_radiobutton", &Make<XRadioButton>},
    {"xct_groupbox", &Make<XGroupBox>},
    {"xct_radiogroup", &Make<XRadioGroup>},
    {"xct_progressbar", &Make<XProgressBar>},
    {"xct_hyperbutton", &Make<XHyperButton>},
    {"xct_edit", &Make<XEdit>},
    {"xct_listbox", &Make<XListBox>},
    {"xct_combobox", &MakeComboBox},
    {"xct_popupmenu", &Make<XPopupMenu>},
    {"xct_mainmenu", &Make<XMainMenu>},
    {"xct_tabcontrol", &Make<XTabControl>},
};

// The match is exact, case included, and the first matching row wins. The result points into the
// static table, so it must not be deleted.
const Row* Find(const std::string& x_keyword)
{
    for (const Row& row : rows)
        if (x_keyword == row.keyword)
            return &row;
    return nullptr;
}

} // namespace

XControl* Create(const std::string& x_keyword, XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width,
                 int x_height, bool x_changed)
{
    const Row* row = Find(x_keyword);
    return row != nullptr ? row->create(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed) : nullptr;
}

bool Knows(const std::string& x_keyword)
{
    return Find(x_keyword) != nullptr;
}

} // namespace form_factory
