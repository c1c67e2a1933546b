/*
 * Paints the game pieces into keyed pictures, where a pixel of 0 is transparent. Shapes are built
 * as fields that are negative inside their outline, and FillShape paints each with a flat colour
 * or a shader. Later fills cover earlier ones, so a piece is drawn from back to front: dark
 * outline, body, then highlights. Block fronts and flames set their pixels directly instead.
 * ShrinkKeyed and Overlay work on finished pictures and leave the transparent pixels out.
 */
#include "tools/gen-pictures/Pieces.h"

#include "tools/gen-pictures/Theme.h"

#include <algorithm>
#include <cmath>

namespace gen {

using namespace theme;

namespace {

enum class Pattern { Stone, Brick, Tile, Planks, Plate, Crystal, Ice };

// The pattern holds no colour of its own: FaceColour turns it into a brightness factor and scales
// base by that.
struct BlockStyle {
    std::uint32_t base;
    Pattern pattern;
};

// Fifteen block variants, all of one family: warm and cool stones,
// bricks, wood, metal and crystal.
const BlockStyle kBlocks[15] = {
    {Rgb(128, 132, 144), Pattern::Stone},  // 0 granite
    {Rgb(176, 72, 52), Pattern::Brick},    // 1 red brick
    {Rgb(206, 176, 120), Pattern::Stone},  // 2 sandstone
    {Rgb(64, 110, 190), Pattern::Tile},    // 3 blue tile
    {Rgb(70, 160, 110), Pattern::Crystal}, // 4 jade
    {Rgb(150, 98, 54), Pattern::Planks},   // 5 wood
    {Rgb(150, 164, 180), Pattern::Plate},  // 6 steel
    {Rgb(140, 80, 190), Pattern::Crystal}, // 7 amethyst
    {Rgb(76, 80, 96), Pattern::Brick},     // 8 dark brick
    {Rgb(170, 220, 240), Pattern::Ice},    // 9 ice
    {Rgb(226, 176, 60), Pattern::Plate},   // 10 gold
    {Rgb(190, 110, 70), Pattern::Tile},    // 11 copper tile
    {Rgb(222, 222, 214), Pattern::Stone},  // 12 marble
    {Rgb(96, 130, 70), Pattern::Brick},    // 13 mossy brick
    {Rgb(70, 60, 96), Pattern::Crystal},   // 14 obsidian
};

// Dividing by 41 lets the noise see the whole face as one unit square.
double Noise2(double x, double y, std::uint32_t seed, int period = 4)
{
    return TileNoise(x / 41.0, y / 41.0, period, seed, 3);
}

// The front face's colour at (u, v), 0..41 each.
std::uint32_t FaceColour(const BlockStyle& style, double u, double v, std::uint32_t seed)
{
    std::uint32_t base = style.base;
    double k = 1.0;
    switch (style.pattern) {
    case Pattern::Stone: k = 0.82 + 0.36 * Noise2(u, v, seed, 5); break;
    case Pattern::Brick: {
        // Four courses of 10.25 fill the 41 high face, with bricks half a face wide and odd rows
        // shifted by half a brick. At u = 10.5, v = 12 the row is 1, bu is 20.75 - 20.5 = 0.25,
        // and so the point is mortar.
        int row = int(v / 10.25);
        double off = (row % 2) ? 10.25 : 0;
        double bu = std::fmod(u + off, 20.5), bv = std::fmod(v, 10.25);
        bool mortar = bu < 1.4 || bv < 1.4;
        // Everything after the colon belongs to the brick alone: mortar stays a flat 0.55. Adding
        // row to the seed gives each course its own grain, and bv < 3 leaves a lit strip below the
        // joint.
        k = mortar ? 0.55 : 0.88 + 0.22 * Noise2(u, v, seed + row, 6) + (bv < 3 ? 0.08 : 0);
        break;
    }
    case Pattern::Tile: {
        // Two by two tiles, each fading from about 1.05 at its upper left to 0.85 at its lower
        // right, where tu + tv nears 41.
        double tu = std::fmod(u, 20.5), tv = std::fmod(v, 20.5);
        bool groove = tu < 1.5 || tv < 1.5;
        k = groove ? 0.6 : 1.05 - 0.2 * (tu + tv) / 41.0;
        break;
    }
    case Pattern::Planks: {
        double pu = std::fmod(u, 10.25);
        bool gap = pu < 1.2;
        // The noise is sampled ten times denser across the boards than along them, and it bends
        // the phase of a sine; the result is brought into 0..1.
        double grain = std::sin(v * 0.9 + Noise2(u * 3, v * 0.3, seed) * 9) * 0.5 + 0.5;
        k = gap ? 0.5 : 0.85 + 0.25 * grain;
        break;
    }
    // Falls from 1.1 at the top to 0.8 at the bottom, with a faint ripple running diagonally.
    case Pattern::Plate: k = 1.1 - 0.3 * (v / 41.0) + 0.08 * std::sin((u + v) * 0.25); break;
    case Pattern::Crystal: {
        // Four facets meeting at the centre.
        double du = u - 20.5, dv = v - 20.5;
        // The longer of the two offsets picks the facet: 0 right, 1 left, 2 below, 3 above. At u =
        // 30, v = 25 the offsets are 9.5 and 4.5, so it is the right one, at 0.78. The left and
        // upper facets are the bright ones.
        int facet = std::abs(du) > std::abs(dv) ? (du > 0 ? 0 : 1) : (dv > 0 ? 2 : 3);
        const double light[4] = {0.78, 1.22, 0.66, 1.1};
        k = light[facet] + 0.1 * Noise2(u, v, seed, 3);
        break;
    }
    case Pattern::Ice: k = 0.9 + 0.2 * std::sin((u * 0.8 - v) * 0.3 + Noise2(u, v, seed) * 4); break;
    }
    return Scale(base, k);
}

void Rivet(PixelImage& cell, double x, double y, std::uint32_t base)
{
    FillShape(cell, Circle(x, y, 2.2), BallShade(x, y, 2.2, Scale(base, 1.1)), Keying::Keyed);
}

} // namespace

PixelImage NewCell()
{
    return PixelImage(kCellWidth, kCellHeight, 0);
}

// The two side faces undo their slant before calling FaceColour, so the pattern follows the skew.
// On the top face, (26, 4) gives u = 26 - 5.5 = 20.5 and v = 20: its 8 rows are stretched by 5 to
// span nearly the whole pattern.
void DrawBlock(PixelImage& cell, int variant)
{
    const BlockStyle& style = kBlocks[std::clamp(variant, 0, 14)];
    // The variant goes into the seed, so that blocks sharing a pattern, such as 0, 2 and 12,
    // differ in grain and not just in colour.
    std::uint32_t seed = 100 + std::uint32_t(variant);
    // Top face: lit; right face: in shade.
    FillShape(
        cell, Polygon({{0, 8}, {11, 0}, {52, 0}, {41, 8}}),
        [&](double x, double y) { return Scale(FaceColour(style, x - (8 - y) * 11.0 / 8, y * 5, seed), 1.25); },
        Keying::Keyed);
    FillShape(
        cell, Polygon({{41, 8}, {52, 0}, {52, 41}, {41, 49}}),
        [&](double x, double y) {
            // u runs backwards from 41 at the front edge to 8 at the far one, so the pattern
            // mirrors round the corner. The last term cancels the slope of the upper edge: at
            // (46.5, 4), v is 4 - 8 + 4 = 0.
            return Scale(FaceColour(style, 41 - (x - 41) * 3, y - 8 + (x - 41) * 8.0 / 11, seed), 0.62);
        },
        Keying::Keyed);
    for (int y = 8; y < 49; ++y)
        for (int x = 0; x < 41; ++x) {
            // Samples at pixel centres, so the bevel tests below catch exactly two pixels on each
            // side: 0.5 and 1.5, then 39.5 and 40.5. Light is tested first and wins in the two
            // corners where both would apply.
            double u = x + 0.5, v = y - 8 + 0.5;
            std::uint32_t c = FaceColour(style, u, v, seed);
            // A bevel: light top and left, dark bottom and right.
            if (u < 2 || v < 2)
                c = Mix(c, Rgb(255, 255, 255), 0.28);
            else if (u > 39 || v > 39)
                c = Scale(c, 0.7);
            cell.Set(x, y, Visible(c));
        }
    // Must follow the loop above, which overwrites the whole front face. Each rivet sits 5.5 in
    // from its two nearest sides.
    if (style.pattern == Pattern::Plate)
        for (auto [x, y] : {std::pair{5.5, 13.5}, {35.5, 13.5}, {5.5, 43.5}, {35.5, 43.5}})
            Rivet(cell, x, y, style.base);
    // Edges between the faces, a little darker than either.
    for (int i = 0; i <= 11; ++i) {
        // Walks up the slanted edge from (41, 8) to (51, 0). The last two steps share column 51,
        // since 52 would lie outside the cell.
        int x = 41 + std::min(i, 10), y = 8 - int(i * 8.0 / 11 + 0.5);
        cell.Set(std::min(x, 51), std::max(y, 0), Visible(Scale(style.base, 0.45)));
    }
}

void DrawSphere(PixelImage& cell, int colour, double cx, double cy, double r)
{
    std::uint32_t base = SphereColour(colour);
    // The dark disc goes first; the ball then covers all but a rim one pixel wide.
    FillShape(cell, Circle(cx, cy, r + 1.0), Scale(base, 0.3), Keying::Keyed);
    FillShape(cell, Circle(cx, cy, r), BallShade(cx, cy, r, base), Keying::Keyed);
}

void DrawStone(PixelImage& cell, int variant, double t)
{
    static const std::uint32_t colours[4] = {Rgb(140, 140, 146), Rgb(160, 120, 84), Rgb(104, 118, 140),
                                             Rgb(150, 96, 88)};
    std::uint32_t base = colours[std::clamp(variant, 1, 4) - 1];
    std::uint32_t seed = 300 + std::uint32_t(variant);
    // Uncrumbled: one rough rock. Crumbling (t > 0): five pieces that fall
    // apart and shrink.
    const int pieces = t <= 0 ? 1 : 5;
    // Piece 0 starts straight above the centre and the others follow in steps of 72 degrees. At t
    // = 0.5, spread is 7 and drop 4.5, so piece 0 is centred at y = 30.5 - 9.5 + 4.5 = 25.5 with a
    // radius of about 5.3.
    for (int p = 0; p < pieces; ++p) {
        double angle = p * 2 * M_PI / 5 - M_PI / 2;
        // The drop grows with the square of t, as in a free fall, while the spread is linear.
        double spread = t * 14, drop = t * t * 18;
        double cx = kFaceX + (pieces > 1 ? std::cos(angle) * (6 + spread) : 0);
        double cy = kFaceY + 2 + (pieces > 1 ? std::sin(angle) * (6 + spread * 0.5) + drop : 0);
        double r = pieces > 1 ? 8.5 * (1 - t * 0.75) : 17;
        // Not reached for t up to 1, where r is still about 2.1; it takes a t above 1.2.
        if (r < 0.8)
            continue;
        // A separate seed for each piece keeps the five outlines from being copies.
        std::uint32_t s = seed + std::uint32_t(p) * 17;
        // A circle whose radius varies with the angle: a bump of 0.2 pushes the edge out by 7
        // percent. The factor 1.12 flattens the rock a little. Values are captured by copy, so the
        // field can be copied into the outline's lambda.
        Field rock = [=](double x, double y) {
            double dx = x - cx, dy = (y - cy) * 1.12;
            double a = std::atan2(dy, dx);
            double bump = TileNoise((a + M_PI) / (2 * M_PI), 0.5, 6, s, 2) - 0.5;
            return std::hypot(dx, dy) - r * (1 + bump * 0.35);
        };
        // Subtracting 1 grows the field by about a pixel, which leaves a dark outline once the
        // rock is painted over it.
        FillShape(
            cell, [rock](double x, double y) { return rock(x, y) - 1.0; }, Scale(base, 0.3), Keying::Keyed);
        Shader lit = BallShade(cx, cy, r * 1.15, base, 0.25);
        FillShape(
            cell, rock,
            [=](double x, double y) {
                double grain = 0.85 + 0.3 * TileNoise(x / 20.0, y / 20.0, 3, s + 5, 3);
                return Scale(lit(x, y), grain);
            },
            Keying::Keyed);
    }
}

void DrawFire(PixelImage& cell, double t, double height)
{
    // Coals under the flame.
    FillShape(cell, Ellipse(kFaceX, 45, 15, 3.6), Rgb(70, 20, 10), Keying::Keyed);
    FillShape(
        cell, Ellipse(kFaceX, 44.5, 13, 2.6),
        [](double x, double) { return Mix(Rgb(200, 60, 20), Rgb(255, 170, 60), 0.5 + 0.5 * std::sin(x * 1.3)); },
        Keying::Keyed);
    // A flame this low leaves just the coals, and the return also keeps h, a divisor in tongue,
    // away from zero.
    if (height <= 0.02)
        return;
    const double base_y = 44;
    // Time enters the flame only as whole multiples of phase, so t = 0 and t = 1 give the same
    // frame.
    const double phase = t * 2 * M_PI;
    // One tongue of flame: 1 in its hot core, 0 at its edge, which wavers
    // with a flicker that closes its loop at t = 1.
    auto tongue = [=](double x, double y, double cx, double h, double width, double shift) {
        double up = (base_y - y) / h; // 0 at the base, 1 at the tip
        if (up < -0.08 || up > 1.0)
            return 0.0;
        // Both waves are multiplied by up, so the foot stays put and the tip swings furthest.
        double sway =
            std::sin(phase + shift + up * 5.0) * 2.4 * up + std::sin(2 * phase + shift * 2 + up * 9.0) * 1.1 * up;
        // The width tapers to nothing at the tip and narrows again just below the base; the floor
        // of 0.5 in the next line prevents a division by zero there.
        double half = width * std::pow(std::max(0.0, 1 - up), 0.75) * std::min(1.0, (up + 0.08) * 4);
        double d = std::abs(x - cx - sway) / std::max(0.5, half);
        return std::clamp(1.0 - d, 0.0, 1.0) * std::min(1.0, (1.0 - up) * 3);
    };
    const double h = 36 * height;
    // The three tongues are joined by their maximum, not their sum, which keeps the result in
    // 0..1. The side ones are shorter, dimmer and about a third of a turn apart in phase.
    auto intensity = [=](double x, double y) {
        double main = tongue(x, y, kFaceX, h * (0.92 + 0.08 * std::sin(phase * 2)), 11.5, 0);
        double left = tongue(x, y, kFaceX - 7, h * (0.55 + 0.1 * std::sin(phase + 1)), 7, 2.1);
        double right = tongue(x, y, kFaceX + 7, h * (0.62 + 0.1 * std::sin(phase + 3)), 7, 4.2);
        return std::max(main, std::max(left * 0.85, right * 0.85));
    };
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
            double i = intensity(x + 0.5, y + 0.5);
            // Skipped pixels keep what is there, so the coals show through around the flame.
            if (i < 0.1)
                continue;
            std::uint32_t c;
            // Neighbouring ramps share their end colours, so no band shows at 0.4 or 0.75. For
            // example, i = 0.575 lies halfway from orange to yellow.
            if (i > 0.75)
                c = Mix(Rgb(255, 220, 90), Rgb(255, 252, 220), (i - 0.75) / 0.25);
            else if (i > 0.4)
                c = Mix(Rgb(250, 120, 20), Rgb(255, 220, 90), (i - 0.4) / 0.35);
            else
                c = Mix(Rgb(170, 30, 14), Rgb(250, 120, 20), (i - 0.1) / 0.3);
            cell.Set(x, y, Visible(c));
        }
}

void DrawBubble(PixelImage& cell, double squash)
{
    double r = 17.5, rx = r * (1 + squash * 0.12), ry = r * (1 - squash * 0.12);
    // Equals 46 - ry, so the lowest point stays at y = 46 however it is squashed. With squash = 1,
    // ry is 15.4 and cy moves from 28.5 down to 30.6.
    double cx = kFaceX, cy = 47 - ry - 1; // it rests on its bottom
    Field outer = Ellipse(cx, cy, rx, ry);
    FillShape(
        cell, Ring(outer, 2.6),
        [=](double x, double y) {
            double a = std::atan2(y - cy, x - cx);
            // Doubling the angle repeats the tints twice round the rim and lets them meet without
            // a seam where atan2 jumps.
            return Mix(Rgb(120, 210, 255), Rgb(210, 150, 255), 0.5 + 0.5 * std::sin(a * 2));
        },
        Keying::Keyed);
    // Highlights: a crescent at the upper left, a dot at the lower right.
    Field crescent = Subtract(Ellipse(cx - rx * 0.35, cy - ry * 0.38, rx * 0.36, ry * 0.24),
                              Ellipse(cx - rx * 0.28, cy - ry * 0.28, rx * 0.34, ry * 0.22));
    FillShape(cell, crescent, Rgb(250, 255, 255), Keying::Keyed);
    FillShape(cell, Circle(cx + rx * 0.45, cy + ry * 0.45, 1.8), Rgb(230, 250, 255), Keying::Keyed);
}

void DrawTeleport(PixelImage& cell, bool source, int pair, double spin)
{
    static const std::uint32_t colours[3] = {Rgb(180, 90, 255), Rgb(40, 210, 200), Rgb(255, 150, 40)};
    std::uint32_t c = colours[std::clamp(pair, 1, 3) - 1];
    double cx = kFaceX, cy = kFaceY;
    // A dark tinted disc inside a bright rim.
    FillShape(cell, Circle(cx, cy, 19), Scale(c, 0.35), Keying::Keyed);
    FillShape(
        cell, Circle(cx, cy, 17.5),
        [=](double x, double y) {
            double d = std::hypot(x - cx, y - cy) / 17.5;
            return Mix(Scale(c, 0.15), Scale(c, 0.55), d);
        },
        Keying::Keyed);
    FillShape(cell, Ring(Circle(cx, cy, 18), 2.5), Mix(c, Rgb(255, 255, 255), 0.35), Keying::Keyed);
    if (source) {
        // Three spiral arms turning inwards.
        for (int arm = 0; arm < 3; ++arm) {
            for (int k = 0; k < 24; ++k) {
                double s = k / 24.0;
                // One unit of spin is a full turn, so frames from 0 to 1 close their loop. Along
                // an arm s goes from 0 outside towards 1 inside: the dots wind through about 3.2
                // radians, shrink and brighten.
                double a = spin * 2 * M_PI + arm * 2 * M_PI / 3 + s * 3.2;
                double rr = 15 * (1 - s) + 1;
                FillShape(cell, Circle(cx + std::cos(a) * rr, cy + std::sin(a) * rr, 1.6 * (1 - s * 0.5)),
                          Mix(c, Rgb(255, 255, 255), 0.3 + 0.6 * s), Keying::Keyed, Box{0, 0, kCellWidth, kCellHeight});
            }
        }
    } else {
        // A landing mark: a ring and four chevrons pointing in.
        FillShape(cell, Ring(Circle(cx, cy, 8), 1.6), Mix(c, Rgb(255, 255, 255), 0.5), Keying::Keyed);
        for (int k = 0; k < 4; ++k) {
            double a = k * M_PI / 2 + M_PI / 4 + spin * 2 * M_PI;
            double ca = std::cos(a), sa = std::sin(a);
            // Takes a distance out from the centre and an offset across that direction. The tip at
            // 11 lies nearer the centre than the base at 15.5, so the chevron points inwards at
            // any spin.
            auto at = [&](double r, double side) {
                return std::pair{cx + ca * r - sa * side, cy + sa * r + ca * side};
            };
            FillShape(cell, Polygon({at(11, 0), at(15.5, 4), at(15.5, -4)}), Mix(c, Rgb(255, 255, 255), 0.6),
                      Keying::Keyed);
        }
        FillShape(cell, Circle(cx, cy, 3), BallShade(cx, cy, 3, Mix(c, Rgb(255, 255, 255), 0.4)), Keying::Keyed);
    }
}

void DrawDiamond(PixelImage& cell, int colour, double flash, double cx, double cy, double scale)
{
    std::uint32_t base = DiamondColour(colour);
    // Maps the full-size design, centred on (20.5, 28.5), to the wanted place and size. For
    // DrawCollector's jewel, at scale 0.32 and cy = 28, the culet lands at y = 28 + 17.5 * 0.32 =
    // 33.6.
    auto P = [&](double x, double y) { return std::pair{cx + (x - 20.5) * scale, cy + (y - 28.5) * scale}; };
    // Girdle at y 20, table from 13 to 28 on top at y 12, culet at y 46.
    auto gl = P(3, 20), gr = P(38, 20), tl = P(12, 11), tr = P(29, 11), culet = P(20.5, 46);
    auto mid = P(20.5, 20);
    std::vector<std::pair<double, double>> outline = {gl, tl, tr, gr, culet};
    // The growth of 1.1 is not scaled, so small diamonds keep an outline of the same thickness.
    FillShape(
        cell, [f = Polygon(outline)](double x, double y) { return f(x, y) - 1.1; }, Scale(base, 0.3), Keying::Keyed);
    struct Facet {
        std::vector<std::pair<double, double>> p;
        double light;
    };
    // Order matters: the last two are slivers laid over the outer parts of the two large lower
    // facets.
    const Facet facets[] = {
        {{gl, tl, mid}, 1.15},   {{tl, tr, mid}, 1.45},         {{tr, gr, mid}, 0.95},          {{gl, mid, culet}, 0.8},
        {{mid, gr, culet}, 0.6}, {{gl, P(11, 20), culet}, 1.0}, {{P(30, 20), gr, culet}, 0.75},
    };
    for (const Facet& f : facets) {
        std::uint32_t c = Scale(base, f.light);
        c = Mix(c, Rgb(255, 255, 255), flash * 0.4);
        FillShape(cell, Polygon(f.p), c, Keying::Keyed);
    }
    // A small star on the table.
    auto star = P(16, 14);
    // Two thin crossed rhombs make the star; its arms grow from 2.2 to 7.2 as flash goes from 0 to
    // 1, times scale.
    double s = (2.2 + flash * 5) * scale;
    FillShape(cell,
              Polygon({{star.first - s, star.second},
                       {star.first, star.second - s * 0.3},
                       {star.first + s, star.second},
                       {star.first, star.second + s * 0.3}}),
              Rgb(255, 255, 255), Keying::Keyed);
    FillShape(cell,
              Polygon({{star.first, star.second - s},
                       {star.first + s * 0.3, star.second},
                       {star.first, star.second + s},
                       {star.first - s * 0.3, star.second}}),
              Rgb(255, 255, 255), Keying::Keyed);
}

void DrawCollector(PixelImage& cell, int colour)
{
    std::uint32_t c = DiamondColour(colour);
    // A gold cup with a jewel of its colour on the front and a glow in it.
    FillShape(cell, RoundRect(10, 42, 21, 5, 2), VerticalGradient(42, 47, kGoldLight, kGoldDark), Keying::Keyed);
    FillShape(cell, RoundRect(17.5, 34, 6, 9, 1.5), VerticalGradient(34, 43, kGold, kGoldDark), Keying::Keyed);
    // The second field is negative below y = 20, so the intersection keeps the lower half of the
    // ellipse. The bowl reaches down to y = 37 and hides the top of the stem, which starts at 34.
    Field bowl = Intersect(Ellipse(kFaceX, 20, 18, 17), [](double, double y) { return 20.0 - y; });
    FillShape(
        cell, [bowl](double x, double y) { return bowl(x, y) - 1.0; }, Rgb(70, 40, 8), Keying::Keyed);
    FillShape(
        cell, bowl,
        [](double x, double) { return Mix(Rgb(255, 236, 160), Rgb(170, 100, 20), std::abs(x - 14) / 22.0); },
        Keying::Keyed);
    FillShape(cell, Ellipse(kFaceX, 20, 18, 4.5), Scale(kGoldDark, 0.9), Keying::Keyed);
    FillShape(
        cell, Ellipse(kFaceX, 20.5, 15.5, 3.2),
        [c](double x, double y) {
            double d = std::hypot((x - kFaceX) / 15.5, (y - 20.5) / 3.2);
            return Mix(Mix(c, Rgb(255, 255, 255), 0.5), Scale(c, 0.6), d);
        },
        Keying::Keyed);
    // Comes last so that the jewel lies on the bowl.
    DrawDiamond(cell, colour, 0, kFaceX, 28, 0.32);
}

// Each output pixel averages the box of source pixels it covers. The factor must be above 0, as it
// is a divisor. At 0.5 a 52 by 49 cell becomes 26 by 25, and the last row's box, 48 to 50, is cut
// off at 49.
PixelImage ShrinkKeyed(const PixelImage& source, double factor)
{
    int w = std::max(1, int(source.width * factor + 0.5)), h = std::max(1, int(source.height * factor + 0.5));
    PixelImage out(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx0 = int(x / factor), sx1 = std::max(sx0 + 1, int((x + 1) / factor));
            int sy0 = int(y / factor), sy1 = std::max(sy0 + 1, int((y + 1) / factor));
            double r = 0, g = 0, b = 0;
            int n = 0, all = 0;
            for (int sy = sy0; sy < std::min(sy1, source.height); ++sy)
                for (int sx = sx0; sx < std::min(sx1, source.width); ++sx) {
                    ++all;
                    std::uint32_t p = source.At(sx, sy);
                    // Transparent pixels count towards all but not towards the average, or black
                    // would darken the edges.
                    if (p == 0)
                        continue;
                    r += Red(p);
                    g += Green(p);
                    b += Blue(p);
                    ++n;
                }
            // At least half the box must be coloured: 2 of 4 pixels are enough, 1 of 4 is not. The
            // n > 0 test covers an empty box, where 0 >= 0 holds and n would divide by zero.
            if (n * 2 >= all && n > 0)
                out.Set(x, y, Visible(Rgb(int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5))));
        }
    return out;
}

void Overlay(PixelImage& target, const PixelImage& source, int x0, int y0)
{
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            int tx = x0 + x, ty = y0 + y;
            std::uint32_t p = source.At(x, y);
            // Clipping for each pixel allows negative or overhanging positions: with x0 = -3 the
            // first three columns are dropped.
            if (p != 0 && tx >= 0 && ty >= 0 && tx < target.width && ty < target.height)
                target.Set(tx, ty, p);
        }
}

} // namespace gen
