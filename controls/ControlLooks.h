// The game's own dressings of controls, shared by the standard controls'
// dialogs, the play screen and the menu screens: the border pictures, the
// framed look (those borders around a see-through centre), the big game
// lettering and the hover look (the selected and pushed fonts follow the
// normal one with the green-blue fill). Each does nothing for a null
// control or a missing font.
#pragma once

#include <string>

class XControl;
class XCustomEdit;
class XFont;
class XListItem;

// The eight "$Borders" pieces on the edges and corners of a control or of
// a list item.
void SetBorderPictures(XControl* control);
void SetBorderPictures(XListItem* item);
// Texture "$Textures\empty.bmp" (all transparent) and the border pictures.
void GiveFramedLook(XControl* control);
// A framed edit's caret in gold and its selection on a light navy.
void GiveEditLook(XCustomEdit* edit);
// "$Fonts\machine_58.eng", size 58, the texture "$Fill" followed by the
// fill ("\golden.bmp").
void SetBigFont(XFont* font, const std::string& fill);
// The big font in gold, back colour and colour 0.
void GiveGameFont(XFont* font);
// SynchroFonts off, the selected and then the pushed font take the normal
// font's name, size and colours with the green-blue texture, then the
// control's own SyncFonts.
void GiveHoverLook(XControl* control);
