/*
 * Turns picture files into opaque host surfaces, settling format and size from the leading bytes
 * before a decoder sees them. LoadPictureFile chains the steps: ReadPictureForDecoding fetches the
 * bytes through ReadWholeFile and refuses a header with an unshowable size, then DecodePicture
 * repeats the header check, lets SDL_image decode and converts the result. Both checks rest on
 * SniffPicture and IsShowablePictureSize, so a caller that already holds the bytes can start at
 * DecodePicture. Refused files are told through TellOnce, while DecodePicture and the sniffing
 * functions only return an empty result.
 */
#include "host/Picture.h"

#include "host/FileBytes.h"
#include "host/Paths.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

std::uint32_t Le32(const unsigned char* p)
{
    // The last byte is widened to unsigned before its shift, since a promoted int of 0x80 or more
    // would be shifted into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t Be32(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Takes 64 bits so that negating the smallest 32-bit value cannot overflow: -480, the height of a
// top-down bitmap, gives 480, and -2147483648 gives the cap, 1073741824.
int ClampSide(std::int64_t v)
{
    if (v < 0)
        v = -v;
    return v > (1 << 30) ? (1 << 30) : static_cast<int>(v);
}

// Walks the JPEG markers up to the first start-of-frame.
void SniffJpeg(const unsigned char* data, std::size_t size, PictureHeader* h)
{
    std::size_t i = 2;
    while (i + 4 <= size) {
        if (data[i] != 0xFF) {
            ++i;
            continue;
        }
        const unsigned char marker = data[i + 1];
        // A marker may be preceded by several 0xFF fill bytes; stepping by one pairs the last of
        // them with the marker code.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone without a length field, so the two bytes after them must not
        // be taken for one.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const std::size_t length = (data[i + 2] << 8) | data[i + 3];
        // C4, C8 and CC lie inside the frame range but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and precision take five bytes, then height and width two each, hence
            // nine. A frame cut short leaves both sides 0.
            if (i + 9 <= size) {
                h->height = (data[i + 5] << 8) | data[i + 6];
                h->width = (data[i + 7] << 8) | data[i + 8];
            }
            return;
        }
        if (length < 2)
            return;
        // The length counts its own two bytes but not the marker: a length of 16 moves on by 18.
        i += 2 + length;
    }
}

} // namespace

PictureHeader SniffPicture(const unsigned char* data, std::size_t size)
{
    PictureHeader h;
    if (data == nullptr)
        return h;
    if (size >= 26 && data[0] == 'B' && data[1] == 'M') {
        h.format = PictureFormat::Bitmap;
        const std::uint32_t info = Le32(data + 14);
        // The 12-byte info header holds 16-bit unsigned sides; the longer ones hold signed 32-bit
        // sides.
        if (info == 12) {
            h.width = data[18] | (data[19] << 8);
            h.height = data[20] | (data[21] << 8);
        } else {
            h.width = ClampSide(static_cast<std::int32_t>(Le32(data + 18)));
            h.height = ClampSide(static_cast<std::int32_t>(Le32(data + 22)));
        }
    } else if (size >= 24 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') {
        h.format = PictureFormat::Png;
        h.width = ClampSide(Be32(data + 16) & 0x7FFFFFFF);
        h.height = ClampSide(Be32(data + 20) & 0x7FFFFFFF);
    } else if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8) {
        h.format = PictureFormat::Jpeg;
        SniffJpeg(data, size, &h);
    }
    return h;
}

PictureHeader SniffPictureFile(const std::string& system_path)
{
    // Room for the markers a JPEG file may hold before its frame.
    constexpr std::size_t kHeadBytes = 64u << 10;
    std::string head;
    // A JPEG whose frame lies beyond these bytes is still reported as Jpeg, with sides of 0.
    if (ReadFileHead(system_path, kHeadBytes, head) != ReadProblem::None)
        return {};
    return SniffPicture(reinterpret_cast<const unsigned char*>(head.data()), head.size());
}

std::unique_ptr<Surface> DecodePicture(const void* data, std::size_t size)
{
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF)
        return nullptr;
    const PictureHeader header = SniffPicture(static_cast<const unsigned char*>(data), size);
    // Only the formats we ship are read; their header says the size, which
    // is checked before the decoder allocates anything.
    if (header.format == PictureFormat::Unknown)
        return nullptr;
    if (!IsShowablePictureSize(header.width, header.height))
        return nullptr;
    // The stream reads the caller's bytes in place and takes an int size, which is why larger
    // sizes are refused above.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr)
        return nullptr;
    // The 1 makes SDL_image close the stream, on failure too.
    OwnedSurface decoded(IMG_Load_RW(rw, 1));
    if (!decoded)
        return nullptr;
    // The decoder reads the size for itself, so its answer is held to the same limits as the
    // sniffed one.
    if (!IsShowablePictureSize(decoded->w, decoded->h))
        return nullptr;
    // Alpha is dropped: every picture is opaque in the host format.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGB888, 0);
    return Surface::Adopt(converted);
}

bool IsShowablePictureSize(std::int64_t width, std::int64_t height)
{
    // The product is tested as well as the sides: 2048 x 2049 is refused even where each side is
    // allowed.
    return width >= 1 && height >= 1 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
           width * height <= kMaxPicturePixels;
}

bool ReadWholeFile(const std::string& system_path, std::string* out, std::size_t max_bytes)
{
    std::string data;
    ReadProblem problem = ReadFileUpTo(system_path, max_bytes, data);
    // A picture may be asked for where none is meant to be; a font never.
    const bool font = std::string(PictureWord(system_path)) == "font";
    if (problem != ReadProblem::None && (problem != ReadProblem::Missing || font))
        TellOnce(system_path, "the " + std::string(PictureWord(system_path)) + " " + NativePath(system_path) + " " +
                                  ProblemWords(problem, max_bytes) + "; it is left out");
    if (problem != ReadProblem::None)
        return false;
    *out = std::move(data);
    return true;
}

const char* PictureWord(const std::string& system_path)
{
    const size_t size = system_path.size();
    // The length test keeps size - 4 from wrapping below zero. Case matters: a name ending in
    // ".ENG" counts as a picture.
    return size >= 4 && system_path.compare(size - 4, 4, ".eng") == 0 ? "font" : "picture";
}

void TellUndecodable(const std::string& system_path)
{
    TellOnce(system_path, "the " + std::string(PictureWord(system_path)) + " " + NativePath(system_path) +
                              " does not read as a picture; it is left out");
}

bool ReadPictureForDecoding(const std::string& system_path, std::string* out)
{
    std::string bytes;
    if (!ReadWholeFile(system_path, &bytes))
        return false;
    const PictureHeader header = SniffPicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // An unknown format passes here, so LoadPictureFile reports it as undecodable and not as a
    // picture of size 0.
    if (header.format != PictureFormat::Unknown && !IsShowablePictureSize(header.width, header.height)) {
        const bool empty = header.width < 1 || header.height < 1;
        TellOnce(system_path, "the " + std::string(PictureWord(system_path)) + " " + NativePath(system_path) + " is " +
                                  std::to_string(header.width) + " x " + std::to_string(header.height) +
                                  (empty ? ", an empty picture" : ", larger than the game can show") +
                                  "; it is left out");
        return false;
    }
    *out = std::move(bytes);
    return true;
}

std::unique_ptr<Surface> LoadPictureFile(const std::string& system_path)
{
    std::string bytes;
    if (!ReadPictureForDecoding(system_path, &bytes))
        return nullptr;
    std::unique_ptr<Surface> picture = DecodePicture(bytes.data(), bytes.size());
    if (!picture)
        TellUndecodable(system_path);
    return picture;
}

} // namespace host
