// The loaded form of one ".eng" font: its strip picture and the advance of
// every character, measured once from the strip's pixels and kept in the
// width cache "$Cache\font_cache.xml" so later runs need not scan again.
// Sets are made on first use, one per font file name, and live until
// ReleaseAllGlyphSets. They draw a font's text into a new canvas and answer
// how wide a text is and which character lies under a pixel offset.
#pragma once

#include "platform/AlignmentBox.h"
#include "platform/PictureStore.h"

#include <cstdint>
#include <memory>
#include <string>

class XCanvas;
class XFont;

class GlyphSet {
public:
    explicit GlyphSet(XFont* font);
    virtual ~GlyphSet();
    GlyphSet(const GlyphSet&) = delete;
    GlyphSet& operator=(const GlyphSet&) = delete;

    // A new canvas with the font's current text in white on its back
    // colour, owned by the caller; null for an empty text, a character
    // without a glyph, or a font that cannot be drawn.
    static XCanvas* GetTextCanvas(XFont* font);
    // The summed advances of the font's text; 0 while no set exists.
    static int32_t MeasureTextWidth(XFont* font);
    // The summed advances of a text in the font's face, and the height of
    // its line, as a caption of it is drawn; the set is made when none
    // exists. 0 for a font that cannot be drawn.
    static int32_t MeasureWidthOf(XFont* font, const std::string& text);
    static int32_t MeasureLineHeight(XFont* font);
    // Whether the font's face has a strip to draw from (its file read and
    // a strip of 95 glyphs); the set is made when none exists.
    static bool CanDraw(XFont* font);
    // Writes the caret index for the offset x and returns the left edge of
    // that character; 0 and the index untouched while no set exists.
    static int32_t CharIndexAtX(XFont* font, int32_t x, int32_t* index);
    static void ReleaseAllGlyphSets();
    // The colour of the letters in the strips (the last ink colour met).
    static COLORREF GetGlyphKeyColor();
    // The rows of a text canvas of the font that its capitals ink, from
    // their tops to the baseline, the same for every text; none while no
    // set exists or its strip cannot be read.
    static ContentRows LetterRowsOf(const XFont* font);

    // The set of a font name, or null (for tests and the edit control).
    static GlyphSet* Find(const std::string& font_name);
    int32_t GetWidth(unsigned char c) const { return this->widths[c]; }
    const XCanvas* GetStrip() const { return this->strip.get(); }

    // The strip's glyph index of a character: code - 32 for 32..126, else -1.
    static int32_t GlyphFromChar(int32_t c);

private:
    static GlyphSet* Create(XFont* font);
    static GlyphSet* Use(XFont* font);
    static GlyphSet* UseOrCreate(XFont* font);
    void LoadStrip();
    void FillDescents();
    void MeasureLetterRows();
    void MeasureGlyphWidths();
    // read: the table's stored widths by code, -1 where none.
    bool ReadCache(const std::string& cache_path, bool* file_opened, int32_t* read);
    void WriteCache(const std::string& cache_path, bool file_opened, const int32_t* stored);
    // *inked is set when the glyph holds ink.
    int32_t MeasureGlyph(int32_t c, int32_t size, bool* inked);
    XCanvas* RenderText() const;
    int32_t TextWidth() const;

    XFont* font = nullptr; // not owned: the last font that used the set
    std::unique_ptr<XCanvas> strip;
    int32_t widths[256] = {};
    int32_t descent[256] = {};
    ContentRows letter_rows;
};
