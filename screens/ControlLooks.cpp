/*
 * Dresses controls and fonts that belong to the caller, and keeps no state of its own. Most
 * picture and font paths are built from folder aliases, resolved at each call. GiveHoverLook
 * copies the normal font as it stands at that moment, so GiveGameFont has to run before it when
 * both are used.
 */
#include "screens/ControlLooks.h"

#include "controls/XCustomEdit.h"
#include "controls/base/XControl.h"
#include "core/XPathResolver.h"
#include "platform/XFont.h"

#include <string>

namespace {

std::string Resolved(const char* alias_path, const char* file)
{
    return XPathResolver().ResolvePath(alias_path) + file;
}

// Only the state font may be null here; `normal` is read unchecked, so the caller tests it first.
void FollowNormalFont(XFont* normal, XFont* state)
{
    if (state == nullptr) {
        return;
    }
    state->SetFontName(normal->GetFontName());
    state->SetTexture("\\Tools\\Resources\\Fills\\green_blue.bmp");
    state->SetSize(normal->GetSize());
    state->SetBackColor(normal->GetBackColor());
    state->SetColor(normal->GetColor());
}

} // namespace

void GiveFramedLook(XControl* control)
{
    if (control == nullptr) {
        return;
    }
    std::string borders = XPathResolver().ResolvePath("$CurrentDir\\$Borders");
    // The centre is the transparent colour: edits, lists and images draw
    // their texture again over their content.
    control->SetTexture(Resolved("$CurrentDir\\$Textures", "\\empty.bmp"));
    // The upper and lower edges share one picture, while the left and right edges and the four
    // corners have their own.
    control->SetTextureUp(borders + "\\border.bmp");
    control->SetTextureDown(borders + "\\border.bmp");
    control->SetTextureLeft(borders + "\\hlborder.bmp");
    control->SetTextureRight(borders + "\\hrborder.bmp");
    control->SetTextureUpLeft(borders + "\\uplborder.bmp");
    control->SetTextureUpRight(borders + "\\uprborder.bmp");
    control->SetTextureDownLeft(borders + "\\downlborder.bmp");
    control->SetTextureDownRight(borders + "\\downrborder.bmp");
}

void GiveEditLook(XCustomEdit* edit)
{
    if (edit == nullptr) {
        return;
    }
    edit->SetCaretColor(0x30B4E8);     // the lettering's gold (0x00BBGGRR)
    edit->SetSelectionColor(0x8A4A24); // a lighter navy than the panels
}

void GiveGameFont(XFont* font)
{
    if (font == nullptr) {
        return;
    }
    font->SetFontName(Resolved("$CurrentDir\\$Fonts", "\\machine_58.eng"));
    font->SetSize(58);
    font->SetBackColor(0);
    font->SetColor(0);
    font->SetTexture(Resolved("$CurrentDir\\$Fill", "\\golden.bmp"));
}

void GiveHoverLook(XControl* control)
{
    if (control == nullptr) {
        return;
    }
    control->SetSynchroFonts(false);
    // Without a normal font there is nothing to copy, yet SynchroFonts stays off and SyncFonts
    // still runs. A missing selected or pushed font is skipped and the other is still dressed.
    if (XFont* normal = control->GetFont()) {
        FollowNormalFont(normal, control->GetSelectedFont());
        FollowNormalFont(normal, control->GetPushedFont());
    }
    control->SyncFonts();
}
