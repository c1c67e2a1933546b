/*
 * Paints shapes and text into a pixel buffer, one pixel at a time. A Field says how far a point
 * lies from a shape's edge and a Shader gives the colour there; both are closures that hold copies
 * of their arguments, so they can be nested and kept. FillShape and DrawText turn these into a
 * coverage for each pixel and hand it to Put, which alone decides between blending and the
 * transparent key. Since Put blends with what is already there, shapes must be drawn from back to
 * front.
 */
#include "tools/gen-pictures/Draw.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

constexpr int kSamples = 4; // per axis

// Needs x and y inside the image; both callers clip first. On a keyed, still transparent pixel, 8
// of 16 samples paint it fully and 7 leave it alone. Once painted, it blends like an opaque one.
void Put(PixelImage& image, int x, int y, std::uint32_t colour, double coverage, Keying keying)
{
    if (coverage <= 0)
        return;
    std::uint32_t dest = image.At(x, y);
    if (keying == Keying::Keyed && dest == 0) {
        if (coverage >= 0.5)
            image.Set(x, y, Visible(colour));
        return;
    }
    std::uint32_t out = coverage >= 1 ? colour : Mix(dest, colour, coverage);
    // A blend of dark colours can come out as 0, which would punch a transparent hole in a keyed
    // picture.
    image.Set(x, y, keying == Keying::Keyed ? Visible(out) : out);
}

} // namespace

void FillShape(PixelImage& image, const Field& field, const Shader& shader, Keying keying, Box box)
{
    // A computed box that shrinks to nothing also selects the whole image, so callers must skip
    // that case themselves.
    if (box.w <= 0 || box.h <= 0)
        box = Box{0, 0, image.width, image.height};
    int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
    int x1 = std::min(image.width, box.x + box.w), y1 = std::min(image.height, box.y + box.h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Quick test at the centre: far inside or outside needs no samples.
            double d = field(x + 0.5, y + 0.5);
            if (d > 1.0)
                continue;
            // Samples lie at most about 0.53 from the centre, so beyond 1 they all fall on one
            // side. This holds only while a field never overstates its distance.
            if (d < -1.0) {
                Put(image, x, y, shader(x + 0.5, y + 0.5), 1.0, keying);
                continue;
            }
            int inside = 0;
            double sx = 0, sy = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    double px = x + (i + 0.5) / kSamples, py = y + (j + 0.5) / kSamples;
                    if (field(px, py) < 0) {
                        ++inside;
                        sx += px;
                        sy += py;
                    }
                }
            if (inside == 0)
                continue;
            // The colour is taken at the mean of the inside samples: with only the left half
            // covered, that is x + 0.25, not the centre.
            Put(image, x, y, shader(sx / inside, sy / inside), inside / double(kSamples * kSamples), keying);
        }
}

void FillShape(PixelImage& image, const Field& field, std::uint32_t colour, Keying keying, Box box)
{
    FillShape(image, field, Solid(colour), keying, box);
}

Field Circle(double cx, double cy, double r)
{
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

// Approximate distance, never more than the true one: with radii 10 and 5, a point 20 to the right
// of the centre gives 5, not 10. Both radii must be above zero.
Field Ellipse(double cx, double cy, double rx, double ry)
{
    return [=](double x, double y) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        double k = std::sqrt(dx * dx + dy * dy);
        return (k - 1.0) * std::min(rx, ry);
    };
}

// Measures from an inner box shrunk by the radius. For a 16 by 16 square of radius 3, the centre
// gives -5 - 3 = -8.
Field RoundRect(double x, double y, double w, double h, double radius)
{
    double cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return [=](double px, double py) {
        double qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
        double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
        return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - radius;
    };
}

// The nearest edge gives the size and an even-odd crossing count the sign, so the winding order
// does not matter. No points means outside everywhere.
Field Polygon(std::vector<std::pair<double, double>> points)
{
    return [points](double px, double py) {
        double d = 1e9;
        bool inside = false;
        std::size_t n = points.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            auto [xi, yi] = points[i];
            auto [xj, yj] = points[j];
            double ex = xj - xi, ey = yj - yi, wx = px - xi, wy = py - yi;
            double len2 = ex * ex + ey * ey;
            double t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0, 1.0) : 0.0;
            d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
            // A horizontal edge fails the first test, which also keeps the division from meeting
            // zero.
            if (((yi > py) != (yj > py)) && (px < (xj - xi) * (py - yi) / (yj - yi) + xi))
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

// With thickness 3, depth 1 gives -1 (painted) and depth 5 gives 2 (hollow).
Field Ring(Field shape, double thickness)
{
    return [=](double x, double y) {
        double d = shape(x, y);
        return std::max(d, -d - thickness);
    };
}

Field Union(Field a, Field b)
{
    return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

Field Subtract(Field a, Field b)
{
    return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

Field Intersect(Field a, Field b)
{
    return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

Shader Solid(std::uint32_t colour)
{
    return [=](double, double) { return colour; };
}

Shader VerticalGradient(double y0, double y1, std::uint32_t top, std::uint32_t bottom)
{
    // The floor keeps a span of no height from dividing by zero.
    return [=](double, double y) { return Mix(top, bottom, (y - y0) / std::max(1e-6, y1 - y0)); };
}

Shader BallShade(double cx, double cy, double r, std::uint32_t base, double gloss)
{
    return [=](double x, double y) {
        double nx = (x - cx) / r, ny = (y - cy) / r;
        double nz2 = 1 - nx * nx - ny * ny;
        double nz = nz2 > 0 ? std::sqrt(nz2) : 0;
        // Light from the upper left, towards the viewer.
        const double lx = -0.45, ly = -0.55, lz = 0.70;
        double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
        double rz = 2 * (nx * lx + ny * ly + nz * lz) * nz - lz; // reflected, towards viewer
        // The high power keeps the glint small: at the ball's centre rz is 0.7, which adds only
        // about 0.0002.
        double highlight = std::pow(std::max(0.0, rz), 24) * gloss;
        // Light bounced from below warms the lower rim.
        double rim = std::pow(std::max(0.0, ny), 3) * 0.35 * (1 - nz);
        std::uint32_t c = Scale(base, 0.28 + 0.95 * diffuse + rim);
        return Mix(c, Rgb(255, 255, 255), std::min(1.0, highlight));
    };
}

int TextWidth(FontFace& face, int pixel_size, const std::string& text)
{
    face.SetPixelSize(pixel_size);
    return face.TextWidth(text);
}

int DrawText(PixelImage& image, FontFace& face, int pixel_size, double x, double baseline, const std::string& text,
             const Shader& shader, Keying keying)
{
    face.SetPixelSize(pixel_size);
    double pen = x;
    // Each byte is one character, so multi-byte UTF-8 text would come out as several wrong glyphs.
    for (unsigned char ch : text) {
        GlyphImage g;
        if (!face.Render(ch, Ink::Grey, g))
            continue;
        int gx = int(std::lround(pen)) + g.left, gy = int(std::lround(baseline)) - g.top;
        for (int y = 0; y < g.rows; ++y)
            for (int xx = 0; xx < g.width; ++xx) {
                int tx = gx + xx, ty = gy + y;
                if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height)
                    continue;
                double cov = g.coverage[std::size_t(y) * g.width + xx] / 255.0;
                Put(image, tx, ty, shader(tx + 0.5, ty + 0.5), cov, keying);
            }
        // The pen moves on even when the glyph was clipped, so the returned advance covers text
        // outside the image.
        pen += g.advance;
    }
    return int(std::lround(pen - x));
}

PixelImage NoiseTile(int w, int h, std::uint32_t a, std::uint32_t b, int period, std::uint32_t seed, int octaves)
{
    PixelImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Set(x, y, Visible(Mix(a, b, TileNoise(double(x) / w, double(y) / h, period, seed, octaves))));
    return image;
}

void NoExactBlack(PixelImage& image)
{
    // Also clears the bits above the colour; on a keyed picture it would make the transparent area
    // opaque.
    for (auto& p : image.pixels)
        p = Visible(p);
}

} // namespace gen
