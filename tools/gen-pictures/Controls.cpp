// Default pictures of the standard controls: scroll bar, check box, radio
// button, combo box, sizing dot, dialog buttons, the combo's and the
// gravity's pictures, the framed look's edges and panel fills.

#include "tools/gen-pictures/Draw.h"
#include "tools/gen-pictures/Theme.h"

#include <algorithm>
#include <cmath>

namespace gen {

using namespace theme;

namespace {

enum class State { Normal, Hover, Pressed };

struct StateName {
    State state;
    const char* name;
};

// The three state names the framework's classes use ("active" is the
// pointer over it, "push" pressed).
const StateName kClassStates[] = {{State::Normal, "unactive"}, {State::Hover, "active"}, {State::Pressed, "push"}};
// The names the game's own buttons use.
const StateName kButtonStates[] = {{State::Normal, "unactive"}, {State::Hover, "selected"}, {State::Pressed, "pushed"}};

struct Look {
    std::uint32_t top, bottom, rim, glyph;
};

Look SteelLook(State s)
{
    switch (s) {
    case State::Hover: return {Rgb(236, 246, 250), Rgb(170, 214, 222), Rgb(40, 120, 140), Rgb(20, 110, 130)};
    case State::Pressed: return {Rgb(140, 150, 168), Rgb(196, 204, 216), Rgb(40, 48, 70), Rgb(20, 26, 50)};
    default: return {Rgb(232, 236, 242), Rgb(176, 186, 202), Rgb(70, 80, 104), Rgb(34, 44, 80)};
    }
}

Look GoldLook(State s)
{
    switch (s) {
    case State::Hover: return {Rgb(200, 255, 250), Rgb(40, 170, 180), Rgb(10, 60, 70), Rgb(255, 255, 255)};
    case State::Pressed: return {Rgb(170, 100, 20), Rgb(250, 200, 90), Rgb(70, 40, 8), Rgb(255, 246, 210)};
    default: return {Rgb(255, 230, 150), Rgb(200, 130, 30), Rgb(90, 52, 10), Rgb(255, 250, 230)};
    }
}

// A rounded button face with a dark rim, on black (transparent).
PixelImage ButtonFace(int w, int h, double radius, const Look& look)
{
    PixelImage image(w, h, 0);
    FillShape(image, RoundRect(0, 0, w, h, radius), look.rim, Keying::Keyed);
    FillShape(image, RoundRect(1, 1, w - 2, h - 2, radius - 1), VerticalGradient(1, h - 1, look.top, look.bottom),
              Keying::Keyed);
    // A soft highlight along the top half.
    FillShape(
        image, RoundRect(2, 2, w - 4, (h - 4) * 0.45, radius - 2),
        [&](double, double y) {
            return Mix(Mix(look.top, Rgb(255, 255, 255), 0.35), look.top, (y - 2) / ((h - 4) * 0.45));
        },
        Keying::Keyed);
    return image;
}

// A triangle pointing in direction d (0 left, 1 right, 2 up, 3 down),
// centred in the box.
Field Triangle(double cx, double cy, double size, int d)
{
    double a = size, b = size * 0.9;
    switch (d) {
    case 0: return Polygon({{cx - b / 2, cy}, {cx + b / 2, cy - a / 2}, {cx + b / 2, cy + a / 2}});
    case 1: return Polygon({{cx + b / 2, cy}, {cx - b / 2, cy - a / 2}, {cx - b / 2, cy + a / 2}});
    case 2: return Polygon({{cx, cy - b / 2}, {cx - a / 2, cy + b / 2}, {cx + a / 2, cy + b / 2}});
    default: return Polygon({{cx, cy + b / 2}, {cx - a / 2, cy - b / 2}, {cx + a / 2, cy - b / 2}});
    }
}

void ScrollBar(const std::string& out)
{
    const char* dir = "XScrollBar/Default/";
    struct Arrow {
        const char* name;
        int direction;
    };
    const Arrow arrows[] = {
        {"XMinButtonHorizontal", 0},
        {"XMaxButtonHorizontal", 1},
        {"XMinButtonVertical", 2},
        {"XMaxButtonVertical", 3},
    };
    for (const StateName& s : kClassStates) {
        Look look = SteelLook(s.state);
        double shift = s.state == State::Pressed ? 0.5 : 0;
        for (const Arrow& a : arrows) {
            PixelImage image = ButtonFace(16, 16, 3, look);
            FillShape(image, Triangle(8 + shift, 8 + shift, 7, a.direction), look.glyph, Keying::Keyed);
            Save(out, std::string(dir) + a.name + "_" + s.name + ".bmp", image);
        }
        // The thumb: a face with three grip lines.
        PixelImage thumb = ButtonFace(16, 16, 4, look);
        for (int i = 0; i < 3; ++i) {
            double c = 5 + i * 3;
            FillShape(thumb, RoundRect(c - 0.6, 4, 1.2, 8, 0.5), Scale(look.glyph, 1.4), Keying::Keyed);
        }
        Save(out, std::string(dir) + "XTrackButton_" + s.name + ".bmp", thumb);
    }
    PixelImage fill(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            fill.Set(x, y, ((x + y) % 4 == 0) ? Rgb(58, 70, 104) : Rgb(44, 54, 86));
    Save(out, std::string(dir) + "XVerticalScrollBarFill_unactive.bmp", fill);
}

void CheckAndRadio(const std::string& out)
{
    const int size = 32;
    for (const StateName& s : kClassStates) {
        Look look = GoldLook(s.state);
        for (int checked = 0; checked < 2; ++checked) {
            std::string name = std::string(checked ? "checked_" : "unchecked_") + s.name + ".bmp";
            // Check box: a gold-rimmed well with a tick.
            PixelImage box(size, size, 0);
            FillShape(box, RoundRect(1, 1, size - 2, size - 2, 6), VerticalGradient(1, size, look.top, look.bottom),
                      Keying::Keyed);
            FillShape(box, RoundRect(5, 5, size - 10, size - 10, 3),
                      VerticalGradient(5, size - 5, Rgb(10, 16, 40), Rgb(34, 50, 96)), Keying::Keyed);
            if (checked) {
                Field tick = Polygon({{8, 16}, {12, 12.5}, {15, 16.5}, {23, 7}, {26.5, 10.5}, {15, 24}});
                FillShape(box, tick,
                          VerticalGradient(7, 24, Rgb(255, 250, 210), s.state == State::Hover ? kTealLight : kGold),
                          Keying::Keyed);
            }
            Save(out, "XCheckBox/" + name, box);
            // Radio button: a gold ring with a jewel.
            PixelImage radio(size, size, 0);
            double c = size / 2.0;
            FillShape(radio, Circle(c, c, c - 1), VerticalGradient(1, size, look.top, look.bottom), Keying::Keyed);
            FillShape(radio, Circle(c, c, c - 5), VerticalGradient(5, size - 5, Rgb(10, 16, 40), Rgb(34, 50, 96)),
                      Keying::Keyed);
            if (checked)
                FillShape(radio, Circle(c, c, c - 9), BallShade(c, c, c - 9, s.state == State::Hover ? kTeal : kGold),
                          Keying::Keyed);
            Save(out, "XRadioButton/" + name, radio);
        }
    }
}

void ComboAndDot(const std::string& out)
{
    for (const StateName& s : kClassStates) {
        Look look = SteelLook(s.state);
        PixelImage image = ButtonFace(17, 17, 3, look);
        FillShape(image, Triangle(8.5, 9, 8, 3), look.glyph, Keying::Keyed);
        Save(out, std::string("XCustomComboBox/Default/") + s.name + ".bmp", image);
    }
    PixelImage dot(8, 8, 0);
    FillShape(dot, RoundRect(0, 0, 8, 8, 1.5), kInk, Keying::Keyed);
    FillShape(dot, RoundRect(1, 1, 6, 6, 1), VerticalGradient(1, 7, kTealLight, kTeal), Keying::Keyed);
    Save(out, "XWinTrack/Default/dot.bmp", dot);
}

// A wide button with its word, 185 by 53, for the confirmation dialogs.
void DialogButtons(const std::string& out)
{
    struct Word {
        const char* folder;
        const char* text;
    };
    const Word words[] = {{"Yes", "YES"}, {"No", "NO"}, {"Ok", "OK"}};
    FontFace face;
    face.Load(kTitleFace);
    for (const Word& word : words)
        for (const StateName& s : kButtonStates) {
            Look look = GoldLook(s.state);
            PixelImage image = ButtonFace(185, 53, 14, look);
            int size = 30;
            int w = TextWidth(face, size, word.text);
            double dy = s.state == State::Pressed ? 1 : 0;
            DrawText(image, face, size, (185 - w) / 2.0 + 1.5, 37 + dy + 1.5, word.text, Solid(Scale(look.rim, 0.8)),
                     Keying::Keyed);
            DrawText(image, face, size, (185 - w) / 2.0, 37 + dy, word.text, Solid(look.glyph), Keying::Keyed);
            Save(out, std::string("Buttons/") + word.folder + "/" + s.name + ".bmp", image);
        }
}

// The level chooser's drop button and the play screen's gravity sign.
void RoundArrowButtons(const std::string& out)
{
    for (const StateName& s : kButtonStates) {
        Look look = GoldLook(s.state);
        PixelImage image(48, 48, 0);
        FillShape(image, Circle(24, 24, 23), look.rim, Keying::Keyed);
        FillShape(image, Circle(24, 24, 21.5), BallShade(24, 24, 21.5, Mix(look.top, look.bottom, 0.5), 0.6),
                  Keying::Keyed);
        FillShape(image, Triangle(24, 26, 22, 3), Scale(look.rim, 0.9), Keying::Keyed);
        FillShape(image, Triangle(24, 25, 18, 3), look.glyph, Keying::Keyed);
        Save(out, std::string("Buttons/Down/") + s.name + ".bmp", image);
    }
    PixelImage gravity(40, 40, 0);
    FillShape(gravity, RoundRect(0, 0, 40, 40, 8), kGoldDark, Keying::Keyed);
    FillShape(gravity, RoundRect(2, 2, 36, 36, 6), VerticalGradient(2, 38, Rgb(40, 60, 120), Rgb(14, 22, 54)),
              Keying::Keyed);
    FillShape(gravity, RoundRect(17, 7, 6, 16, 2), VerticalGradient(7, 23, kGoldLight, kGold), Keying::Keyed);
    FillShape(gravity, Triangle(20, 26, 20, 3), VerticalGradient(20, 34, kGold, Rgb(220, 130, 30)), Keying::Keyed);
    Save(out, "Buttons/Gravity/down.bmp", gravity);
}

// The framed look: an 8-pixel gold rim, corners of 16 by 16 (the fill
// starts 8 pixels in), transparent outside the rounded corner and inside.
void Borders(const std::string& out)
{
    // Rim profile across its 8 pixels, from the outside in.
    // Symmetric, so the one top-and-bottom strip and the corners agree.
    const std::uint32_t profile[8] = {
        Rgb(70, 40, 8),     Rgb(170, 104, 24), Rgb(236, 180, 70), Rgb(255, 236, 160),
        Rgb(250, 214, 110), Rgb(200, 136, 40), Rgb(130, 78, 16),  Rgb(60, 36, 8),
    };
    auto rim = [&](double d) { return profile[std::clamp(int(d), 0, 7)]; };
    PixelImage up(16, 8), left(8, 16), right(8, 16);
    for (int i = 0; i < 16; ++i)
        for (int d = 0; d < 8; ++d) {
            up.Set(i, d, rim(d));
            left.Set(d, i, rim(d));
            right.Set(7 - d, i, rim(d));
        }
    Save(out, "Borders/border.bmp", up);
    Save(out, "Borders/hlborder.bmp", left);
    Save(out, "Borders/hrborder.bmp", right);
    struct Corner {
        const char* name;
        double cx, cy;
    };
    const Corner corners[] = {
        {"uplborder", 16, 16},
        {"uprborder", 0, 16},
        {"downlborder", 16, 0},
        {"downrborder", 0, 0},
    };
    for (const Corner& c : corners) {
        PixelImage image(16, 16, 0);
        // Distance from the arc of radius 16 around the inner corner.
        Field band = [c](double x, double y) {
            double r = std::hypot(x - c.cx, y - c.cy);
            return std::max(r - 16.0, 8.0 - r);
        };
        FillShape(
            image, band, [&](double x, double y) { return rim(16.0 - std::hypot(x - c.cx, y - c.cy)); }, Keying::Keyed);
        Save(out, std::string("Borders/") + c.name + ".bmp", image);
    }
}

} // namespace

void MakeControlPictures(const std::string& out)
{
    ScrollBar(out);
    CheckAndRadio(out);
    ComboAndDot(out);
    DialogButtons(out);
    RoundArrowButtons(out);
    Borders(out);
    // The opaque navy fill of the panels; "empty" is the see-through centre
    // of the framed controls, so a bar or a picture under it shows.
    Save(out, "Textures/panel.bmp", NoiseTile(64, 64, Rgb(18, 26, 56), Rgb(30, 42, 82), 4, 41, 3));
    Save(out, "Textures/empty.bmp", PixelImage(64, 64, 0));
    Save(out, "Borders/empty.bmp", PixelImage(64, 64, 0));
}

} // namespace gen
