// What the generators must put in the data tree, in one table, and the
// rules every picture kind follows: opaque pictures hold no exact black
// (a dark fill of pure black would vanish under the colour key), keyed
// pictures are lossless and keep black for what is transparent only.

#include "TreeReader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The kind picks the checks a file gets: Font has to exist and no more, Sound must also begin with
// "OggS", and the picture kinds go through CheckPicture, where Jpeg is held to being readable and
// of the right size.
enum class Kind { Opaque, Keyed, Jpeg, Font, Sound };

struct Expected {
    const char* pattern; // "{a,b}" lists and "{1..16}" ranges expand
    Kind kind;
    // Zero switches off the check of that side alone: the title bar's 0, 25 accepts a strip of any
    // width that is 25 high.
    int width = 0; // 0: any
    int height = 0;
};

const Expected kTree[] = {
    {"Fonts/{verdana_14,machine_58}.eng", Kind::Font},
    {"Fill/{black,white,golden,red1,green_gradient,all_colors,all_colors2,dialog}.bmp", Kind::Opaque},
    {"Fill/combolist_{,ext_}{unactive,selected,pushed}.bmp", Kind::Opaque},
    {"Tools/Resources/Fills/{green_blue,blackblue}.bmp", Kind::Opaque},
    {"Cursors/Default/default.bmp", Kind::Keyed, 32, 32},
    {"Cursors/{Unactive,Active,Pushed}/{1..16}.bmp", Kind::Keyed, 32, 32},
    {"Intro/800x600.bmp", Kind::Opaque, 800, 600},
    {"Intro/1024x768.bmp", Kind::Opaque, 1024, 768},
    {"Intro/icon.bmp", Kind::Keyed, 32, 32},
    {"Desktop/{DEFAULT,SKY}_800x600.bmp", Kind::Opaque, 800, 600},
    {"Desktop/{DEFAULT,SKY}_1024x768.bmp", Kind::Opaque, 1024, 768},
    {"Desktop/OCEAN.jpg", Kind::Jpeg, 1024, 768},
    {"XScrollBar/Default/{XMinButtonHorizontal,XMaxButtonHorizontal,XMinButtonVertical,XMaxButtonVertical,"
     "XTrackButton}_{active,unactive,push}.bmp",
     Kind::Keyed, 16, 16},
    {"XScrollBar/Default/XVerticalScrollBarFill_unactive.bmp", Kind::Opaque},
    {"XForm/Default/XTitleBar/XTitleBar_{active,unactive}.bmp", Kind::Opaque, 0, 25},
    {"XForm/Default/XTitleBar/{XMinimizeButton,XCloseButton}_{unactive,active,push}.bmp", Kind::Keyed, 25, 21},
    {"XForm/Default/XTitleBar/XFormIcon_{unactive,active,push}.bmp", Kind::Keyed, 20, 20},
    {"XForm/Default/XTitleBar/XFormFill.bmp", Kind::Opaque},
    {"{XCheckBox,XRadioButton}/{checked,unchecked}_{unactive,active,push}.bmp", Kind::Keyed},
    {"XCustomComboBox/Default/{unactive,active,push}.bmp", Kind::Keyed, 17, 17},
    {"XWinTrack/Default/dot.bmp", Kind::Keyed, 8, 8},
    {"Buttons/{Yes,No,Ok}/{unactive,selected,pushed}.bmp", Kind::Keyed, 185, 53},
    {"Buttons/Down/{unactive,selected,pushed}.bmp", Kind::Keyed},
    {"Buttons/Gravity/down.bmp", Kind::Keyed},
    {"Borders/{border,hlborder,hrborder}.bmp", Kind::Opaque},
    {"Borders/{uplborder,uprborder,downlborder,downrborder}.bmp", Kind::Keyed, 16, 16},
    {"Textures/panel.bmp", Kind::Opaque},
    {"{Textures,Borders}/empty.bmp", Kind::Keyed, 64, 64},
    {"{Fly,Fire,Bubble}/default.bmp", Kind::Keyed, 52, 49},
    {"Block/{0..14}/default.bmp", Kind::Keyed, 52, 49},
    {"Sphere/{1..6}/default.bmp", Kind::Keyed, 52, 49},
    {"Stone/{1..3}/default.bmp", Kind::Keyed, 52, 49},
    {"Teleport/{Source,Destination}/{1..3}/default.bmp", Kind::Keyed, 52, 49},
    {"{Diamond,Collector}/{1..4}/default.bmp", Kind::Keyed, 52, 49},
    {"SphereAnimation/Collapse/{1..6}/{1..23}.bmp", Kind::Keyed, 52, 49},
    {"StoneAnimation/Collapse/{1..4}/{1..16}.bmp", Kind::Keyed, 52, 49},
    {"FireAnimation/{Burn,Fade}/{1..16}.bmp", Kind::Keyed, 52, 49},
    {"TeleportProgressAnimation/TeleportProcess/{1..32}.bmp", Kind::Keyed, 52, 49},
    {"BubbleAnimation/Compress/{1..32}.bmp", Kind::Keyed, 52, 49},
    {"BubbleAnimation/Snap/{1..16}.bmp", Kind::Keyed, 52, 49},
    {"DiamondAnimation/Complete/{1..4}/{1..16}.bmp", Kind::Keyed, 52, 49},
    {"{BlockFrontBuffer,BlockBackBuffer}/{unactive,selected,pushed}.bmp", Kind::Keyed, 52, 49},
    {"BlockEditor/{1..15}/{unactive,selected,pushed}.bmp", Kind::Keyed, 50, 49},
    {"StoneEditor/{1..3}/{unactive,selected,pushed}.bmp", Kind::Keyed, 50, 49},
    {"SphereEditor/{1..6}/{unactive,selected,pushed}.bmp", Kind::Keyed, 50, 49},
    {"{DiamondEditor,CollectorEditor}/{1..4}/{unactive,selected,pushed}.bmp", Kind::Keyed, 50, 49},
    {"BubbleEditor/{unactive,Blocks/selected,pushed}.bmp", Kind::Keyed, 50, 49},
    {"FireEditor/{unactive,selected,pushed}.bmp", Kind::Keyed, 50, 49},
    {"Teleport/{Source,Destination}/Editor/{1..3}/{unactive,selected,pushed}.bmp", Kind::Keyed, 50, 49},
    {"Help/help_{1..5}.bmp", Kind::Keyed, 800, 575},
    {"Music/music.ogg", Kind::Sound},
    {"Sound/{Ball,Bubble,DiamondComplete,LevelComplete,Over,Stone,Teleport}/track.ogg", Kind::Sound},
};

// Expands the first brace group and recurses.
std::vector<std::string> Expand(const std::string& pattern)
{
    std::size_t open = pattern.find('{');
    // A pattern without braces is finished and stands for itself. This ends the recursion, as each
    // call replaces one group with plain text.
    if (open == std::string::npos)
        return {pattern};
    std::size_t close = pattern.find('}', open);
    std::string inside = pattern.substr(open + 1, close - open - 1);
    std::vector<std::string> choices;
    // Two dots anywhere make the group a range, so the names in a comma list must not hold "..".
    // For "1..16" the numbers come from "1" and "16", and both ends are included.
    std::size_t dots = inside.find("..");
    if (dots != std::string::npos) {
        int first = std::stoi(inside.substr(0, dots)), last = std::stoi(inside.substr(dots + 2));
        for (int i = first; i <= last; ++i)
            choices.push_back(std::to_string(i));
    } else {
        std::size_t start = 0;
        while (true) {
            std::size_t comma = inside.find(',', start);
            // On the last name comma is npos, and npos - start is still so large that substr stops
            // at the end of the text. An empty name is kept: "{,ext_}" gives "" and "ext_".
            choices.push_back(inside.substr(start, comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    // Each choice is put back into the whole pattern and the recursion expands the groups to its
    // right: "{Unactive,Active,Pushed}/{1..16}" gives 3 * 16 = 48 names, the first choice's
    // sixteen first.
    std::vector<std::string> out;
    for (const std::string& c : choices)
        for (const std::string& rest : Expand(pattern.substr(0, open) + c + pattern.substr(close + 1)))
            out.push_back(rest);
    return out;
}

std::string Head(const std::string& path, std::size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), std::streamsize(n));
    // A short or missing file gives fewer than n bytes. Cutting the string to what was read makes
    // the comparison with the expected first letters fail, with no padding zeros left in it.
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

// A black pixel with all eight neighbours visible is a dark spot meant to
// show, not a transparent area.
bool HasLoneBlack(const host::PixelImage& image, int& at_x, int& at_y)
{
    // The outer rows and columns are left out because they lack eight neighbours, which also keeps
    // At within the image. A picture under 3 pixels wide or high has no candidate and passes.
    for (int y = 1; y + 1 < image.height; ++y)
        for (int x = 1; x + 1 < image.width; ++x) {
            if (image.At(x, y) != 0)
                continue;
            bool enclosed = true;
            for (int dy = -1; dy <= 1 && enclosed; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && image.At(x + dx, y + dy) == 0) {
                        enclosed = false;
                        // The break leaves the inner loop only; the enclosed test in the outer
                        // loop's condition ends the search.
                        break;
                    }
            if (enclosed) {
                at_x = x;
                at_y = y;
                return true;
            }
        }
    return false;
}

// Has to return void, since the ASSERT_ macros leave a function by a plain return. They end the
// checks of this file alone; the caller's loop goes on to the next.
void CheckPicture(const std::string& file, const Expected& e)
{
    SCOPED_TRACE(file);
    std::string path = qmtest::TreeDir() + "/" + file;
    // Keyed pictures must be lossless, so the stored format is read from the first bytes and not
    // taken from the name.
    if (e.kind == Kind::Keyed || e.kind == Kind::Opaque) {
        EXPECT_EQ(Head(path, 2), "BM") << "stored as BMP";
    }
    host::PixelImage image = treetest::ReadTreePicture(file);
    ASSERT_FALSE(image.IsEmpty());
    if (e.width) {
        EXPECT_EQ(image.width, e.width);
    }
    if (e.height) {
        EXPECT_EQ(image.height, e.height);
    }
    if (e.kind == Kind::Opaque) {
        // Stops at the first black pixel; going on could add a failure for each of the 480000
        // pixels of an 800 by 600 picture.
        for (std::uint32_t p : image.pixels)
            ASSERT_NE(p, 0u) << "an opaque picture holds exact black";
    } else if (e.kind == Kind::Keyed) {
        // Filled by HasLoneBlack while the check runs, before the failure message reads them.
        int x = 0, y = 0;
        EXPECT_FALSE(HasLoneBlack(image, x, y)) << "lone black pixel at " << x << "," << y;
    }
}

} // namespace

TEST(ToolsTree, EveryExpectedFileExistsAndFollowsItsKind)
{
    int count = 0;
    for (const Expected& e : kTree)
        for (const std::string& file : Expand(e.pattern)) {
            ++count;
            std::string path = qmtest::TreeDir() + "/" + file;
            // A missing file ends the whole test, so later rows of the table go unchecked until it
            // is there.
            ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "missing " << file;
            if (e.kind == Kind::Sound)
                EXPECT_EQ(Head(path, 4), "OggS") << file;
            else if (e.kind != Kind::Font)
                CheckPicture(file, e);
        }
    // Guards the table and Expand: if many names were lost, the loop would simply check less and
    // still pass.
    EXPECT_GT(count, 600);
}

// Keyed pictures that show something have both a transparent surround and
// visible pixels; the empty cell is wholly transparent.
TEST(ToolsTree, KeyedPiecesHaveTransparentSurroundings)
{
    const char* cases[] = {"Sphere/1/default.bmp",  "Cursors/Default/default.bmp", "Diamond/2/default.bmp",
                           "Borders/uplborder.bmp", "FireAnimation/Burn/5.bmp",    "BlockFrontBuffer/selected.bmp"};
    for (const char* file : cases) {
        SCOPED_TRACE(file);
        host::PixelImage image = treetest::ReadTreePicture(file);
        int black = 0;
        for (std::uint32_t p : image.pixels)
            black += p == 0;
        EXPECT_GT(black, 0);
        EXPECT_LT(black, int(image.pixels.size()));
        // The corner must be transparent except for the border piece, which is let off because its
        // folder name "Borders" holds "Border".
        EXPECT_EQ(image.At(0, 0) == 0 || std::string(file).find("Border") != std::string::npos, true);
    }
    host::PixelImage fly = treetest::ReadTreePicture("Fly/default.bmp");
    for (std::uint32_t p : fly.pixels)
        ASSERT_EQ(p, 0u);
}

// Running the generators again gives the very files the build put in the
// tree: no clock, no unseeded randomness, no race between threads.
TEST(ToolsTree, GeneratorsAreDeterministic)
{
    std::string scratch = qmtest::MakeScratchDir("generators_again");
    for (const char* tool : {"gen-fonts", "gen-pictures", "gen-sounds"}) {
        std::string program = qmtest::BinaryDir() + "/tools/" + tool + "/" + tool;
        // The tools all write to one fresh folder apart from the built tree, so neither output
        // overwrites the other.
        qmtest::ProgramRun run = qmtest::RunProgram({program, "--out", scratch});
        ASSERT_EQ(run.status, 0) << program << ": " << run.err;
    }
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch)) {
        if (!entry.is_regular_file())
            continue;
        // Made relative to scratch, the path leads to the same place in the built tree.
        std::string rel = std::filesystem::relative(entry.path(), scratch).generic_string();
        // The strings are compared inside EXPECT_TRUE, so a failure prints the name and not two
        // whole binary files.
        EXPECT_TRUE(qmtest::ReadWholeFile(entry.path()) == qmtest::ReadWholeFile(qmtest::TreeDir() + "/" + rel))
            << rel << " differs from the built tree";
        ++compared;
    }
    // Without this, generators that wrote nothing would pass, as the loop would have nothing to
    // compare.
    EXPECT_GT(compared, 600);
}
