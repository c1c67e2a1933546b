// Writing and reading whole pictures as files: lossless BMP (24-bit) and
// PNG, lossy JPEG. Pixels are 32-bit 0x00RRGGBB, row by row from the top;
// the top byte is ignored on writing and 0 on reading. Paths are in system
// form ("\"-separated) and converted here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width * height, 0x00RRGGBB

    PixelImage() = default;
    PixelImage(int width_, int height_, std::uint32_t fill = 0)
        : width(width_), height(height_),
          pixels(static_cast<std::size_t>(width_ > 0 ? width_ : 0) * (height_ > 0 ? height_ : 0), fill)
    {}

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void Set(int x, int y, std::uint32_t colour)
    {
        pixels[static_cast<std::size_t>(y) * width + x] = colour & 0xFFFFFFu;
    }
};

// Each writer returns false (and writes a line on stderr naming the file)
// when the picture is empty or the file cannot be written.
bool WriteBmpFile(const std::string& system_path, const PixelImage& image);
bool WritePngFile(const std::string& system_path, const PixelImage& image);
bool WriteJpegFile(const std::string& system_path, const PixelImage& image, int quality = 90);

// Reads a BMP, PNG or JPEG picture, recognised by its content, not its
// name. False on a missing, malformed or other kind of file, or one whose
// header says it is wider or higher than kMaxPictureSide (refused before
// anything is allocated for it); the image is left empty then.
constexpr int kMaxPictureSide = 8192;
bool ReadPictureFile(const std::string& system_path, PixelImage& image);
bool ReadPictureBytes(const void* data, std::size_t size, PixelImage& image);

} // namespace host
