// Dressings the level chooser and the name entry give the controls they
// build or style: the framed look (the border pieces around a
// see-through centre), the game font (machine lettering in gold) and the hover look
// (the selected and pushed fonts follow the normal one with the green-blue
// fill). Each does nothing for a null control or a missing font.
#pragma once

class XControl;
class XCustomEdit;
class XFont;

// Texture "$Textures\empty.bmp" (all transparent) and the eight
// "$Borders" pieces.
void GiveFramedLook(XControl* control);
// A framed edit's caret in gold and its selection on a light navy.
void GiveEditLook(XCustomEdit* edit);
// "$Fonts\machine_58.eng", size 58, back colour and colour 0, texture
// "$Fill\golden.bmp".
void GiveGameFont(XFont* font);
// SynchroFonts off, the selected and then the pushed font take the normal
// font's name, size and colours with the green-blue texture, then the
// control's own SyncFonts.
void GiveHoverLook(XControl* control);
