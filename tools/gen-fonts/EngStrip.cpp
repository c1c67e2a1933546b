#include "tools/gen-fonts/EngStrip.h"

#include "tools/gen-common/FontFace.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace gen {

namespace {

struct Extent {
    int ascent = 0;
    int descent = 0;
    int width = 0;
};

Extent Measure(FontFace& face, std::vector<GlyphImage>& glyphs)
{
    Extent e;
    glyphs.assign(kGlyphCount, GlyphImage());
    for (int g = 1; g < kGlyphCount; ++g) {
        face.Render(char32_t(kFirstGlyph + g), Ink::Mono, glyphs[g]);
        const GlyphImage& gl = glyphs[g];
        if (gl.width == 0 || gl.rows == 0)
            continue;
        e.ascent = std::max(e.ascent, gl.top);
        e.descent = std::max(e.descent, gl.rows - gl.top);
        e.width = std::max(e.width, gl.width);
    }
    return e;
}

// The blank columns before each glyph: the reader adds one after it.
int LeadFor(int cell) { return std::max(1, cell / 20); }

} // namespace

host::PixelImage RenderStrip(const std::string& face_file, int cell, StripLayout* layout)
{
    FontFace face;
    if (cell < 4 || !face.Load(face_file))
        return {};
    const int lead = LeadFor(cell);
    const int max_rows = cell - 2;          // rows 0..S-3
    const int max_width = cell - 1 - lead;  // columns lead..S-2
    std::vector<GlyphImage> glyphs;
    int size = cell;
    Extent e;
    for (; size >= 3; --size) {
        if (!face.SetPixelSize(size))
            return {};
        e = Measure(face, glyphs);
        if (e.ascent + e.descent <= max_rows && e.width <= max_width)
            break;
    }
    if (size < 3)
        return {};
    host::PixelImage strip(cell, cell * kGlyphCount, 0);
    for (int g = 1; g < kGlyphCount; ++g) {
        const GlyphImage& gl = glyphs[g];
        int top = g * cell + e.ascent - gl.top;
        for (int y = 0; y < gl.rows; ++y)
            for (int x = 0; x < gl.width; ++x)
                if (gl.coverage[std::size_t(y) * gl.width + x])
                    strip.Set(lead + x, top + y, 0xFFFFFF);
    }
    if (layout)
        *layout = StripLayout{size, lead, e.ascent};
    return strip;
}

} // namespace gen
