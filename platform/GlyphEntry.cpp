/*
 * Paints a text once, at construction: GlyphSet renders it to a temporary strip, from which
 * XTextPainter makes the canvas the entry keeps.
 */
#include "platform/GlyphEntry.h"

#include "platform/GlyphSet.h"
#include "platform/XCanvas.h"
#include "platform/XFont.h"
#include "platform/XTextPainter.h"

GlyphEntry::GlyphEntry(std::string x_text, XFont* x_font) : text(std::move(x_text)), font(x_font)
{
    std::unique_ptr<XCanvas> strip;
    if (!this->text.empty() && this->font != nullptr) {
        // Must precede GetTextCanvas, which renders the font's own text.
        this->font->SetText(this->text);
        strip.reset(GlyphSet::GetTextCanvas(this->font));
    }
    this->painter = std::make_unique<XTextPainter>();
    if (this->font != nullptr)
        this->canvas.reset(this->painter->Paint(this->font->GetTexture().empty() ? 0 : 1, this->font, strip.get()));
}

GlyphEntry::~GlyphEntry() = default;
