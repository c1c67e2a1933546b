// Encodes float samples as an Ogg Vorbis file (fixed stream serial, so
// the same samples always give the same bytes).
#pragma once

#include <string>
#include <vector>

namespace gen {

// Interleaved samples in [-1, 1]; channels 1 or 2. Quality 0..1 as
// libvorbisenc takes it. False (and a line on stderr) on failure.
bool WriteOggVorbis(const std::string& native_path, const std::vector<float>& samples, int channels, int rate,
                    float quality);

} // namespace gen
