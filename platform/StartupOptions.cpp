/*
 * Turns option texts into a screen size and picture paths. Sizes are matched by formatting a known
 * size with ResolutionText and comparing whole strings; file names use the separate SizeSuffix
 * spelling.
 */
#include "platform/StartupOptions.h"

namespace {

constexpr ScreenSize kSmall{800, 600};
constexpr ScreenSize kLarge{1024, 768};

std::string SizeSuffix(ScreenSize size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

} // namespace

ScreenSize UsableScreenSize(const std::string& resolution_option)
{
    // Only the large size is tested because the small one is also the fallback; IsUsableResolution
    // tells a real 800 by 600 from a rejected text.
    if (resolution_option == ResolutionText(kLarge)) {
        return kLarge;
    }
    return kSmall;
}

bool IsUsableResolution(const std::string& resolution_option)
{
    return resolution_option == ResolutionText(kSmall) || resolution_option == ResolutionText(kLarge);
}

std::string ResolutionText(ScreenSize size)
{
    return std::to_string(size.width) + " X " + std::to_string(size.height);
}

// Two dots are refused anywhere, so "a..b" fails while "a.b" passes.
bool IsPlainName(const std::string& name)
{
    // No file name is longer than 255 bytes.
    if (name.empty() || name.size() > 255 || name == "." || name.find("..") != std::string::npos) {
        return false;
    }
    return name.find_first_of("\\/:") == std::string::npos;
}

std::string IntroPicturePath(const std::string& intro_folder, ScreenSize size)
{
    return intro_folder + "\\" + SizeSuffix(size) + ".bmp";
}

std::string DesktopPicturePath(const std::string& desktop_folder, const std::string& background, ScreenSize size)
{
    if (!IsPlainName(background)) {
        return "";
    }
    // The match is case-sensitive: "Sky" takes the .jpg path.
    if (background == "DEFAULT" || background == "SKY") {
        return desktop_folder + "\\" + background + "_" + SizeSuffix(size) + ".bmp";
    }
    return desktop_folder + "\\" + background + ".jpg";
}
