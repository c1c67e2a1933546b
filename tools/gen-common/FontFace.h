// A TrueType face rendered through FreeType, one glyph at a time, either
// as pure two-level ink (for the .eng strips) or with grey coverage (for
// text drawn into ordinary pictures).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gen {

struct GlyphImage {
    int width = 0;
    int rows = 0;
    int left = 0;                        // from the pen to the first column
    int top = 0;                         // from the baseline up to the first row
    int advance = 0;                     // pixels
    std::vector<unsigned char> coverage; // width * rows, 0..255 (mono: 0 or 255)
};

enum class Ink { Mono, Grey };

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // A file of the DejaVu folder ("DejaVuSans.ttf"), or a full path.
    bool Load(const std::string& file);
    bool SetPixelSize(int pixels);
    bool Render(char32_t c, Ink ink, GlyphImage& out);
    // Width of a line of text at the current size (advances and kerning
    // are not applied; the sum of advances).
    int TextWidth(const std::string& text);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace gen
