// The five help pages, 800 by 575, shown at the top of the screen below
// the title bar. The second page leaves framed places for the animated
// samples the help screen puts over it (diamonds at y 165, fire and
// bubble at y 425, page coordinates).

#include "tools/gen-pictures/Pieces.h"
#include "tools/gen-pictures/Theme.h"

#include "platform/IKeyboardDevice.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <vector>

namespace gen {

using namespace theme;

namespace {

// Composes the help pages as finished pictures: each page function starts from the framed panel of
// Page, sets its text through a Writer, and lays pieces and arrows at coordinates counted from the
// page's top left. Text that may change its line count returns the y below it, and following items
// are often placed from that; other positions are fixed because the screen lays its own samples
// and buttons there. The controls page also reads the default options file, so its key names
// follow the shipped settings. MakeHelpPages saves the results, and no page depends on another.
constexpr int kPageWidth = 800;
constexpr int kPageHeight = 575;

// Starts from an image filled with 0, which stays in the corners outside the rounded outline. The
// gold shape goes down first and the inner panel, 4 pixels smaller on each side, covers all but a
// frame of that width.
PixelImage Page()
{
    PixelImage page(kPageWidth, kPageHeight, 0);
    Field outline = RoundRect(0, 0, kPageWidth, kPageHeight, 18);
    FillShape(page, outline, VerticalGradient(0, kPageHeight, kGoldLight, kGoldDark), Keying::Keyed);
    Field inner = RoundRect(4, 4, kPageWidth - 8, kPageHeight - 8, 15);
    FillShape(
        page, inner,
        [](double x, double y) {
            // Scales the position to 0..1 across the page. x and y are doubles, so dividing by the
            // integer sizes keeps the fraction.
            double n = TileNoise(x / kPageWidth, y / kPageHeight, 6, 91, 3);
            return Mix(Mix(Rgb(24, 36, 76), Rgb(12, 18, 42), y / kPageHeight), Rgb(40, 54, 104), n * 0.35);
        },
        Keying::Keyed);
    return page;
}

// Sets text on one page and owns the three fonts it needs, loaded once in the constructor. It
// keeps a reference to the page, so the page must be declared before the writer and outlive its
// use, as the page functions do.
class Writer {
public:
    explicit Writer(PixelImage& page_) : page(page_)
    {
        title_face.Load(kTitleFace);
        text_face.Load(kTextFace);
        bold_face.Load(kBoldFace);
    }

    void Title(const std::string& text, int page_number)
    {
        int w = TextWidth(title_face, 40, text);
        double x = (kPageWidth - w) / 2.0;
        // The dark copy, 2 pixels right and down, must come before the gold one to show as a
        // shadow.
        DrawText(page, title_face, 40, x + 2, 62, text, Solid(Rgb(8, 8, 20)), Keying::Keyed);
        DrawText(page, title_face, 40, x, 60, text, VerticalGradient(30, 60, kGoldLight, kGold), Keying::Keyed);
        // The total is written out here, so adding or removing a page means changing this text as
        // well.
        std::string number = std::to_string(page_number) + " / 5";
        DrawText(page, text_face, 14, kPageWidth - 70, 36, number, Solid(Rgb(150, 160, 190)), Keying::Keyed);
        FillShape(page, RoundRect(60, 76, kPageWidth - 120, 2, 1), Scale(kGold, 0.7), Keying::Keyed);
    }

    // Word-wrapped text from (x, y) within width, never one word alone on
    // the last of several lines; returns the next line's y.
    int Paragraph(int x, int y, int width, const std::string& text, int size = 17,
                  std::uint32_t colour = Rgb(226, 232, 246), bool bold = false)
    {
        FontFace& face = bold ? bold_face : text_face;
        std::istringstream words(text);
        std::string word;
        // Beginning with one empty line keeps back() valid from the first word on. Empty text
        // therefore draws nothing but still moves y down by one line.
        std::vector<std::string> lines{""};
        while (words >> word) {
            std::string candidate = lines.back().empty() ? word : lines.back() + " " + word;
            // A line is broken only when it already holds something. A single word wider than the
            // column thus gets a line to itself and runs past the width instead of leaving a blank
            // line before it.
            if (TextWidth(face, size, candidate) > width && !lines.back().empty())
                lines.push_back(word);
            else
                lines.back() = candidate;
        }
        // A last line without a space is a single word. The last word of the line above joins it,
        // so "a b c" over "d" becomes "a b" over "c d".
        if (lines.size() >= 2 && lines.back().find(' ') == std::string::npos) {
            std::string& before = lines[lines.size() - 2];
            const std::size_t space = before.rfind(' ');
            const std::string moved = space == std::string::npos ? "" : before.substr(space + 1) + " " + lines.back();
            // moved is empty when the line above has just one word, since taking that would leave
            // a blank line. The joined pair is also measured, so the repair cannot push the last
            // line past the width.
            if (!moved.empty() && TextWidth(face, size, moved) <= width) {
                before.erase(space);
                lines.back() = moved;
            }
        }
        // Integer arithmetic rounds down: size 17 gives 238 / 10 = 23 pixels and size 16 gives 22.
        // Positions worked out from the returned y rely on these steps.
        const int line_height = size * 14 / 10;
        for (const std::string& line : lines) {
            if (!line.empty())
                DrawText(page, face, size, x, y + size, line, Solid(colour), Keying::Keyed);
            y += line_height;
        }
        return y;
    }

    // Drops the y that Paragraph returns, so callers place the text below by hand; one heading
    // line takes 26 pixels.
    void Heading(int x, int y, const std::string& text) { Paragraph(x, y, 600, text, 19, kTealLight, true); }

private:
    PixelImage& page;
    FontFace title_face, text_face, bold_face;
};

// Draws on a separate cell first, because the piece painters work in cell coordinates; (x, y) is
// where the cell's top left lands on the page.
void Piece(PixelImage& page, int x, int y, const std::function<void(PixelImage&)>& draw)
{
    PixelImage cell = NewCell();
    draw(cell);
    Overlay(page, cell, x, y);
}

// A framed place for a sample cell of 52 by 49 at (x, y).
void Slot(PixelImage& page, int x, int y)
{
    // Six pixels of margin around 52 by 49 make 64 by 61. The second shape is inset by 2 on each
    // side, leaving a rim of that width.
    FillShape(page, RoundRect(x - 6, y - 6, 64, 61, 8), Rgb(60, 76, 130), Keying::Keyed);
    FillShape(page, RoundRect(x - 4, y - 4, 60, 57, 6), Rgb(10, 16, 38), Keying::Keyed);
}

PixelImage Goal()
{
    PixelImage page = Page();
    Writer w(page);
    w.Title("THE GOAL", 1);
    w.Paragraph(70, 100, 660,
                "Bring every diamond to the collector of its own colour before the time runs out. "
                "When the last colour is delivered, the level is complete and the seconds left are "
                "added to your score.");
    Piece(page, 250, 200, [](PixelImage& c) { DrawDiamond(c, 3); });
    // The shaft runs from y 220 to 236 and the head from 208 to 248, both centred on the tip at y
    // 228.
    Field arrow = Polygon({{330, 220}, {430, 220}, {430, 208}, {458, 228}, {430, 248}, {430, 236}, {330, 236}});
    FillShape(page, arrow, VerticalGradient(208, 248, kGoldLight, kGold), Keying::Keyed);
    Piece(page, 490, 200, [](PixelImage& c) { DrawCollector(c, 3); });
    w.Heading(70, 290, "Moving");
    // The next heading and paragraph hang from this y, so a longer text here moves them down
    // instead of running into them.
    int y = w.Paragraph(70, 320, 660,
                        "Only spheres and diamonds can be moved, one square at a time, to the left or "
                        "to the right. Press on a piece and release the button on the side it should "
                        "go, or hold the select key and press an arrow key (page 4).");
    w.Heading(70, y + 10, "Falling");
    w.Paragraph(70, y + 40, 660,
                "Whatever nothing holds up falls; only blocks and bubbles stay up by themselves. A "
                "piece that lands on a bubble pushes it down as long as there is room below. You "
                "can never lift a piece: only teleports carry pieces upwards.");
    return page;
}

PixelImage PiecesPage()
{
    PixelImage page = Page();
    Writer w(page);
    w.Title("THE PIECES", 2);
    w.Heading(70, 92, "Diamonds");
    w.Paragraph(70, 120, 660, "Each colour delivered to its collector earns 250 points.", 16);
    for (int x : {285, 365, 445})
        Slot(page, x, 165);
    w.Heading(70, 228, "Spheres");
    // Starting at x 200 leaves room for the two sample pieces at x 70 and 111.
    w.Paragraph(200, 254, 540,
                "Two spheres of one colour that touch at rest vanish, 100 points a pair. "
                "Pairing them is the only way to clear them.",
                16);
    Piece(page, 70, 247, [](PixelImage& c) { DrawSphere(c, 1); });
    Piece(page, 111, 247, [](PixelImage& c) { DrawSphere(c, 1); });
    w.Heading(70, 304, "Stones and blocks");
    w.Paragraph(200, 330, 540,
                "A stone or a fire resting on a piece rolls off when the square beside it and the one "
                "below that are empty, and to the left when it can go either way. Blocks never move.",
                16);
    Piece(page, 70, 325, [](PixelImage& c) { DrawStone(c, 1); });
    Piece(page, 111, 325, [](PixelImage& c) { DrawBlock(c, 1); });
    // The bottom bar covers the page from row 511: the words beside the
    // samples end above it.
    Slot(page, 275, 425);
    Slot(page, 500, 425);
    // The columns are fitted around the slots: this one ends at x 260, before the frame that
    // begins at 269, and the next starts at 570, past the frame that ends at 558.
    w.Paragraph(90, 400, 170, "A stone that rests on fire burns away; the fire stays.", 15);
    w.Paragraph(570, 400, 210,
                "A piece moved into a bubble pushes it one square on. Pushed into fire, bubble and "
                "fire go out, and the pusher stays put.",
                15);
    return page;
}

PixelImage Teleports()
{
    PixelImage page = Page();
    Writer w(page);
    w.Title("TELEPORTS", 3);
    int y = w.Paragraph(70, 94, 660,
                        "A teleport comes in two parts of one colour: a source and a destination. A piece "
                        "resting on the source is carried to the free square above the destination, "
                        "even when that lies high above; a bubble floating over the source rides it too. "
                        "While the square above the destination is taken, nothing is carried. Blocks are "
                        "never carried.",
                        16);
    for (int p = 1; p <= 3; ++p) {
        // Rows are 58 pixels apart: y + 6, y + 64 and y + 122. The three take up 174 pixels, so
        // they end at y + 180, just above the heading at y + 182.
        int row = y + 6 + (p - 1) * 58;
        Piece(page, 200, row, [p](PixelImage& c) { DrawTeleport(c, true, p); });
        // The casts are required, as braces do not allow an int variable to narrow to double. The
        // arrow is centred on its tip at row + 28.
        Field arrow = Polygon({{270, double(row + 22)},
                               {470, double(row + 22)},
                               {470, double(row + 14)},
                               {490, double(row + 28)},
                               {470, double(row + 42)},
                               {470, double(row + 34)},
                               {270, double(row + 34)}});
        FillShape(page, arrow, Scale(kTealLight, 0.8), Keying::Keyed);
        Piece(page, 510, row, [p](PixelImage& c) { DrawTeleport(c, false, p); });
    }
    w.Heading(70, y + 182, "Collectors");
    w.Paragraph(70, y + 210, 660,
                "A collector takes only diamonds of its own colour, from the square above it; a "
                "delivered diamond stays there. Collectors and teleports fall like other pieces: "
                "they may stand on a sphere, a diamond or a fire, and drop when it goes.",
                16);
    return page;
}

// The name of a key the options start with, from the shipped defaults.
std::string DefaultKeyName(const std::string& action)
{
    // A file that cannot be opened leaves the text empty, so the search fails and ends in the
    // error report below.
    std::ifstream in(QM_DEFAULT_OPTIONS, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::smatch found;
    // The match holds iterators into this string, so it needs a named variable that lives until
    // found[1] is read.
    std::string all = text.str();
    // The four backslashes in the literal reach the regex as two, which match one backslash in the
    // file. The action goes into the pattern unescaped, so it should be a plain word such as Left.
    std::regex record("Name=\"Main\\\\Options\\\\Controller\\\\" + action + "\" Value=\"([0-9]+)\"");
    std::string name = std::regex_search(all, found, record) ? IKeyboardDevice::KeyName(std::stoi(found[1])) : "";
    // Covers both a missing record and a key number without a name. The run goes on and the page
    // is drawn with a gap where the name belongs.
    if (name.empty()) {
        std::fprintf(stderr, "%s names no %s key\n", QM_DEFAULT_OPTIONS, action.c_str());
        CountFailure();
    }
    return name;
}

PixelImage Controls()
{
    PixelImage page = Page();
    Writer w(page);
    w.Title("CONTROLS", 4);
    // Done before the first key name is looked up; keep it ahead of the DefaultKeyName calls.
    IKeyboardDevice::InitCodeMap();
    std::string left = DefaultKeyName("Left"), right = DefaultKeyName("Right");
    std::string up = DefaultKeyName("Up"), down = DefaultKeyName("Down");
    std::string select = DefaultKeyName("Select");
    struct Row {
        std::string key;
        const char* what;
    };
    const Row rows[] = {
        {"Mouse", "press on a piece, release beside it"},
        {left + ", " + right, "move the highlight left or right"},
        {up + ", " + down, "move the highlight up or down"},
        {select + " + " + left + " or " + right, "move the highlighted piece"},
        {"Pause", "pause the game"},
    };
    int y = 92;
    for (const Row& r : rows) {
        int below = w.Paragraph(80, y, 330, r.key, 17, kGoldLight, true);
        // Either column may wrap, so the next row starts under the lower of the two. With single
        // lines at size 17 a row takes 23 + 2 = 25 pixels.
        below = std::max(below, w.Paragraph(420, y, 330, r.what, 17));
        y = below + 2;
    }
    // This text follows the table, but the heading after it is fixed at y 318. With five
    // single-line rows it starts at y 221, which leaves room for four lines of 22 pixels.
    w.Paragraph(70, y + 4, 660,
                "These are the keys the game starts with; the controller setup changes them. A game "
                "gives you three tries: one is spent when the time runs out or when you retry.",
                16);
    // The screen puts its link buttons below this heading (page y 352 to 484).
    w.Heading(70, 318, "On the web");
    return page;
}

PixelImage About()
{
    PixelImage page = Page();
    Writer w(page);
    w.Title("ABOUT", 5);
    w.Paragraph(70, 110, 660, "Quellmark: a puzzle of spheres, stones and fire.", 20, kGoldLight, true);
    w.Paragraph(70, 160, 660,
                "Every picture of this game is drawn by code at build time, its letters come from "
                "the DejaVu fonts, and its music and sounds are synthesised. Fifty levels wait; "
                "the level editor lets you build your own.");
    const int colours[] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        Piece(page, 250 + i * 50, 290, [c = colours[i]](PixelImage& cell) { DrawSphere(cell, c); });
    // The screen puts its link button below this heading (page y 400).
    w.Heading(70, 360, "Another game");
    return page;
}

} // namespace

// The number in each file name has to agree with the page number the function passes to Title.
void MakeHelpPages(const std::string& out)
{
    Save(out, "Help/help_1.bmp", Goal());
    Save(out, "Help/help_2.bmp", PiecesPage());
    Save(out, "Help/help_3.bmp", Teleports());
    Save(out, "Help/help_4.bmp", Controls());
    Save(out, "Help/help_5.bmp", About());
}

} // namespace gen
