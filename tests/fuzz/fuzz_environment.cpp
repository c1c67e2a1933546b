// Alias files: LoadPathInfos on arbitrary bytes, then a resolution with
// whatever aliases it kept.
#include "core/PathAliases.h"
#include "core/XPathResolver.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = qmtest::ProgramScratchDir("fuzz_environment") + "/environment.xml";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    LoadPathInfos(file);
    XPathResolver().ResolvePath("$CurrentDir\\$Fonts\\x\\\\$Music");
    ReleasePathInfos();
    return 0;
}
