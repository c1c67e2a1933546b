// The game's pieces, drawn into cell pictures of 52 by 49: a 41 by 41
// front face at (0, 8), with the block's top face above it and its right
// face beside it (the neighbours above and to the right cover those when
// they hold a piece). Black is transparent. Animation frames take a phase
// t in [0, 1].
#pragma once

#include "tools/gen-pictures/Draw.h"

namespace gen {

constexpr int kCellWidth = 52;
constexpr int kCellHeight = 49;
// Centre of the front face.
constexpr double kFaceX = 20.5;
constexpr double kFaceY = 28.5;

PixelImage NewCell();
void DrawBlock(PixelImage& cell, int variant); // 0..14
void DrawSphere(PixelImage& cell, int colour, double cx = kFaceX, double cy = kFaceY, double r = 18.0);
void DrawStone(PixelImage& cell, int variant, double t_crumble = 0); // variant 1..4
void DrawFire(PixelImage& cell, double t, double height = 1.0);
void DrawBubble(PixelImage& cell, double squash = 0);
void DrawTeleport(PixelImage& cell, bool source, int pair, double spin = 0);
void DrawDiamond(PixelImage& cell, int colour, double flash = 0, double cx = kFaceX, double cy = kFaceY,
                 double scale = 1.0);
void DrawCollector(PixelImage& cell, int colour);

// A keyed picture reduced by a factor (< 1), keeping black transparent.
PixelImage ShrinkKeyed(const PixelImage& source, double factor);
// Copies source over target at (x, y), black skipped.
void Overlay(PixelImage& target, const PixelImage& source, int x, int y);

} // namespace gen
