// A strip of tabs with one page per tab ("xct_tabcontrol"). The tabs are
// the control's list items, side by side at the top and 17 pixels high;
// each has a page whose panel lies below the strip, as wide as the control.
// The active tab looks pushed with the control's own bevels and its page
// shows with the top of its frame open under the tab; the others look
// raised and their pages are hidden. A press on a tab activates it; the
// ActivePage property names the active tab by its caption.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "controls/XMenu.h"

class XProperty;
class XTabPage;

class XTabControl : public XMenu {
public:
    XTabControl(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    // Deletes every page and its panel.
    ~XTabControl() override;

    bool MarkChanged(bool x_deferred) override;
    // Also activates the tab that ActivePage named while no tab had it yet.
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    // Every page follows the control's size.
    void SetHeight(int x_height) override;
    void SetWidth(int x_width) override;
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;
    void OnMouseDown() override;
    // A tab and, unless pages are switched off, its page; null for a key
    // already in use.
    XListItem* AddItem(int x_key, std::string x_caption) override;
    // Removes the tab and deletes its page; removing the active tab makes
    // the first remaining one active.
    void RemoveItem(int x_key) override;

    // Activates the first tab with that caption; nothing when there is none.
    void SetActivePage(const std::string& x_name);
    std::string GetActivePage() const { return this->active_page_name; }
    // False for a key that already has a page.
    bool AddPage(int x_key, int x_tab_height);
    XTabPage* FindPage(int x_key) const;
    // Makes the page's tab the pushed one and shows the page in place of the
    // page shown before.
    void ActivatePage(XTabPage* x_page);
    void ShowPage(XTabPage* x_page);
    XTabPage* GetShownPage() const { return this->active_page; }
    XListItem* GetActiveTab() { return ActiveTab(); }
    int GetPageCount() const { return this->page_count; }
    // While set, AddItem makes tabs without pages.

private:
    XListItem* ActiveTab();
    void StyleInactiveTab(XListItem* x_tab);
    void StyleActiveTab(XListItem* x_tab);
    std::optional<int> KeyOf(const XTabPage* x_page) const;
    void ShowAt(XTabPage* x_page, XListItem* x_tab);

    bool changed = false;
    bool deferred = false;
    XProperty* active_page_property = nullptr; // in the property map; deleted by the destructor
    std::map<int, std::unique_ptr<XTabPage>> pages;
    XTabPage* active_page = nullptr;    // one of pages
    XTabPage* activated_page = nullptr; // one of pages
    XListItem* active_tab = nullptr;    // one of the items
    int page_count = 0;
    bool no_pages = false;
    int tab_height = 17;
    std::string active_page_name;
    // The ActivePage last assigned, tried again by the next Update.
    std::string wanted_page_name;
};
