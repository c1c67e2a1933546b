// Textures of a renderer: the back buffer of a frame and the sprites of the
// renderer-based device. Textures belong to the renderer that made them and
// must be made anew after the renderer recovers from a lost display.
#pragma once

#include "host/Surface.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;

namespace host {

class Renderer;

class Texture {
public:
    // A streaming texture of that size; null on failure. Opaque textures
    // (the frame) take uploads by plain row copies; keyed ones carry alpha.
    enum class Kind { Opaque, Keyed };
    static std::unique_ptr<Texture> Create(Renderer& renderer, int width, int height, Kind kind = Kind::Opaque);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return this->width; }
    int Height() const { return this->height; }

    // Copies a surface of the texture's size into it; with a key (keyed
    // textures only), pixels of that colour become see-through.
    bool Upload(const Surface& surface, const Color* key = nullptr);
    // Copies only those rectangles of a surface of the texture's size (an
    // opaque texture; each is clipped to the texture).
    bool UploadRects(const Surface& surface, const std::vector<Rect>& rects);

    SDL_Texture* NativeHandle() const { return this->native.get(); }

private:
    Texture() = default;

    struct DestroyTexture {
        void operator()(SDL_Texture* t) const;
    };
    std::unique_ptr<SDL_Texture, DestroyTexture> native;
    int width = 0;
    int height = 0;
    Kind kind = Kind::Opaque;
};

// The renderer-based device's own picture reader: PNG through libpng, JPEG
// through libjpeg, bitmaps (and ".eng" strips) through SDL, chosen by
// content. Refuses pictures larger than kMaxSurfaceSide before allocating.
std::unique_ptr<Surface> DecodeTexturePicture(const void* data, std::size_t size);
std::unique_ptr<Surface> LoadTexturePictureFile(const std::string& system_path);

} // namespace host
