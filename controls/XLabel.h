// Text label ("xct_label"): one caption in the normal font, placed by one
// of the nine alignments, optionally sizing the control to the text and
// optionally dropping the characters into place (xls_drop_down).
#pragma once

#include <memory>
#include <string>

#include "controls/base/XGraphicControl.h"

class XCanvas;
class XCaption;
class XProperty;

class XLabel : public XGraphicControl {
public:
    enum Style { xls_default = 0, xls_drop_down = 1 };

    XLabel(XControl* x_owner, int x_z_order, int x_left, int x_top, int x_width, int x_height, bool x_changed);
    ~XLabel() override;

    bool MarkChanged(bool x_deferred) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override { return this->changed; }
    bool IsCreated() override { return this->created; }
    void SetCreated(bool x_created) override { this->created = x_created; }

    void SetCaption(std::string x_text);
    std::string GetCaption();
    void SetLabelStyle(int x_style);
    bool IsDropDownRunning() const;
    void SetAutoSize(bool x_on);
    bool GetAutoSize() const { return this->auto_size; }
    void SetCaptionAlign(int x_align);
    int GetCaptionAlign() const { return this->caption_align; }
    // Where the caption's letters begin across the label (0 at its left
    // edge), as its rendering places them; 0 before the caption is made.
    int GetCaptionLeft();

    void SetColor(Colour x_color) override;
    void SetSelectedColor(Colour x_color) override;
    void SetPushedColor(Colour x_color) override;
    void Paint() override;
    bool ExchangeProperty(XProperty* x_property) override;
    void SetTransparentColor(Colour x_color) override;
    void SetTransparent(bool x_transparent) override;
    void SyncFonts() override;

private:
    void RenderCaption();
    // The caption's top-left corner in the label, by the alignment.
    void PlaceCaption(XCanvas* x_text, int& x_left, int& x_top);

    bool created = false;
    bool changed = false;
    bool auto_size = true;
    std::unique_ptr<XCaption> caption_object;
    int label_style = xls_default;
    int caption_align = 8;
    XProperty* caption_property = nullptr;     // owned by the property map
    XProperty* label_style_property = nullptr; // owned by the property map
    XProperty* caption_align_property = nullptr;
    XProperty* auto_size_property = nullptr;
};
