// Pictures of the level editor.
#pragma once

#include <string>

namespace gen {

// Textures/editor_grid.bmp: one 41 by 41 square of the editor's board,
// its lines on the left and top, so a tiled level shows every square.
void MakeEditorPictures(const std::string& out);

} // namespace gen
