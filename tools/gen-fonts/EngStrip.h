// One .eng glyph strip: the 95 printable characters 32..126 as S by S cells
// stacked in one column, white ink on black, no grey. Each glyph is
// left-aligned at a small lead column, all share one baseline, and ink
// stays inside columns 1..S-2 and rows 0..S-2, the part of a cell the
// reader draws; its widths, measured on rows 0..S-3, cover all the ink.
#pragma once

#include "host/PictureFile.h"

#include <string>

namespace gen {

constexpr int kFirstGlyph = 32;
constexpr int kGlyphCount = 95;

struct StripLayout {
    int pixel_size = 0; // the face's pixel size that fits the cell
    int lead = 0;       // first ink column of every glyph
    int baseline = 0;   // row of the baseline within a cell
};

// Renders the face file (a DejaVu file name) at the largest pixel size
// whose glyphs all fit a cell of the given size; empty on failure.
host::PixelImage RenderStrip(const std::string& face_file, int cell, StripLayout* layout = nullptr);

} // namespace gen
