// Pictures of the level chooser and the name entry.
#pragma once

#include <string>

namespace gen {

// Textures/clear.bmp: the centre of a framed control, all transparent, so
// the frame's border pieces lie over what the control shows.
void MakeChooserPictures(const std::string& out);

} // namespace gen
