/*
 * Checks how the resolution option's text becomes a screen size, and how picture paths are built
 * from a size and a background name. Missing or wrong text is expected in both: a bad resolution
 * falls back to 800 by 600, a bad background name gives an empty path.
 */
#include "platform/StartupOptions.h"

#include <gtest/gtest.h>

TEST(StartupOptions, OnlyTheTwoOfferedResolutionsAreUsed)
{
    struct Case {
        const char* name;
        const char* option;
        ScreenSize size;
        bool usable;
    };
    // The match is exact, so a lower case x is refused even with the right numbers.
    // IsUsableResolution tells the fallback apart from a real "800 X 600".
    const Case cases[] = {
        {"small", "800 X 600", {800, 600}, true},  {"large", "1024 X 768", {1024, 768}, true},
        {"missing", "", {800, 600}, false},        {"other size", "640 X 480", {800, 600}, false},
        {"width only", "1024", {800, 600}, false}, {"lower case x", "1024 x 768", {800, 600}, false},
        {"garbage", "X", {800, 600}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsableScreenSize(c.option), c.size) << c.name;
        EXPECT_EQ(IsUsableResolution(c.option), c.usable) << c.name;
    }
    EXPECT_EQ(ResolutionText({1024, 768}), "1024 X 768");
}

TEST(StartupOptions, PicturePathsFollowTheSizeAndTheBackgroundName)
{
    EXPECT_EQ(IntroPicturePath("/t/Intro", {800, 600}), "/t/Intro\\800x600.bmp");
    EXPECT_EQ(IntroPicturePath("/t/Intro", {1024, 768}), "/t/Intro\\1024x768.bmp");

    struct Case {
        const char* background;
        ScreenSize size;
        const char* path;
    };
    // DEFAULT and SKY have a bitmap for each size, Marble a .jpg without one. Separators, colons
    // and ".." are refused, as they could lead out of the folder.
    const Case cases[] = {
        {"DEFAULT", {800, 600}, "D\\DEFAULT_800x600.bmp"},
        {"SKY", {1024, 768}, "D\\SKY_1024x768.bmp"},
        {"Marble", {1024, 768}, "D\\Marble.jpg"},
        {"", {800, 600}, ""},
        {"..", {800, 600}, ""},
        {"..\\..\\options", {800, 600}, ""},
        {"a/b", {800, 600}, ""},
        {"/etc/passwd", {800, 600}, ""},
        {"C:x", {800, 600}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopPicturePath("D", c.background, c.size), c.path) << '"' << c.background << '"';
    }
    // No file name is longer than 255 bytes.
    EXPECT_EQ(DesktopPicturePath("D", std::string(251, 'a'), {800, 600}), "D\\" + std::string(251, 'a') + ".jpg");
    // Above, 251 letters and ".jpg" make exactly 255; this name is far over.
    EXPECT_EQ(DesktopPicturePath("D", std::string(1000000, 'a'), {800, 600}), "");
}
