// The normal font every standard control starts with, the desktop's
// included.
#pragma once

#include <string>

class XFont;

namespace controls {

// verdana_14.eng, size 14, black.bmp texture, back colour 0, the given
// colour and text; nothing for a null font.
void SetDefaultFont(XFont* x_font, int x_color, const std::string& x_text);
// The face of that font, resolved: "$CurrentDir\$Fonts\verdana_14.eng".
std::string DefaultFontName();

} // namespace controls
