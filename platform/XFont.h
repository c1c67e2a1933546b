// How a piece of text is drawn: the ".eng" font file and its glyph size,
// the colour or texture of the letters, the colour or texture behind them,
// the transparent colour, and the text itself. Every control carries three
// (normal, selected, pushed); captions render from them and the glyph sets
// measure by them.
#pragma once

#include "platform/PictureStore.h"
#include "platform/XGraphicObject.h"

#include <cstdint>
#include <memory>
#include <string>

class XCanvas;

class XFont : public XGraphicObject {
public:
    XFont();
    ~XFont() override;

    // A non-empty name that differs: stored, size taken from the name, and
    // the font marked changed.
    void SetFontName(std::string name);
    std::string GetFontName() const { return this->font_name; }
    // A path that differs: stored made absolute (the current folder in
    // front of a relative one) and the font marked changed.
    void SetTexture(std::string path);
    std::string GetTexture() const { return this->texture; }
    // The texture's picture, read at the first call after the texture is
    // set and held from then on as a share of the path (counted as any
    // picture the program holds); null when it does not load, which is
    // not tried again until the texture changes.
    XCanvas* GetTexturePicture();
    void SetBackTexture(std::string path) { this->back_texture = std::move(path); }
    std::string GetBackTexture() const { return this->back_texture; }
    void SetText(std::string x_text) { this->text = std::move(x_text); }
    std::string GetText() const { return this->text; }
    void SetColor(COLORREF x_color) { this->color = x_color; }
    COLORREF GetColor() const { return this->color; }
    void SetBackColor(COLORREF x_color) { this->back_color = x_color; }
    COLORREF GetBackColor() const { return this->back_color; }
    void SetSize(int32_t x_size) { this->size = x_size; }
    int32_t GetSize() const { return this->size; }
    void SetTransparent(bool x_transparent) { this->transparent = x_transparent ? 1 : 0; }
    bool IsTransparent() const { return this->transparent != 0; }
    void SetTransparentColor(COLORREF x_color) { this->transparent_color = x_color; }
    COLORREF GetTransparentColor() const { return this->transparent_color; }
    void SetChanged(bool x_changed) { this->changed = x_changed ? 1 : 0; }
    // The font's own changed mark (not the object's update flag).
    bool IsChanged() override { return this->changed != 0; }
    bool IsChanged() const { return this->changed != 0; }
    // The part of the font name after its last "\".
    std::string GetFontFileTitle() const;

    // Copies all but the back texture, transparency and transparent colour;
    // nothing when either is null.
    static void Assign(XFont* destination, const XFont* source);
    // The digits between the last "_" and the last "." of a name; 0 when
    // there are none. Clamped to 0..kMaxFontSize.
    static int32_t SizeFromFontName(const std::string& name);

    static constexpr int32_t kMaxFontSize = 256;

private:
    std::string text;
    COLORREF back_color = 0;
    std::string texture;
    std::unique_ptr<XCanvas> texture_picture;
    bool texture_tried = false;
    std::string back_texture;
    uint8_t changed = 0;
    COLORREF color = 0;
    std::string font_name;
    int32_t size = -1;
    uint8_t transparent = 1;
    COLORREF transparent_color = 0;
};
