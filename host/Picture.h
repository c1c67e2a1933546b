// Picture files decoded by their content, not their name: Windows bitmaps,
// JPEG and PNG files, and the ".eng" font strips (bitmaps under another
// extension). The result is a host surface; a picture wider or higher than
// kMaxSurfaceSide is refused before anything is allocated for it.
#pragma once

#include "host/Surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace host {

enum class PictureFormat { Unknown, Bitmap, Jpeg, Png };

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    int width = 0; // 0 when the header does not say
    int height = 0;
};

// Reads the format and size from the first bytes of a picture file.
PictureHeader SniffPicture(const unsigned char* data, std::size_t size);

// The header of a picture file (system path) from its first bytes, without
// a word: a file that does not read gives an Unknown header of size 0.
PictureHeader SniffPictureFile(const std::string& system_path);

// Decodes a picture held in memory; null for anything unreadable, empty
// or too large.
std::unique_ptr<Surface> DecodePicture(const void* data, std::size_t size);

// Reads and decodes a file given as a system path ("\" separators).
std::unique_ptr<Surface> LoadPictureFile(const std::string& system_path);

// The most pixels a picture may have: several times the largest screen
// the game shows (1024 x 768), and more than any picture it ships.
constexpr std::int64_t kMaxPicturePixels = 2048 * 2048;

// True when a picture of this size is decoded at all.
bool IsShowablePictureSize(std::int64_t width, std::int64_t height);

// The largest picture file read: a 32-bit bitmap of kMaxPicturePixels
// with room to spare.
constexpr std::size_t kMaxPictureBytes = 24u << 20;

// Reads a whole regular file (anything else, a FIFO or a device, is not
// opened for reading); false when it cannot be read or exceeds max_bytes.
// A file that is there but refused is said once on stderr.
bool ReadWholeFile(const std::string& system_path, std::string* out, std::size_t max_bytes = kMaxPictureBytes);

// Reads a picture file for decoding: as ReadWholeFile, and false for a
// picture whose header gives a size that is not showable, said on stderr
// with the file's path.
bool ReadPictureForDecoding(const std::string& system_path, std::string* out);

// "font" for a ".eng" file, else "picture": the word messages use.
const char* PictureWord(const std::string& system_path);

// Says once on stderr that the file was read but does not decode.
void TellUndecodable(const std::string& system_path);

} // namespace host
