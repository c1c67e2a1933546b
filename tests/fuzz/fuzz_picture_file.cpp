// Pictures from outside: any bytes given to the picture reader end in a
// picture or a refusal, never a crash or a huge allocation.
#include "host/PictureFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    host::PixelImage image;
    host::ReadPictureBytes(data, size, image);
    return 0;
}
