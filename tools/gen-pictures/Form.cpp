// The form framework's pictures: title bars (25 high), the minimise and
// close buttons (25 by 21 each, two fit the 55-wide button bar), the form
// icon (20 by 20) and the client fill.

#include "tools/gen-pictures/Draw.h"
#include "tools/gen-pictures/Theme.h"

#include <cmath>

namespace gen {

using namespace theme;

namespace {

// Paints the window chrome in memory and writes each finished picture below this folder.
// MakeFormPictures drives it: the output path goes down unchanged to the helpers, which build a
// file name from this prefix, a part name and a state suffix such as push. The helpers share
// nothing but the prefix, so their order is free; within one picture order matters, since later
// shapes paint over earlier ones.
const char* kDir = "XForm/Default/XTitleBar/";

// Light chrome, so the caption's dark default text reads on it.
PixelImage TitleBar(bool active)
{
    const int w = 64, h = 25;
    PixelImage image(w, h);
    std::uint32_t top = active ? Rgb(255, 240, 196) : Rgb(222, 228, 236);
    std::uint32_t mid = active ? Rgb(240, 196, 96) : Rgb(184, 194, 208);
    std::uint32_t bottom = active ? Rgb(204, 146, 48) : Rgb(150, 160, 178);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Two ramps meet at row 12: row 11 is 11/12 of the way from top to mid, row 12 is
            // exactly mid, and row 24 reaches bottom before the edge line replaces it. The 12
            // belongs to h = 25 and must change with it.
            std::uint32_t c = y < 12 ? Mix(top, mid, y / 12.0) : Mix(mid, bottom, (y - 12) / 12.0);
            if (y == 0)
                c = Mix(c, Rgb(255, 255, 255), 0.5);
            if (y == h - 1)
                c = active ? Rgb(110, 70, 16) : Rgb(96, 104, 120);
            image.Set(x, y, Visible(c));
        }
    return image;
}

enum class ButtonState { Normal, Hover, Pressed };

void TitleButton(const std::string& out, const char* name, bool close)
{
    struct S {
        ButtonState state;
        const char* suffix;
    };
    const S states[] = {
        {ButtonState::Normal, "unactive"}, {ButtonState::Hover, "active"}, {ButtonState::Pressed, "push"}};
    for (const S& s : states) {
        PixelImage image(25, 21, 0);
        std::uint32_t top, bottom, glyph;
        switch (s.state) {
        case ButtonState::Hover:
            top = close ? Rgb(255, 150, 130) : Rgb(200, 250, 250);
            bottom = close ? Rgb(200, 40, 30) : Rgb(40, 160, 170);
            glyph = Rgb(255, 255, 255);
            break;
        case ButtonState::Pressed:
            top = close ? Rgb(140, 20, 16) : Rgb(20, 90, 110);
            bottom = close ? Rgb(220, 80, 60) : Rgb(60, 170, 180);
            glyph = Rgb(255, 230, 220);
            break;
        default:
            top = Rgb(250, 244, 230);
            bottom = Rgb(196, 186, 166);
            glyph = Rgb(60, 44, 30);
            break;
        }
        // The dark shape spans 23 by 19 and the gradient 21 by 17, one pixel further in, so a rim
        // one pixel wide stays visible around the body.
        FillShape(image, RoundRect(1, 1, 23, 19, 4), Rgb(90, 60, 20), Keying::Keyed);
        FillShape(image, RoundRect(2, 2, 21, 17, 3), VerticalGradient(2, 19, top, bottom), Keying::Keyed);
        // A pressed glyph shifts half a pixel right and down.
        double d = s.state == ButtonState::Pressed ? 0.5 : 0;
        if (close) {
            // The returned field is negative inside a bar 11 long and 2.6 thick, turned by a about
            // the middle of the picture. u runs along the bar and v across it: at the centre both
            // are 0, giving max(-5.5, -1.3) = -1.3. The inner lambda copies ca and sa because they
            // are gone by the time it is called.
            auto bar = [](double a, double dd) {
                double ca = std::cos(a), sa = std::sin(a);
                return [=](double x, double y) {
                    double u = (x - 12.5 - dd) * ca + (y - 10.5 - dd) * sa,
                           v = -(x - 12.5 - dd) * sa + (y - 10.5 - dd) * ca;
                    return std::max(std::abs(u) - 5.5, std::abs(v) - 1.3);
                };
            };
            FillShape(image, Union(bar(M_PI / 4, d), bar(-M_PI / 4, d)), glyph, Keying::Keyed);
        } else {
            FillShape(image, RoundRect(7 + d, 13 + d, 11, 3, 1), glyph, Keying::Keyed);
        }
        Save(out, std::string(kDir) + name + "_" + s.suffix + ".bmp", image);
    }
}

void FormIcon(const std::string& out)
{
    const char* suffixes[] = {"unactive", "active", "push"};
    // Matched to suffixes by index, so the two arrays must keep the same order and length.
    const std::uint32_t colours[] = {kGold, kTeal, Rgb(220, 130, 40)};
    for (int i = 0; i < 3; ++i) {
        PixelImage image(20, 20, 0);
        FillShape(image, Circle(10, 10, 8.6), kInk, Keying::Keyed);
        FillShape(image, Circle(10, 10, 7.8), BallShade(10, 10, 7.8, colours[i]), Keying::Keyed);
        Save(out, std::string(kDir) + "XFormIcon_" + suffixes[i] + ".bmp", image);
    }
}

} // namespace

void MakeFormPictures(const std::string& out)
{
    Save(out, std::string(kDir) + "XTitleBar_active.bmp", TitleBar(true));
    Save(out, std::string(kDir) + "XTitleBar_unactive.bmp", TitleBar(false));
    TitleButton(out, "XMinimizeButton", false);
    TitleButton(out, "XCloseButton", true);
    FormIcon(out);
    Save(out, std::string(kDir) + "XFormFill.bmp", NoiseTile(64, 64, Rgb(26, 38, 80), Rgb(40, 56, 108), 4, 61, 3));
}

} // namespace gen
