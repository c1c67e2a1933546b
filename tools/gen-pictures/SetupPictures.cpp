/*
 * Saves one blank 64 by 64 picture, filled with the transparent key.
 */
#include "tools/gen-pictures/SetupPictures.h"

#include "tools/gen-common/GenCommon.h"

namespace gen {

void MakeSetupPictures(const std::string& out)
{
    Save(out, "Textures/clear.bmp", PixelImage(64, 64, 0));
}

} // namespace gen
