/*
 * Writes PixelImage pictures as BMP, PNG or JPEG files and reads those kinds back into the same
 * form. Each writer begins with OpenForWriting, which refuses an image whose pixel count does not
 * match its sides, encodes row by row, and ends with Finish, which closes the file and decides
 * success. The PNG and JPEG libraries report errors by a longjmp back into the writer, so the file
 * and row buffer are declared before setjmp. Reading runs from ReadPictureFile to
 * ReadPictureBytes, where PeekSize lets the announced size be checked before SDL_image decodes.
 */
#include "host/PictureFile.h"

#include "host/Paths.h"
#include "host/Surface.h"

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

namespace host {

namespace {

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using OwnedFile = std::unique_ptr<std::FILE, CloseFile>;

OwnedFile OpenForWriting(const std::string& system_path, const PixelImage& image, const char* kind)
{
    // Checked before fopen, because "wb" empties an existing file. The writers read pixels through
    // At, which has no bounds check and relies on this count.
    if (image.IsEmpty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        std::fprintf(stderr, "picture file: no picture to write as %s to %s\n", kind, system_path.c_str());
        return nullptr;
    }
    OwnedFile file(std::fopen(NativePath(system_path).c_str(), "wb"));
    if (!file)
        std::fprintf(stderr, "picture file: cannot write %s\n", system_path.c_str());
    return file;
}

// Takes over the file and gives the final verdict. The writers do not test each fwrite, so ferror
// gathers those failures here, and fclose can still fail when it flushes the last buffered bytes.
bool Finish(OwnedFile file, const std::string& system_path)
{
    bool ok = std::ferror(file.get()) == 0;
    // fclose stands first so that it runs even after an earlier error; release keeps the deleter
    // from closing the file a second time.
    ok = std::fclose(file.release()) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "picture file: failed writing %s\n", system_path.c_str());
    return ok;
}

// One row as R, G, B bytes.
void RowToRgb(const PixelImage& image, int y, std::vector<unsigned char>& row)
{
    row.resize(static_cast<std::size_t>(image.width) * 3);
    for (int x = 0; x < image.width; ++x) {
        std::uint32_t p = image.At(x, y);
        // The casts keep the low byte, so 0x00112233 becomes 11 22 33 and the top byte is dropped.
        row[x * 3 + 0] = static_cast<unsigned char>(p >> 16);
        row[x * 3 + 1] = static_cast<unsigned char>(p >> 8);
        row[x * 3 + 2] = static_cast<unsigned char>(p);
    }
}

void Put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    // Low half first, so 54 is stored as 36 00 00 00.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The manager must stay the first member: JpegFail gets a pointer to it and casts that to the
// whole struct.
struct JpegErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that its error handler does not return, and the default one ends the process.
// This one jumps back into WriteJpegFile, whose setjmp must still be active.
void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1);
}

} // namespace

bool WriteBmpFile(const std::string& system_path, const PixelImage& image)
{
    OwnedFile file = OpenForWriting(system_path, image, "BMP");
    if (!file)
        return false;
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15, and (15 + 3) & ~3
    // gives 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
    const std::uint32_t data_size = stride * image.height;
    std::vector<unsigned char> header;
    header.push_back('B');
    header.push_back('M');
    // Headers of 14 and 40 bytes come before the pixels; a 5 x 2 picture makes a file of 54 + 32 =
    // 86 bytes.
    Put32(header, 54 + data_size);
    Put32(header, 0);
    Put32(header, 54);
    Put32(header, 40);
    Put32(header, image.width);
    Put32(header, image.height); // positive: rows stored bottom-up
    Put16(header, 1);
    Put16(header, 24);
    Put32(header, 0);
    Put32(header, data_size);
    Put32(header, 2835);
    Put32(header, 2835);
    Put32(header, 0);
    Put32(header, 0);
    std::fwrite(header.data(), 1, header.size(), file.get());
    // The padding bytes at the end are never written below, so they stay 0 in each row.
    std::vector<unsigned char> row(stride, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.At(x, y);
            // BMP stores blue first, the reverse of RowToRgb.
            row[x * 3 + 0] = static_cast<unsigned char>(p);
            row[x * 3 + 1] = static_cast<unsigned char>(p >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(p >> 16);
        }
        std::fwrite(row.data(), 1, stride, file.get());
    }
    return Finish(std::move(file), system_path);
}

bool WritePngFile(const std::string& system_path, const PixelImage& image)
{
    OwnedFile file = OpenForWriting(system_path, image, "PNG");
    if (!file)
        return false;
    // With no handlers given, libpng's own error handler jumps to png_jmpbuf, set below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<unsigned char> row;
    // A libpng failure in the calls below resumes here with a nonzero value; the owner closes the
    // file on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "picture file: failed writing %s\n", system_path.c_str());
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        RowToRgb(image, y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return Finish(std::move(file), system_path);
}

bool WriteJpegFile(const std::string& system_path, const PixelImage& image, int quality)
{
    OwnedFile file = OpenForWriting(system_path, image, "JPEG");
    if (!file)
        return false;
    jpeg_compress_struct info{};
    JpegErrorJump error{};
    // jpeg_std_error fills in the whole manager, so error_exit can only be replaced after it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    std::vector<unsigned char> row;
    // Set before jpeg_create_compress, which can fail too. Since info starts zeroed,
    // jpeg_destroy_compress then finds nothing to release.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::fprintf(stderr, "picture file: failed writing %s\n", system_path.c_str());
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = image.width;
    info.image_height = image.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Derives its settings from in_color_space, so the input fields come first; it also sets a
    // default quality, so jpeg_set_quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < image.height; ++y) {
        RowToRgb(image, y, row);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return Finish(std::move(file), system_path);
}

namespace {

std::uint32_t BigEndian(const unsigned char* p, int n)
{
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

// The 32-bit cast restores the sign, and the 64-bit result leaves room to negate even -2147483648.
std::int64_t LittleSigned32(const unsigned char* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

// The size a picture's header announces; false for anything but BMP, PNG
// and JPEG or a header too short to say.
bool PeekSize(const unsigned char* p, std::size_t n, std::int64_t& w, std::int64_t& h)
{
    if (n >= 26 && p[0] == 'B' && p[1] == 'M') {
        w = LittleSigned32(p + 18);
        h = LittleSigned32(p + 22);
        if (h < 0)
            h = -h; // top-down rows
        return true;
    }
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Eight signature bytes, a chunk length and the chunk name put the width at byte 16 and the
    // height at 20.
    if (n >= 24 && std::equal(png, png + 8, p)) {
        w = BigEndian(p + 16, 4);
        h = BigEndian(p + 20, 4);
        return true;
    }
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
        // Walk the markers to the first start-of-frame.
        std::size_t i = 2;
        while (i + 4 <= n && p[i] == 0xFF) {
            unsigned marker = p[i + 1];
            std::size_t length = BigEndian(p + i + 2, 2);
            bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            // Height comes before width in a JPEG frame, after the marker, length and one
            // precision byte.
            if (frame && i + 9 <= n) {
                h = BigEndian(p + i + 5, 2);
                w = BigEndian(p + i + 7, 2);
                return true;
            }
            // A length counts its own two bytes, so a smaller one is malformed and the walk ends.
            if (length < 2)
                return false;
            i += 2 + length;
        }
    }
    return false;
}

} // namespace

bool ReadPictureFile(const std::string& system_path, PixelImage& image)
{
    // Emptied first, so that each early return leaves no old picture behind.
    image = PixelImage();
    OwnedFile file(std::fopen(NativePath(system_path).c_str(), "rb"));
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    std::size_t got;
    // Only the bytes got are added: a file of 70000 bytes arrives as 65536 and then 4464.
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    return ReadPictureBytes(bytes.data(), bytes.size(), image);
}

bool ReadPictureBytes(const void* data, std::size_t size, PixelImage& image)
{
    image = PixelImage();
    std::int64_t w = 0, h = 0;
    if (!data || !PeekSize(static_cast<const unsigned char*>(data), size, w, h))
        return false;
    // Compared in 64 bits, as a PNG side read as unsigned may exceed an int.
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide)
        return false;
    SDL_RWops* source = SDL_RWFromConstMem(data, int(size));
    if (!source)
        return false;
    OwnedSurface loaded(IMG_Load_RW(source, 1));
    if (!loaded)
        return false;
    // The decoded size, not the announced one, sets the size of the copy below.
    if (loaded->w > kMaxPictureSide || loaded->h > kMaxPictureSide)
        return false;
    // Brings every depth and palette to one 32-bit word per pixel, which the copy loop reads
    // directly.
    OwnedSurface rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0));
    if (!rgb)
        return false;
    PixelImage out(rgb->w, rgb->h);
    for (int y = 0; y < rgb->h; ++y) {
        // The pitch is in bytes and may exceed the row's pixels, so the row is found on a byte
        // pointer before the cast.
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x)
            out.Set(x, y, src[x]);
    }
    // Handed over only once complete, so the caller never sees a partly filled picture.
    image = std::move(out);
    return true;
}

} // namespace host
