// Picture and font reading from untrusted bytes: both picture decoders, and
// a font strip loaded, measured and drawn through the glyph sets. Runs from
// the built tree as the current folder, without path aliases, so the width
// cache is never found or written.
#include "host/Picture.h"
#include "host/Texture.h"
#include "platform/GlyphSet.h"
#include "platform/XCanvas.h"
#include "platform/XFont.h"
#include "platform/XGraphicDevice.h"
#include "support/ScratchFolder.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    host::DecodePicture(data, size);
    host::DecodeTexturePicture(data, size);

    static const std::string path = qmtest::ProgramScratchDir("fuzz_picture") + "/input_4.eng";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    {
        XFont font;
        font.SetFontName(path);
        font.SetText("Ag ~}");
        delete GlyphSet::GetTextCanvas(&font);
        int32_t index = 0;
        GlyphSet::CharIndexAtX(&font, 7, &index);
    }
    GlyphSet::ReleaseAllGlyphSets();
    XCanvas::ReleaseAll();
    XGraphicDevice::PicturesOfKind(2)->Clear();
    return 0;
}
