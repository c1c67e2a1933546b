/*
 * Sets borders, textures, fonts and colours on controls so that they share one look. Picture and
 * font names start from aliases such as "$CurrentDir" that are resolved at each call, apart from
 * the hover fill, which is a fixed path. GiveGameFont builds on SetBigFont, and GiveHoverLook
 * copies the normal font as it is at that moment, so the normal font has to be dressed first.
 */
#include "controls/ControlLooks.h"

#include "controls/XCustomEdit.h"
#include "controls/XListItem.h"
#include "controls/base/XControl.h"
#include "core/XPathResolver.h"
#include "platform/XFont.h"

namespace {

void FollowNormalFont(XFont* normal, XFont* state)
{
    if (state == nullptr) {
        return;
    }
    // Only the state font may be null; the caller has already checked the normal one. The fill is
    // the one thing not copied, and it is what sets the hover lettering apart.
    state->SetFontName(normal->GetFontName());
    state->SetTexture("\\Tools\\Resources\\Fills\\green_blue.bmp");
    state->SetSize(normal->GetSize());
    state->SetBackColor(normal->GetBackColor());
    state->SetColor(normal->GetColor());
}

// Controls and list items have the same eight border setters.
template <class Framed>
void SetBorders(Framed* framed)
{
    if (framed == nullptr) {
        return;
    }
    // Resolved once for all eight pictures. The top and bottom edges share one picture, while each
    // side and corner has its own.
    std::string borders = ResolveAliases("$CurrentDir\\$Borders");
    framed->SetTextureUp(borders + "\\border.bmp");
    framed->SetTextureDown(borders + "\\border.bmp");
    framed->SetTextureLeft(borders + "\\hlborder.bmp");
    framed->SetTextureRight(borders + "\\hrborder.bmp");
    framed->SetTextureUpLeft(borders + "\\uplborder.bmp");
    framed->SetTextureUpRight(borders + "\\uprborder.bmp");
    framed->SetTextureDownLeft(borders + "\\downlborder.bmp");
    framed->SetTextureDownRight(borders + "\\downrborder.bmp");
}

} // namespace

void SetBorderPictures(XControl* control)
{
    SetBorders(control);
}

void SetBorderPictures(XListItem* item)
{
    SetBorders(item);
}

void GiveFramedLook(XControl* control)
{
    if (control == nullptr) {
        return;
    }
    // The centre is the transparent colour: edits, lists and images draw
    // their texture again over their content.
    control->SetTexture(ResolvedResource("$CurrentDir\\$Textures", "\\empty.bmp"));
    SetBorderPictures(control);
}

void GiveEditLook(XCustomEdit* edit)
{
    if (edit == nullptr) {
        return;
    }
    // In that byte order 0x30B4E8 is red E8, green B4, blue 30, and the selection's 0x8A4A24 is
    // red 24, green 4A, blue 8A.
    edit->SetCaretColor(0x30B4E8);     // the lettering's gold (0x00BBGGRR)
    edit->SetSelectionColor(0x8A4A24); // a lighter navy than the panels
}

void SetBigFont(XFont* font, const std::string& fill)
{
    if (font == nullptr) {
        return;
    }
    font->SetFontName(ResolvedResource("$CurrentDir\\$Fonts", "\\machine_58.eng"));
    font->SetSize(58);
    font->SetTexture(ResolvedResource("$CurrentDir\\$Fill", fill));
}

void GiveGameFont(XFont* font)
{
    if (font == nullptr) {
        return;
    }
    SetBigFont(font, "\\golden.bmp");
    // SetBigFont leaves the colours alone, so they are set here.
    font->SetBackColor(0);
    font->SetColor(0);
}

void GiveHoverLook(XControl* control)
{
    if (control == nullptr) {
        return;
    }
    // Switched off before the state fonts get a fill that differs from the normal font's.
    control->SetSynchroFonts(false);
    if (XFont* normal = control->GetFont()) {
        FollowNormalFont(normal, control->GetSelectedFont());
        FollowNormalFont(normal, control->GetPushedFont());
    }
    control->SyncFonts();
}
