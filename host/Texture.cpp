/*
 * Moves 32-bit pixels from memory surfaces into SDL streaming textures, and decodes PNG, JPEG and
 * bitmap bytes into such surfaces. Uploads need a surface of exactly the texture's size and choose
 * between a plain row copy and a per-pixel pass that adds alpha. Decoding starts from the header:
 * its format picks the decoder, and its size is checked before that decoder runs. Each decoder
 * delivers pixels as 0x00RRGGBB, so the result can go straight to an upload, and failure comes
 * back as null.
 */
#include "host/Texture.h"

#include "host/Picture.h"
#include "host/Renderer.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace host {

std::unique_ptr<Texture> Texture::Create(Renderer& renderer, int width, int height, Kind kind)
{
    auto* r = renderer.NativeHandle();
    if (r == nullptr || width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return nullptr;
    // RGB888 is a 32-bit word with an unused top byte, the same layout as a surface row, which is
    // what lets opaque uploads skip conversion. ARGB8888 adds alpha in that top byte.
    const Uint32 format = kind == Kind::Opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (t == nullptr)
        return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    // The constructor is private, so make_unique cannot reach it.
    auto texture = std::unique_ptr<Texture>(new Texture());
    texture->native.reset(t);
    texture->width = width;
    texture->height = height;
    texture->kind = kind;
    return texture;
}

void Texture::DestroyTexture::operator()(SDL_Texture* t) const
{
    SDL_DestroyTexture(t);
}

Texture::~Texture() = default;

// An opaque texture has no alpha to hold a key, so asking for one fails instead of being ignored.
// A keyed texture without a key is written fully opaque.
bool Texture::Upload(const Surface& surface, const Color* key)
{
    auto* t = this->native.get();
    if (t == nullptr || surface.Width() != this->width || surface.Height() != this->height)
        return false;
    if (this->kind == Kind::Opaque) {
        if (key != nullptr)
            return false;
        // SDL wants the pitch in bytes, while the surface counts 32-bit words.
        return SDL_UpdateTexture(t, nullptr, surface.Row(0), surface.Pitch() * 4) == 0;
    }
    void* pixels = nullptr;
    int pitch = 0;
    // Locked memory need not hold the earlier pixels, so the loop below has to write each one.
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0)
        return false;
    const std::uint32_t raw_key = key != nullptr ? Surface::ToRaw(*key) : 0;
    for (int y = 0; y < this->height; ++y) {
        // Rows are stepped by SDL's pitch in bytes, which may exceed width * 4.
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels) + y * pitch);
        const std::uint32_t* from = surface.Row(y);
        for (int x = 0; x < this->width; ++x) {
            const std::uint32_t p = from[x] & 0xFFFFFFu;
            // A key of COLORREF 0x000000FF (red) is raw 0x00FF0000: a pixel of that value keeps
            // alpha 0, while 0x00123456 becomes 0xFF123456. The null test matters because raw_key
            // is also 0, black, when there is no key.
            to[x] = (key != nullptr && p == raw_key) ? p : (p | 0xFF000000u);
        }
    }
    SDL_UnlockTexture(t);
    // The mode follows the latest upload; without blending, the alpha 0 of key pixels would have
    // no effect.
    SDL_SetTextureBlendMode(t, key != nullptr ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return true;
}

bool Texture::UploadRects(const Surface& surface, const std::vector<Rect>& rects)
{
    auto* t = this->native.get();
    if (t == nullptr || this->kind != Kind::Opaque || surface.Width() != this->width ||
        surface.Height() != this->height)
        return false;
    for (const Rect& r : rects) {
        // With x = -5 and w = 20, left becomes 0 and right 15, so 15 columns are copied.
        // Rectangles with nothing left are skipped, not treated as failure.
        const int left = std::max(r.x, 0);
        const int top = std::max(r.y, 0);
        const int right = std::min(r.x + r.w, this->width);
        const int bottom = std::min(r.y + r.h, this->height);
        if (right <= left || bottom <= top)
            continue;
        const SDL_Rect area{left, top, right - left, bottom - top};
        // The source pointer starts at the clipped corner, so surface and texture positions stay
        // equal. A failure here leaves the earlier rectangles uploaded.
        if (SDL_UpdateTexture(t, &area, surface.Row(top) + left, surface.Pitch() * 4) != 0)
            return false;
    }
    return true;
}

namespace {

std::unique_ptr<Surface> DecodePng(const void* data, std::size_t size)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return nullptr;
    if (image.width < 1 || image.height < 1 || image.width > kMaxSurfaceSide || image.height > kMaxSurfaceSide) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_BGRA; // little-endian words 0xAARRGGBB
    auto surface = Surface::Create(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!surface) {
        png_image_free(&image);
        return nullptr;
    }
    // Decodes into the surface's own memory in one call, with the stride given in bytes.
    if (!png_image_finish_read(&image, nullptr, surface->RowForWriting(0), surface->Pitch() * 4, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    // Alpha is dropped, not blended: a see-through pixel keeps its stored colour. Surfaces must
    // hold nothing above the colour bits, or raw comparisons with a key would miss.
    for (int y = 0; y < surface->Height(); ++y) {
        std::uint32_t* row = surface->RowForWriting(y);
        for (int x = 0; x < surface->Width(); ++x)
            row[x] &= 0xFFFFFFu;
    }
    return surface;
}

// The manager must stay the first member, since JpegFail casts the library's pointer to it back to
// the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit never return; this jumps back to the setjmp in DecodeJpeg.
void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// Kept apart from DecodeJpeg so that nothing with a destructor lives in the
// frame that longjmp leaves.
bool RunJpeg(jpeg_decompress_struct* info, const void* data, std::size_t size, std::unique_ptr<Surface>* out,
             std::vector<unsigned char>* line)
{
    jpeg_mem_src(info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (info->image_width < 1 || info->image_height < 1 || info->image_width > kMaxSurfaceSide ||
        info->image_height > kMaxSurfaceSide)
        return false;
    // Must be set after the header is read, which picks a default, and before decompression
    // starts.
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    if (info->output_components != 3)
        return false;
    *out = Surface::Create(static_cast<int>(info->output_width), static_cast<int>(info->output_height));
    if (!*out)
        return false;
    line->resize(static_cast<std::size_t>(info->output_width) * 3);
    while (info->output_scanline < info->output_height) {
        JSAMPROW rows[1] = {line->data()};
        // Read before the call, because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(info->output_scanline);
        if (jpeg_read_scanlines(info, rows, 1) != 1)
            return false;
        std::uint32_t* row = (*out)->RowForWriting(y);
        for (unsigned x = 0; x < info->output_width; ++x) {
            const unsigned char* p = line->data() + x * 3;
            // Bytes 0x12, 0x34, 0x56 become 0x00123456.
            row[x] = (p[0] << 16) | (p[1] << 8) | p[2];
        }
    }
    jpeg_finish_decompress(info);
    return true;
}

std::unique_ptr<Surface> DecodeJpeg(const void* data, std::size_t size)
{
    jpeg_decompress_struct info;
    JpegError error;
    std::unique_ptr<Surface> out;
    std::vector<unsigned char> line;
    // The error handlers are in place before the decompressor is created, as creation itself can
    // report an error.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    // Volatile, so its value is still defined after a longjmp.
    volatile bool ok = false;
    if (setjmp(error.jump) == 0) {
        jpeg_create_decompress(&info);
        ok = RunJpeg(&info, data, size, &out, &line);
    }
    // Reached on success, on refusal and after a jump, so the decompressor is released once on
    // each path.
    jpeg_destroy_decompress(&info);
    // A failure midway may leave a partly filled surface here.
    if (!ok)
        out.reset();
    return out;
}

std::unique_ptr<Surface> DecodeBitmap(const void* data, std::size_t size)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr)
        return nullptr;
    // The 1 makes SDL close the stream, even when loading fails.
    OwnedSurface loaded(SDL_LoadBMP_RW(rw, 1));
    if (loaded == nullptr)
        return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0);
    loaded.reset();
    return Surface::Adopt(converted);
}

} // namespace

std::unique_ptr<Surface> DecodeTexturePicture(const void* data, std::size_t size)
{
    // The upper bound keeps the cast to int in DecodeBitmap from overflowing.
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF)
        return nullptr;
    const PictureHeader header = SniffPicture(static_cast<const unsigned char*>(data), size);
    if (header.format == PictureFormat::Unknown)
        return nullptr;
    if (!IsShowablePictureSize(header.width, header.height))
        return nullptr;
    switch (header.format) {
    case PictureFormat::Png: return DecodePng(data, size);
    case PictureFormat::Jpeg: return DecodeJpeg(data, size);
    case PictureFormat::Bitmap: return DecodeBitmap(data, size);
    case PictureFormat::Unknown: break;
    }
    return nullptr;
}

// Only a decoding failure is reported from here; when reading fails, null is returned without that
// call.
std::unique_ptr<Surface> LoadTexturePictureFile(const std::string& system_path)
{
    std::string bytes;
    if (!ReadPictureForDecoding(system_path, &bytes))
        return nullptr;
    std::unique_ptr<Surface> picture = DecodeTexturePicture(bytes.data(), bytes.size());
    if (!picture)
        TellUndecodable(system_path);
    return picture;
}

} // namespace host
