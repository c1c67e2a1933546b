/*
 * Shows a strip of tabs with one page below it, pairing a tab with its page through the tab's key.
 * Items come from XMenu; the page map owns the pages. A click goes through OnMouseDown and a name
 * through SetActivePage, and both restyle the old and new tab and swap the visible page. Two page
 * pointers are kept: active_page is the page on show, activated_page the last one given to
 * ActivatePage, and they can differ after a click. Painting is held back while the control is
 * marked changed.
 */
#include "controls/XTabControl.h"

#include "controls/ControlSupport.h"
#include "controls/DefaultFont.h"
#include "controls/MenuSupport.h"
#include "controls/XListItem.h"
#include "controls/XListItems.h"
#include "controls/XPanel.h"
#include "controls/XTabPage.h"
#include "controls/base/XProperty.h"

namespace {
constexpr int tab_color = 0xC8D0D4;
constexpr int tab_selected_color = 0xC8BBB6;
} // namespace

XTabControl::XTabControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height,
                         bool x_changed)
    : XMenu(x_owner, x_z_order, x_left, x_top, x_width, x_height, x_changed)
{
    this->active_page_name.clear();
    this->active_page_property = new XProperty(this, "xdtString", "ActivePage", "", "");
    AddProperty(this->active_page_property);
    // Height of the strip: pages start at this offset and are that much shorter than the control.
    this->tab_height = 17;
    this->active_tab = nullptr;
    this->no_pages = false;
    SetDrawBevels(false);
    this->page_count = 0;
    this->active_page = nullptr;
    this->activated_page = nullptr;
    // When true, Paint draws nothing until Update or ClearChanged lowers the flag.
    this->changed = x_changed;
    this->deferred = false;
    SetType(25);
    SetCustomListViewStyle(2);
    controls::SetDefaultFont(GetFont(), 0xFFFFFF, "");
    SetSelectable(true);
    XControl::SetSelected(false);
    for (XProperty* property = NextProperty(true); property; property = NextProperty(false))
        property->SetOwner(this);
    XWinControl::SetBevelOuter(2);
    XWinControl::SetBevelInner(0);
    XWinControl::SetBevelWidth(1);
    XWinControl::SetBorderWidth(0);
    XControl::SetVisible(true);
    XTabControl::Paint();
}

XTabControl::~XTabControl()
{
    // No repaint while the pages go.
    this->changed = true;
    this->active_page = nullptr;
    this->activated_page = nullptr;
    this->active_tab = nullptr;
    DeleteProperty(this->active_page_property);
    this->active_page_property = nullptr;
    // The map owns the pages, so this destroys them while the control they were given as owner
    // still exists.
    this->pages.clear();
}

bool XTabControl::MarkChanged(bool x_deferred)
{
    this->changed = true;
    this->deferred = x_deferred;
    XMenu::MarkChanged(false);
    return x_deferred;
}

bool XTabControl::Update()
{
    this->changed = false;
    this->deferred = false;
    // A form file may give ActivePage before the Items that hold the tab.
    if (!this->wanted_page_name.empty()) {
        // Taken out of the field before use, so a name is tried once here and then dropped, even
        // if no tab carries it.
        std::string wanted = std::move(this->wanted_page_name);
        this->wanted_page_name.clear();
        SetActivePage(wanted);
    }
    return XMenu::Update();
}

bool XTabControl::ClearChanged()
{
    this->changed = false;
    this->deferred = false;
    XMenu::ClearChanged();
    return true;
}

void XTabControl::Paint()
{
    XControl::Invalidate(true);
    // A control under construction or marked changed passes on the invalidation above but does not
    // draw.
    if (XCustomListView::IsCreated() && !this->changed)
        XMenu::Paint();
}

// Inactive: raised, the inner bevel in the control's outer style and
// colours, the outer one in the strip's background; caption at the bottom.
void XTabControl::StyleInactiveTab(XListItem* x_tab)
{
    // A tab from another collection, or null, is left untouched.
    if (!x_tab || x_tab->GetItems() != GetItems())
        return;
    int background = GetItems()->GetTransparentColor();
    controls::ApplyItemLook(x_tab, {.bevel_outer = 2,
                                    .bevel_inner = GetBevelOuter(),
                                    .bevel_width = GetBevelWidth(),
                                    .border_width = GetBorderWidth(),
                                    .outer_up_color = background,
                                    .outer_down_color = background,
                                    .inner_up_color = GetOuterUpColor(),
                                    .inner_down_color = GetOuterDownColor(),
                                    .draw_border_bottom = 0,
                                    .caption_align = 7,
                                    .pushed = 0,
                                    .invalidate_caches = true});
}

// Active: pushed, in the control's own bevels and colours, caption centred.
void XTabControl::StyleActiveTab(XListItem* x_tab)
{
    if (!x_tab)
        return;
    controls::ApplyItemLook(x_tab, {.bevel_outer = GetBevelOuter(),
                                    .bevel_inner = GetBevelInner(),
                                    .bevel_width = GetBevelWidth(),
                                    .border_width = GetBorderWidth(),
                                    .outer_up_color = GetOuterUpColor(),
                                    .outer_down_color = GetOuterDownColor(),
                                    .inner_up_color = GetInnerUpColor(),
                                    .inner_down_color = GetInnerDownColor(),
                                    .draw_border_bottom = 0,
                                    .caption_align = 8,
                                    .pushed = 1,
                                    .invalidate_caches = true});
    // Styling also records the caption, which SetActivePage compares with to detect that a name is
    // already active.
    this->active_page_name = x_tab->GetCaption();
}

XListItem* XTabControl::AddItem(int x_key, std::string x_caption)
{
    XListItem* tab = XMenu::AddItem(x_key, std::move(x_caption));
    if (!tab)
        return nullptr;
    if (!this->changed)
        tab->MarkChanged(false);
    tab->SetAutoSize(false);
    tab->SetAutoAlign(true);
    tab->SetColor(tab_color);
    tab->SetSelectedColor(tab_selected_color);
    tab->SetPushedColor(tab_color);
    tab->SetCaptionAlign(7);
    tab->SetHeightDirectly(this->tab_height);
    tab->SetTabItem(true);
    // The new tab is already in the collection, so a count of 1 means it is the only one and
    // becomes active.
    if (GetItems()->GetCount() == 1) {
        this->active_tab = tab;
        StyleActiveTab(tab);
    } else {
        StyleInactiveTab(tab);
    }
    controls::UpdateWithoutArranging(tab);
    if (!this->no_pages)
        AddPage(x_key, this->tab_height);
    // The first tab shows its page, even where a page of tabs emptied out of
    // the collection is still up.
    if (tab == this->active_tab)
        if (XTabPage* page = FindPage(x_key))
            ActivatePage(page);
    return tab;
}

// The page shows below the strip with the top of its frame open under the
// tab, from the tab's left to its right edge less one.
void XTabControl::ShowAt(XTabPage* x_page, XListItem* x_tab)
{
    // A tab at left 40 and 60 wide opens the frame from 40 to 99.
    x_page->SetFrameGap(x_tab->GetLeft(), x_tab->GetLeft() + x_tab->GetWidth() - 1);
    x_page->Show(0, this->tab_height);
}

bool XTabControl::AddPage(int x_key, int x_tab_height)
{
    // A second page under one key would be held by nothing.
    if (this->pages.count(x_key))
        return false;
    // A 300 by 200 control with a 17 high strip gets a 300 by 183 page. The raw pointer stays
    // valid after the move because the map takes over the same object.
    auto made =
        std::make_unique<XTabPage>(this, GetZOrder() + 1, 0, x_tab_height, GetWidth(), GetHeight() - x_tab_height);
    XTabPage* page = made.get();
    this->pages.emplace(x_key, std::move(made));
    // With no page on show the new one takes that place, and is displayed if a tab is pushed;
    // otherwise it starts hidden.
    if (!this->active_page) {
        this->active_page = page;
        XListItem* tab = GetItems()->GetPushedItem();
        if (tab && tab->IsPushed())
            ShowAt(page, tab);
    } else {
        page->Hide();
    }
    ++this->page_count;
    if (this->page_count == 1)
        ActivatePage(page);
    return true;
}

XTabPage* XTabControl::FindPage(int x_key) const
{
    auto found = this->pages.find(x_key);
    return found == this->pages.end() ? nullptr : found->second.get();
}

// The active tab while the collection still holds it: ClearItems, or a
// removal straight from the collection, delete tabs behind this control's
// back. Compared by address only.
XListItem* XTabControl::ActiveTab()
{
    if (this->active_tab && !GetItems()->Seek(this->active_tab))
        this->active_tab = nullptr;
    return this->active_tab;
}

std::optional<int> XTabControl::KeyOf(const XTabPage* x_page) const
{
    // The map runs from key to page, so the reverse needs a walk. Null and pages already removed
    // give no key.
    for (const auto& [key, page] : this->pages)
        if (page.get() == x_page)
            return key;
    return std::nullopt;
}

void XTabControl::ShowPage(XTabPage* x_page)
{
    this->active_page = x_page;
    if (x_page)
        x_page->GetPanel()->Paint();
}

void XTabControl::ActivatePage(XTabPage* x_page)
{
    // Repeating the last activation does nothing, not even a repaint.
    if (x_page == this->activated_page)
        return;
    this->activated_page = x_page;
    if (std::optional<int> key = KeyOf(x_page)) {
        XListItems* list = GetItems();
        // The old tab is released before the new one is pushed, so the two are not pushed
        // together.
        if (XListItem* before = list->GetPushedItem())
            before->SetPushed(false);
        if (XListItem* tab = list->Find(*key)) {
            tab->SetPushed(true);
            list->SetPushedItem(tab);
            // One page at a time: the one shown before goes.
            if (this->active_page && this->active_page != x_page)
                this->active_page->Hide();
            ShowAt(x_page, tab);
            ShowPage(x_page);
        }
    }
    XTabControl::Paint();
}

void XTabControl::OnMouseDown()
{
    // XMenu handles the press first, so that GetPushedItem below gives the tab just clicked. The
    // old tab is restyled before the new one; the other way round, a click on the tab already
    // active would leave it looking inactive.
    XMenu::OnMouseDown();
    StyleInactiveTab(ActiveTab());
    XListItem* tab = GetItems()->GetPushedItem();
    if (!tab)
        return;
    this->active_tab = tab;
    StyleActiveTab(tab);
    XTabPage* page = FindPage(tab->GetKey());
    if (!page)
        return;
    if (this->active_page && this->active_page != page)
        this->active_page->Hide();
    ShowAt(page, tab);
    ShowPage(page);
}

void XTabControl::SetActivePage(const std::string& x_name)
{
    if (x_name == this->active_page_name)
        return;
    XListItems* list = GetItems();
    XListItem* tab = nullptr;
    // The first tab with a matching caption wins, so a duplicate caption further on cannot be
    // reached by name. An unknown name leaves the active tab as it is.
    for (list->First(); !list->AtEnd(); list->Next()) {
        if (list->Current()->GetCaption() == x_name) {
            tab = list->Current();
            break;
        }
    }
    if (!tab)
        return;
    StyleInactiveTab(ActiveTab());
    this->active_tab = tab;
    StyleActiveTab(tab);
    XTabPage* page = FindPage(tab->GetKey());
    // A tab without a page, as when no_pages is set, is still styled as active.
    if (!page)
        return;
    // A click changes the page on show but not activated_page. If page A was activated and B then
    // clicked, ActivatePage for A would return at once; clearing the field lets A come back.
    this->activated_page = nullptr;
    page->GetPanel()->Paint();
    ActivatePage(page);
    this->active_page_name = x_name;
}

void XTabControl::RemoveItem(int x_key)
{
    auto found = this->pages.find(x_key);
    if (found != this->pages.end()) {
        XTabPage* page = found->second.get();
        // No pointer may outlive the page or the tab.
        if (this->active_page == page)
            this->active_page = nullptr;
        if (this->activated_page == page)
            this->activated_page = nullptr;
        this->pages.erase(found);
    }
    XListItem* tab = GetItems()->Find(x_key);
    // Worked out before XMenu::RemoveItem, after which the tab pointer must not be used.
    bool was_active = tab && tab == ActiveTab();
    if (was_active) {
        this->active_tab = nullptr;
        // Cleared so that a remaining tab with the same caption is not taken for the active one
        // and skipped by SetActivePage.
        this->active_page_name.clear();
    }
    XMenu::RemoveItem(x_key);
    XListItems* list = GetItems();
    list->First();
    if (XListItem* first = list->Current()) {
        // Removing a tab in the background leaves the active one as it is.
        if (!ActiveTab())
            SetActivePage(first->GetCaption());
    }
    XTabControl::Paint();
}

void XTabControl::SetWidth(int x_width)
{
    if (x_width == GetWidth())
        return;
    XMenu::SetWidth(x_width);
    // The pages take the size the control took (a locked size stays).
    for (auto& [key, page] : this->pages) {
        page->GetPanel()->SetWidth(GetWidth());
        page->GetPanel()->Paint();
    }
}

void XTabControl::SetHeight(int x_height)
{
    if (x_height == GetHeight())
        return;
    XMenu::SetHeight(x_height);
    for (auto& [key, page] : this->pages) {
        // The strip keeps its height and the page takes the change: a control 217 high gives
        // panels 200 high.
        page->GetPanel()->SetHeight(GetHeight() - this->tab_height);
        page->GetPanel()->Paint();
    }
}

bool XTabControl::ExchangeProperty(XProperty* x_property)
{
    if (x_property && x_property->GetOwner() && x_property->GetName() == "ActivePage") {
        if (!x_property->IsAssigned())
            x_property->SetValue(this->active_page_name);
        else {
            // Tried at once for tabs that exist already, and kept for Update in case the tab is
            // added later.
            SetActivePage(x_property->GetValue());
            this->wanted_page_name = x_property->GetValue();
        }
    }
    XMenu::ExchangeProperty(x_property);
    return true;
}
