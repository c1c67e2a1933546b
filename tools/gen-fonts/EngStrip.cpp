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

// Letters and digits set the size; the few taller signs (brackets, bars,
// the dollar and the at sign) are drawn a little smaller when they would
// not fit, rather than shrinking every letter for them.
bool SetsTheSize(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

Extent Measure(FontFace& face, std::vector<GlyphImage>& glyphs)
{
    Extent e;
    glyphs.assign(kGlyphCount, GlyphImage());
    for (int g = 1; g < kGlyphCount; ++g) {
        face.Render(char32_t(kFirstGlyph + g), Ink::Mono, glyphs[g]);
        const GlyphImage& gl = glyphs[g];
        if (gl.width == 0 || gl.rows == 0 || !SetsTheSize(kFirstGlyph + g))
            continue;
        e.ascent = std::max(e.ascent, gl.top);
        e.descent = std::max(e.descent, gl.rows - gl.top);
        e.width = std::max(e.width, gl.width);
    }
    return e;
}

// The blank columns before each glyph: the reader adds one after it.
int LeadFor(int cell)
{
    return std::max(1, cell / 20);
}

// A colon between dashes ("-:--") reads as a plus when they stand as close
// as letters do. Only the space before a glyph can be set, so a dash keeps
// well clear of the colon before it; the colon itself stays close to a
// digit, and "0:38" reads as one time.
int ExtraLeadFor(int glyph, int cell)
{
    char32_t c = char32_t(kFirstGlyph + glyph);
    if (c == U'-')
        return std::max(2, cell / 5);
    return c == U':' ? std::max(1, cell / 7) : 0;
}

} // namespace

host::PixelImage RenderStrip(const std::string& face_file, int cell, StripLayout* layout)
{
    FontFace face;
    if (cell < 4 || !face.Load(face_file))
        return {};
    const int lead = LeadFor(cell);
    // The reader copies rows 0..S-2 and measures widths on rows 0..S-3:
    // a descender may use row S-2 as long as it does not reach further
    // right than the rest of its glyph.
    const int max_rows = cell - 1;
    const int max_width = cell - 1 - lead; // columns lead..S-2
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
        GlyphImage& gl = glyphs[g];
        const int extra = ExtraLeadFor(g, cell);
        auto fits = [&](const GlyphImage& x) {
            if (x.width > max_width - extra || x.top > e.ascent || x.rows - x.top > max_rows - e.ascent)
                return false;
            int measured = -1, inked = -1;
            for (int y = 0; y < x.rows; ++y)
                for (int xx = 0; xx < x.width; ++xx)
                    if (x.coverage[std::size_t(y) * x.width + xx]) {
                        inked = std::max(inked, xx);
                        if (e.ascent - x.top + y <= cell - 3)
                            measured = std::max(measured, xx);
                    }
            return measured == inked;
        };
        for (int smaller = size - 1; !fits(gl) && smaller >= 3; --smaller) {
            face.SetPixelSize(smaller);
            face.Render(char32_t(kFirstGlyph + g), Ink::Mono, gl);
        }
        if (!fits(gl))
            return {};
        int top = g * cell + e.ascent - gl.top;
        for (int y = 0; y < gl.rows; ++y)
            for (int x = 0; x < gl.width; ++x)
                if (gl.coverage[std::size_t(y) * gl.width + x])
                    strip.Set(lead + extra + x, top + y, 0xFFFFFF);
    }
    if (layout)
        *layout = StripLayout{size, lead, e.ascent};
    return strip;
}

} // namespace gen
