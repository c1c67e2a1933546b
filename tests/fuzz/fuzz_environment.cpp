// Alias files: LoadPathInfos on arbitrary bytes, then a resolution with
// whatever aliases it kept.
#include "core/PathAliases.h"
#include "core/XPathResolver.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One scratch file per process, removed at exit.
    static const struct ScratchFile {
        std::string path = "/tmp/qm_fuzz_environment_" + std::to_string(::getpid()) + ".xml";
        ~ScratchFile() { std::remove(path.c_str()); }
    } scratch;
    const std::string& file = scratch.path;
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    LoadPathInfos(file);
    XPathResolver().ResolvePath("$CurrentDir\\$Fonts\\x\\\\$Music");
    ReleasePathInfos();
    return 0;
}
