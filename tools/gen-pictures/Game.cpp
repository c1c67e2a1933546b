// The game's pictures: every piece and its animation frames, the cursor
// square's overlays and the level editor's palette buttons.

#include "tools/gen-pictures/Pieces.h"
#include "tools/gen-pictures/Theme.h"

#include <cmath>
#include <functional>

namespace gen {

using namespace theme;

namespace {

// Builds the playing-field pictures from fresh cells, painted either by the shared Draw functions
// or by the effect painters here, and saves them in folders named after the piece and its variant
// number. Frames turns a painter that takes a time t from 0 to 1 into a numbered sequence, so
// stills and animations can use the same painters. The palette buttons redraw their pieces and
// shrink them onto panels instead of reading saved files. MakeGamePictures therefore runs four
// groups that do not depend on each other's order.
std::string Num(int n)
{
    return std::to_string(n);
}

// Calls draw once per frame on a new cell, so nothing carries over from the frame before, and
// numbers the files from 1. With count 16 a loop runs from 0 to 15/16 and a one-shot from 0 to
// 15/15. A one-shot needs a count of at least 2, since count - 1 is the divisor.
void Frames(const std::string& out, const std::string& folder, int count,
            const std::function<void(PixelImage&, double)>& draw, bool cyclic)
{
    for (int i = 1; i <= count; ++i) {
        PixelImage cell = NewCell();
        // Loops never show their first frame twice; one-shots reach t = 1.
        double t = cyclic ? (i - 1) / double(count) : (i - 1) / double(count - 1);
        draw(cell, t);
        Save(out, folder + "/" + Num(i) + ".bmp", cell);
    }
}

// The sphere shrinks and whitens while eight sparks fly out over it. t must stay within 0..1,
// because a negative base under the fractional power would give NaN.
void SphereCollapse(PixelImage& cell, int colour, double t)
{
    std::uint32_t base = SphereColour(colour);
    double r = 18.0 * std::pow(1 - t, 0.9);
    // Rises to 1 at t = 0.3 and is back at 0 by t = 0.7; at t = 0.5 it is 1 - 0.2 / 0.4 = 0.5.
    double flash = t < 0.3 ? t / 0.3 : std::max(0.0, 1 - (t - 0.3) / 0.4);
    // At t = 1 the radius is 0, so the last of the 23 frames shows sparks alone.
    if (r > 0.8) {
        Shader ball = BallShade(kFaceX, kFaceY, r, base);
        FillShape(cell, Circle(kFaceX, kFaceY, r + 1), Scale(base, 0.3), Keying::Keyed);
        FillShape(
            cell, Circle(kFaceX, kFaceY, r),
            [&](double x, double y) { return Mix(ball(x, y), Rgb(255, 255, 255), flash * 0.75); }, Keying::Keyed);
    }
    if (t > 0.08) {
        for (int k = 0; k < 8; ++k) {
            double a = k * M_PI / 4 + 0.3;
            // Sparks travel from 6 towards 23 pixels off the centre while their half-width falls
            // from 4 to 0.8, so they are still visible in the final frame.
            double d = 6 + t * 17, s = 3.2 * (1 - t) + 0.8;
            double x = kFaceX + std::cos(a) * d, y = kFaceY + std::sin(a) * d;
            FillShape(cell, Polygon({{x - s, y}, {x, y - s}, {x + s, y}, {x, y + s}}),
                      Mix(base, Rgb(255, 255, 255), 0.3 + 0.5 * t), Keying::Keyed);
        }
    }
}

void BubbleSnap(PixelImage& cell, double t)
{
    double r = 17.5 * (1 + t * 0.5), cx = kFaceX, cy = 29;
    // The ring breaks into arcs that thin out, then into droplets.
    if (t < 0.6) {
        // Share of each arc already lost: 0 is a closed ring, and 1 would leave nothing, which is
        // where the enclosing condition stops drawing it.
        double gap = t / 0.6;
        Field ring = Ring(Circle(cx, cy, r), 2.6 * (1 - gap * 0.7));
        Field arcs = [=](double x, double y) {
            // Adding pi moves the angle into 0..2 pi; fmod keeps the sign of its input, so
            // negative angles would break the segment positions.
            double a = std::atan2(y - cy, x - cx) + M_PI;
            double segment = std::fmod(a, M_PI / 4) / (M_PI / 4);
            // max intersects the ring with the middle part of each of eight segments. At gap 0.5
            // the positions 0.25 to 0.75 survive. The factor 20 stretches the fraction to roughly
            // pixel scale, so the cut ends get edges comparable to the ring's.
            return std::max(ring(x, y), (std::abs(segment - 0.5) - 0.5 * (1 - gap)) * 20.0);
        };
        FillShape(cell, arcs, Rgb(150, 210, 255), Keying::Keyed);
    }
    for (int k = 0; k < 8; ++k) {
        // The offset of pi / 8 puts each droplet at the middle of an arc, where the ring survives
        // longest. The t * t term below adds a fall of up to 6 pixels.
        double a = k * M_PI / 4 + M_PI / 8;
        double d = r + t * 6, s = 2.4 * (1 - t) + 0.6;
        FillShape(cell, Circle(cx + std::cos(a) * d, cy + std::sin(a) * d + t * t * 6, s), Rgb(200, 240, 255),
                  Keying::Keyed);
    }
}

void TeleportProcess(PixelImage& cell, double t)
{
    // Sparks spiralling in to the centre, brighter as they near it.
    for (int k = 0; k < 14; ++k) {
        // Each spark is a fourteenth of the cycle ahead of the one before, and fmod sends it back
        // to the rim after it reaches the centre. For k = 7 and t = 0.75 the sum 1.25 wraps to
        // 0.25, a radius of 14.75. t = 0 and t = 1 give the same picture, so the loop closes.
        double s = std::fmod(k / 14.0 + t, 1.0);
        double a = k * 2.4 + s * 5.0;
        double r = 19 * (1 - s) + 0.5;
        double size = 0.8 + 1.8 * s;
        FillShape(cell, Circle(kFaceX + std::cos(a) * r, kFaceY + std::sin(a) * r, size),
                  Mix(Rgb(120, 170, 255), Rgb(255, 255, 255), s), Keying::Keyed);
    }
    // The squared sine keeps the radius between 3 and 6 and makes it swell twice per loop.
    double glow = 3 + 3 * std::sin(t * 2 * M_PI) * std::sin(t * 2 * M_PI);
    FillShape(cell, Circle(kFaceX, kFaceY, glow), BallShade(kFaceX, kFaceY, glow, Rgb(200, 220, 255), 0.5),
              Keying::Keyed);
}

void Pieces(const std::string& out)
{
    Save(out, "Fly/default.bmp", NewCell());
    for (int v = 0; v <= 14; ++v) {
        PixelImage cell = NewCell();
        DrawBlock(cell, v);
        Save(out, "Block/" + Num(v) + "/default.bmp", cell);
    }
    for (int c = 1; c <= 6; ++c) {
        PixelImage cell = NewCell();
        DrawSphere(cell, c);
        Save(out, "Sphere/" + Num(c) + "/default.bmp", cell);
    }
    for (int v = 1; v <= 3; ++v) {
        PixelImage cell = NewCell();
        DrawStone(cell, v);
        Save(out, "Stone/" + Num(v) + "/default.bmp", cell);
    }
    PixelImage fire = NewCell();
    // Phase 0 is also what the first Burn frame draws, so going from the still to the animation
    // does not jump.
    DrawFire(fire, 0);
    Save(out, "Fire/default.bmp", fire);
    PixelImage bubble = NewCell();
    DrawBubble(bubble);
    Save(out, "Bubble/default.bmp", bubble);
    for (int p = 1; p <= 3; ++p) {
        PixelImage src = NewCell(), dst = NewCell();
        DrawTeleport(src, true, p);
        DrawTeleport(dst, false, p);
        Save(out, "Teleport/Source/" + Num(p) + "/default.bmp", src);
        Save(out, "Teleport/Destination/" + Num(p) + "/default.bmp", dst);
    }
    for (int c = 1; c <= 4; ++c) {
        PixelImage diamond = NewCell(), collector = NewCell();
        DrawDiamond(diamond, c);
        DrawCollector(collector, c);
        Save(out, "Diamond/" + Num(c) + "/default.bmp", diamond);
        Save(out, "Collector/" + Num(c) + "/default.bmp", collector);
    }
}

void Animations(const std::string& out)
{
    for (int c = 1; c <= 6; ++c)
        Frames(
            out, "SphereAnimation/Collapse/" + Num(c), 23,
            [c](PixelImage& cell, double t) { SphereCollapse(cell, c, t); }, false);
    // Starts at 0.06 rather than 0, so the first frame already differs from a stone drawn with 0,
    // and ends at exactly 1.
    for (int v = 1; v <= 4; ++v)
        Frames(
            out, "StoneAnimation/Collapse/" + Num(v), 16,
            [v](PixelImage& cell, double t) { DrawStone(cell, v, 0.06 + t * 0.94); }, false);
    Frames(
        out, "FireAnimation/Burn", 16, [](PixelImage& cell, double t) { DrawFire(cell, t); }, true);
    // The phase covers two burn cycles in 16 frames, twice the pace of Burn, while the last
    // argument runs down from 1 to 0.
    Frames(
        out, "FireAnimation/Fade", 16, [](PixelImage& cell, double t) { DrawFire(cell, t * 2, 1 - t); }, false);
    // A full sine period swings the argument to both sides of 0 and returns to its start, so frame
    // 32 leads smoothly into frame 1.
    Frames(
        out, "BubbleAnimation/Compress", 32,
        [](PixelImage& cell, double t) { DrawBubble(cell, std::sin(t * 2 * M_PI)); }, true);
    Frames(out, "BubbleAnimation/Snap", 16, BubbleSnap, false);
    Frames(out, "TeleportProgressAnimation/TeleportProcess", 32, TeleportProcess, true);
    // The squared sine starts at 0, peaks at frame 9 (t = 0.5) and sinks back, so the loop begins
    // and ends near the plain diamond.
    for (int c = 1; c <= 4; ++c)
        Frames(
            out, "DiamondAnimation/Complete/" + Num(c), 16,
            [c](PixelImage& cell, double t) { DrawDiamond(cell, c, std::pow(std::sin(t * M_PI), 2)); }, true);
}

// The cursor square: corner brackets over the piece and a glow behind it,
// in three moods.
void CursorOverlays(const std::string& out)
{
    struct Mood {
        const char* name;
        std::uint32_t bracket, glow;
    };
    const Mood moods[] = {
        {"unactive", Rgb(200, 210, 230), Rgb(34, 46, 84)},
        {"selected", kTealLight, Rgb(24, 90, 100)},
        {"pushed", kGold, Rgb(110, 70, 20)},
    };
    for (const Mood& m : moods) {
        PixelImage front = NewCell(), back = NewCell();
        FillShape(
            back, RoundRect(1, 9, 39, 39, 6),
            [&](double x, double y) {
                double d = std::hypot(x - kFaceX, y - kFaceY) / 26.0;
                return Mix(m.glow, Scale(m.glow, 0.5), d);
            },
            Keying::Keyed);
        const double L = 10, T = 3;
        // Each entry is a corner point and the signs of the directions in which its two arms run
        // inwards.
        for (auto [cx, cy, sx, sy] :
             {std::tuple{0.5, 8.5, 1, 1}, {40.5, 8.5, -1, 1}, {0.5, 48.5, 1, -1}, {40.5, 48.5, -1, -1}}) {
            // A negative sign moves the start back by the arm's extent, as RoundRect takes the top
            // left corner. For (40.5, 8.5, -1, 1) the flat arm starts at x 30.5 and the upright
            // one at x 37.5, both at y 8.5.
            Field h = RoundRect(sx > 0 ? cx : cx - L, sy > 0 ? cy : cy - T, L, T, 1);
            Field v = RoundRect(sx > 0 ? cx : cx - T, sy > 0 ? cy : cy - L, T, L, 1);
            Field bracket = Union(h, v);
            // Subtracting 0.8 from the field grows the shape by about that much; drawn first, the
            // excess remains as a dark outline.
            FillShape(
                front, [bracket](double x, double y) { return bracket(x, y) - 0.8; }, kInk, Keying::Keyed);
            FillShape(front, bracket, m.bracket, Keying::Keyed);
        }
        Save(out, std::string("BlockFrontBuffer/") + m.name + ".bmp", front);
        Save(out, std::string("BlockBackBuffer/") + m.name + ".bmp", back);
    }
}

// A palette button of 50 by 49: the piece, reduced, on a panel whose rim
// shows the state.
void PaletteButtons(const std::string& out, const std::string& folder, const PixelImage& piece,
                    const char* selected_name = "selected.bmp")
{
    PixelImage small = ShrinkKeyed(piece, 0.8);
    struct State {
        const char* file;
        std::uint32_t rim, top, bottom;
    };
    const State states[] = {
        {"unactive.bmp", Rgb(90, 104, 140), Rgb(36, 48, 90), Rgb(18, 24, 52)},
        {selected_name, kTealLight, Rgb(30, 96, 120), Rgb(14, 40, 64)},
        {"pushed.bmp", kGold, Rgb(110, 72, 24), Rgb(50, 30, 10)},
    };
    for (const State& s : states) {
        // The gradient fills the whole rectangle, so the corners have to be cleared after all
        // other painting.
        PixelImage tile(50, 49);
        for (int y = 0; y < 49; ++y)
            for (int x = 0; x < 50; ++x)
                tile.Set(x, y, Visible(Mix(s.top, s.bottom, y / 48.0)));
        FillShape(tile, Ring(RoundRect(0, 0, 50, 49, 5), 2), s.rim, Keying::Opaque);
        Overlay(tile, small, (50 - small.width) / 2, (49 - small.height) / 2);
        // The corners outside the rounded rim are left transparent.
        for (int y = 0; y < 49; ++y)
            for (int x = 0; x < 50; ++x)
                if (RoundRect(0, 0, 50, 49, 5)(x + 0.5, y + 0.5) > 0.5)
                    tile.Set(x, y, 0);
        // The file part may contain a folder of its own: the bubble's selected picture becomes
        // BubbleEditor/Blocks/selected.bmp.
        Save(out, folder + "/" + s.file, tile);
    }
}

void Palettes(const std::string& out)
{
    // The block palette's first button (key 0, block 0) sits in folder 15.
    for (int v = 0; v <= 14; ++v) {
        PixelImage cell = NewCell();
        DrawBlock(cell, v);
        PaletteButtons(out, "BlockEditor/" + Num(v == 0 ? 15 : v), cell);
    }
    for (int v = 1; v <= 3; ++v) {
        PixelImage cell = NewCell();
        DrawStone(cell, v);
        PaletteButtons(out, "StoneEditor/" + Num(v), cell);
    }
    for (int c = 1; c <= 6; ++c) {
        PixelImage cell = NewCell();
        DrawSphere(cell, c);
        PaletteButtons(out, "SphereEditor/" + Num(c), cell);
    }
    for (int c = 1; c <= 4; ++c) {
        PixelImage diamond = NewCell(), collector = NewCell();
        DrawDiamond(diamond, c);
        DrawCollector(collector, c);
        PaletteButtons(out, "DiamondEditor/" + Num(c), diamond);
        PaletteButtons(out, "CollectorEditor/" + Num(c), collector);
    }
    PixelImage bubble = NewCell();
    DrawBubble(bubble);
    // The bubble palette's selected picture is read from "Blocks".
    PaletteButtons(out, "BubbleEditor", bubble, "Blocks/selected.bmp");
    PixelImage fire = NewCell();
    DrawFire(fire, 0);
    PaletteButtons(out, "FireEditor", fire);
    for (int p = 1; p <= 3; ++p) {
        PixelImage src = NewCell(), dst = NewCell();
        DrawTeleport(src, true, p);
        DrawTeleport(dst, false, p);
        PaletteButtons(out, "Teleport/Source/Editor/" + Num(p), src);
        PaletteButtons(out, "Teleport/Destination/Editor/" + Num(p), dst);
    }
}

} // namespace

void MakeGamePictures(const std::string& out)
{
    Pieces(out);
    Animations(out);
    CursorOverlays(out);
    Palettes(out);
}

} // namespace gen
