// Drawing by code into pixel buffers: shapes given as signed distance
// fields, filled with supersampled coverage and a colour function.
// Keyed pictures treat exact black as transparent: a shape's edge over a
// transparent pixel is either fully drawn or left out (no blend with the
// key colour), and nothing visible is ever exactly black.
#pragma once

#include "tools/gen-common/FontFace.h"
#include "tools/gen-common/GenCommon.h"

#include <functional>
#include <string>

namespace gen {

// Negative inside, positive outside, in pixels.
using Field = std::function<double(double x, double y)>;
using Shader = std::function<std::uint32_t(double x, double y)>;

enum class Keying { Opaque, Keyed };

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Fills the shape inside box (the whole image when box is empty).
void FillShape(PixelImage& image, const Field& field, const Shader& shader, Keying keying, Box box = {});
void FillShape(PixelImage& image, const Field& field, std::uint32_t colour, Keying keying, Box box = {});

// Fields.
Field Circle(double cx, double cy, double r);
Field Ellipse(double cx, double cy, double rx, double ry);
Field RoundRect(double x, double y, double w, double h, double radius);
Field Polygon(std::vector<std::pair<double, double>> points);
Field Ring(Field inner_shape, double thickness); // a band of the given width along the edge, inside
Field Union(Field a, Field b);
Field Subtract(Field a, Field b);
Field Intersect(Field a, Field b);

// Shaders.
Shader Solid(std::uint32_t colour);
Shader VerticalGradient(double y0, double y1, std::uint32_t top, std::uint32_t bottom);
// A lit ball: base colour, light from the upper left, a white highlight.
Shader BallShade(double cx, double cy, double r, std::uint32_t base, double gloss = 1.0);

// Text with grey coverage; x is the pen start, baseline the text's
// baseline. Returns the advance.
int DrawText(PixelImage& image, FontFace& face, int pixel_size, double x, double baseline, const std::string& text,
             const Shader& shader, Keying keying);
int TextWidth(FontFace& face, int pixel_size, const std::string& text);

// A seamless tile blending a and b by value noise (period cells across).
PixelImage NoiseTile(int w, int h, std::uint32_t a, std::uint32_t b, int period, std::uint32_t seed, int octaves);

// Replaces exact black with the nearest visible colour (for opaque
// pictures, whose every pixel shows).
void NoExactBlack(PixelImage& image);

} // namespace gen
