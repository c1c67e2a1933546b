// Turns a glyph strip (white letters on the font's back colour) into the
// text canvas a caption shows: letters in the font colour (mode 0) or in
// the font texture (mode 1), keyed with the font's transparent colour. A
// class-wide cache keeps the last texture tiling painted twice in a row at
// one size.
#pragma once

#include "core/XEntity.h"
#include "platform/PictureStore.h"

#include <memory>
#include <string>

class XCanvas;
class XFont;

class XTextPainter : public XEntity {
public:
    XTextPainter();
    ~XTextPainter() override;

    // A new canvas the caller owns, or null (no strip, a mode other than 0
    // and 1, or no canvas could be made).
    XCanvas* Paint(int32_t mode, XFont* font, XCanvas* strip);
    // Fills with the colour, or tiles the texture when one is given.
    static void PaintBackground(XCanvas* canvas, COLORREF color, std::string texture);
    void ReleaseMask();

private:
    XCanvas* PaintColored(XFont* font, XCanvas* strip);
    XCanvas* PaintTextured(XFont* font, XCanvas* strip);

    std::unique_ptr<XCanvas> mask; // only while a mode-0 paint runs
};
