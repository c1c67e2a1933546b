// The framework's own pictures: font fills, the cursor and its three
// animations, the intro, the desktop backgrounds, the window icon.

#include "tools/gen-pictures/Draw.h"
#include "tools/gen-pictures/Theme.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {

using namespace theme;

namespace {

// A metallic band for letter textures: bright top, a darker horizon a
// little below the middle of the letters, a lighter reflection under it.
PixelImage Chrome(int w, int h, int letter_height, std::uint32_t top, std::uint32_t mid, std::uint32_t horizon,
                  std::uint32_t low)
{
    PixelImage image(w, h);
    for (int y = 0; y < h; ++y) {
        double t = std::min(1.0, (y + 0.5) / letter_height);
        std::uint32_t c;
        if (t < 0.5)
            c = Mix(top, mid, t / 0.5);
        else if (t < 0.56)
            c = Mix(mid, horizon, (t - 0.5) / 0.06);
        else
            c = Mix(horizon, low, (t - 0.56) / 0.44);
        for (int x = 0; x < w; ++x) {
            // A faint diagonal sheen keeps large letters from looking flat.
            double sheen = 0.06 * std::sin((x + y * 0.6) * 0.21);
            image.Set(x, y, Visible(Scale(c, 1.0 + sheen)));
        }
    }
    return image;
}

std::uint32_t Hue(double h)
{
    h = h - std::floor(h);
    double r = std::clamp(std::abs(h * 6 - 3) - 1, 0.0, 1.0);
    double g = std::clamp(2 - std::abs(h * 6 - 2), 0.0, 1.0);
    double b = std::clamp(2 - std::abs(h * 6 - 4), 0.0, 1.0);
    return Rgb(int(40 + r * 215), int(40 + g * 215), int(40 + b * 215));
}

// Adds a pixel of noise per channel so slow gradients do not band.
void Dither(PixelImage& image, std::uint32_t seed)
{
    Random random(seed);
    for (auto& p : image.pixels) {
        int d = random.Range(-1, 1);
        p = Rgb(std::clamp(Red(p) + d, 0, 255), std::clamp(Green(p) + d, 0, 255), std::clamp(Blue(p) + d, 0, 255));
    }
}

} // namespace

void MakeFills(const std::string& out)
{
    // Default text is textured with black.bmp: dark, never the key colour.
    PixelImage black(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            black.Set(x, y, Mix(Rgb(34, 38, 52), Rgb(12, 13, 18), std::min(1.0, y / 16.0)));
    Save(out, "Fill/black.bmp", black);
    Save(out, "Fill/white.bmp", PixelImage(32, 32, Rgb(250, 250, 246)));

    Save(out, "Fill/golden.bmp",
         Chrome(64, 64, 46, kGoldLight, Rgb(250, 196, 72), Rgb(168, 100, 22), Rgb(255, 222, 120)));
    Save(out, "Fill/red1.bmp",
         Chrome(64, 64, 46, Rgb(255, 190, 170), Rgb(236, 60, 44), Rgb(130, 16, 16), Rgb(255, 120, 90)));
    Save(out, "Fill/green_gradient.bmp",
         Chrome(64, 64, 46, Rgb(210, 255, 190), Rgb(80, 210, 80), Rgb(20, 110, 40), Rgb(150, 240, 130)));
    Save(out, "Tools/Resources/Fills/green_blue.bmp",
         Chrome(64, 64, 46, Rgb(220, 255, 250), Rgb(70, 220, 210), Rgb(20, 90, 150), Rgb(120, 220, 255)));
    Save(out, "Fill/green_blue.bmp",
         Chrome(64, 64, 46, Rgb(220, 255, 250), Rgb(70, 220, 210), Rgb(20, 90, 150), Rgb(120, 220, 255)));
    // The caption bar's hover text on the light title bar.
    PixelImage blackblue = Chrome(32, 32, 14, Rgb(40, 70, 150), Rgb(20, 40, 110), Rgb(10, 20, 70), Rgb(30, 60, 140));
    Save(out, "Tools/Resources/Fills/blackblue.bmp", blackblue);
    Save(out, "Fill/blackblue.bmp", blackblue);

    // Rainbow letters: hue across (all_colors) and down (all_colors2),
    // with the chrome profile for depth.
    PixelImage all(256, 64), all2(64, 64);
    PixelImage shade =
        Chrome(1, 64, 46, Rgb(255, 255, 255), Rgb(220, 220, 220), Rgb(140, 140, 140), Rgb(235, 235, 235));
    for (int y = 0; y < 64; ++y) {
        double s = Red(shade.At(0, y)) / 255.0;
        for (int x = 0; x < 256; ++x)
            all.Set(x, y, Visible(Scale(Hue(x / 256.0), s)));
        for (int x = 0; x < 64; ++x)
            all2.Set(x, y, Visible(Scale(Hue(y / 52.0 + x / 512.0), s)));
    }
    Save(out, "Fill/all_colors.bmp", all);
    Save(out, "Fill/all_colors2.bmp", all2);

    Save(out, "Fill/dialog.bmp", NoiseTile(64, 64, Rgb(30, 44, 88), Rgb(44, 62, 116), 4, 11, 4));
    // The level chooser's group items, at 800 and at 1024 pixels wide.
    struct Item {
        const char* name;
        std::uint32_t top, bottom;
    };
    const Item items[] = {
        {"unactive", Rgb(44, 60, 112), Rgb(20, 28, 60)},
        {"selected", Rgb(50, 170, 180), Rgb(16, 80, 100)},
        {"pushed", Rgb(230, 170, 60), Rgb(120, 70, 16)},
    };
    for (const Item& item : items) {
        for (int ext = 0; ext < 2; ++ext) {
            int h = ext ? 80 : 64;
            PixelImage tile(64, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 64; ++x)
                    tile.Set(x, y, Visible(Mix(item.top, item.bottom, double(y) / (h - 1))));
            Save(out, std::string("Fill/combolist_") + (ext ? "ext_" : "") + item.name + ".bmp", tile);
        }
    }
}

// The pointer arrow in a 32 by 32 picture; tip at the top left, which is
// the hot spot.
namespace {

Field Arrow(double dx = 0, double dy = 0)
{
    std::vector<std::pair<double, double>> p = {
        {1.5, 1.5}, {1.5, 23.5}, {7, 18.5}, {11, 27.5}, {15.5, 25.5}, {11.5, 16.8}, {18.5, 16.8},
    };
    for (auto& q : p) {
        q.first += dx;
        q.second += dy;
    }
    return Polygon(p);
}

PixelImage DrawArrow(std::uint32_t top, std::uint32_t bottom, double dx = 0, double dy = 0)
{
    PixelImage image(32, 32, 0);
    Field arrow = Arrow(dx, dy);
    // Outline, then the body inset by one pixel.
    FillShape(
        image, [arrow](double x, double y) { return arrow(x, y) - 1.2; }, kInk, Keying::Keyed);
    FillShape(image, arrow, VerticalGradient(1, 27, top, bottom), Keying::Keyed);
    return image;
}

// Overlays a bright diagonal band at position t (0..1) across the body.
void Glint(PixelImage& image, double t, double strength)
{
    Field arrow = Arrow();
    double c = -10 + t * 56;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (image.At(x, y) == 0 || arrow(x + 0.5, y + 0.5) > -0.3)
                continue;
            double d = std::abs((x + y * 0.7) - c);
            double k = std::max(0.0, 1 - d / 4.0) * strength;
            if (k > 0)
                image.Set(x, y, Visible(Mix(image.At(x, y), Rgb(255, 255, 240), k)));
        }
}

// A four-pointed sparkle centred at (cx, cy).
void Sparkle(PixelImage& image, double cx, double cy, double size, double angle, std::uint32_t colour)
{
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < 8; ++i) {
        double a = angle + i * M_PI / 4;
        double r = (i % 2 == 0) ? size : size * 0.28;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    FillShape(image, Polygon(p), colour, Keying::Keyed);
}

} // namespace

void MakeCursors(const std::string& out)
{
    const std::uint32_t top = kGoldLight, bottom = Rgb(220, 140, 30);
    Save(out, "Cursors/Default/default.bmp", DrawArrow(top, bottom));
    for (int i = 1; i <= 16; ++i) {
        double t = (i - 1) / 15.0;
        // Resting: a glint runs down the arrow.
        PixelImage rest = DrawArrow(top, bottom);
        Glint(rest, t, 0.85);
        Save(out, "Cursors/Unactive/" + std::to_string(i) + ".bmp", rest);
        // Over something that answers: a teal arrow with a turning sparkle.
        PixelImage active = DrawArrow(kTealLight, Rgb(30, 150, 170));
        double pulse = std::sin(t * M_PI);
        Sparkle(active, 23, 24, 3 + 5 * pulse, t * M_PI / 2, Mix(kTealLight, Rgb(255, 255, 255), pulse));
        Save(out, "Cursors/Active/" + std::to_string(i) + ".bmp", active);
        // Pressed: pushed in by a pixel and warmer, a gold spark bursts.
        PixelImage pushed = DrawArrow(Rgb(255, 214, 130), Rgb(210, 96, 24), 1, 1);
        Sparkle(pushed, 23, 24, 2 + 7 * t, -t * M_PI / 2, Mix(Rgb(255, 250, 210), Rgb(240, 130, 40), t));
        Save(out, "Cursors/Pushed/" + std::to_string(i) + ".bmp", pushed);
    }
}

namespace {

// A night gradient with soft glowing orbs: the ground of the intro and
// the default desktop. Drawn in units of the picture's height so both
// resolutions show the same composition.
PixelImage NightScene(int w, int h, std::uint32_t seed, std::uint32_t top, std::uint32_t bottom)
{
    PixelImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double fx = double(x) / w, fy = double(y) / h;
            double n = TileNoise(fx, fy, 3, seed, 5);
            std::uint32_t c = Mix(top, bottom, fy * 0.85 + n * 0.25);
            // A wide soft glow low in the middle.
            double g = std::exp(-std::pow((fx - 0.5) * 1.6, 2) - std::pow((fy - 0.95) * 2.4, 2));
            image.Set(x, y, Mix(c, kDusk, g * 0.6));
        }
    Random random(seed);
    for (int i = 0; i < 28; ++i) {
        double cx = random.Unit() * w, cy = random.Unit() * h, r = (0.015 + random.Unit() * 0.06) * h;
        std::uint32_t colour = i % 3 == 0 ? kTeal : (i % 3 == 1 ? kGold : Rgb(120, 90, 220));
        double strength = 0.08 + random.Unit() * 0.16;
        int x0 = std::max(0, int(cx - r * 2)), x1 = std::min(w, int(cx + r * 2));
        int y0 = std::max(0, int(cy - r * 2)), y1 = std::min(h, int(cy + r * 2));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                double d = std::hypot(x - cx, y - cy) / r;
                double k = d < 1 ? (0.7 + 0.3 * d) : std::exp(-(d - 1) * 5.0) * 0.7;
                image.Set(x, y, Mix(image.At(x, y), colour, strength * k));
            }
    }
    Dither(image, seed + 1);
    // Small stars.
    for (int i = 0; i < w * h / 3000; ++i) {
        int x = random.Range(0, w - 1), y = random.Range(0, h * 2 / 3);
        image.Set(x, y, Mix(image.At(x, y), Rgb(230, 240, 255), 0.3 + random.Unit() * 0.6));
    }
    NoExactBlack(image);
    return image;
}

void TitleText(PixelImage& image, const std::string& text, int size, int cx, int baseline)
{
    FontFace face;
    face.Load(kTitleFace);
    int w = TextWidth(face, size, text);
    double x = cx - w / 2.0;
    int shadow = std::max(2, size / 18);
    DrawText(image, face, size, x + shadow, baseline + shadow, text, Solid(Rgb(6, 6, 14)), Keying::Opaque);
    double top = baseline - size * 0.74;
    DrawText(
        image, face, size, x, baseline, text,
        [=](double, double y) {
            double t = (y - top) / (size * 0.74);
            if (t < 0.52)
                return Mix(kGoldLight, Rgb(250, 196, 72), t / 0.52);
            return Mix(Rgb(170, 100, 22), Rgb(255, 222, 120), (t - 0.52) / 0.48);
        },
        Keying::Opaque);
}

void CentredText(PixelImage& image, const char* face_file, const std::string& text, int size, int cx, int baseline,
                 std::uint32_t colour)
{
    FontFace face;
    face.Load(face_file);
    int w = TextWidth(face, size, text);
    DrawText(image, face, size, cx - w / 2.0, baseline, text, Solid(colour), Keying::Opaque);
}

// Three lit spheres under the title: the game in one line.
void SphereRow(PixelImage& image, int cx, int cy, int r)
{
    const int colours[] = {1, 4, 2, 3, 5};
    for (int i = 0; i < 5; ++i) {
        double x = cx + (i - 2) * r * 2.6;
        std::uint32_t base = SphereColour(colours[i]);
        FillShape(image, Ellipse(x + r * 0.15, cy + r * 0.95, r * 0.95, r * 0.22), Rgb(8, 10, 20), Keying::Opaque);
        FillShape(image, Circle(x, cy, r), BallShade(x, cy, r, base), Keying::Opaque);
    }
}

} // namespace

void MakeIntro(const std::string& out)
{
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        PixelImage image = NightScene(w, h, 7, Rgb(6, 10, 30), Rgb(30, 30, 80));
        TitleText(image, "QUELLMARK", h * 16 / 100, w / 2, h * 40 / 100);
        CentredText(image, kTextFace, "a puzzle of spheres, stones and fire", h * 32 / 1000, w / 2, h * 48 / 100,
                    Rgb(190, 205, 235));
        SphereRow(image, w / 2, h * 62 / 100, h * 35 / 1000);
        CentredText(image, kTextFace, "loading...", h * 26 / 1000, w / 2, h * 88 / 100, Rgb(140, 150, 180));
        NoExactBlack(image);
        Save(out, "Intro/" + std::to_string(w) + "x" + std::to_string(h) + ".bmp", image);
    }
}

namespace {

PixelImage Sky(int w, int h)
{
    PixelImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double fx = double(x) / w, fy = double(y) / h;
            std::uint32_t c = Mix(Rgb(40, 100, 190), Rgb(170, 210, 240), fy);
            // Clouds: thresholded noise, brighter on top.
            double n = TileNoise(fx, fy * 1.6, 4, 23, 4);
            double cloud = std::clamp((n - 0.52) * 4.0, 0.0, 1.0) * (1.0 - fy * 0.35);
            std::uint32_t white = Mix(Rgb(200, 214, 236), Rgb(255, 255, 255), std::clamp((n - 0.52) * 5.0, 0.0, 1.0));
            c = Mix(c, white, cloud);
            image.Set(x, y, c);
        }
    Dither(image, 29);
    NoExactBlack(image);
    return image;
}

// The sea at night under a low moon: dark enough everywhere that the gold
// lettering of the screens reads over it, with the horizon, the moon and
// its glitter in the top left part, which the background preview shows.
PixelImage Ocean(int w, int h)
{
    PixelImage image(w, h);
    const double horizon = 0.2;
    const double moon_x = 0.22, moon_y = 0.09;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double fx = double(x) / w, fy = double(y) / h;
            std::uint32_t c;
            if (fy < horizon) {
                c = Mix(Rgb(12, 18, 48), Rgb(44, 62, 112), fy / horizon);
                double dx = (fx - moon_x) * w, dy = (fy - moon_y) * h;
                double d = std::sqrt(dx * dx + dy * dy) / (h * 0.035);
                c = Mix(c, Rgb(150, 165, 210), std::exp(-d * d * 0.12) * 0.7);
                if (d < 1.0)
                    c = Mix(Rgb(236, 238, 250), Rgb(200, 206, 228), d * d);
            } else {
                double depth = (fy - horizon) / (1 - horizon);
                c = Mix(Rgb(24, 66, 108), Rgb(6, 16, 40), std::sqrt(depth));
                double wave = std::sin(5.0 / (depth + 0.04) + fx * 6 + TileNoise(fx, fy, 6, 5) * 9) * 0.5 + 0.5;
                double glitter = std::exp(-std::pow((fx - moon_x) * (5 + depth * 9), 2)) * (1 - depth);
                c = Mix(c, Rgb(206, 218, 244), glitter * std::pow(wave, 6) * 0.85);
                c = Scale(c, 0.86 + 0.14 * wave);
            }
            image.Set(x, y, c);
        }
    NoExactBlack(image);
    return image;
}

} // namespace

void MakeDesktops(const std::string& out)
{
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        std::string suffix = "_" + std::to_string(w) + "x" + std::to_string(h) + ".bmp";
        Save(out, "Desktop/DEFAULT" + suffix, NightScene(w, h, 3, Rgb(10, 16, 42), Rgb(34, 36, 90)));
        Save(out, "Desktop/SKY" + suffix, Sky(w, h));
    }
    Save(out, "Desktop/OCEAN.jpg", Ocean(1024, 768));
}

void MakeWindowIcon(const std::string& out)
{
    for (int size : {32, 16}) {
        PixelImage icon(size, size, 0);
        double r = size * 0.44, c = size / 2.0;
        FillShape(icon, Circle(c, c, r + size / 32.0), kInk, Keying::Keyed);
        FillShape(icon, Circle(c, c, r), BallShade(c, c, r, kGold), Keying::Keyed);
        Save(out, size == 32 ? "Intro/icon.bmp" : "Intro/icon_16.bmp", icon);
    }
}

} // namespace gen
