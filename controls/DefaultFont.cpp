/*
 * Gives a font passed in by the caller one fixed look, with the face and the fill picture resolved
 * from the current directory, and leaves only colour and text to the caller.
 */
#include "controls/DefaultFont.h"

#include "core/XPathResolver.h"
#include "platform/XFont.h"

namespace controls {

std::string DefaultFontName()
{
    return ResolvedResource("$CurrentDir\\$Fonts", "\\verdana_14.eng");
}

void SetDefaultFont(XFont* x_font, int x_color, const std::string& x_text)
{
    if (!x_font)
        return;
    x_font->SetFontName(DefaultFontName());
    x_font->SetSize(14);
    x_font->SetTexture(ResolvedResource("$CurrentDir\\$Fill", "\\black.bmp"));
    x_font->SetBackColor(0);
    x_font->SetColor(x_color);
    x_font->SetText(x_text);
}

} // namespace controls
