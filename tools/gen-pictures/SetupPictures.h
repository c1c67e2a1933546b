// Pictures of the option setup screens.
#pragma once

#include <string>

namespace gen {

// Textures/clear.bmp: a wholly transparent centre for framed controls
// (the volume bars), so the frame is drawn over what they show.
void MakeSetupPictures(const std::string& out);

} // namespace gen
