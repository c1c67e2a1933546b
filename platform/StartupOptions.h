// How start-up reads the display and background options: the screen size
// (only the two sizes the display screen offers are used; anything else
// starts at 800 by 600 so a bad stored value never stops the program) and
// the intro and desktop picture paths built from them.
#pragma once

#include <string>

struct ScreenSize {
    int width = 800;
    int height = 600;
    bool operator==(const ScreenSize&) const = default;
};

// "800 X 600" and "1024 X 768" exactly; every other text (missing, empty,
// another size) gives 800 by 600.
ScreenSize UsableScreenSize(const std::string& resolution_option);
bool IsUsableResolution(const std::string& resolution_option);
// The option text of a size ("800 X 600").
std::string ResolutionText(ScreenSize size);

// A name that may stand for one file in a data folder: 1 to 255 bytes, no
// separator, no "..", no drive colon.
bool IsPlainName(const std::string& name);

// intro_folder + "\" + width + "x" + height + ".bmp"
std::string IntroPicturePath(const std::string& intro_folder, ScreenSize size);

// The desktop picture of a background name: "DEFAULT" and "SKY" take the
// picture drawn for the screen size ("\SKY_1024x768.bmp"), every other
// name "\<name>.jpg". Empty when the name is not a plain name (it would
// lead out of the desktop folder).
std::string DesktopPicturePath(const std::string& desktop_folder, const std::string& background, ScreenSize size);
