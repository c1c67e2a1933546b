/*
 * Composes a caption canvas by keyed copies: source pixels in the key colour are skipped, so what
 * lies beneath shows there. Paint picks the coloured or the textured way, and each returns a fresh
 * canvas or null. Given a font, both set the strip's colour key and do not restore it. The
 * textured way also keeps a tiling cache, shared by the painters and deleted with the last of
 * them.
 */
#include "platform/XTextPainter.h"

#include "platform/GlyphSet.h"
#include "platform/XCanvas.h"
#include "platform/XFont.h"

namespace {

int32_t painter_count = 0;
XCanvas* cache_canvas = nullptr; // owned by the class
std::string cached_texture;
// The texture last tiled from its picture; a second tiling of it in a row fills the cache.
std::string last_texture;
int32_t repeat_count = 0;

std::unique_ptr<XCanvas> NewCanvas(int32_t w, int32_t h)
{
    auto canvas = std::make_unique<XCanvas>();
    if (!canvas->Create(w, h, false))
        return nullptr;
    return canvas;
}

} // namespace

XTextPainter::XTextPainter()
{
    ++painter_count;
}

XTextPainter::~XTextPainter()
{
    ReleaseMask();
    // The count before the decrement is compared, so 1 means this is the last painter.
    if (painter_count-- == 1) {
        delete cache_canvas;
        cache_canvas = nullptr;
    }
}

void XTextPainter::ReleaseMask()
{
    this->mask.reset();
}

XCanvas* XTextPainter::Paint(int32_t mode, XFont* font, XCanvas* strip)
{
    if (strip == nullptr)
        return nullptr;
    if (mode == 0)
        return PaintColored(font, strip);
    if (mode == 1)
        return PaintTextured(font, strip);
    return nullptr;
}

XCanvas* XTextPainter::PaintColored(XFont* font, XCanvas* strip)
{
    const int32_t w = strip->GetWidth(), h = strip->GetHeight();
    auto a = NewCanvas(w, h);
    if (!a)
        return nullptr;
    this->mask = NewCanvas(w, h);
    if (!this->mask)
        return nullptr;
    if (font == nullptr) {
        ReleaseMask();
        return a.release();
    }
    // The mask becomes the caption with white letters: strip pixels of 0 are skipped and keep the
    // background, the others cover it.
    PaintBackground(this->mask.get(), font->GetBackColor(), font->GetBackTexture());
    strip->SetColorKey(0);
    if (!this->mask->CopyFrom(strip, 0, 0, w, h)) {
        ReleaseMask();
        return a.release();
    }
    // Now the canvas starts in the font colour and the mask covers it except where it is white. A
    // strip pixel 0xFFFFFF thus ends in the font colour, a strip pixel 0 in the background.
    a->Fill(font->GetColor());
    this->mask->SetColorKey(0xFFFFFF);
    const bool copied = a->CopyFrom(this->mask.get(), 0, 0, w, h);
    ReleaseMask();
    if (copied && font->IsTransparent())
        a->SetColorKey(font->GetTransparentColor());
    return a.release();
}

XCanvas* XTextPainter::PaintTextured(XFont* font, XCanvas* strip)
{
    const int32_t w = strip->GetWidth(), h = strip->GetHeight();
    auto b = NewCanvas(w, h);
    if (!b)
        return nullptr;
    if (font == nullptr)
        return b.release();
    PaintBackground(b.get(), font->GetBackColor(), font->GetBackTexture());
    const std::string texture = font->GetTexture();
    // Without a cache the size reads 0 x 0, so a name left in cached_texture matches no strip that
    // has a size.
    const int32_t cache_w = cache_canvas != nullptr ? cache_canvas->GetWidth() : 0;
    const int32_t cache_h = cache_canvas != nullptr ? cache_canvas->GetHeight() : 0;
    if (texture == cached_texture && w == cache_w && h == cache_h) {
        b->Draw(cache_canvas, 0, 0);
    } else {
        // The font holds its texture: read once, not at every caption.
        XCanvas* picture = font->GetTexturePicture();
        if (picture == nullptr) {
            // A texture that cannot be had leaves the letters in the font
            // colour, not in the back colour they would vanish into; a font
            // colour that is its transparent one keeps the strip's white ink.
            const bool vanishes = font->IsTransparent() && font->GetColor() == font->GetTransparentColor();
            b->Fill(vanishes ? 0xFFFFFF : font->GetColor());
        } else {
            b->PaintTextures(picture, 0, 0);
            if (texture == last_texture) {
                // The first paint of a texture sets last_texture, the second raises the count to 1
                // and fills the cache, the third can be drawn from it. Names alone are compared
                // here, so one texture at 100x20 and then at 80x20 caches the 80x20 tiling.
                if (++repeat_count == 1) {
                    const bool existed = cache_canvas != nullptr;
                    if (!existed)
                        cache_canvas = new XCanvas();
                    if (cache_canvas->Create(w, h, existed)) {
                        cached_texture = last_texture;
                        // Copied before the letters go on, so the cache holds the bare tiling.
                        cache_canvas->Draw(b.get(), 0, 0);
                        repeat_count = 0;
                    }
                }
            } else {
                last_texture = texture;
                repeat_count = 0;
            }
        }
    }
    // The letters, in the glyph key colour, let the texture show through;
    // every other strip pixel (the strip's back colour) covers it.
    strip->SetColorKey(GlyphSet::GetGlyphKeyColor());
    if (!b->CopyFrom(strip, 0, 0, w, h))
        return b.release();
    if (font->IsTransparent())
        b->SetColorKey(font->GetTransparentColor());
    return b.release();
}

void XTextPainter::PaintBackground(XCanvas* canvas, COLORREF color, std::string texture)
{
    if (canvas == nullptr)
        return;
    if (texture.empty()) {
        canvas->Fill(color);
        return;
    }
    // The texture is read from its file at each call; when that fails, the canvas stays as it was.
    XCanvas picture;
    if (picture.LoadFromFile(texture))
        canvas->PaintTextures(&picture, 0, 0);
}
