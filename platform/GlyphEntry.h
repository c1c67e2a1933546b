// One character of a drop-down caption: its own painted canvas and the
// distance it still has to move into line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class XCanvas;
class XFont;
class XTextPainter;

class GlyphEntry {
public:
    // Paints the one-character text with the font (leaving the font's text
    // set to it); the canvas stays null when painting fails.
    GlyphEntry(std::string x_text, XFont* x_font);
    ~GlyphEntry();

    XCanvas* GetCanvas() const { return this->canvas.get(); }
    int32_t GetRemaining() const { return this->remaining; }
    void SetRemaining(int32_t value) { this->remaining = value; }

private:
    std::string text;
    std::unique_ptr<XCanvas> canvas;
    XFont* font = nullptr; // not owned: the caption's
    int32_t remaining = 0;
    std::unique_ptr<XTextPainter> painter;
};
