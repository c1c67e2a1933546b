// Picture button that opens its HyperLink when clicked, before the click
// event's handlers run. The link text is kept verbatim (no path handling).
#pragma once

#include <memory>
#include <string>

#include "controls/XGraphButton.h"

class XHyperLink;

class XHyperButton : public XGraphButton {
public:
    XHyperButton(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XHyperButton() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;
    void OnClick() override;

    // Does not repaint.
    void SetHyperLink(const std::string& x_link);
    std::string GetHyperLink() const;

private:
    bool changed = false;
    bool deferred = false;
    bool created = false;
    std::unique_ptr<XHyperLink> link;
    XProperty* link_property = nullptr; // owned by the property map
};
