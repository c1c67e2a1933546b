/*
 * Paints one board square pixel by pixel, without shape fields, and saves it under the given
 * folder.
 */
#include "tools/gen-pictures/EditorPictures.h"

#include "tools/gen-common/GenCommon.h"

namespace gen {

void MakeEditorPictures(const std::string& out)
{
    constexpr int kSquare = 41; // the cells' spacing
    const std::uint32_t fill = Rgb(18, 24, 58);
    const std::uint32_t line = Rgb(58, 72, 130);
    const std::uint32_t corner = Rgb(150, 128, 64); // a gold dot where lines meet
    PixelImage grid(kSquare, kSquare, fill);
    for (int i = 0; i < kSquare; ++i) {
        grid.Set(i, 0, line);
        grid.Set(0, i, line);
    }
    // Must follow the loop, whose first step gives this pixel the line colour.
    grid.Set(0, 0, corner);
    Save(out, "Textures/editor_grid.bmp", grid);
}

} // namespace gen
