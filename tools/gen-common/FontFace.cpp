/*
 * Loads a font through FreeType and copies single glyphs out as one byte a pixel. The calls build
 * on each other: Load opens the face, SetPixelSize sets the size on that face, and only then do
 * Render and TextWidth give useful results. FreeType's handles live in State, which keeps its
 * headers out of the class's own header.
 */
#include "tools/gen-common/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace gen {

struct FontFace::State {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~State()
    {
        // The face goes first, as FT_Done_FreeType also frees the faces still open in its library.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

FontFace::FontFace() : state(std::make_unique<State>()) {}
// Defaulted here, where State is complete; unique_ptr cannot delete it from the header.
FontFace::~FontFace() = default;

bool FontFace::Load(const std::string& file)
{
    // Set up on the first call and reused by later ones.
    if (!state->library && FT_Init_FreeType(&state->library) != 0)
        return false;
    std::string path = file.find('/') == std::string::npos ? std::string(QM_DEJAVU_DIR) + "/" + file : file;
    // The old face is dropped before the new one opens, so a failed load leaves no face and the
    // other methods report that.
    if (state->face) {
        FT_Done_Face(state->face);
        state->face = nullptr;
    }
    if (FT_New_Face(state->library, path.c_str(), 0, &state->face) != 0) {
        std::fprintf(stderr, "cannot load the font %s\n", path.c_str());
        state->face = nullptr;
        return false;
    }
    return true;
}

bool FontFace::SetPixelSize(int pixels)
{
    // A width of 0 means the same as the height.
    return state->face && FT_Set_Pixel_Sizes(state->face, 0, pixels) == 0;
}

bool FontFace::Render(char32_t c, Ink ink, GlyphImage& out)
{
    // Cleared first, so a failed call leaves an empty glyph and not the last one.
    out = GlyphImage();
    if (!state->face)
        return false;
    FT_Int32 flags = FT_LOAD_RENDER | (ink == Ink::Mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Char(state->face, c, flags) != 0)
        return false;
    FT_GlyphSlot slot = state->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = int(bm.width);
    out.rows = int(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // FreeType counts advances in 64ths of a pixel: 640 is 10 pixels, and a fraction is dropped.
    out.advance = int(slot->advance.x >> 6);
    out.coverage.assign(std::size_t(out.width) * out.rows, 0);
    for (int y = 0; y < out.rows; ++y) {
        // Rows are pitch bytes apart, which can differ from the width.
        const unsigned char* row = bm.buffer + y * bm.pitch;
        for (int x = 0; x < out.width; ++x) {
            unsigned char v;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                v = row[x];
            out.coverage[std::size_t(y) * out.width + x] = v;
        }
    }
    return true;
}

int FontFace::TextWidth(const std::string& text)
{
    int w = 0;
    // Each byte is taken as one character code; unsigned keeps those above 127 from turning
    // negative. Characters that fail to load add nothing.
    for (unsigned char ch : text)
        if (state->face && FT_Load_Char(state->face, ch, FT_LOAD_DEFAULT) == 0)
            w += int(state->face->glyph->advance.x >> 6);
    return w;
}

} // namespace gen
