// The pictures of the renderer-based device (kind 3): each picture is a
// sprite layer whose quad owns its resource, an image surface or a texture
// shared by name through one of two registries, and draws it as one
// textured rectangle. The resource manager holds the objects the
// environment prepares and draws each frame.
#pragma once

#include "host/Renderer.h"
#include "host/Surface.h"
#include "host/Texture.h"
#include "platform/PictureStore.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A texture of the managed kind: its level 0 lives in memory (owned, or
// the device's back buffer lent to it) and is uploaded to the renderer on
// use, again after every change and after the renderer was made anew.
class Direct3DTexture {
public:
    Direct3DTexture(int32_t width, int32_t height); // an empty one-level texture
    explicit Direct3DTexture(host::Surface* lent_level0);
    ~Direct3DTexture();
    Direct3DTexture(const Direct3DTexture&) = delete;
    Direct3DTexture& operator=(const Direct3DTexture&) = delete;
    host::Surface* Level0() const { return this->level0; }
    void Lend(host::Surface* lent_level0);
    void MarkChanged() { this->changed = true; }
    // Only these rectangles of level 0 changed.
    void MarkChanged(const std::vector<host::Rect>& rects);
    // Whether the renderer holds a copy of this texture (made on it, of its
    // size); changes marked since are uploaded on the next use.
    bool IsCurrentOn(const host::Renderer& renderer) const;
    // The renderer's copy, uploaded when needed; null when it cannot be made.
    host::Texture* Video(host::Renderer& renderer);
    // Lets go of the renderer's copy; the level-0 picture stays.
    void DropVideo();
    // Every texture lets go of its copy: the renderer is about to go.
    static void DropAllVideo();

private:
    std::unique_ptr<host::Surface> own;
    host::Surface* level0 = nullptr;
    std::unique_ptr<host::Texture> video;
    const host::Renderer* video_renderer = nullptr;
    unsigned video_generation = 0;
    bool changed = true; // all of it
    std::vector<host::Rect> changed_rects;
};

// A handle onto one process-wide map from resource name to resource with
// its use count. The first handle makes the map, the last one deletes it
// with every entry; an entry whose uses all ended is deleted at once.
template <typename Resource>
class Direct3DRegistry {
public:
    Direct3DRegistry()
    {
        if (handles++ == 0)
            entries = new std::map<std::string, Holder>();
    }
    ~Direct3DRegistry()
    {
        if (--handles == 0) {
            delete entries;
            entries = nullptr;
        }
    }
    Direct3DRegistry(const Direct3DRegistry&) = delete;
    Direct3DRegistry& operator=(const Direct3DRegistry&) = delete;

    // The resource of the name with one more use, or null (nothing added).
    Resource* Find(const std::string& name)
    {
        auto it = entries->find(name);
        if (it == entries->end())
            return nullptr;
        ++it->second.uses;
        return it->second.resource.get();
    }
    // Enters a new resource with one use; null for a null resource.
    Resource* Add(const std::string& name, std::unique_ptr<Resource> resource)
    {
        if (!resource)
            return nullptr;
        Holder& holder = (*entries)[name];
        holder.resource = std::move(resource);
        holder.uses = 1;
        return holder.resource.get();
    }
    void Release(const std::string& name)
    {
        auto it = entries->find(name);
        if (it != entries->end() && --it->second.uses <= 0)
            entries->erase(it);
    }
    static int32_t UseCount(const std::string& name)
    {
        if (entries == nullptr)
            return 0;
        auto it = entries->find(name);
        return it == entries->end() ? 0 : it->second.uses;
    }
    static std::size_t Size() { return entries == nullptr ? 0 : entries->size(); }

private:
    struct Holder {
        std::unique_ptr<Resource> resource;
        int32_t uses = 0;
    };
    inline static std::map<std::string, Holder>* entries = nullptr;
    inline static int32_t handles = 0;
};

using Direct3DSurfaceRegistry = Direct3DRegistry<host::Surface>;
using Direct3DTextureRegistry = Direct3DRegistry<Direct3DTexture>;

// The rectangle a sprite is drawn as: four corners with texture corners
// (0, 0), (1, 0), (0, 1), (1, 1), drawn as a strip of two triangles.
class XDirect3DVertexQuad {
public:
    void Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth, bool textured);
    void Move(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth);
    int32_t Left() const { return this->left; }
    int32_t Top() const { return this->top; }
    int32_t Right() const { return this->right; }
    int32_t Bottom() const { return this->bottom; }
    bool Draw(host::Renderer& renderer, host::Texture& texture) const;

private:
    bool textured = false;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t depth = 0;
};

// A picture's resource: kind 0 a texture, 1 an image surface, -1 the
// device's render target (never drawn as a sprite).
class XDirect3DQuad {
public:
    enum Kind : int32_t { kTexture = 0, kSurface = 1, kRenderTarget = -1 };
    // The resource of that picture (0: of none).
    explicit XDirect3DQuad(int32_t picture_id = 0) : picture(picture_id) {}
    ~XDirect3DQuad();
    XDirect3DQuad(const XDirect3DQuad&) = delete;
    XDirect3DQuad& operator=(const XDirect3DQuad&) = delete;

    // An empty resource of the kind under the name, or the one there.
    bool Create(const std::string& name, int32_t width, int32_t height, int32_t kind);
    // The image surface of a file, loaded under its path the first time.
    bool Load(const std::string& path, std::unique_ptr<host::Surface> (*decode)(const std::string&));
    // A texture whose level 0 is the given surface (the back buffer).
    bool Lend(const std::string& name, host::Surface* level0);

    host::Surface* GetSurface() const { return this->surface; }
    Direct3DTexture* GetTexture() const { return this->texture; }
    int32_t GetKind() const { return this->kind; }
    const std::string& GetName() const { return this->name; }
    XDirect3DVertexQuad& Vertices() { return this->vertices; }
    const XDirect3DVertexQuad& Vertices() const { return this->vertices; }
    // The quads of pictures that hold a texture, by picture id: what a
    // frame draws, without a walk over every picture.
    static const std::map<int32_t, XDirect3DQuad*>& Textured();

private:
    void Drop();
    // Enters the quad in Textured() while it holds a texture.
    void NoteTexture();

    XDirect3DVertexQuad vertices;
    int32_t kind = kSurface;
    Direct3DTextureRegistry textures;
    Direct3DSurfaceRegistry surfaces;
    std::string name;
    Direct3DTexture* texture = nullptr; // the registry's
    host::Surface* surface = nullptr;   // the registry's
    int32_t picture = 0;
};

// A picture of kind 3 beside its fields in the picture store: the quad.
class XDirect3DSpriteLayer : public PictureAttachment {
public:
    explicit XDirect3DSpriteLayer(int32_t picture_id = 0) : quad(picture_id) {}
    void Placed(const PictureRecord& record) override;
    XDirect3DQuad& Quad() { return this->quad; }

private:
    XDirect3DQuad quad;
};

// An object the resource manager prepares and draws each frame.
class Direct3DResource {
public:
    virtual ~Direct3DResource() = default;
    virtual void Prepare() = 0;
    // Whether the prepared object has anything new to show.
    virtual bool HasChanges() { return true; }
    // Whether its next Draw only mends the last frame, which the screen
    // kept; DrawWhole makes it draw everything over a cleared screen.
    virtual bool MendsFrame() { return false; }
    virtual void DrawWhole() {}
    // False when a picture could not be drawn.
    virtual bool Draw() = 0;
};

// Made by its first user, deleted with its last.
class Direct3DResourceManager {
public:
    static Direct3DResourceManager* Acquire();
    static void Release();
    static Direct3DResourceManager* Get() { return instance; }

    // A key for Unregister; objects are walked in key order.
    int32_t Register(Direct3DResource* resource);
    void Unregister(int32_t key);
    // Prepares every object; when one has changes, clears the screen
    // (unless every object mends the last frame), draws every object and
    // presents. False when the renderer is missing or lost, or an object
    // was not drawn. The one frame path of kind 3: the device's Flip and
    // the environment's render step both come here.
    bool Render(host::Renderer* renderer);

private:
    std::map<int32_t, Direct3DResource*> objects; // not owned
    int32_t next_key = 1;
    inline static Direct3DResourceManager* instance = nullptr;
    inline static int32_t users = 0;
};
