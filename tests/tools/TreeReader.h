// Reading the built data tree in the tools tests: pictures as pixels and
// glyph strips measured and drawn the way the framework's reader does, so
// the checks and the contact sheets see what the game will see.
#pragma once

#include "host/PictureFile.h"

#include <string>
#include <vector>

namespace treetest {

// The picture at a "/"-separated path below the built tree; fails the
// calling test (ADD_FAILURE) and gives an empty image when unreadable.
host::PixelImage ReadTreePicture(const std::string& relative);

// Every file below the tree folder (relative, "/"-separated), sorted.
std::vector<std::string> ListTree(const std::string& folder);

// Glyph advance of character c in a strip of cell size s, as the reader
// measures it: rightmost inked column x of rows 0..s-3 gives x + 2.
int GlyphWidth(const host::PixelImage& strip, int s, int c);

// Draws text white-on-transparent with the strip into target at (x, y),
// in the given colour; returns the advance.
int DrawText(host::PixelImage& target, int x, int y, const host::PixelImage& strip, int s, const std::string& text,
             std::uint32_t colour);

// As DrawText, the letters taking the texture's pixels, tiled from the
// text's top left as the caption painter tiles it.
int DrawTexturedText(host::PixelImage& target, int x, int y, const host::PixelImage& strip, int s,
                     const std::string& text, const host::PixelImage& texture);

// Copies source into target at (x, y), skipping black when keyed.
void Blit(host::PixelImage& target, int x, int y, const host::PixelImage& source, bool keyed);

// Snapshot folder in the build tree (made on first use).
std::string SnapshotDir();

} // namespace treetest
