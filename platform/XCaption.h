// The rendered form of one line of text: the text and the XFont of the
// control that owns it, drawn by the glyph sets and coloured or textured by
// the text painter into a text canvas keyed with the font's transparent
// colour. Style 0 renders the whole text at once; style 1 (drop-down) lets
// the characters slide into line on a 20 ms timer, alternately from above
// and below, repainting the owner at every step.
#pragma once

#include "core/XEntity.h"
#include "platform/AlignmentBox.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CanvasOwner;
class GlyphEntry;
class XCanvas;
class XFont;
class XTextPainter;

class XCaption : public XEntity {
public:
    // Renders at once (style 0). The font is the owning control's; not owned.
    XCaption(XFont* x_font, int32_t x_left, int32_t x_top, int32_t x_z_order, std::string x_text);
    // Kills the caption's timer, so a running drop-down never calls it again.
    ~XCaption() override;

    bool ReCreate() override;
    bool MarkChanged(bool rebuild_too) override;
    bool Update() override;
    bool ClearChanged() override;
    bool IsChanged() override;
    // One step of the drop-down animation.
    void OnTimer() override;

    // A different text is rendered now, or at the next Update while the
    // caption is marked changed.
    void SetText(std::string x_text);
    std::string GetText() const { return this->text; }
    // Adopts and renders a font only when its changed mark is set, then
    // clears the mark.
    void UpdateFont(XFont* x_font);
    XFont* GetFont() const { return this->font; }
    void SetStyle(int32_t x_style);
    // Stored when 0 or more; the canvas moves at the next plain rebuild.
    void SetLeft(int32_t x_left);
    int32_t GetHeight() const { return this->height; }
    int32_t GetWidth() const { return this->width; }
    XCanvas* GetCanvas() const { return this->canvas.get(); }
    // The canvas rows the font's capitals ink, the same for every text.
    ContentRows GetLetterRows() const;
    bool IsAnimating() const { return this->animating != 0; }
    bool IsDropDownRunning() const { return IsAnimating(); }
    void SetOwner(CanvasOwner* x_owner) { this->owner = x_owner; }
    void SetOwnerControl(CanvasOwner* x_owner) { SetOwner(x_owner); }
    void ReleaseCanvases();
    void ReCreateObject();
    void ReCreateDropDown();

    // Stored only; rendering does not depend on it.
    static void SetGlyphCacheEnabled(bool enabled);

private:
    void DrawEntry(const GlyphEntry& entry, bool from_above);

    std::unique_ptr<XCanvas> strip;
    std::unique_ptr<XCanvas> canvas;
    XFont* font = nullptr; // not owned
    int32_t style = 0;
    std::unique_ptr<std::map<int32_t, std::unique_ptr<GlyphEntry>>> entries;
    CanvasOwner* owner = nullptr; // not owned
    uint8_t animating = 0;
    std::unique_ptr<XTextPainter> painter;
    uint8_t changed = 0;
    uint8_t rebuild = 1;
    std::string text;
    int32_t left = 0;
    int32_t top = 0;
    int32_t height = 0;
    int32_t width = 0;
    int32_t z_order = 0;
};
